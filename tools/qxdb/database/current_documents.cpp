/*
 * Reads a database's current texts one by one through the search program's own storage and chain
 * routines. Open must succeed first: it loads the system record, the headers and the whole change
 * register into a map, from which Next picks the source of each number's text. Errors in those
 * routines show as a fatal flag in the shared storage state and a report on the scripted console.
 * Open turns them into a failed Status, while Next clears the flag and goes on.
 */
#include "qxdb/database/current_documents.h"

#include <algorithm>

#include "documents/document_format.h"
#include "documents/header_records.h"
#include "documents/text_chain.h"
#include "platform/cp437.h"
#include "storage/data_file_name.h"
#include "storage/file_checks.h"

namespace qxdb {
namespace {

namespace df = qx::docfmt;

// The text bytes of each record up to its first end mark, record after
// record, as a hand-over or a save takes them out.
void AppendText(const qx::TextChain& chain, std::string& text) {
  // A record without an end mark gives all of its text bytes.
  const uint8_t* bytes = qx::TextBytes(chain.record.data());
  const uint8_t* end = std::find(bytes, bytes + df::kTextSize, df::kEndOfText);
  text.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(end - bytes));
}

}  // namespace

std::string CurrentDocuments::DataFile(const std::string& name) const {
  return qx::DataFileName(system_.dataDrive, name);
}

std::string CurrentDocuments::TakeReport() {
  // Taking the output empties the console, so a report is not attached to a later error.
  const std::string written = console_.TakeOutput();
  return qx::Cp437ToUtf8(written.substr(0, written.find('\n')));
}

Status CurrentDocuments::Fail(const std::string& what) {
  const std::string report = TakeReport();
  return Error(what + (report.empty() ? "" : ": " + report));
}

Status CurrentDocuments::Open(const std::string& dir) {
  fs_ = std::make_unique<qx::HostFileSystem>(dir);
  st_.fs = fs_.get();
  // Set before the first read, so that a report about QXSYS.COM is caught as well.
  st_.console = &console_;
  qx::LoadSystemRecord(st_, system_);
  if (st_.fatalFlag) return Fail(dir + ": no readable QXSYS.COM");
  qx::OpenExisting(st_, files_.doc, DataFile(qx::kDocumentFileName), df::kTextRecordSize);
  if (st_.fatalFlag || !qx::ReadDocumentHeader(st_, files_)) return Fail(dir);
  qx::OpenExisting(st_, files_.access, DataFile(qx::kAccessFileName), df::kAccessRecordSize);
  if (st_.fatalFlag || !qx::ReadAccessHeader(st_, files_)) return Fail(dir);
  qx::OpenExisting(st_, files_.term, DataFile(qx::kTermFileName), df::kTextRecordSize);
  if (st_.fatalFlag) return Fail(dir);
  if (!ReadRegister()) return Fail(dir);
  uint64_t size = 0;
  if (!qx::FileSizeOf(st_, files_.doc.name, size)) return Fail(dir);
  // Part of a record at the end does not count: 2700 bytes make 10 records, numbers 0 to 9.
  docRecords_ = size / df::kTextRecordSize;
  highest_ = qx::GetHighestDocument(files_.accessHeader);
  nextNumber_ = df::kFirstDocument;
  return Ok();
}

// Entry k lies in record ceil(k / 64); a record the count needs but the file
// does not hold makes the count wrong, as the program's search finds it.
bool CurrentDocuments::ReadRegister() {
  const size_t count = qx::GetEntryCount(files_.accessHeader);
  for (size_t k = 1; k <= count; ++k) {
    const size_t slot = qx::AccessEntrySlot(k);
    // Entries are visited in order, so the buffer is filled at slot 1 and serves the following
    // slots: entry 65 is the first to need record 2.
    if (slot == 1) {
      const int32_t record = static_cast<int32_t>(qx::AccessEntryRecord(k));
      qx::ReadRecord(st_, files_.access, record, files_.entryBuffer.data());
      // Checked ahead of CheckIo, so that a register shorter than its count is reported as a
      // corrupt file.
      if (st_.ioStatus == qx::kStatusPastEnd) {
        qx::ReportCorruptFile(st_, files_.access.name);
        return false;
      }
      if (!qx::CheckIo(st_, files_.access.name)) return false;
    }
    const qx::AccessEntry entry = qx::GetAccessEntry(files_.entryBuffer.data(), slot);
    entries_.emplace(entry.document, entry);  // a later entry of the same document is not found
  }
  return true;
}

bool CurrentDocuments::Next(CurrentDocument& document, std::string& skipped) {
  skipped.clear();
  while (nextNumber_ <= highest_) {
    // The counter is wider than the number, so the loop also ends after a highest document of
    // 65535.
    const uint16_t number = static_cast<uint16_t>(nextNumber_++);
    const auto entry = entries_.find(number);
    // No entry and an entry without replacement text both give 0 and lead to DOC.QX0.
    const uint16_t replacement = entry == entries_.end() ? 0 : entry->second.replacementRecord;
    const bool fromDocFile = replacement == 0;
    if (fromDocFile && number >= docRecords_) {
      ++numbersPastDocFile_;
      continue;
    }
    qx::TextChain chain;
    const int32_t first = fromDocFile ? int32_t{number} : int32_t{replacement};
    std::string text;
    bool read = qx::StartTextChain(st_, files_, fromDocFile, first, chain);
    // In DOC.QX0 such a number may be a later record of a longer text, so it is passed over
    // silently. A replacement record was named by the register, so there the mismatch is reported.
    if (read && qx::GetChunk(chain.record.data()) != 1) {
      if (fromDocFile) continue;
      skipped = "document " + std::to_string(number) + ": TERM.QX0 record " +
                std::to_string(replacement) + ", its replacement text, begins no text";
      return true;
    }
    while (read) {
      AppendText(chain, text);
      read = qx::NextTextRecord(st_, files_, chain);
    }
    // The walk ends with false both at the end of the text and on an error; the flag tells them
    // apart. It must be cleared here, or the next document would look failed too.
    if (st_.fatalFlag) {
      st_.fatalFlag = false;
      skipped = "document " + std::to_string(number) + ": " + TakeReport();
      return true;
    }
    // Filled after the whole chain was read, so a failed walk leaves the caller's document
    // untouched.
    document.number = number;
    document.text = std::move(text);
    document.replacementRecord = replacement;
    document.status = entry == entries_.end() ? 0 : entry->second.status;
    return true;
  }
  return false;
}

}  // namespace qxdb
