#include "qxdb/build/document_input.h"

#include <algorithm>
#include <sstream>

#include "documents/access_register.h"
#include "documents/document_files.h"
#include "documents/document_format.h"
#include "documents/document_header.h"
#include "documents/header_records.h"
#include "documents/text_record.h"
#include "qxdb/build/build_command.h"
#include "qxdb/build/database_assembler.h"
#include "qxdb/build/progress_line.h"
#include "qxdb/database/revision_header.h"
#include "search/index_check.h"
#include "storage/file_checks.h"
#include "storage/record_file.h"

namespace qxdb {
namespace {

namespace df = qx::docfmt;

// The name the revision stages a new register under too, so that whichever
// runs next removes one a kill left behind.
constexpr char kNewAccessFile[] = "ACCESS.QXN";
constexpr size_t kMostEntries = 65535;
constexpr size_t kIndexBlockSize = 512;
constexpr size_t kMostIndexBlocks = 32768;  // blocks 0 to 32767
constexpr uint8_t kRevisionUnderWay = 1;
// Records written at a time.
constexpr size_t kRecordsPerWrite = 256;

// The files of the held database, closed when it goes.
struct OpenFiles {
  qx::Storage& st;
  qx::DocumentFiles files;
  explicit OpenFiles(qx::Storage& s) : st(s) {}
  OpenFiles(const OpenFiles&) = delete;
  OpenFiles& operator=(const OpenFiles&) = delete;
  ~OpenFiles() {
    qx::CloseRecordFile(st, files.access);
    qx::CloseRecordFile(st, files.doc);
    st.fatalFlag = false;
  }
};

bool PutHeader(qx::Storage& st, qx::DocumentFiles& files) {
  if (!qx::WriteDocumentHeader(st, files)) return false;
  qx::SyncRecordFile(st, files.doc);
  return qx::CheckIo(st, files.doc.name);
}

// The record behind the last one in use: behind the highest document and
// behind every record a chain of the documents up to it reaches (a build
// lays each chain out record after record, so that is where the highest
// document's chain ends; a database written elsewhere may have chains that
// go anywhere). Records behind it that no chain reaches are what an add
// stopped before its commit left. A chain is followed while it stays inside
// the file and at most as many steps as the file has records.
bool EndOfRecordsInUse(qx::Storage& st, qx::DocumentFiles& files, uint16_t highest,
                       uint64_t records, size_t& end) {
  end = df::kFirstDocument;
  if (highest < df::kFirstDocument) return true;
  const size_t count = highest - df::kFirstDocument + 1;
  std::vector<uint8_t> bytes(count * df::kTextRecordSize);
  st.ioStatus = st.fs->Read(files.doc.handle, uint64_t{df::kFirstDocument} * df::kTextRecordSize,
                            bytes.data(), bytes.size());
  if (!qx::CheckIo(st, files.doc.name)) return false;
  size_t last = highest;
  std::vector<bool> seen(records > highest ? records - highest : 0, false);  // behind highest
  qx::TextRecordImage record{};
  for (size_t i = 0; i < count; ++i) {
    size_t next = static_cast<uint16_t>(qx::GetNext(&bytes[i * df::kTextRecordSize]));
    // Each record behind the highest document is read once, whichever
    // chain reaches it first.
    while (next > highest && next < records && !seen[next - highest]) {
      seen[next - highest] = true;
      last = std::max(last, next);
      qx::ReadRecord(st, files.doc, static_cast<int32_t>(next), record.data());
      if (!qx::CheckIo(st, files.doc.name)) return false;
      next = static_cast<uint16_t>(qx::GetNext(record.data()));
    }
  }
  end = last + 1;
  return true;
}

// The register's entry records as they are.
Status ReadEntries(HeldDatabase& db, qx::DocumentFiles& files, std::vector<uint8_t>& bytes) {
  qx::Storage& st = db.storage();
  const uint16_t entries = qx::GetEntryCount(files.accessHeader);
  const size_t records = qx::AccessEntryRecord(entries);
  bytes.assign((1 + records) * df::kAccessRecordSize, 0);
  std::copy(files.accessHeader.bytes.begin(), files.accessHeader.bytes.end(), bytes.begin());
  for (size_t r = 1; r <= records; ++r) {
    qx::ReadRecord(st, files.access, static_cast<int32_t>(r), &bytes[r * df::kAccessRecordSize]);
    if (st.ioStatus != qx::kStatusOk) {
      return db.Fail(db.Shown(qx::kAccessFileName) + ": entryCount " + std::to_string(entries) +
                     " needs more records than the file has; qxdb check tells more");
    }
  }
  return Ok();
}

// The register with an entry "A", marked "U", for each new document behind
// the old ones, and the highest document.
std::vector<uint8_t> RegisterWith(std::vector<uint8_t> bytes, const qx::AccessHeader& old,
                                  const std::vector<uint16_t>& numbers) {
  const size_t before = qx::GetEntryCount(old);
  const size_t entries = before + numbers.size();
  bytes.resize((1 + qx::AccessEntryRecord(entries)) * df::kAccessRecordSize, 0);
  for (size_t i = 0; i < numbers.size(); ++i) {
    const size_t k = before + i + 1;
    const qx::AccessEntry e{numbers[i], 0, static_cast<uint16_t>(k), 'A', df::kMarkWritten};
    qx::PutAccessEntry(&bytes[qx::AccessEntryRecord(k) * df::kAccessRecordSize],
                       qx::AccessEntrySlot(k), e);
  }
  qx::AccessHeader h = old;
  qx::SetEntryCount(h, static_cast<uint16_t>(entries));
  qx::SetHighestDocument(h, numbers.back());
  std::copy(h.bytes.begin(), h.bytes.end(), bytes.begin());
  return bytes;
}

// Writes bytes at a record of an open file, a piece at a time.
bool WriteRecords(qx::Storage& st, qx::RecordFile& file, size_t first, uint16_t recordSize,
                  const uint8_t* bytes, size_t size) {
  const size_t piece = kRecordsPerWrite * recordSize;
  for (size_t at = 0; at < size && st.ioStatus == qx::kStatusOk; at += piece) {
    st.ioStatus = st.fs->Write(file.handle, uint64_t{first} * recordSize + at, bytes + at,
                               std::min(piece, size - at));
  }
  return st.ioStatus == qx::kStatusOk;
}

// The register written under its staging name and renamed into place.
Status CommitRegister(HeldDatabase& db, const std::vector<uint8_t>& bytes) {
  qx::Storage& st = db.storage();
  const std::string staged = db.DataFile(kNewAccessFile);
  const Status cannot =
      Error(db.Shown(qx::kAccessFileName) + ": cannot be written (as " + kNewAccessFile + ")");
  if (st.fs->Exists(staged)) {
    qx::RemoveFile(st, staged);
    if (st.ioStatus != qx::kStatusOk) return cannot;
  }
  qx::RecordFile file;
  qx::CreateNewRecordFile(st, file, staged, df::kAccessRecordSize);
  if (st.ioStatus != qx::kStatusOk) return cannot;
  if (WriteRecords(st, file, 0, df::kAccessRecordSize, bytes.data(), bytes.size())) {
    qx::SyncRecordFile(st, file);
  }
  const bool written = st.ioStatus == qx::kStatusOk;
  qx::CloseRecordFile(st, file);
  if (!written || st.ioStatus != qx::kStatusOk) {
    qx::RemoveFile(st, staged);
    return cannot;
  }
  qx::RenameFile(st, staged, db.DataFile(qx::kAccessFileName));
  if (st.ioStatus != qx::kStatusOk) {
    return Error(db.Shown(qx::kAccessFileName) + ": cannot be replaced");
  }
  return Ok();
}

CharClassTable TableOf(const qx::SystemRecord& system) {
  CharClassTable table{};
  for (size_t c = 0; c < table.size(); ++c) {
    table[c] = {system.charClassTable[c].cls, system.charClassTable[c].replacement};
  }
  return table;
}

// The revision keys a new document by its text alone: the text must hold
// every field the key rule reads.
Status CheckFieldsKeepKeys(const SourceOptions& o) {
  if (o.fields.layout != TextLayout::kLabelled) {
    return Error(
        "--layout plain: the revision keys a new document by its labelled text; add writes "
        "the labelled layout");
  }
  const TextFields& f = o.fields;
  const struct {
    bool needed;
    bool kept;
    const char* field;
  } rules[] = {
      {o.keys.keywords || o.titleKeys, f.keywords, "keywords"},
      {o.keys.authors, f.authors && f.editors, "authors,editors"},
      {o.keys.title || o.titleKeys, f.language, "language"},
  };
  for (const auto& r : rules) {
    if (r.needed && !r.kept) {
      return Error(std::string("--fields must keep ") + r.field +
                   ": the database's keys come from them, and the revision reads them from "
                   "the text");
    }
  }
  return Ok();
}

}  // namespace

Status AddDocuments(HeldDatabase& db, const std::vector<std::string>& sources,
                    const DocumentInputOptions& options, DocumentInputResult& result) {
  qx::Storage& st = db.storage();
  OpenFiles open(st);
  qx::DocumentFiles& files = open.files;
  qx::OpenExisting(st, files.doc, db.DataFile(qx::kDocumentFileName), df::kTextRecordSize);
  if (st.fatalFlag || !qx::ReadDocumentHeader(st, files)) return db.Fail(db.dir());
  qx::OpenExisting(st, files.access, db.DataFile(qx::kAccessFileName), df::kAccessRecordSize);
  if (st.fatalFlag || !qx::ReadAccessHeader(st, files)) return db.Fail(db.dir());
  if (qx::GetRevisionState(files.documentHeader) == kRevisionUnderWay) {
    return Error(db.dir() + ": an add or revision of the database did not end; run qxdb revise " +
                 ShellWord(db.dir()) + " first; nothing added");
  }
  uint64_t size = 0;
  if (!qx::FileSizeOf(st, files.doc.name, size)) return db.Fail(db.dir());
  const uint64_t records = size / df::kTextRecordSize;
  result.highestBefore = qx::GetHighestDocument(files.accessHeader);
  if (result.highestBefore >= records) {
    return Error(db.Shown(qx::kDocumentFileName) + " ends at record " + std::to_string(records) +
                 ", before the highest document " + std::to_string(result.highestBefore) +
                 " the change register names; qxdb check tells more; nothing added");
  }
  size_t end = 0;
  if (!EndOfRecordsInUse(st, files, result.highestBefore, records, end)) return db.Fail(db.dir());
  std::vector<uint8_t> registerBytes;
  if (Status s = ReadEntries(db, files, registerBytes); !s.ok) return s;

  // The key rule and the index shape the database was built with.
  RevisionFields fields;
  GetRevisionFields(files.documentHeader, fields);
  SourceOptions reading = options.sources;
  reading.keys = KeySources{fields.keywords, fields.authors, fields.title};
  reading.titleKeys = fields.titleKeys;
  // The new texts show what build put into the others, unless the command
  // names other fields; a database of plain texts gets labelled ones, since
  // only those give the revision their keys.
  if (const std::optional<TextFields> shown = TextFieldsOfMask(fields.textFields);
      !options.fieldsGiven && shown && shown->layout == TextLayout::kLabelled) {
    reading.fields = *shown;
  }
  if (Status s = CheckFieldsKeepKeys(reading); !s.ok) return s;
  IndexShape shape;
  shape.leafBytes = fields.leafBytes;
  shape.indexEntries = fields.indexEntries;
  shape.innerBetweenLeaves = fields.innerBetweenLeaves;

  // Every new document is read and laid out before any file changes.
  SystemSettings system;
  system.charClassTable = TableOf(db.system());
  std::ostringstream laidOut;
  DatabaseAssembler assembler(system, shape, fields.capitalKeys, reading.strict, &laidOut,
                              reading.keys, reading.titleKeys, end);
  const DocumentSink sink = [&](SourceDocument& d) { return assembler.AddDocument(d); };
  for (const std::string& source : sources) {
    if (Status s = LoadSourceFile(source, reading, sink, result.report, result.totals); !s.ok) {
      return s;
    }
  }
  result.references = assembler.Documents();
  if (result.references == 0) {
    return Error("no reference read from " +
                 std::string(result.report.files.size() == 1 ? "the source" : "any source") +
                 "; nothing added");
  }
  DatabaseImage image;
  const Status assembled = assembler.Finish(image);
  result.warnings = std::move(image.warnings);
  result.warningKinds = std::move(image.warningKinds);
  if (!assembled.ok) {
    if (image.documentNumbers.empty() && image.firstLeftOver.line > 0) {
      const Origin& o = image.firstLeftOver;
      return Error(o.file + ":" + std::to_string(o.line) + ": DOC.QX0 is full: the first " +
                   WithThousands(image.documentsThatFit) + " of " +
                   WithThousands(result.references) +
                   " references fit behind the database's documents, which end at record " +
                   std::to_string(end - 1) +
                   " (DOC.QX0 ends at record 32767); add fewer references, put less into "
                   "their texts with --fields, or build a further database for them; nothing "
                   "added");
    }
    return Error(assembled.message + "; nothing added");
  }
  const size_t entries = qx::GetEntryCount(files.accessHeader);
  if (entries + image.documentNumbers.size() > kMostEntries) {
    return Error(db.Shown(qx::kAccessFileName) + ": the change register holds " +
                 WithThousands(entries) + " entries; " +
                 WithThousands(image.documentNumbers.size()) + " more would pass its " +
                 WithThousands(kMostEntries) +
                 "; run qxdb revise first, which retires the entries it has done with; nothing "
                 "added");
  }
  // The index the revision makes holds no more blocks than the old one and
  // one of the new keys alone: where that fits, the revision cannot run out
  // of blocks after the documents are committed.
  uint64_t indexSize = 0;
  if (!qx::FileSizeOf(st, db.DataFile(qx::kIndexFileName), indexSize)) return db.Fail(db.dir());
  const size_t oldBlocks = indexSize / kIndexBlockSize;
  const size_t newBlocks = image.index.bytes.size() / kIndexBlockSize;
  if (oldBlocks + newBlocks > kMostIndexBlocks) {
    return Error(db.Shown(qx::kIndexFileName) + " holds " + WithThousands(oldBlocks) +
                 " blocks and the keys of the new documents may need up to " +
                 WithThousands(newBlocks) + " more; the search numbers no more than " +
                 WithThousands(kMostIndexBlocks) +
                 "; add fewer references at a time or build the library as several "
                 "databases; nothing added");
  }
  result.numbers = image.documentNumbers;
  const std::string newRecords = laidOut.str();
  const std::vector<uint8_t> newRegister =
      RegisterWith(std::move(registerBytes), files.accessHeader, result.numbers);

  // 1. and 2. A revision is under way from here until the header says
  // otherwise; the new records go behind the last in use. One sync puts
  // both on the disk before the register changes: records behind the
  // highest document that the register does not name are no document, with
  // or without the header.
  result.changed = true;
  qx::SetRevisionState(files.documentHeader, kRevisionUnderWay);
  qx::SetIndexState(files.documentHeader, 0);
  if (!qx::WriteDocumentHeader(st, files) ||
      !WriteRecords(st, files.doc, end, df::kTextRecordSize,
                    reinterpret_cast<const uint8_t*>(newRecords.data()), newRecords.size())) {
    return db.Fail(db.Shown(qx::kDocumentFileName) + ": cannot be written");
  }
  qx::SyncRecordFile(st, files.doc);
  if (!qx::CheckIo(st, files.doc.name)) {
    return db.Fail(db.Shown(qx::kDocumentFileName) + ": cannot be written");
  }
  // 3. The register names them: the commit.
  return CommitRegister(db, newRegister);
}

Status EndWithoutRevision(HeldDatabase& db) {
  qx::Storage& st = db.storage();
  OpenFiles open(st);
  qx::OpenExisting(st, open.files.doc, db.DataFile(qx::kDocumentFileName), df::kTextRecordSize);
  if (st.fatalFlag || !qx::ReadDocumentHeader(st, open.files)) return db.Fail(db.dir());
  qx::SetRevisionState(open.files.documentHeader, df::kRevisionEndedNormallyToo);
  qx::SetIndexState(open.files.documentHeader, 0);
  if (!PutHeader(st, open.files)) {
    return db.Fail(db.Shown(qx::kDocumentFileName) + ": cannot be written");
  }
  return Ok();
}

Status AddToDatabase(const std::string& dir, const std::vector<std::string>& sources,
                     const DocumentInputOptions& options, bool revise, const HoldOptions& hold,
                     DocumentInputResult& result, ReviseSummary& summary) {
  HeldDatabase db;
  if (Status st = db.Hold(dir, hold); !st.ok) return st;
  if (Status st = AddDocuments(db, sources, options, result); !st.ok) {
    return result.changed ? Error(st.message + "; run qxdb revise " + ShellWord(dir) +
                                  " to end the add with the documents it kept")
                          : st;
  }
  if (!revise) return EndWithoutRevision(db);
  ReviseOptions reviseOptions;
  reviseOptions.hold = hold;
  if (Status st = ReviseHeldDatabase(db, reviseOptions, summary); !st.ok) {
    return Error(st.message + "; the documents are added; qxdb revise " + ShellWord(dir) +
                 " indexes them");
  }
  return Ok();
}

}  // namespace qxdb
