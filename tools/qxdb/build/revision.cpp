/*
 * Brings a database's keyword index, document file and register into step with the register
 * entries that still carry the written mark. One Revision object carries the state between the
 * steps: the register and the texts yield a set of dropped documents and a map of new keys, which
 * are merged with the old index's leaf sequence into the entries of a new index. Nothing is
 * written until that index has been made in memory. The writes then follow a fixed order, index
 * first, document chunks next, register after them, between two header updates. The order matters
 * because the marks that ask for the work must outlive it: a run cut short finds them again, or
 * finds the header still under way.
 */
#include "qxdb/build/revision.h"

#include <algorithm>
#include <map>
#include <set>

#include "documents/access_register.h"
#include "documents/document_files.h"
#include "documents/document_format.h"
#include "documents/document_header.h"
#include "documents/header_records.h"
#include "documents/status_transitions.h"
#include "documents/text_chain.h"
#include "documents/text_record.h"
#include "platform/cp437.h"
#include "qxdb/build/database_input.h"
#include "qxdb/build/index_writer.h"
#include "qxdb/build/keyword_entry.h"
#include "qxdb/build/progress_line.h"
#include "qxdb/database/revision_header.h"
#include "qxdb/sources/labelled_reading.h"
#include "qxdb/sources/reference_keys.h"
#include "qxdb/sources/source_files.h"
#include "qxdb/text/cp437_conversion.h"
#include "qxdb/text/keyword_normalizer.h"
#include "qxdb/text/profiles.h"
#include "qxdb/text/text_lines.h"
#include "search/index_check.h"
#include "search/index_file.h"
#include "search/index_reader.h"
#include "storage/byte_order.h"
#include "storage/file_checks.h"

