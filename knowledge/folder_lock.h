// An advisory lock on a folder, which the processes sharing a DATA folder
// take around a read-modify-write of one of its files, so that none of them
// writes over what another has just written. It leaves no file behind.
//
//   FolderLock lock(FolderOf(spc), std::chrono::seconds(5));
//   if (lock.busy()) { ... lock.problem() ... }
#ifndef ONDRI_KNOWLEDGE_FOLDER_LOCK_H_
#define ONDRI_KNOWLEDGE_FOLDER_LOCK_H_

#include <chrono>
#include <filesystem>
#include <string>

namespace ondri {

// The folder whose lock guards `file`: the one holding the file a link
// points to, so that every path to one file takes one lock.
std::filesystem::path FolderOf(const std::filesystem::path& file);

class FolderLock {
 public:
  // Takes an exclusive lock on `folder`, waiting up to `wait` while another
  // process holds it.
  FolderLock(const std::filesystem::path& folder,
             std::chrono::milliseconds wait);
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();  // lets go

  bool held() const { return fd_ >= 0; }
  // Another process held the lock for the whole wait.
  bool busy() const { return busy_; }
  // Why the lock is not held (the path and the reason); empty when it is.
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
  std::string problem_;
};

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_FOLDER_LOCK_H_
