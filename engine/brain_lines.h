// The brain scan's line walk: one pass over a buffer, 64 bytes at a time,
// that finds line ends, the first ">" of each line, and the "|" and "*" of
// the pattern before it and whether it holds a byte that upper-casing may
// change.
//
// The bytes are classified into bit masks by a kernel chosen at compile time
// (AVX2, SSE2, or 64-bit words on any other machine), a chunk of blocks
// ahead of the walk, which then reads each line's bits from the masks. The
// walk allocates nothing.
#ifndef ONDRI_ENGINE_BRAIN_LINES_H_
#define ONDRI_ENGINE_BRAIN_LINES_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__AVX2__) || defined(__SSE2__)
#include <immintrin.h>
#endif

namespace ondri::brain_lines {

inline constexpr std::size_t kBlockSize = 64;

// Bit i of each mask describes byte i of a 64-byte block.
struct BlockMasks {
  std::uint64_t line_end = 0;  // CR or LF
  std::uint64_t field = 0;     // ">"
  std::uint64_t bar = 0;       // "|"
  std::uint64_t star = 0;      // "*"
  std::uint64_t unstable = 0;  // a-z or >= 0x80: may change when upper-cased
};

// A byte that upper-casing may change. Every other byte is ASCII and not a
// lower-case letter, and stays as it is.
constexpr bool IsUnstable(unsigned char byte) {
  return byte >= 0x80 || (byte >= 'a' && byte <= 'z');
}

namespace internal {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHigh = 0x8080808080808080u;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;

// 0x80 in each byte of `w` that is zero, 0 elsewhere (no carry crosses a
// byte: the sum of two 7-bit values fits in 8 bits).
constexpr std::uint64_t ZeroBytes(std::uint64_t w) {
  return ~(((w & kLow7) + kLow7) | w | kLow7);
}

constexpr std::uint64_t BytesEqual(std::uint64_t w, unsigned char c) {
  return ZeroBytes(w ^ (kOnes * c));
}

// The high bit of byte k moved to bit k: each byte's bit lands on its own
// place in the top byte and no two partial products meet.
constexpr std::uint64_t GatherHighBits(std::uint64_t m) {
  return ((m >> 7) * 0x0102040810204080u) >> 56;
}

// The eight bytes at `p` with the first in the lowest byte.
inline std::uint64_t LoadWord(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i) {
      swapped = (swapped << 8) | ((w >> (8 * i)) & 0xFF);
    }
    w = swapped;
  }
  return w;
}

}  // namespace internal

// The portable kernel: eight 64-bit words.
inline BlockMasks MasksPortable(const char* block) {
  using namespace internal;
  BlockMasks m;
#pragma GCC unroll 8
  for (unsigned i = 0; i < 8; ++i) {
    const std::uint64_t w = LoadWord(block + 8 * i);
    const std::uint64_t ends = BytesEqual(w, '\r') | BytesEqual(w, '\n');
    // For ASCII bytes: high bit set when the byte is >= 'a', and when it is
    // >= '{' (one past 'z'); bytes >= 0x80 are unstable anyway.
    const std::uint64_t low = w & kLow7;
    const std::uint64_t from_a = (low + kOnes * (0x80 - 'a')) & kHigh;
    const std::uint64_t past_z = (low + kOnes * (0x80 - '{')) & kHigh;
    const std::uint64_t unstable = (w & kHigh) | (from_a & ~past_z);
    const unsigned shift = 8 * i;
    m.line_end |= GatherHighBits(ends) << shift;
    m.field |= GatherHighBits(BytesEqual(w, '>')) << shift;
    m.bar |= GatherHighBits(BytesEqual(w, '|')) << shift;
    m.star |= GatherHighBits(BytesEqual(w, '*')) << shift;
    m.unstable |= GatherHighBits(unstable) << shift;
  }
  return m;
}

#if defined(__SSE2__)
inline BlockMasks MasksSse2(const char* block) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i gt = _mm_set1_epi8('>');
  const __m128i bar = _mm_set1_epi8('|');
  const __m128i star = _mm_set1_epi8('*');
  const __m128i a = _mm_set1_epi8('a');
  const __m128i span = _mm_set1_epi8('z' - 'a');
  BlockMasks m;
#pragma GCC unroll 4
  for (unsigned i = 0; i < 4; ++i) {
    const __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
    const __m128i ends =
        _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
    // v - 'a' <= 25 (unsigned) for a-z; the sign bit of v for >= 0x80.
    const __m128i x = _mm_sub_epi8(v, a);
    const __m128i lower = _mm_cmpeq_epi8(_mm_min_epu8(x, span), x);
    const unsigned shift = 16 * i;
    auto bits = [](__m128i t) {
      return static_cast<std::uint64_t>(
          static_cast<unsigned>(_mm_movemask_epi8(t)));
    };
    m.line_end |= bits(ends) << shift;
    m.field |= bits(_mm_cmpeq_epi8(v, gt)) << shift;
    m.bar |= bits(_mm_cmpeq_epi8(v, bar)) << shift;
    m.star |= bits(_mm_cmpeq_epi8(v, star)) << shift;
    m.unstable |= bits(_mm_or_si128(v, lower)) << shift;
  }
  return m;
}
#endif

