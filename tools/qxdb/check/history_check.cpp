// Checks of BOOL.QX0, the search history a run keeps over a hand-over: the
// control record and the step lists it names.
#include "history/history_format.h"
#include "qxdb/check/database_check.h"
#include "storage/byte_order.h"

namespace qxdb {
namespace {

namespace hf = qx::histfmt;

void CheckStep(const std::vector<uint8_t>& file, const std::string& what, uint16_t first,
               uint16_t count, CheckReport& report) {
  const size_t records = file.size() / hf::kRecordSize;
  if (count == 0) return;
  if (first == 0 || static_cast<size_t>(first) + count > records) {
    report.Add("BOOL.QX0 record 0", what + " names records " + std::to_string(first) + " to " +
                                        std::to_string(first + count - 1) + " outside the file");
    return;
  }
  for (size_t r = first; r < static_cast<size_t>(first) + count; ++r) {
    const uint8_t* rec = &file[r * hf::kRecordSize];
    const std::string where = "BOOL.QX0 record " + std::to_string(r);
    const size_t L = rec[hf::kKeyLength];
    if (L > hf::kMaxKeyLength) {
      report.Add(where, "key length " + std::to_string(L) + " exceeds 20");
      return;
    }
    const size_t after = hf::kKey + L;
    const uint16_t mark = qx::GetBE16(rec + after + hf::kContinuationAfterKey);
    const uint16_t length = qx::GetBE16(rec + after + hf::kListLengthAfterKey);
    if (length % 2 != 0 || hf::EntryDataStart(L) + length > hf::kRecordSize) {
      report.Add(where, "list length " + std::to_string(length) + " does not fit the record");
    }
    const bool last = r + 1 == static_cast<size_t>(first) + count;
    if (last != (mark == 0)) {
      report.Add(where, "continuation mark " + std::to_string(mark) +
                            (last ? " in the last record of " : " before the end of ") + what);
    }
  }
}

}  // namespace

void CheckHistory(const std::vector<uint8_t>& file, CheckReport& report) {
  if (file.size() < hf::kRecordSize) {
    report.Add("BOOL.QX0", "shorter than its control record (512 bytes)");
    return;
  }
  const uint8_t* c = file.data();
  const uint8_t count = c[hf::kHistoryCount];
  if (count > hf::kHistoryMax) {
    report.Add("BOOL.QX0 record 0", "historyCount " + std::to_string(count) + " exceeds 124");
  }
  CheckStep(file, "the current selection", qx::GetLE16(c + hf::kCurrentFirst),
            qx::GetLE16(c + hf::kCurrentCount), report);
  for (size_t i = 0; i < count && i < hf::kHistoryMax; ++i) {
    const uint8_t* ref = c + hf::kHistory + i * hf::kStepRefSize;
    CheckStep(file, "history step " + std::to_string(i + 1), qx::GetLE16(ref), qx::GetLE16(ref + 2),
              report);
  }
}

}  // namespace qxdb
