// Listing of DOC.QX0: the header, then every document with its chain of
// records and its text lines, and the documents a revision retired.
#include <algorithm>
#include <set>

#include "documents/document_format.h"
#include "documents/document_header.h"
#include "documents/text_record.h"
#include "platform/cp437.h"
#include "qxdb/dump/database_dump.h"

namespace qxdb {
namespace {

namespace df = qx::docfmt;

const uint8_t* Record(const std::vector<uint8_t>& f, size_t r) {
  return &f[r * df::kTextRecordSize];
}

// Cuts at CR LF and marks a last piece that lacks it: "AB", CR LF, "CD" gives a line AB and a line
// "CD <no CR LF>". A text ending in CR LF gives no extra empty line.
void DumpText(const std::string& text, std::ostream& out) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    out << "  | " << qx::Cp437ToUtf8(text.substr(start, end - start)) << (last ? " <no CR LF>" : "")
        << '\n';
    start = last ? end : end + 2;
  }
}

}  // namespace

void DumpDocuments(const std::vector<uint8_t>& doc, uint16_t highestDocument, std::ostream& out) {
  const size_t records = doc.size() / df::kTextRecordSize;
  out << "DOC.QX0: " << records << " records of 256 bytes\n";
  if (records > df::kDocumentHeaderRecord) {
    qx::DocumentHeader h;
    std::copy_n(Record(doc, df::kDocumentHeaderRecord), h.bytes.size(), h.bytes.begin());
    out << "header (record 1): indexState " << qx::GetIndexState(h) << ", revisionState "
        << int{qx::GetRevisionState(h)} << '\n';
  }
  // With no highest document given, the last record is the bound. For an empty file the
  // subtraction in the other branch wraps around, and the loop's test against records is what
  // keeps it from running.
  const size_t last = highestDocument == 0 ? records - (records > 0 ? 1 : 0)
                                           : std::min<size_t>(highestDocument, records - 1);
  for (size_t first = df::kFirstDocument; first <= last && first < records; ++first) {
    const uint8_t* head = Record(doc, first);
    // A document the revision retired keeps its records, its first with chunk 0.
    if (qx::GetChunk(head) == 0 && qx::GetTextDocument(head) == first) {
      out << "document " << first << ": retired (record " << first << " has chunk 0)\n";
      continue;
    }
    // Records inside a chain have higher chunk numbers and are passed over here; they are listed
    // with the document they belong to.
    if (qx::GetChunk(head) != 1) continue;
    out << "document " << first << ": records";
    std::string text;
    // Records visited in this chain. A link back to one of them ends the walk, so a circular chain
    // cannot run forever.
    std::set<size_t> seen;
    size_t r = first;
    for (;;) {
      const uint8_t* rec = Record(doc, r);
      out << ' ' << r << " (chunk " << qx::GetChunk(rec) << ")";
      seen.insert(r);
      const uint8_t* t = qx::TextBytes(rec);
      const uint8_t* end = std::find(t, t + df::kTextSize, df::kEndOfText);
      text.append(reinterpret_cast<const char*>(t), end - t);
      const int16_t next = qx::GetNext(rec);
      // An end mark closes the text whatever the link says; only a completely filled record leads
      // on. A 300-byte text takes 247 bytes from its first record, then 53 from the second, where
      // the mark stops it. A text of exactly 494 bytes has no mark and ends at the zero link.
      if (end != t + df::kTextSize || next <= 0) break;
      if (static_cast<size_t>(next) >= records || seen.count(next) != 0) {
        out << " -> " << next << " (outside the file or seen before)";
        break;
      }
      // The chain may go past highestDocument, which is only the number of the last document's
      // first record; the file's size is the bound here.
      r = static_cast<size_t>(next);
    }
    out << '\n';
    DumpText(text, out);
  }
}

}  // namespace qxdb