#if defined(__AVX2__)
inline BlockMasks MasksAvx2(const char* block) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i gt = _mm256_set1_epi8('>');
  const __m256i bar = _mm256_set1_epi8('|');
  const __m256i star = _mm256_set1_epi8('*');
  const __m256i a = _mm256_set1_epi8('a');
  const __m256i span = _mm256_set1_epi8('z' - 'a');
  BlockMasks m;
#pragma GCC unroll 2
  for (unsigned i = 0; i < 2; ++i) {
    const __m256i v =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32 * i));
    const __m256i ends =
        _mm256_or_si256(_mm256_cmpeq_epi8(v, cr), _mm256_cmpeq_epi8(v, lf));
    const __m256i x = _mm256_sub_epi8(v, a);
    const __m256i lower = _mm256_cmpeq_epi8(_mm256_min_epu8(x, span), x);
    const unsigned shift = 32 * i;
    auto bits = [](__m256i t) {
      return static_cast<std::uint64_t>(
          static_cast<unsigned>(_mm256_movemask_epi8(t)));
    };
    m.line_end |= bits(ends) << shift;
    m.field |= bits(_mm256_cmpeq_epi8(v, gt)) << shift;
    m.bar |= bits(_mm256_cmpeq_epi8(v, bar)) << shift;
    m.star |= bits(_mm256_cmpeq_epi8(v, star)) << shift;
    m.unstable |= bits(_mm256_or_si256(v, lower)) << shift;
  }
  return m;
}
#endif

// The kernel this build uses.
inline BlockMasks MasksOf(const char* block) {
#if defined(__AVX2__)
  return MasksAvx2(block);
#elif defined(__SSE2__)
  return MasksSse2(block);
#else
  return MasksPortable(block);
#endif
}

// Patterns this long or longer are left to the plain path.
inline constexpr std::size_t kWindow = 64;

struct WalkedLine {
  std::string_view text;   // without its line end; never empty
  std::size_t number = 0;  // as LineReader numbers it
  // Offset of the first ">" in `text`, or npos. The pattern field is the
  // text before it (the whole line when there is none).
  std::size_t field_end = std::string_view::npos;
  // The pattern field is shorter than kWindow; only then are the masks
  // below filled. Bit i stands for text[i], within the pattern field.
  bool short_pattern = false;
  std::uint64_t bars = 0;      // "|"
  std::uint64_t stars = 0;     // "*"
  std::uint64_t unstable = 0;  // bytes upper-casing may change
};

namespace internal {

// The masks of the block at `base`; the buffer's end counts as a line end,
// and blocks past it are empty.
inline BlockMasks Classify(std::string_view buffer, std::size_t base) {
  const std::size_t size = buffer.size();
  if (base < size && size - base >= kBlockSize) {
    return MasksOf(buffer.data() + base);
  }
  if (base > size) return {};
  char tail[kBlockSize] = {};
  if (size > base) std::memcpy(tail, buffer.data() + base, size - base);
  BlockMasks masks = MasksOf(tail);
  masks.line_end |= std::uint64_t{1} << (size - base);
  return masks;
}

// Bits [off, off + 64) of a mask over two blocks, moved down to bit 0.
inline std::uint64_t Window(std::uint64_t block, std::uint64_t next,
                            unsigned off) {
  // Two shifts: `off` may be 0, and a shift by 64 is undefined.
  return (block >> off) | ((next << 1) << (63 - off));
}

inline unsigned LowestBit(std::uint64_t mask) {
  return static_cast<unsigned>(std::countr_zero(mask));
}

// Blocks classified ahead of the line walk. Each block is classified once,
// but for those that a line longer than a chunk's remainder crosses.
inline constexpr std::size_t kChunkBlocks = 64;

class Chunk {
 public:
  explicit Chunk(std::string_view buffer) : buffer_(buffer) {}

  // Classifies the blocks from the one that holds `pos`, and one more for
  // the windows that reach past the last. That one starts the next chunk
  // when the walk goes straight on.
  void Fill(std::size_t pos) {
    const std::size_t base = pos - pos % kBlockSize;
    std::size_t b = 0;
    if (blocks_ != 0 && base == end()) {
      masks_[0] = masks_[blocks_];
      b = 1;
    }
    base_ = base;
    const std::size_t left = (buffer_.size() - base_) / kBlockSize + 1;
    blocks_ = left < kChunkBlocks ? left : kChunkBlocks;
    for (; b <= blocks_; ++b) {
      masks_[b] = Classify(buffer_, base_ + b * kBlockSize);
    }
  }

