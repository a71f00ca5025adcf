#include "tools/check/scratch_folder.h"

#include <random>
#include <system_error>

namespace ondri::check {
namespace {

namespace fs = std::filesystem;

// A new folder "ondri-check-XXXXXXXX" in the system's temporary folder;
// creating a folder fails when the name is taken, so no one else has it.
bool MakeUniqueFolder(fs::path& made, std::string& error) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) {
    error.assign("no temporary folder: ").append(ec.message());
    return false;
  }
  std::random_device device;
  std::uniform_int_distribution<unsigned> hex(0, 15);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "ondri-check-";
    for (int i = 0; i < 8; ++i) name.push_back("0123456789abcdef"[hex(device)]);
    const fs::path dir = base / name;
    if (fs::create_directory(dir, ec)) {
      fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
      made = dir;
      return true;
    }
    if (ec) break;
  }
  error.assign("cannot make a scratch folder in ").append(base.string());
  if (ec) error.append(": ").append(ec.message());
  return false;
}

}  // namespace

std::unique_ptr<ScratchFolder> ScratchFolder::Copy(const DataFolder& source,
                                                   std::string& error) {
  fs::path dir;
  if (!MakeUniqueFolder(dir, error)) return nullptr;
  std::unique_ptr<ScratchFolder> scratch(new ScratchFolder(dir));
  for (const DataFile file : kReadFiles) {
    const fs::path from = source.PathOf(file);
    std::error_code ec;
    // What the engine cannot read (missing, a folder, a FIFO) it reads as
    // empty: leaving it out of the copy does the same.
    if (!fs::is_regular_file(from, ec)) continue;
    fs::copy_file(from, scratch->folder().PathOf(file), ec);
    if (ec) {
      error.assign("cannot copy ").append(from.string()).append(": ");
      error.append(ec.message());
      return nullptr;
    }
  }
  return scratch;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::remove_all(folder_.dir(), ignored);
}

}  // namespace ondri::check