namespace qxdb {
namespace {

namespace df = qx::docfmt;
namespace ix = qx::indexfmt;

// The new files before they are renamed into place.
constexpr char kNewIndexFile[] = "INV.QXN";
constexpr char kNewAccessFile[] = "ACCESS.QXN";
// Stands in the header from just before the index is replaced until the last step, so a header
// still holding it tells the next run that the writes did not all happen.
constexpr uint8_t kRevisionUnderWay = 1;
// Takes the place of kMarkWritten on a worked-off entry that stays, so PlanWork passes over it in
// later runs.
constexpr uint8_t kBlankMark = ' ';
// Blocks written to the new index per write.
constexpr size_t kBlocksPerWrite = 64;

// What the register asks of one document.
enum class Task { kNone, kDelete, kRekey };

// Working state of one revision. entries, retire and done run in parallel, position k holding
// register entry k + 1, while dropped is indexed by the document number itself.
struct Revision {
  qx::DocumentFiles files;  // doc, term and a second handle on ACCESS.QX0
  // Whole records in the document file; a document number at or above it has no record there to
  // read or change.
  uint64_t docRecords = 0;
  RevisionFields fields;
  CharClassTable table{};
  std::vector<qx::AccessEntry> entries;
  std::vector<bool> retire;  // by entry: leaves the register
  std::vector<bool> done;    // by entry: its mark becomes a blank
  // Documents whose old keys all go, whether deleted or keyed anew; MergeIndex filters the old
  // lists by it.
  std::vector<bool> dropped = std::vector<bool>(qx::kMaxRecordNumber + 1, false);
  std::vector<uint16_t> deleted;
  // std::string compares its characters as unsigned bytes, so code page 437 letters above 127 sort
  // behind the ASCII ones, and MergeIndex can walk this map and the leaves side by side.
  std::map<std::string, std::vector<uint16_t>> newKeys;  // ascending bytes, as the index
  std::vector<KeywordEntry> index;
};

// Called whatever Revise returned, so it also runs after an early failure that left some of the
// three unopened.
void CloseAll(qx::Storage& st, Revision& r) {
  qx::CloseRecordFile(st, r.files.doc);
  qx::CloseRecordFile(st, r.files.term);
  qx::CloseRecordFile(st, r.files.access);
}

// The key table of QXSYS.COM, with the capitals of keys made as build made
// them.
CharClassTable KeyTableOf(const qx::SystemRecord& system, bool capitalKeys) {
  CharClassTable table{};
  for (size_t c = 0; c < table.size(); ++c) {
    table[c] = {system.charClassTable[c].cls, system.charClassTable[c].replacement};
  }
  if (capitalKeys) MakeKeysOfCapitals(table);
  return table;
}

// Entries are numbered from 1 and several share a record. A record is read only when the count
// reaches its slot 1, and the buffer then serves the slots that follow.
Status ReadRegister(HeldDatabase& db, Revision& r) {
  qx::Storage& st = db.storage();
  const size_t count = qx::GetEntryCount(r.files.accessHeader);
  qx::AccessRecordImage record{};
  for (size_t k = 1; k <= count; ++k) {
    const size_t slot = qx::AccessEntrySlot(k);
    if (slot == 1) {
      qx::ReadRecord(st, r.files.access, static_cast<int32_t>(qx::AccessEntryRecord(k)),
                     record.data());
      if (st.ioStatus != qx::kStatusOk) {
        return Error(db.Shown(qx::kAccessFileName) + ": holds fewer entries than its count " +
                     std::to_string(count) + " (entry " + std::to_string(k) +
                     " is missing); see qxdb check");
      }
    }
    r.entries.push_back(qx::GetAccessEntry(record.data(), slot));
  }
  // Sized only now, as both need one flag for each entry read.
  r.retire.assign(r.entries.size(), false);
  r.done.assign(r.entries.size(), false);
  return Ok();
}

// The order counts: each header is read through the handle opened just before it, the key table
// needs the capitalKeys field of the document header, and the register's count comes from the
// access header. On failure the files stay open for CloseAll.
Status OpenFiles(HeldDatabase& db, Revision& r) {
  qx::Storage& st = db.storage();
  qx::OpenExisting(st, r.files.doc, db.DataFile(qx::kDocumentFileName), df::kTextRecordSize);
  if (st.fatalFlag || !qx::ReadDocumentHeader(st, r.files)) return db.Fail(db.dir());
  qx::OpenExisting(st, r.files.term, db.DataFile(qx::kTermFileName), df::kTextRecordSize);
  if (st.fatalFlag) return db.Fail(db.dir());
  qx::OpenExisting(st, r.files.access, db.DataFile(qx::kAccessFileName), df::kAccessRecordSize);
  if (st.fatalFlag || !qx::ReadAccessHeader(st, r.files)) return db.Fail(db.dir());
  uint64_t size = 0;
  if (!qx::FileSizeOf(st, r.files.doc.name, size)) return db.Fail(db.dir());
  // The division drops an incomplete record at the end of the file.
  r.docRecords = size / df::kTextRecordSize;
  GetRevisionFields(r.files.documentHeader, r.fields);
  r.table = KeyTableOf(db.system(), r.fields.capitalKeys);
  return ReadRegister(db, r);
}

// The text of a chain, record after record up to each record's end mark;
// false when its first record begins no text (or after a report).
bool ReadText(qx::Storage& st, qx::DocumentFiles& files, bool fromDocFile, int32_t first,
              std::string& text) {
  qx::TextChain chain;
  bool read = qx::StartTextChain(st, files, fromDocFile, first, chain);
  // A first record must carry chunk 1. A deleted document has chunk 0 there, so it counts as
  // having no text.
  if (!read || qx::GetChunk(chain.record.data()) != 1) return false;
  while (read) {
    const uint8_t* bytes = qx::TextBytes(chain.record.data());
    // Without an end mark the search stops at kTextSize and the whole text area is taken.
    const uint8_t* end = std::find(bytes, bytes + df::kTextSize, df::kEndOfText);
    text.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(end - bytes));
    // False both at the end of the chain and on a failed read; the fatal flag tells the two apart
    // below.
    read = qx::NextTextRecord(st, files, chain);
  }
  return !st.fatalFlag;
}

// Splits while the text is still in code page 437 and converts each line after that.
std::vector<std::string> Utf8Lines(const std::string& text) {
  std::vector<std::string> lines = LinesOfText(text);
  for (std::string& line : lines) line = qx::Cp437ToUtf8(line);
  return lines;
}

// The keys build gives a text of the labelled layout; false for a text
// without it. A title alone has the layout, but an edited one may stand in
// a database built with fewer --fields, its keys from keywords the text
// never showed: only an added text of one line is keyed by its title.
bool KeysOfText(const std::string& text, bool added, const Revision& r,
                std::set<std::string>& keys) {
  const std::vector<std::string> lines = Utf8Lines(text);
  Reference reference;
  // For example, a text of one line passes the size test when added is true (1 < 1 fails) and is
  // turned away when it is false (1 < 2 holds).
  if (lines.size() < (added ? 1u : 2u) || !ReadLabelledLayout(lines, reference)) return false;
  SourceDocument d;
  d.title = lines[0];
  d.keywords = reference.keywords;
  // The sources come from the database's own header and not from options of this run, so new keys
  // follow the same rule as the ones that stay.
  SelectKeys(d, reference, KeySources{r.fields.keywords, r.fields.authors, r.fields.title},
             r.fields.titleKeys);
  // Both lists go into one set, so a key that several keywords produce is listed once for the
  // document. Keywords return to code page 437 first, the form in which the key table is applied.
  for (const auto* list : {&d.keywords, &d.fieldKeywords}) {
    for (const SourceKeyword& kw : *list) {
      for (std::string& key : KeysOfKeyword(ToCp437(kw.text).bytes, r.table)) {
        keys.insert(std::move(key));
      }
    }
  }
  // True even with an empty set: PlanWork then takes the document out of its old lists and gives
  // it no new key.
  return true;
}

// {5, 9, 12} gives "5, 9, 12"; an empty list gives an empty string.
std::string Numbers(const std::vector<uint16_t>& documents) {
  std::string text;
  for (uint16_t d : documents) text += (text.empty() ? "" : ", ") + std::to_string(d);
  return text;
}

// Works out what each entry marked "U" asks; reads the texts to be keyed.
Status PlanWork(HeldDatabase& db, Revision& r, const ReviseOptions& options,
                ReviseSummary& summary) {
  // Goes through the register once and writes to no file. It sets retire and done by entry,
  // dropped by document, and the counts of the summary, so an error return here leaves the
  // database as it was.
  qx::Storage& st = db.storage();
  std::set<uint16_t> handedOver;
  for (size_t slot = 0; slot < df::kHandOverSlotCount; ++slot) {
    const uint16_t document = qx::GetHandOverSlot(r.files.accessHeader, slot).document;
    // Document 0 stands for an empty slot.
    if (document != 0) handedOver.insert(document);
  }
  const uint16_t highest = qx::GetHighestDocument(r.files.accessHeader);
  std::set<uint16_t> seen;
  for (size_t k = 0; k < r.entries.size(); ++k) {
    // The insert runs before the mark is looked at, so a first entry that is already worked off
    // still hides a later marked one of the same document.
    const qx::AccessEntry& e = r.entries[k];
    // Only a document's first entry is found; a later one is left alone.
    if (!seen.insert(e.document).second || e.mark != df::kMarkWritten) continue;
    const std::string name = "document " + std::to_string(e.document);
    // Neither flag is set, so the entry keeps its mark and a later revision takes it up once the
    // slot is free.
    if (handedOver.count(e.document) != 0) {
      summary.handedOver.push_back(e.document);
      continue;
    }
    if (e.document < df::kFirstDocument || e.document > highest) {
      return Error(db.Shown(qx::kAccessFileName) + ": entry " + std::to_string(k + 1) +
                   " names document " + std::to_string(e.document) +
                   ", which lies outside 5 to highestDocument " + std::to_string(highest) +
                   "; nothing changed (see qxdb check)");
    }
    // No text is needed. done stays false because NewRegister leaves a retired entry out before it
    // looks at the mark.
    if (e.status == qx::kStatusDeleted || e.status == qx::kStatusAddedThenDeleted) {
      r.dropped[e.document] = true;
      r.deleted.push_back(e.document);
      r.retire[k] = true;
      ++summary.deleted;
      if (options.verbose) summary.details.push_back(name + ": deleted");
      continue;
    }
    if (e.status != qx::kStatusAdded && e.status != qx::kStatusChanged) continue;
    // An entry with status added that names a replacement record counts as edited and stays in the
    // register, since that entry is what leads to the replacement text.
    const bool added = e.status == qx::kStatusAdded && e.replacementRecord == 0;
    ++(added ? summary.added : summary.edited);
    // Set before the text is tried: an entry whose keys are kept is worked off too and is not
    // examined again by the next run.
    r.done[k] = true;
    r.retire[k] = added;
    // In the document file a document's number is also the number of its first record; a
    // replacement text starts at the record the entry names.
    const bool fromDocFile = e.replacementRecord == 0;
    std::string text;
    std::set<std::string> keys;
    // A number past the end of the file is treated as having no text instead of causing a read
    // error.
    const bool readable = !fromDocFile || e.document < r.docRecords;
    const bool hasText = readable && ReadText(st, r.files, fromDocFile,
                                              fromDocFile ? e.document : e.replacementRecord, text);
    // Must come before the test of hasText, or a failed read would pass for a text without the
    // layout and the entry would lose its mark.
    if (st.fatalFlag) return db.Fail(name + ": its text cannot be read; nothing changed");
    // Passes the status and not the variable added: a document added and then edited, say with
    // replacement record 40, counts as edited but may still be keyed by a lone title.
    if (!hasText || !KeysOfText(text, e.status == qx::kStatusAdded, r, keys)) {
      ++summary.keptKeys;
      if (options.verbose) {
        summary.details.push_back(name + (added ? ": added" : ": edited") +
                                  ", without the labelled layout: its keys are kept");
      }
      continue;
    }
    // Set only once the new keys are known, so a document without usable text keeps its place in
    // the old lists.
    r.dropped[e.document] = true;
    for (const std::string& key : keys) r.newKeys[key].push_back(e.document);
    if (options.verbose) {
      summary.details.push_back(name + (added ? ": added, " : ": edited, ") +
                                WithThousands(keys.size()) + (keys.size() == 1 ? " key" : " keys"));
    }
  }
  // Numbers arrive in register order: document 12 ahead of document 7 gives {12, 7}, but the merge
  // in AddDocumentEntry needs {7, 12}. There are no duplicates, as a document is planned once and
  // its keys form a set.
  for (auto& [key, documents] : r.newKeys) std::sort(documents.begin(), documents.end());
  return Ok();
}

// A kind-0 entry of the old documents that stay and the new ones, each list
// ascending; none when no document is left.
void AddDocumentEntry(const std::string& key, const std::vector<uint16_t>& old,
                      const std::vector<uint16_t>* added, std::vector<KeywordEntry>& out) {
  // Gives the reference something that outlives the statement when no new documents are passed.
  static const std::vector<uint16_t> kNone;
  const std::vector<uint16_t>& more = added != nullptr ? *added : kNone;
  if (old.empty() && more.empty()) return;
  KeywordEntry& e = out.emplace_back();
  e.key = key;
  e.kind = ix::kEntryDocuments;
  e.data.reserve(ix::kDocumentNumberSize * (old.size() + more.size()));
  // Document numbers are stored high byte first: 300 becomes 01 2C.
  const auto put = [&e](uint16_t d) {
    e.data.push_back(static_cast<uint8_t>(d >> 8));
    e.data.push_back(static_cast<uint8_t>(d & 0xFF));
  };
  auto o = old.begin();
  auto m = more.begin();
  // Merges two ascending lists and writes a number found in both once. Old {5, 9} with new {7, 9}:
  // 5 goes first, then 7, then the old 9 is skipped and the new 9 written, giving 5, 7, 9.
  while (o != old.end() || m != more.end()) {
    if (m == more.end() || (o != old.end() && *o < *m)) {
      put(*o++);
    } else {
      if (o != old.end() && *o == *m) ++o;
      put(*m++);
    }
  }
}

// The entry data of a synonym entry over all its parts.
bool TakeData(qx::Storage& st, qx::IndexFile& index, std::vector<uint8_t>& data) {
  // The bound ends a chain of parts that runs in a circle; reaching it is reported as a corrupt
  // file.
  for (int32_t parts = 0; parts <= qx::kMaxRecordNumber; ++parts) {
    const qx::IndexScan& s = index.scan;
    const uint8_t* at = s.block.data() + ix::PositionOffset(s.entry.dataPosition);
    data.insert(data.end(), at, at + s.entry.listLength);
    if (s.entry.continuation == 0) return true;
    if (!qx::NextPart(st, index)) return false;
  }
  qx::ReportCorruptFile(st, index.file.name);
  return false;
}

// The old index's leaf sequence with the dropped documents taken out and
// the new keys merged in, in index order.
Status MergeIndex(HeldDatabase& db, Revision& r) {
  // Walks the old leaves and r.newKeys in step, both in ascending key order, and only reads the
  // old index. The result in r.index must keep that order, as it is the sequence the new file is
  // made from.
  qx::Storage& st = db.storage();
  qx::IndexFile index;
  const std::string name = db.DataFile(qx::kIndexFileName);
  // index.file is not part of Revision, so CloseAll cannot close it and each failure has to do so
  // here.
  const auto failed = [&]() {
    qx::CloseRecordFile(st, index.file);
    return db.Fail(db.Shown(qx::kIndexFileName) + " cannot be read; nothing changed");
  };
  qx::OpenExisting(st, index.file, name, ix::kBlockSize);
  if (st.fatalFlag) return failed();
  qx::AllowReadAhead(st, index.file, qx::kIndexReadAheadBytes);
  if (!qx::DescendToLeaf(st, index, "")) return failed();
  // When false, the loop below is skipped and the new keys alone make up the index.
  const bool anyKey = qx::ScanToKey(st, index, "") != qx::kValueGreater;
  if (st.fatalFlag) return failed();
  uint64_t indexBytes = 0;
  if (qx::FileSizeOf(st, name, indexBytes)) {
    // Some twenty entries fill a leaf block.
    r.index.reserve(static_cast<size_t>(indexBytes / ix::kBlockSize) * 24 + r.newKeys.size());
  }
  // The one cursor into the new keys, shared by newBefore, the loop and the tail, so each new key
  // is placed exactly once.
  auto next = r.newKeys.begin();
  // New keys that come before key go first.
  const auto newBefore = [&](const std::string& key) {
    // Strictly less: a key equal to the current one stays at next, for the loop to join with the
    // old entry.
    for (; next != r.newKeys.end() && next->first < key; ++next) {
      AddDocumentEntry(next->first, {}, &next->second, r.index);
    }
  };
  std::vector<uint16_t> old;
  while (anyKey && qx::OnLeaf(index.scan)) {
    // A copy, because reading further parts moves the scan while the key is still needed.
    const std::string key(qx::CurrentKey(index.scan));
    newBefore(key);
    const bool same = next != r.newKeys.end() && next->first == key;
    if (index.scan.entry.kind == ix::kEntryDocuments) {
      old.clear();
      const bool whole = qx::ForEachDocumentPart(st, index, [&](const uint8_t* words, size_t n) {
        for (size_t i = 0; i < n; ++i) {
          const uint16_t d = static_cast<uint16_t>((words[2 * i] << 8) | words[2 * i + 1]);
          // Besides dropped documents, this leaves out a number not above the last one taken, so
          // old ascends strictly as the merge requires: 5, 9, 9, 7 gives 5, 9.
          if (!r.dropped[d] && (old.empty() || old.back() < d)) old.push_back(d);
        }
      });
      if (!whole) return failed();
      // If every old document was dropped and no new one has the key, nothing is added and the key
      // disappears from the index.
      AddDocumentEntry(key, old, same ? &next->second : nullptr, r.index);
      if (same) ++next;
    } else {
      // A key whose documents all come new stands before its synonym entries.
      if (same) {
        AddDocumentEntry(next->first, {}, &next->second, r.index);
        // Moving on here keeps a second synonym entry under the same key from adding the documents
        // again.
        ++next;
      }
      KeywordEntry e;
      e.key = key;
      e.kind = index.scan.entry.kind;
      if (!TakeData(st, index, e.data)) return failed();
      r.index.push_back(std::move(e));
    }
    if (!qx::NextEntry(st, index)) return failed();
  }
  if (st.fatalFlag) return failed();
  qx::CloseRecordFile(st, index.file);
  // What is left sorts behind the last old key.
  for (; next != r.newKeys.end(); ++next) AddDocumentEntry(next->first, {}, &next->second, r.index);
  return Ok();
}

// Changes the header held in memory and returns true only after it has been written and synced, so
// the next step starts with the state on the disk.
bool HeaderState(qx::Storage& st, Revision& r, uint16_t indexState, uint8_t revisionState) {
  qx::SetIndexState(r.files.documentHeader, indexState);
  qx::SetRevisionState(r.files.documentHeader, revisionState);
  if (!qx::WriteDocumentHeader(st, r.files)) return false;
  qx::SyncRecordFile(st, r.files.doc);
  return qx::CheckIo(st, r.files.doc.name);
}

// A file of whole records made under a new name and put in place of name.
Status ReplaceFile(HeldDatabase& db, const std::string& newName, const std::string& name,
                   uint16_t recordSize, const std::vector<uint8_t>& bytes) {
  // The old file stays in place under its name until the rename, so a failure before that costs
  // only the staged copy, which is removed.
  qx::Storage& st = db.storage();
  const std::string staged = db.DataFile(newName);
  const Status cannot = Error(db.Shown(name) + ": cannot be written (as " + newName + ")");
  // One that a revision killed before left behind is half a file.
  if (st.fs->Exists(staged)) {
    qx::RemoveFile(st, staged);
    if (st.ioStatus != qx::kStatusOk) return cannot;
  }
  qx::RecordFile file;
  qx::CreateNewRecordFile(st, file, staged, recordSize);
  if (st.ioStatus != qx::kStatusOk) return cannot;
  const size_t records = bytes.size() / recordSize;
  // An index of 150 blocks goes out in writes of 64, 64 and 22; files of another record size are
  // written one record at a time.
  const size_t perWrite = recordSize == ix::kBlockSize ? kBlocksPerWrite : 1;
  for (size_t at = 0; at < records && st.ioStatus == qx::kStatusOk; at += perWrite) {
    const size_t n = std::min(perWrite, records - at);
    st.ioStatus = st.fs->Write(file.handle, uint64_t{at} * recordSize,
                               bytes.data() + at * recordSize, n * recordSize);
  }
  // The contents must be on the disk before the rename, or the real name could come to stand for a
  // file that is not complete.
  if (st.ioStatus == qx::kStatusOk) qx::SyncRecordFile(st, file);
  // Noted before the close, whose own status is checked as well.
  const bool written = st.ioStatus == qx::kStatusOk;
  qx::CloseRecordFile(st, file);
  if (!written || st.ioStatus != qx::kStatusOk) {
    qx::RemoveFile(st, staged);
    return cannot;
  }
  qx::RenameFile(st, staged, db.DataFile(name));
  if (st.ioStatus != qx::kStatusOk) {
    qx::RemoveFile(st, staged);
    return Error(db.Shown(name) + ": cannot be replaced");
  }
  db.SyncDriveDirectory();
  return Ok();
}

// Runs before the register is replaced: once the entries of the deleted documents are gone,
// nothing would tell a later run to finish this.
Status RetireDocuments(HeldDatabase& db, Revision& r) {
  qx::Storage& st = db.storage();
  qx::TextRecordImage record{};
  bool wrote = false;
  for (uint16_t document : r.deleted) {
    if (document >= r.docRecords) continue;
    qx::ReadRecord(st, r.files.doc, document, record.data());
    if (!qx::CheckIo(st, r.files.doc.name)) return db.Fail(db.Shown(qx::kDocumentFileName));
    // Already done, for instance by a run that was cut short; no write is needed.
    if (qx::GetChunk(record.data()) == 0) continue;
    // Only the chunk of the first record changes; the text and the further records stay as they
    // are.
    qx::SetChunk(record.data(), 0);
    qx::WriteRecord(st, r.files.doc, document, record.data());
    if (!qx::CheckIo(st, r.files.doc.name)) {
      return db.Fail(db.Shown(qx::kDocumentFileName) + ": cannot be written");
    }
    wrote = true;
  }
  // One sync covers all the changed records.
  if (wrote) {
    qx::SyncRecordFile(st, r.files.doc);
    if (!qx::CheckIo(st, r.files.doc.name)) {
      return db.Fail(db.Shown(qx::kDocumentFileName) + ": cannot be written");
    }
  }
  return Ok();
}

// The register without its retired entries, the others in their order and
// renumbered, the worked-off ones with a blank mark.
std::vector<uint8_t> NewRegister(const Revision& r) {
  std::vector<qx::AccessEntry> kept;
  for (size_t k = 0; k < r.entries.size(); ++k) {
    if (r.retire[k]) continue;
    qx::AccessEntry e = r.entries[k];
    if (r.done[k]) e.mark = kBlankMark;
    // Counts the entries kept so far: if the second of four is retired, the others become 1, 2 and
    // 3.
    e.sequence = static_cast<uint16_t>(kept.size() + 1);
    kept.push_back(e);
  }
  qx::AccessHeader header = r.files.accessHeader;
  qx::SetEntryCount(header, static_cast<uint16_t>(kept.size()));
  // Record 0 is the header, hence the 1 added to the record number of the last entry.
  const size_t records = 1 + qx::AccessEntryRecord(kept.size());
  // Zero filled, so slots behind the last entry in its record are blank.
  std::vector<uint8_t> bytes(records * df::kAccessRecordSize, 0);
  std::copy(header.bytes.begin(), header.bytes.end(), bytes.begin());
  for (size_t k = 1; k <= kept.size(); ++k) {
    qx::PutAccessEntry(&bytes[qx::AccessEntryRecord(k) * df::kAccessRecordSize],
                       qx::AccessEntrySlot(k), kept[k - 1]);
  }
  return bytes;
}

Status Revise(HeldDatabase& db, Revision& r, const ReviseOptions& options, ReviseSummary& summary) {
  qx::Storage& st = db.storage();
  if (Status s = OpenFiles(db, r); !s.ok) return s;
  if (Status s = PlanWork(db, r, options, summary); !s.ok) return s;
  // Texts that kept their keys count here too, as their marks still have to be cleared.
  const bool work = summary.deleted + summary.edited + summary.added != 0;
  // Without work the run still goes on if the header does not show a finished state. A run stopped
  // after the register was replaced leaves no marks, and only the header tells that the last step
  // is due.
  if (!work && qx::GetIndexState(r.files.documentHeader) == df::kIndexBuilt &&
      qx::RevisionEndedNormally(r.files.documentHeader)) {
    return Ok();
  }
  if (Status s = MergeIndex(db, r); !s.ok) return s;
  IndexShape shape;
  shape.leafBytes = r.fields.leafBytes;
  shape.indexEntries = r.fields.indexEntries;
  shape.innerBetweenLeaves = r.fields.innerBetweenLeaves;
  IndexFile made;
  // The last step that can fail with nothing written.
  if (Status s = MakeIndexFile(r.index, shape, made); !s.ok) {
    return Error(db.dir() + ": " + s.message + "; nothing changed");
  }
  // Taken before the entries are let go; from here on the index exists as made.bytes.
  summary.keys = r.index.size();
  r.index = {};
  // Set ahead of the first write, so it is also true when one of the writes fails.
  summary.changed = true;
  // Passes the index state back unchanged; only the revision state moves.
  if (!HeaderState(st, r, qx::GetIndexState(r.files.documentHeader), kRevisionUnderWay)) {
    return db.Fail(db.Shown(qx::kDocumentFileName) + ": cannot be written; nothing changed");
  }
  if (Status s = ReplaceFile(db, kNewIndexFile, qx::kIndexFileName, ix::kBlockSize, made.bytes);
      !s.ok) {
    return s;
  }
  if (Status s = RetireDocuments(db, r); !s.ok) return s;
  if (Status s = ReplaceFile(db, kNewAccessFile, qx::kAccessFileName, df::kAccessRecordSize,
                             NewRegister(r));
      !s.ok) {
    return s;
  }
  // Comes last, since this header makes the next run believe that there is nothing to complete.
  if (!HeaderState(st, r, df::kIndexBuilt, df::kRevisionEndedNormallyToo)) {
    return db.Fail(db.Shown(qx::kDocumentFileName) + ": cannot be written");
  }
  return Ok();
}

}  // namespace

