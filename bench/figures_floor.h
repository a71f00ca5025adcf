// The floor under a reply: the files it reads, read whole with plain read()
// calls, a block at a time into one reused buffer, and passed over once with
// memchr (counting line ends), with no matching. What a reply that reads
// those files whole and looks at them once can hardly beat.
#ifndef ONDRI_BENCH_FIGURES_FLOOR_H_
#define ONDRI_BENCH_FIGURES_FLOOR_H_

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace ondri::figures {

class Floor {
 public:
  explicit Floor(std::vector<std::filesystem::path> files)
      : files_(std::move(files)) {}

  // Reads every file and counts its line ends.
  void Run();
  // The count of the latest run (kept, so that the pass cannot be left out).
  std::size_t line_ends() const { return line_ends_; }

  // The files' total size in bytes.
  std::size_t Bytes() const;

 private:
  std::vector<std::filesystem::path> files_;
  std::vector<char> buffer_;
  std::size_t line_ends_ = 0;
};

}  // namespace ondri::figures

#endif  // ONDRI_BENCH_FIGURES_FLOOR_H_
