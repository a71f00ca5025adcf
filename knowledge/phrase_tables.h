// The five phrase tables of a DATA folder, kept parsed and prepared while
// their files' bytes stay the same. Every use still reads the file, so an
// edit counts from the next use; only the parsing is saved.
//
//   PhraseTables tables(folder);
//   tables.ApplyConversions("i dont know");  // "i do not know" with CNV.data
#ifndef ONDRI_KNOWLEDGE_PHRASE_TABLES_H_
#define ONDRI_KNOWLEDGE_PHRASE_TABLES_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/data_folder.h"
#include "knowledge/kept_file.h"
#include "knowledge/phrase_table.h"

namespace ondri {

enum class SwapTable { kP1, kP2, kPF };  // PN1.data, PN2.data, PNF.data

class PhraseTables {
 public:
  explicit PhraseTables(DataFolder folder) : folder_(std::move(folder)) {}

  // CNV.data in one pass.
  std::string ApplyConversions(std::string_view text);
  // CAS.data in one pass.
  std::string ApplyCaseFixes(std::string_view text);
  // The swap table in two passes; the file is read once for each pass.
  std::string ApplySwapTable(SwapTable table, std::string_view text);

 private:
  // What one file held when it was last read, and its entries prepared for
  // the way the file is used (one pass, or the two passes of a swap).
  struct Kept {
    bool read = false;
    KeptFile file;
    IndexedPass one_pass;
    IndexedPass wrap;  // the two passes of a swap table
    IndexedPass unwrap;
  };

  // Reads the file and brings its kept form up to date.
  Kept& Read(DataFile file);
  std::string OnePass(DataFile file, std::string_view text);

  DataFolder folder_;
  std::array<Kept, static_cast<std::size_t>(DataFile::kLog) + 1> kept_;
  std::vector<char> block_;  // the latest block read, reused
};

// The same, each reading the folder's tables afresh, for one-off use.
std::string ApplyConversions(const DataFolder& folder, std::string_view text);
std::string ApplyCaseFixes(const DataFolder& folder, std::string_view text);
std::string ApplySwapTable(const DataFolder& folder, SwapTable table,
                           std::string_view text);

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_PHRASE_TABLES_H_
