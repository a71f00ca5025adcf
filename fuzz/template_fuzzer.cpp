// The template renderer on a DATA folder made from the input. Input: the
// template, then SPC.data, PN1.data, PN2.data, PNF.data and the captures
// (one a line), separated by "`".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/renderer.h"
#include "fuzz/fuzz_support.h"
#include "knowledge/data_folder.h"
#include "knowledge/line_file.h"
#include "knowledge/special_store.h"

namespace {

using ondri::DataFile;
using ondri::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const auto slices = ondri::fuzz::Slices(data, size, 6);
  const ondri::testing::TempDataFolder& files = ondri::fuzz::RunDataFolder();
  files.Write(DataFile::kSpecials, slices[1]);
  files.Write(DataFile::kSwap1, slices[2]);
  files.Write(DataFile::kSwap2, slices[3]);
  files.Write(DataFile::kSwapF, slices[4]);

  ondri::Captures captures;
  ondri::LineReader reader(slices[5]);
  std::string_view line;
  while (reader.Next(line)) captures.emplace_back(line);

  const ondri::DataFolder folder = files.folder();
  ondri::SpecialStore store(folder.PathOf(DataFile::kSpecials));
  ondri::PhraseTables tables(folder);
  ondri::RenderContext context{tables, store, captures};
  const std::string out =
      ondri::RenderTemplate(context, std::string(slices[0]));

  // What the render saved is what it held. A file the store may not write
  // over (no record in it, a line too long) keeps its values in memory.
  ondri::SpecialStore reread(folder.PathOf(DataFile::kSpecials));
  reread.LoadSpecials();
  if (store.last_save_ok()) {
    Check(reread.specials() == store.specials(),
          "SPC.data holds what the render saved");
  }
  ondri::GetSpecial(context, "ERR");
  return 0;
}