// The handed-over documents and the details follow in both cases, since either can be present when
// nothing was written.
std::string SummaryLines(const std::string& dir, const ReviseSummary& s) {
  std::string text;
  if (!s.changed) {
    text = dir + (s.handedOver.empty() ? ": nothing to revise; the index matches the documents\n"
                                       : ": nothing revised\n");
  } else {
    text = dir + ": " + WithThousands(s.deleted) + " deleted, " + WithThousands(s.edited) +
           " edited, " + WithThousands(s.added) + " added";
    if (s.keptKeys != 0) {
      text += " (" + WithThousands(s.keptKeys) + " without the labelled layout kept " +
              (s.keptKeys == 1 ? "its" : "their") + " keys)";
    }
    text += "; index " + WithThousands(s.keys) + (s.keys == 1 ? " key\n" : " keys\n");
  }
  if (!s.handedOver.empty()) {
    const bool one = s.handedOver.size() == 1;
    text += dir + ": " + (one ? "document " : "documents ") + Numbers(s.handedOver) +
            (one ? " is" : " are") + " handed over and left as " + (one ? "it is" : "they are") +
            "; revise again when the edited text has come back\n";
  }
  for (const std::string& line : s.details) text += line + "\n";
  return text;
}

// Starts from a fresh summary and closes the three files on success and failure alike. The fatal
// flag is cleared because the caller keeps the database and its storage after a failed revision.
// options.hold has no effect here, as the locks are already held.
Status ReviseHeldDatabase(HeldDatabase& db, const ReviseOptions& options, ReviseSummary& summary) {
  summary = ReviseSummary{};
  Revision r;
  const Status st = Revise(db, r, options, summary);
  CloseAll(db.storage(), r);
  db.storage().fatalFlag = false;
  return st;
}

Status ReviseDatabase(const std::string& dir, const ReviseOptions& options,
                      ReviseSummary& summary) {
  HeldDatabase db;
  if (Status st = db.Hold(dir, options.hold); !st.ok) return st;
  return ReviseHeldDatabase(db, options, summary);
}

}  // namespace qxdb
