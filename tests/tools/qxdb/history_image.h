// BOOL.QX0 images made byte by byte, for the check and the dump of the
// search history.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qxdb::testing {

struct StepRecordImage {
  uint16_t own = 0;
  uint8_t command = 1;
  uint16_t cumulative = 0;
  std::string key = "K";
  uint16_t count = 0;
  uint16_t mark = 0;
  std::vector<uint16_t> documents{};
  int listLength = -1;  // the documents' bytes unless given
  int keyLength = -1;   // key.size() unless given
};

inline void PutLe(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void PutBe(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v & 0xFF);
}

struct StepRefImage {
  uint16_t first = 0;
  uint16_t records = 0;
};

// Record 0: state at 2, current step at 4 and 6, historyCount at 14, the
// history's step refs from 15; a step record: own record at 0, cumulative
// count at 9, command at 11, key length at 12, key at 13, then kind, count
// (BE), continuation mark (BE), list length (BE) and the numbers (BE).
inline std::vector<uint8_t> HistoryImage(uint8_t state, StepRefImage current,
                                         const std::vector<StepRefImage>& history,
                                         const std::vector<StepRecordImage>& records,
                                         int historyCount = -1) {
  std::vector<uint8_t> b(512 * (1 + records.size()), 0);
  b[2] = state;
  PutLe(b, 4, current.first);
  PutLe(b, 6, current.records);
  b[14] = static_cast<uint8_t>(historyCount >= 0 ? historyCount : history.size());
  for (size_t i = 0; i < history.size(); ++i) {
    PutLe(b, 15 + 4 * i, history[i].first);
    PutLe(b, 17 + 4 * i, history[i].records);
  }
  for (size_t r = 0; r < records.size(); ++r) {
    const StepRecordImage& s = records[r];
    const size_t at = 512 * (r + 1);
    PutLe(b, at, s.own);
    PutLe(b, at + 9, s.cumulative);
    b[at + 11] = s.command;
    b[at + 12] = static_cast<uint8_t>(s.keyLength >= 0 ? s.keyLength : s.key.size());
    const size_t after = at + 13 + std::min<size_t>(s.key.size(), 20);
    for (size_t i = 0; i < s.key.size() && i < 20; ++i) b[at + 13 + i] = s.key[i];
    PutBe(b, after + 1, s.count);
    PutBe(b, after + 3, s.mark);
    PutBe(b, after + 5,
          static_cast<uint16_t>(s.listLength >= 0 ? s.listLength : 2 * s.documents.size()));
    for (size_t i = 0; i < s.documents.size(); ++i) PutBe(b, after + 7 + 2 * i, s.documents[i]);
  }
  return b;
}

}  // namespace qxdb::testing