  std::size_t end() const { return base_ + blocks_ * kBlockSize; }
  const BlockMasks& block(std::size_t at) const {
    return masks_[(at - base_) / kBlockSize];
  }
  const BlockMasks& after(std::size_t at) const {
    return masks_[(at - base_) / kBlockSize + 1];
  }

  // The first byte at or after `from` whose bit `which` sets.
  template <typename Which>
  std::size_t Find(std::size_t from, Which which) const {
    for (;;) {
      const std::size_t base = from - from % kBlockSize;
      const std::uint64_t live = ~std::uint64_t{0} << (from - base);
      const std::uint64_t bits =
          (base < end() ? which(block(base)) : which(Classify(buffer_, base))) &
          live;
      if (bits != 0) return base + LowestBit(bits);
      from = base + kBlockSize;
    }
  }

 private:
  std::string_view buffer_;
  std::size_t base_ = 0;
  std::size_t blocks_ = 0;
  BlockMasks masks_[kChunkBlocks + 1];
};

inline std::uint64_t LineEnds(const BlockMasks& m) { return m.line_end; }
inline std::uint64_t Stops(const BlockMasks& m) { return m.line_end | m.field; }

}  // namespace internal

// The one line `text` (not empty, without a line end) walked as ForEachLine
// walks it, numbered `number`: for a line looked at on its own, without
// classifying whole blocks.
inline WalkedLine WalkOne(std::string_view text, std::size_t number) {
  WalkedLine line;
  line.text = text;
  line.number = number;
  const std::size_t window = text.size() < kWindow ? text.size() : kWindow;
  std::size_t stop = 0;
  while (stop < window && text[stop] != '>') ++stop;
  if (stop < window || text.size() < kWindow) {
    line.short_pattern = true;
    for (std::size_t i = 0; i < stop; ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      const std::uint64_t bit = std::uint64_t{1} << i;
      if (byte == '|') line.bars |= bit;
      if (byte == '*') line.stars |= bit;
      if (IsUnstable(byte)) line.unstable |= bit;
    }
    line.field_end = stop < text.size() ? stop : std::string_view::npos;
    return line;
  }
  line.field_end = text.find('>', kWindow);
  return line;
}

// Calls `on_line(const WalkedLine&)` for every non-empty line of `buffer`,
// in order, as LineReader walks them (a line ends at CR, CR LF or LF; line
// numbers count empty lines too). Returns the number of lines walked, the
// empty ones and a last one without a line end included.
template <typename OnLine>
std::size_t ForEachLine(std::string_view buffer, OnLine&& on_line) {
  using namespace internal;
  const char* data = buffer.data();
  const std::size_t size = buffer.size();
  Chunk chunk(buffer);
  WalkedLine line;
  std::size_t pos = 0;
  std::size_t number = 0;
  while (pos < size) {
    chunk.Fill(pos);
    const std::size_t chunk_end = chunk.end() < size ? chunk.end() : size;
    while (pos < chunk_end) {
      ++number;
      const std::size_t start = pos;
      const BlockMasks& here = chunk.block(start);
      const BlockMasks& next = chunk.after(start);
      const auto off = static_cast<unsigned>(start % kBlockSize);
      const std::uint64_t ends = Window(here.line_end, next.line_end, off);
      const std::uint64_t fields = Window(here.field, next.field, off);
      std::size_t end;
      if ((ends | fields) != 0) {
        // The pattern field ends within the window.
        const unsigned stop = LowestBit(ends | fields);
        const std::uint64_t before = (std::uint64_t{1} << stop) - 1;
        line.short_pattern = true;
        line.bars = Window(here.bar, next.bar, off) & before;
        line.stars = Window(here.star, next.star, off) & before;
        line.unstable = Window(here.unstable, next.unstable, off) & before;
        if ((fields >> stop) & 1) {
          line.field_end = stop;
          // Every line end in the window lies after the ">".
          end = ends != 0 ? start + LowestBit(ends)
                          : chunk.Find(start + kWindow, LineEnds);
        } else {
          line.field_end = std::string_view::npos;
          end = start + stop;
        }
      } else {
        line.short_pattern = false;
        const std::size_t stop = chunk.Find(start + kWindow, Stops);
        if (stop < size && data[stop] == '>') {
          line.field_end = stop - start;
          end = chunk.Find(stop + 1, LineEnds);
        } else {
          line.field_end = std::string_view::npos;
          end = stop;
        }
      }
      pos = end;
      if (end < size) {
        const bool crlf =
            data[end] == '\r' && end + 1 < size && data[end + 1] == '\n';
        pos += crlf ? 2 : 1;
      }
      if (end == start) continue;  // an empty line
      line.text = std::string_view(data + start, end - start);
      line.number = number;
      on_line(line);
    }
  }
  return number;
}

}  // namespace ondri::brain_lines

#endif  // ONDRI_ENGINE_BRAIN_LINES_H_
