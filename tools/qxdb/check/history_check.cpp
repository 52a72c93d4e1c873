// Checks of BOOL.QX0, the search history a run keeps over a hand-over: the
// control record and the step lists it names, read by the program's own
// decoders.
#include <algorithm>

#include "history/control_record.h"
#include "history/history_format.h"
#include "history/step_list_record.h"
#include "qxdb/check/database_check.h"

namespace qxdb {
namespace {

namespace hf = qx::histfmt;

// A step is a run of consecutive records, and a step of 0 records is empty and has nothing to
// check.
void CheckStep(const std::vector<uint8_t>& file, const std::string& what, qx::StepRef step,
               CheckReport& report) {
  const size_t records = file.size() / hf::kRecordSize;
  if (step.records == 0) return;
  // Computed as size_t, so a large first plus the count cannot wrap. First 3 with 2 records gives
  // end 5, one past record 4.
  const size_t end = static_cast<size_t>(step.first) + step.records;
  // Record 0 is the control record, so no list may start there.
  if (step.first == 0 || end > records) {
    report.Add("BOOL.QX0 record 0", what + " names records " + std::to_string(step.first) + " to " +
                                        std::to_string(end - 1) + " outside the file");
    return;
  }
  for (size_t r = step.first; r < end; ++r) {
    const uint8_t* rec = &file[r * hf::kRecordSize];
    const std::string where = "BOOL.QX0 record " + std::to_string(r);
    qx::StepListFrame frame;
    if (!qx::DecodeStepListFrame(rec, frame)) {
      if (frame.dataStart == 0) {  // the key does not fit: the frame stays unread
        report.Add(where, "key length " + std::to_string(rec[hf::kKeyLength]) + " exceeds 20");
        return;
      }
      // Unlike the key fault above, this one does not end the step: the continuation mark is still
      // compared below.
      report.Add(where,
                 "list length " + std::to_string(frame.listLength) + " does not fit the record");
    }
    const bool last = r + 1 == end;
    // The mark must be zero in the last record and nonzero before it: with records 3 and 4, record
    // 3 carries a mark and record 4 none.
    if (last != (frame.continuation == 0)) {
      report.Add(where, "continuation mark " + std::to_string(frame.continuation) +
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
  qx::ControlRecord control;
  std::copy_n(file.begin(), hf::kRecordSize, control.bytes.begin());
  const uint8_t count = qx::GetHistoryCount(control);
  if (count > hf::kHistoryMax) {
    report.Add("BOOL.QX0 record 0", "historyCount " + std::to_string(count) + " exceeds 124");
  }
  CheckStep(file, "the current selection", qx::GetCurrentStep(control), report);
  // Entries count from 1. A count above the limit has been reported, and is cut here so that no
  // entry past 124 is asked for.
  for (int entry = 1; entry <= std::min<int>(count, hf::kHistoryMax); ++entry) {
    CheckStep(file, "history step " + std::to_string(entry), qx::GetHistoryEntry(control, entry),
              report);
  }
}

}  // namespace qxdb
