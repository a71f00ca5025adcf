// The floor under a reply: the files it reads, read whole the way the engine
// reads them and passed over once (counting line ends), with no matching.
// What no reply on those files can beat.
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

  // Reads every file into one reused buffer and counts its line ends.
  void Run();
  // The count of the latest run (kept, so that the pass cannot be left out).
  std::size_t line_ends() const { return line_ends_; }

  // The files' total size in bytes.
  std::size_t Bytes() const;

 private:
  std::vector<std::filesystem::path> files_;
  std::string buffer_;
  std::size_t line_ends_ = 0;
};

}  // namespace ondri::figures

#endif  // ONDRI_BENCH_FIGURES_FLOOR_H_
