// The documents and keys of a built database, read from its files the way
// the search program reads them, independently of the tool's own code.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qxdb::testing {

inline size_t LE16(const std::vector<uint8_t>& b, size_t at) {
  return b.at(at) | (b.at(at + 1) << 8);
}

// Documents of DOC.QX0 by their first record, each as its text lines, read
// the way the search program reads a text: from record 5 on, chunk 1 starts a
// document, the chain follows next, the text ends at the first 0x1A.
inline std::map<size_t, std::vector<std::string>> Documents(const std::vector<uint8_t>& doc) {
  std::map<size_t, std::vector<std::string>> out;
  for (size_t r = 5; r < doc.size() / 256; ++r) {
    if (LE16(doc, r * 256) != 1) continue;
    std::string text;
    for (size_t rec = r, steps = 0; rec != 0 && steps < 40000; ++steps) {
      text.append(reinterpret_cast<const char*>(&doc[rec * 256 + 9]), 247);
      rec = LE16(doc, rec * 256 + 3);
    }
    text = text.substr(0, text.find('\x1A'));
    std::vector<std::string>& lines = out[r];
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end - at));
      at = end == std::string::npos ? text.size() : end + 2;
    }
  }
  return out;
}

// Keys of kind-0 entries in the leaf blocks of INV.QX0, with their documents.
inline std::map<std::string, std::set<size_t>> Keys(const std::vector<uint8_t>& inv) {
  std::map<std::string, std::set<size_t>> keys;
  for (size_t b = 1; b < inv.size() / 512; ++b) {
    const uint8_t* blk = &inv[b * 512];
    if (blk[4] == 0) break;
    if (blk[4] != 2 && blk[4] != 3) continue;
    const size_t used = blk[2] | (blk[3] << 8);
    for (size_t p = 1; p <= used && p < 500;) {
      const size_t k = blk[11 + p];
      const size_t n = (blk[11 + p + k + 6] << 8) | blk[11 + p + k + 7];
      if (blk[11 + p + k + 1] == 0) {
        std::set<size_t>& docs = keys[std::string(reinterpret_cast<const char*>(blk + 12 + p), k)];
        for (size_t i = 0; i + 1 < n; i += 2) {
          docs.insert((blk[11 + p + k + 8 + i] << 8) | blk[11 + p + k + 9 + i]);
        }
      }
      p += k + 8 + n;
    }
  }
  return keys;
}

}  // namespace qxdb::testing
