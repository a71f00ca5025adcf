// A 64-bit FNV-1a hash of bytes, written in hex: enough to tell one version
// of a knowledge file, or of the whole shipped knowledge, from another.
//
//   Fnv1a hash;  hash.Add("BRN.data");  hash.Add(bytes);
//   std::string text = Hex(hash.value());
#ifndef ONDRI_KNOWLEDGE_FINGERPRINT_H_
#define ONDRI_KNOWLEDGE_FINGERPRINT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace ondri {

class Fnv1a {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 0x100000001b3ULL;
    }
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// The value in lower-case hex digits, without leading zeros.
std::string Hex(std::uint64_t value);

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_FINGERPRINT_H_
