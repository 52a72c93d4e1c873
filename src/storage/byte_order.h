// Fixed-width codecs for the byte layouts of the database files.
//
// Most 16-bit words in the files are little-endian (least-significant byte
// first). The numbers inside the data area of keyword index blocks and of
// step-list records are big-endian (most-significant byte first). Every record
// layout reads and writes its fields through these helpers only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx {

inline uint16_t GetLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline void PutLE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline uint16_t GetBE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

inline void PutBE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v & 0xFF);
}

// Appends a big-endian word to a growing byte image.
inline void AppendBE16(std::vector<uint8_t>& bytes, uint16_t v) {
  bytes.push_back(static_cast<uint8_t>(v >> 8));
  bytes.push_back(static_cast<uint8_t>(v & 0xFF));
}

// Checked form for words at positions a file gives: the word must lie wholly
// inside [0, limit) of the buffer. False, leaving the value untouched, when
// it does not.
inline bool GetBE16Checked(const uint8_t* base, size_t limit, size_t offset, uint16_t& value) {
  if (offset > limit || limit - offset < 2) return false;
  value = GetBE16(base + offset);
  return true;
}

}  // namespace qx
