// Listing of BOOL.QX0: the control record and every step-list record.
#include "history/history_format.h"
#include "platform/cp437.h"
#include "qxdb/dump/database_dump.h"
#include "storage/byte_order.h"

namespace qxdb {

namespace hf = qx::histfmt;

void DumpHistory(const std::vector<uint8_t>& history, std::ostream& out) {
  const size_t records = history.size() / hf::kRecordSize;
  out << "BOOL.QX0: " << records << " records of 512 bytes\n";
  if (records == 0) return;
  const uint8_t* c = history.data();
  out << "control: state " << int{c[hf::kState]} << ", synonymSearch " << int{c[hf::kSynonymSearch]}
      << ", current " << qx::GetLE16(c + hf::kCurrentFirst) << "+"
      << qx::GetLE16(c + hf::kCurrentCount) << ", handedOverDocument "
      << qx::GetLE16(c + hf::kHandedOverDocument) << ", resume "
      << qx::GetLE16(c + hf::kResumeRecord) << "/" << qx::GetLE16(c + hf::kResumeOffset)
      << ", historyCount " << int{c[hf::kHistoryCount]} << '\n';
  for (size_t i = 0; i < std::min<size_t>(c[hf::kHistoryCount], hf::kHistoryMax); ++i) {
    const uint8_t* ref = c + hf::kHistory + i * hf::kStepRefSize;
    out << "history " << i + 1 << ": records " << qx::GetLE16(ref) << "+" << qx::GetLE16(ref + 2)
        << '\n';
  }
  for (size_t r = 1; r < records; ++r) {
    const uint8_t* rec = &history[r * hf::kRecordSize];
    const size_t L = std::min<size_t>(rec[hf::kKeyLength], hf::kMaxKeyLength);
    const size_t after = hf::kKey + L;
    const size_t length = qx::GetBE16(rec + after + hf::kListLengthAfterKey);
    out << "record " << r << ": own " << qx::GetLE16(rec + hf::kOwnRecord) << ", command "
        << int{rec[hf::kCommand]} << ", cumulative " << qx::GetLE16(rec + hf::kCumulativeCount)
        << ", value '"
        << qx::Cp437ToUtf8(std::string(reinterpret_cast<const char*>(rec + hf::kKey), L))
        << "', count " << qx::GetBE16(rec + after + hf::kDocumentCountAfterKey) << ", mark "
        << qx::GetBE16(rec + after + hf::kContinuationAfterKey) << ", list " << length << ":";
    for (size_t p = hf::EntryDataStart(L);
         p + 1 < hf::kRecordSize && p + 1 < hf::EntryDataStart(L) + length; p += 2) {
      out << ' ' << qx::GetBE16(rec + p);
    }
    out << '\n';
  }
}

}  // namespace qxdb
