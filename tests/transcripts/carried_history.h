// BOOL.QX0 as a run that ended with "ver" leaves it (state 5), laid out byte
// by byte: its steps one behind the other from record 1, the last one the
// current selection with the resume position in it, the earlier ones the
// history. A run on it has a selection without a search step of its own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/database_fixture.h"

namespace qxtest {

struct CarriedStep {
  uint8_t command = 1;  // 1 FINDEN, 2 UND, 3 NICHT, 4 ODER
  std::string value;
  std::vector<uint16_t> documents;
};

// The step's list records from record `first` on: (492 - L) / 2 numbers a
// record, the running count in each, continuation 0x7FFF but in the last.
inline std::string StepRecords(uint16_t first, const CarriedStep& step) {
  const size_t l = step.value.size();
  const size_t perRecord = (492 - l) / 2;
  std::string records;
  size_t done = 0;
  for (uint16_t n = first; done < step.documents.size() || n == first; ++n) {
    const size_t take = std::min(perRecord, step.documents.size() - done);
    std::string r(512, '\0');
    PutLE16At(r, 0, n);
    PutLE16At(r, 9, static_cast<uint16_t>(done + take));
    r[11] = static_cast<char>(step.command);
    r[12] = static_cast<char>(l);
    r.replace(13, l, step.value);
    r.replace(14 + l, 2, BE16(static_cast<uint16_t>(done + take)));
    r.replace(16 + l, 2, BE16(done + take < step.documents.size() ? 0x7FFF : 0));
    r.replace(18 + l, 2, BE16(static_cast<uint16_t>(2 * take)));
    for (size_t i = 0; i < take; ++i) r.replace(20 + l + 2 * i, 2, BE16(step.documents[done + i]));
    records += r;
    done += take;
  }
  return records;
}

inline std::string CarriedHistory(const std::vector<CarriedStep>& steps,
                                  uint16_t resumeOffset = 0) {
  std::string control(512, '\0');
  std::string lists;
  uint16_t first = 1;
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string records = StepRecords(first, steps[i]);
    const auto count = static_cast<uint16_t>(records.size() / 512);
    if (i + 1 < steps.size()) {
      PutLE16At(control, 15 + 4 * i, first);
      PutLE16At(control, 17 + 4 * i, count);
    } else {
      PutLE16At(control, 4, first);
      PutLE16At(control, 6, count);
      PutLE16At(control, 10, first);
    }
    lists += records;
    first = static_cast<uint16_t>(first + count);
  }
  control[2] = 5;
  PutLE16At(control, 12, resumeOffset);
  control[14] = static_cast<char>(steps.size() - 1);
  return control + lists;
}

}  // namespace qxtest
