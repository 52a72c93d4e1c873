// Listing of BOOL.QX0: the control record and every step-list record, read
// by the program's own decoders.
#include <algorithm>

#include "history/control_record.h"
#include "history/history_format.h"
#include "history/step_list_record.h"
#include "platform/cp437.h"
#include "qxdb/dump/database_dump.h"
#include "storage/byte_order.h"

namespace qxdb {
namespace {

namespace hf = qx::histfmt;

// Own number, command and cumulative count lie at fixed places and are printed before the frame is
// decoded, so even a damaged record shows them. The rest depends on the key length and is read
// only once the frame is known to fit.
void DumpStepRecord(const uint8_t* rec, size_t r, std::ostream& out) {
  out << "record " << r << ": own " << qx::GetLE16(rec + hf::kOwnRecord) << ", command "
      << int{rec[hf::kCommand]} << ", cumulative " << qx::GetLE16(rec + hf::kCumulativeCount);
  qx::StepListFrame frame;
  if (!qx::DecodeStepListFrame(rec, frame)) {
    out << ": the key or the list does not fit the record\n";
    return;
  }
  // EntryDataStart(0) is where the list would start with an empty key; how much further it really
  // starts is the key's length.
  const size_t keyLength = frame.dataStart - hf::EntryDataStart(0);
  const uint8_t* afterKey = rec + hf::kKey + keyLength;
  out << ", value '"
      << qx::Cp437ToUtf8(std::string(reinterpret_cast<const char*>(rec + hf::kKey), keyLength))
      << "', count " << qx::GetBE16(afterKey + hf::kDocumentCountAfterKey) << ", mark "
      << frame.continuation << ", list " << frame.listLength << ":";
  // The document numbers, like the count before them, are stored high byte first, unlike the own
  // number and cumulative count at the record's start.
  for (size_t p = frame.dataStart; p < frame.dataStart + frame.listLength; p += 2) {
    out << ' ' << qx::GetBE16(rec + p);
  }
  out << '\n';
}

}  // namespace

void DumpHistory(const std::vector<uint8_t>& history, std::ostream& out) {
  const size_t records = history.size() / hf::kRecordSize;
  out << "BOOL.QX0: " << records << " records of 512 bytes\n";
  if (records == 0) return;
  qx::ControlRecord c;
  std::copy_n(history.begin(), hf::kRecordSize, c.bytes.begin());
  const qx::StepRef current = qx::GetCurrentStep(c);
  // synonymSearch as the byte stands, not the switch the program makes of it.
  out << "control: state " << int{qx::GetState(c)} << ", synonymSearch "
      << int{c.bytes[hf::kSynonymSearch]} << ", current " << current.first << "+" << current.records
      << ", handedOverDocument " << qx::GetHandedOverDocument(c) << ", resume "
      << qx::GetResumeRecord(c) << "/" << qx::GetResumeOffset(c) << ", historyCount "
      << int{qx::GetHistoryCount(c)} << '\n';
  // Entries count from 1. The stored count is printed as it stands above but limited here, so a
  // damaged value cannot lead past the history table.
  for (int entry = 1; entry <= std::min<int>(qx::GetHistoryCount(c), hf::kHistoryMax); ++entry) {
    const qx::StepRef step = qx::GetHistoryEntry(c, entry);
    out << "history " << entry << ": records " << step.first << "+" << step.records << '\n';
  }
  // Record 0 is the control record, so steps start at 1. Each whole record is listed, whether or
  // not a history entry refers to it.
  for (size_t r = 1; r < records; ++r) DumpStepRecord(&history[r * hf::kRecordSize], r, out);
}

}  // namespace qxdb
