#include "engine/brain_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "knowledge/line_file.h"
#include "knowledge/text.h"

namespace ondri::brain_lines {
namespace {

// Bytes the walk looks for, and their neighbours, more often than others.
std::string RandomBytes(std::mt19937_64& rng, std::size_t size) {
  static constexpr char kLikely[] = "\r\n>|* aAzZ`{@[\x7F\x80\xC3\xFF";
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    const auto r = rng();
    c = (r & 1) != 0 ? kLikely[(r >> 1) % (sizeof kLikely - 1)]
                     : static_cast<char>(r >> 8);
  }
  return bytes;
}

BlockMasks ByteByByte(const char* block) {
  BlockMasks m;
  for (unsigned i = 0; i < kBlockSize; ++i) {
    const auto c = static_cast<unsigned char>(block[i]);
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (c == '\r' || c == '\n') m.line_end |= bit;
    if (c == '>') m.field |= bit;
    if (c == '|') m.bar |= bit;
    if (c == '*') m.star |= bit;
    if (IsUnstable(c)) m.unstable |= bit;
  }
  return m;
}

void ExpectSameMasks(const BlockMasks& got, const BlockMasks& want) {
  EXPECT_EQ(got.line_end, want.line_end);
  EXPECT_EQ(got.field, want.field);
  EXPECT_EQ(got.bar, want.bar);
  EXPECT_EQ(got.star, want.star);
  EXPECT_EQ(got.unstable, want.unstable);
}

// Every kernel compiled into this build, the portable one always.
TEST(BlockMasksTest, EveryKernelClassifiesEveryByte) {
  std::vector<std::string> blocks;
  for (int b = 0; b < 256; b += 64) {  // each byte value once
    std::string block(kBlockSize, '\0');
    for (unsigned i = 0; i < kBlockSize; ++i)
      block[i] = static_cast<char>(b + i);
    blocks.push_back(block);
  }
  std::mt19937_64 rng(7);
  for (int i = 0; i < 2000; ++i) blocks.push_back(RandomBytes(rng, kBlockSize));
  for (const std::string& block : blocks) {
    const BlockMasks want = ByteByByte(block.data());
    ExpectSameMasks(MasksPortable(block.data()), want);
#if defined(__SSE2__)
    ExpectSameMasks(MasksSse2(block.data()), want);
#endif
#if defined(__AVX2__)
    ExpectSameMasks(MasksAvx2(block.data()), want);
#endif
    ExpectSameMasks(MasksOf(block.data()), want);
    if (HasFailure()) return;
  }
}

// What the scan reads from a pattern before upper-casing it holds for the
// case mapping in use: the length stays, a byte that is not unstable stays,
// and no "|" or "*" appears where there was none.
TEST(BlockMasksTest, UpperCasingKeepsWhatTheScanReadsRaw) {
  std::vector<std::string> texts;
  for (int a = 0; a < 256; ++a) {
    texts.emplace_back(1, static_cast<char>(a));
    for (int b = 0; b < 256; ++b) {
      texts.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
  }
  std::mt19937_64 rng(11);
  for (int i = 0; i < 5000; ++i) texts.push_back(RandomBytes(rng, rng() % 12));
  for (const std::string& text : texts) {
    const std::string upper = ToUpper(text);
    ASSERT_EQ(upper.size(), text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto from = static_cast<unsigned char>(text[i]);
      if (!IsUnstable(from)) {
        ASSERT_EQ(upper[i], text[i]) << int(from);
      } else {
        ASSERT_NE(upper[i], '|') << int(from);
        ASSERT_NE(upper[i], '*') << int(from);
      }
    }
  }
}

struct Walked {
  std::string_view text;
  std::size_t number;
  std::size_t field_end;
  bool short_pattern;
  std::uint64_t bars, stars, unstable;
};

// The lines as LineReader gives them, with their pattern fields' bytes
// marked one by one.
std::vector<Walked> Expected(std::string_view buffer) {
  std::vector<Walked> lines;
  LineReader reader(buffer);
  std::string_view text;
  while (reader.Next(text)) {
    Walked w{text, reader.line_number(), text.find('>'), false, 0, 0, 0};
    const std::size_t pattern =
        w.field_end == std::string_view::npos ? text.size() : w.field_end;
    w.short_pattern = pattern < kWindow;
    for (std::size_t i = 0; w.short_pattern && i < pattern; ++i) {
      const std::uint64_t bit = std::uint64_t{1} << i;
      if (text[i] == '|') w.bars |= bit;
      if (text[i] == '*') w.stars |= bit;
      if (IsUnstable(static_cast<unsigned char>(text[i]))) w.unstable |= bit;
    }
    lines.push_back(w);
  }
  return lines;
}

Walked AsWalked(const WalkedLine& line) {
  return {line.text,
          line.number,
          line.field_end,
          line.short_pattern,
          line.short_pattern ? line.bars : 0,
          line.short_pattern ? line.stars : 0,
          line.short_pattern ? line.unstable : 0};
}

void ExpectSameLines(const std::vector<Walked>& got,
                     const std::vector<Walked>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    // The same bytes of the buffer, not a copy.
    EXPECT_EQ(got[i].text.data(), want[i].text.data());
    EXPECT_EQ(got[i].text.size(), want[i].text.size());
    EXPECT_EQ(got[i].number, want[i].number);
    EXPECT_EQ(got[i].field_end, want[i].field_end);
    EXPECT_EQ(got[i].short_pattern, want[i].short_pattern);
    EXPECT_EQ(got[i].bars, want[i].bars);
    EXPECT_EQ(got[i].stars, want[i].stars);
    EXPECT_EQ(got[i].unstable, want[i].unstable);
  }
}

// ForEachLine on the buffer, and WalkOne on each of its lines alone.
void ExpectWalkedAsLineReader(std::string_view buffer) {
  std::vector<Walked> got;
  ForEachLine(buffer,
              [&](const WalkedLine& line) { got.push_back(AsWalked(line)); });
  const std::vector<Walked> want = Expected(buffer);
  ExpectSameLines(got, want);
  std::vector<Walked> alone;
  for (const Walked& line : want) {
    alone.push_back(AsWalked(WalkOne(line.text, line.number)));
  }
  ExpectSameLines(alone, want);
}

TEST(ForEachLineTest, WalksOddBuffersAsLineReader) {
  const std::string kCases[] = {
      "",
      "\r\n",
      "\r\r\n\n\r",
      "no end",
      "|A|>|b|",
      "|A|>|b|\r",
      "|A|>|b|\r\n|C|*|>|d|>|e|\n\n|F|>|g|>|h|>|i|",
      ">>>\r\n>\r\n|>\r\n",
      // A CR LF pair split by a block boundary, and a line end at one.
      std::string(63, 'x') + "\r\n" + std::string(62, 'y') + "\n|Z|>z",
      std::string(64, 'x'),
      std::string(128, 'x') + "\r",
      // Pattern fields of 63, 64 and 200 bytes.
      "|" + std::string(61, 'A') + "|>|r|\r\n|" + std::string(62, 'A') +
          "|>|r|\r\n|" + std::string(198, 'a') + "|>|r|\r\n",
      // A long reply after a short pattern, a long line without ">".
      "|A|>" + std::string(300, 'r') + "\r\n" + std::string(300, '|') + "\r\n",
  };
  for (const std::string& buffer : kCases) {
    SCOPED_TRACE(buffer);
    ExpectWalkedAsLineReader(buffer);
  }
}

TEST(ForEachLineTest, WalksRandomBuffersAsLineReader) {
  std::mt19937_64 rng(3);
  for (int i = 0; i < 2000; ++i) {
    // Mostly short lines, now and then one longer than a block or two;
    // some buffers span several of the walk's 4 KB chunks.
    std::string buffer;
    const std::size_t lines = i % 20 == 0 ? 300 : rng() % 12;
    for (std::size_t l = 0; l < lines; ++l) {
      buffer += RandomBytes(rng, rng() % 4 == 0 ? rng() % 300 : rng() % 70);
    }
    SCOPED_TRACE(i);
    ExpectWalkedAsLineReader(buffer);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace ondri::brain_lines
