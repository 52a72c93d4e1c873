/*
 * Appends new documents to an existing database in an order that a crash can interrupt without
 * losing the old ones. AddDocuments reads the sources and lays out records and register in memory,
 * and writes after all checks have passed. It marks the header as under way, writes the records
 * behind those in use, and finally renames a new change register into place, which makes the
 * documents count. The caller must hold the DatabaseLock, whose drive directory is used
 * throughout. The under-way mark stays afterwards until a revision or EndWithoutRevision replaces
 * it.
 */
#include "qxdb/database/document_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>

#include "documents/access_register.h"
#include "documents/document_format.h"
#include "documents/document_header.h"
#include "documents/text_record.h"
#include "qxdb/base/new_file.h"
#include "qxdb/build/build_command.h"
#include "qxdb/build/database_assembler.h"
#include "qxdb/build/progress_line.h"
#include "qxdb/database/database_files.h"
#include "storage/record_file.h"
#include "storage/system_record_layout.h"

namespace qxdb {
namespace {

namespace df = qx::docfmt;
namespace sr = qx::sysrec;

// Lies in the same directory as the register it replaces, as a rename needs to stay within one
// file system.
constexpr char kNewAccessName[] = "ACCESS.ADD";
// The entry count is kept in 16 bits, so one entry more would wrap to 0.
constexpr size_t kMostEntries = 65535;
constexpr uint8_t kRevisionUnderWay = 1;

// A data file of the drive directory, open for reading and writing.
struct DataFile {
  // Closed by the destructor, so early returns leak nothing. Copying is deleted because two owners
  // would close the same descriptor twice.
  int fd = -1;
  std::string name;   // as the directory spells it
  std::string shown;  // "B/DOC.QX0"
  DataFile() = default;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;
  ~DataFile() {
    if (fd >= 0) ::close(fd);
  }
};

Status OpenDataFile(const DatabaseLock& lock, const std::string& name, DataFile& f) {
  // The directory's own spelling is kept, since CommitRegister later renames onto this name;
  // another spelling would create a second file beside the old one.
  f.name = lock.EntryName(name);
  f.shown = std::string(1, lock.drive()) + "/" + f.name;
  // O_NONBLOCK keeps a special file under this name from blocking the open before fstat can refuse
  // it.
  f.fd = ::openat(lock.driveFd(), f.name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (f.fd < 0) {
    return Error(f.shown + ": cannot be opened (" +
                 (errno == ELOOP ? std::string("a symbolic link") : SystemReason(errno)) + ")");
  }
  struct stat st;
  if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    return Error(f.shown + ": is not a regular file");
  }
  return Ok();
}

uint64_t SizeOf(const DataFile& f) {
  struct stat st;
  // A failed fstat counts as size 0, which ReadRegister then reports as too short.
  return ::fstat(f.fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// Reads exactly n bytes at `at`; false when the file ends before them.
bool ReadAt(const DataFile& f, uint8_t* bytes, size_t n, uint64_t at) {
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(f.fd, bytes + done, n - done, static_cast<off_t>(at + done));
    if (got < 0 && errno == EINTR) continue;
    // The end of the file and a read error both give false; callers word their own message.
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

Status WriteAt(const DataFile& f, const uint8_t* bytes, size_t n, uint64_t at) {
  size_t done = 0;
  while (done < n) {
    const ssize_t put = ::pwrite(f.fd, bytes + done, n - done, static_cast<off_t>(at + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write that stores nothing sets no errno, so a full disk is given as the reason.
      return Error(f.shown + ": cannot be written (" + SystemReason(put < 0 ? errno : ENOSPC) +
                   ")");
    }
    done += static_cast<size_t>(put);
  }
  return Ok();
}

Status Sync(const DataFile& f) {
  // The data may still be in the system's cache after pwrite. The order of the steps in
  // AddDocuments holds across a crash because each stage is synced before the next.
  if (::fsync(f.fd) != 0)
    return Error(f.shown + ": cannot be written (" + SystemReason(errno) + ")");
  return Ok();
}

Status ReadDocumentHeader(const DataFile& doc, qx::DocumentHeader& header) {
  if (!ReadAt(doc, header.bytes.data(), header.bytes.size(),
              df::kDocumentHeaderRecord * df::kTextRecordSize)) {
    return Error(doc.shown + ": shorter than its header record (record 1)");
  }
  return Ok();
}

// Writes and syncs in one call, so the new state is on disk before the caller goes on.
Status WriteDocumentHeader(const DataFile& doc, const qx::DocumentHeader& header) {
  if (Status st = WriteAt(doc, header.bytes.data(), header.bytes.size(),
                          df::kDocumentHeaderRecord * df::kTextRecordSize);
      !st.ok) {
    return st;
  }
  return Sync(doc);
}

// The record behind the last record of the highest document's chain: its
// records follow one another (next = the record behind) and carry its
// number. A chain that leaves the file ends where it leaves.
Status EndOfRecordsInUse(const DataFile& doc, uint16_t highest, size_t& end) {
  const uint64_t records = SizeOf(doc) / df::kTextRecordSize;
  // No document yet: the first new one takes the first number a document can have.
  if (highest < df::kFirstDocument) {
    end = df::kFirstDocument;
    return Ok();
  }
  // The first record of a document has the document's number, so the highest one must lie within
  // the file.
  if (highest >= records) {
    return Error(doc.shown + " ends at record " + std::to_string(records) +
                 ", before the highest document " + std::to_string(highest) +
                 " the change register names; qxdb check DIR tells more");
  }
  std::array<uint8_t, df::kTextRecordSize> record{};
  size_t r = highest;
  // Follows the chain while it runs straight on. If document 10 fills records 10 to 12, r stops at
  // 12 and end becomes 13. The bounds keep r + 1 inside the file and r within the highest record
  // number.
  while (r + 1 < records && r < qx::kMaxRecordNumber) {
    if (!ReadAt(doc, record.data(), record.size(), r * df::kTextRecordSize)) break;
    if (static_cast<uint16_t>(qx::GetNext(record.data())) != r + 1) break;
    std::array<uint8_t, df::kTextRecordSize> following{};
    // The link alone is not enough: the record behind must also carry this document's number,
    // otherwise the chain is taken to end at r.
    if (!ReadAt(doc, following.data(), following.size(), (r + 1) * df::kTextRecordSize) ||
        qx::GetTextDocument(following.data()) != highest) {
      break;
    }
    ++r;
  }
  end = r + 1;
  return Ok();
}

// The system settings the keys of the database come from: its character
// table.
Status ReadSystemSettings(const std::string& dir, SystemSettings& system) {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  std::string why;
  if (!ReadRegularFile(dir + "/QXSYS.COM", sr::kRecordSize, bytes, size, why)) {
    return Error(dir + "/QXSYS.COM: " + why);
  }
  // All 256 entries must be there, as the loop below reads them without further checks.
  if (bytes.size() < sr::kCharClassTable + 256 * sr::kCharClassEntrySize) {
    return Error(dir + "/QXSYS.COM: shorter than its character table");
  }
  CharClassTable table;
  for (int c = 0; c < 256; ++c) {
    // Each entry holds the class byte first and the replacement byte right behind it.
    table[c].charClass = bytes[sr::kCharClassTable + sr::kCharClassEntrySize * c];
    table[c].replacement = bytes[sr::kCharClassTable + sr::kCharClassEntrySize * c + 1];
  }
  system.charClassTable = table;
  return Ok();
}

// The change register in memory, with its header also copied out of record 0 and the entry count
// taken from there.
struct Register {
  std::vector<uint8_t> bytes;  // the file as it is, record 0 and the entry records
  qx::AccessHeader header;
  uint16_t entries = 0;
};

Status ReadRegister(const DataFile& access, Register& r) {
  const uint64_t size = SizeOf(access);
  if (size < df::kAccessRecordSize) {
    return Error(access.shown + ": shorter than its header record (512 bytes)");
  }
  // Record numbers end at 32767, so at most 32768 * 512 = 16777216 bytes are read.
  const uint64_t most = (uint64_t{qx::kMaxRecordNumber} + 1) * df::kAccessRecordSize;
  r.bytes.assign(static_cast<size_t>(std::min(size, most)), 0);
  if (!ReadAt(access, r.bytes.data(), r.bytes.size(), 0)) {
    return Error(access.shown + ": cannot be read");
  }
  std::copy_n(r.bytes.begin(), r.header.bytes.size(), r.header.bytes.begin());
  r.entries = qx::GetEntryCount(r.header);
  const size_t records = r.bytes.size() / df::kAccessRecordSize;
  // One header record plus the records the entries fill: 130 entries at 64 a record need 1 + 3
  // records, or 2048 bytes. RegisterWith copies that many bytes and relies on this check.
  if (1 + qx::AccessEntryRecord(r.entries) > records) {
    return Error(access.shown + ": entryCount " + std::to_string(r.entries) +
                 " needs more records than the file has; qxdb check DIR tells more");
  }
  return Ok();
}

// The register with the new entries behind the old ones, and the highest
// document; the file is cut to the records its entries take.
std::vector<uint8_t> RegisterWith(const Register& r, const std::vector<uint16_t>& numbers) {
  // With 126 old entries and 4 new ones the register grows from 3 records to 4: entries 127 and
  // 128 fill up record 2, and 129 and 130 open record 3.
  const size_t entries = r.entries + numbers.size();
  std::vector<uint8_t> bytes(
      r.bytes.begin(), r.bytes.begin() + static_cast<long>((1 + qx::AccessEntryRecord(r.entries)) *
                                                           df::kAccessRecordSize));
  // New records start as zeros, so slots behind the last entry are empty.
  bytes.resize((1 + qx::AccessEntryRecord(entries)) * df::kAccessRecordSize, 0);
  for (size_t i = 0; i < numbers.size(); ++i) {
    // Entries count from 1, and the sequence number of a new entry is its position in the
    // register.
    const size_t k = r.entries + i + 1;
    qx::AccessEntry e;
    e.document = numbers[i];
    // 0 means that the current text is the one in DOC.QX0, not a replacement in TERM.QX0.
    e.replacementRecord = 0;
    e.sequence = static_cast<uint16_t>(k);
    e.status = 'A';
    e.mark = df::kMarkWritten;
    qx::PutAccessEntry(&bytes[qx::AccessEntryRecord(k) * df::kAccessRecordSize],
                       qx::AccessEntrySlot(k), e);
  }
  qx::AccessHeader h = r.header;
  qx::SetEntryCount(h, static_cast<uint16_t>(entries));
  // Takes the last number as the highest, so numbers must be in ascending order.
  if (!numbers.empty()) qx::SetHighestDocument(h, numbers.back());
  std::copy(h.bytes.begin(), h.bytes.end(), bytes.begin());
  return bytes;
}

// Writes the register under its own name and renames it into place.
Status CommitRegister(const DatabaseLock& lock, const DataFile& access,
                      const std::vector<uint8_t>& bytes, const DocumentInputOptions& options) {
  // Announces each file operation just before it is done, if the options carry a callback.
  const auto step = [&](const char* what) {
    if (options.beforeFileOperation) options.beforeFileOperation(what);
  };
  const std::string shown = std::string(1, lock.drive()) + "/" + kNewAccessName;
  // One an add killed before its commit left: its contents count for nothing.
  step("remove the register of an unfinished add");
  // ENOENT is the usual case: no earlier add left a file. The removal must come first because the
  // O_EXCL below fails on an existing one.
  if (::unlinkat(lock.driveFd(), kNewAccessName, 0) != 0 && errno != ENOENT) {
    return Error(shown + ": cannot be removed (" + SystemReason(errno) + ")");
  }
  step("create the new register");
  DataFile fresh;
  fresh.name = kNewAccessName;
  fresh.shown = shown;
  fresh.fd = ::openat(lock.driveFd(), kNewAccessName,
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fresh.fd < 0) return Error(shown + ": cannot be created (" + SystemReason(errno) + ")");
  step("write the new register");
  if (Status st = WriteAt(fresh, bytes.data(), bytes.size(), 0); !st.ok) return st;
  step("sync the new register");
  // Must come before the rename. Otherwise a crash could leave the register's name on a file whose
  // contents never reached the disk.
  if (Status st = Sync(fresh); !st.ok) return st;
  step("rename the new register into place");
  // The rename swaps the register in one step: a reader opening it finds either the old one or the
  // new one, never a half-written file.
  if (::renameat(lock.driveFd(), kNewAccessName, lock.driveFd(), access.name.c_str()) != 0) {
    return Error(access.shown + ": cannot be replaced (" + SystemReason(errno) + ")");
  }
  step("sync the drive directory");
  // Syncing the file does not cover its directory entry; this makes the rename itself last.
  if (::fsync(lock.driveFd()) != 0) {
    return Error(std::string(1, lock.drive()) + ": cannot be written (" + SystemReason(errno) +
                 ")");
  }
  return Ok();
}

}  // namespace

Status AddDocuments(const std::string& dir, const std::vector<std::string>& sources,
                    const DocumentInputOptions& options, DatabaseLock& lock,
                    DocumentInputResult& result) {
  const auto step = [&](const char* what) {
    if (options.beforeFileOperation) options.beforeFileOperation(what);
  };
  DataFile doc, access;
  if (Status st = OpenDataFile(lock, "DOC.QX0", doc); !st.ok) return st;
  if (Status st = OpenDataFile(lock, "ACCESS.QX0", access); !st.ok) return st;
  qx::DocumentHeader header;
  if (Status st = ReadDocumentHeader(doc, header); !st.ok) return st;
  // The mark is still set when an add stopped between its first write and its end. Adding on top
  // of that state is refused until a revision has settled it.
  if (qx::GetRevisionState(header) == kRevisionUnderWay) {
    return Error(dir + ": an add or revision of the database did not end; run qxdb revise " +
                 ShellWord(dir) + " first");
  }
  Register reg;
  if (Status st = ReadRegister(access, reg); !st.ok) return st;
  // Taken from the register, not from the size of DOC.QX0, so records written by an add that never
  // reached its commit do not count.
  result.highestBefore = qx::GetHighestDocument(reg.header);
  size_t end = 0;
  if (Status st = EndOfRecordsInUse(doc, result.highestBefore, end); !st.ok) return st;

  // The new documents are read and laid out whole before any file changes.
  DatabaseInput settings;
  // The new keys must be formed with the same character table as the keys already in the database,
  // so the table is read from there and not from the sources.
  if (Status st = ReadSystemSettings(dir, settings.system); !st.ok) return st;
  std::ostringstream records;
  // The assembler writes its records to the string stream and is given end as the record to start
  // at, which must match the offset they are written to below.
  DatabaseAssembler assembler(settings.system, options.index, options.capitalKeys,
                              options.sources.strict, &records, end);
  const DocumentSink sink = [&](SourceDocument& d) { return assembler.AddDocument(d); };
  for (const std::string& source : sources) {
    // Each document goes through the sink to the assembler as it is read. A failing source ends
    // the add with the database unchanged.
    Status st = LoadSourceFile(source, options.sources, sink, result.report, result.totals);
    if (!st.ok) return st;
  }
  result.references = assembler.Documents();
  if (result.references == 0) {
    return Error("no reference read from " +
                 std::string(result.report.files.size() == 1 ? "the source" : "any source") +
                 "; nothing added");
  }
  DatabaseImage image;
  const Status assembled = assembler.Finish(image);
  // Moved out before the status is looked at, so the caller gets the warnings of a failed layout
  // too.
  result.warnings = std::move(image.warnings);
  result.warningKinds = std::move(image.warningKinds);
  if (!assembled.ok) {
    const size_t fit = image.documentsThatFit;
    // When the documents did not all fit, the message tells where the surplus begins and how many
    // would fit. Other failures pass through unchanged.
    if (image.firstLeftOver.line > 0 || (fit > 0 && fit < result.references)) {
      return Error(CapacityMessage(image.firstLeftOver, fit, result.references) +
                   " (the database's documents end at record " + std::to_string(end - 1) + ")");
    }
    return assembled;
  }
  // 65530 entries and 10 new ones would make 65540 and are refused. Checked before the first
  // write, so the files are still as they were.
  if (reg.entries + image.documentNumbers.size() > kMostEntries) {
    return Error(access.shown + ": the change register holds " + std::to_string(reg.entries) +
                 " entries; " + std::to_string(image.documentNumbers.size()) +
                 " more would pass its " + WithThousands(kMostEntries) +
                 "; run qxdb revise first, which retires the entries it has done with");
  }
  result.numbers = image.documentNumbers;
  const std::string bytes = records.str();
  // Built ahead of the writes, so that from here on file operations are the only thing that can
  // fail in the add.
  const std::vector<uint8_t> newRegister = RegisterWith(reg, result.numbers);

  // 1. A revision is under way from here until the header says otherwise.
  step("mark the revision under way");
  // On disk before DOC.QX0 changes, so an add that is cut short is noticed by the check at the top
  // of the next one. The index state goes to 0 in the same write.
  qx::SetRevisionState(header, kRevisionUnderWay);
  qx::SetIndexState(header, 0);
  if (Status st = WriteDocumentHeader(doc, header); !st.ok) return st;
  // 2. The new records behind the last in use.
  step("cut the documents back to the records in use");
  // Drops what lies behind the records in use, such as the remains of an add that was not
  // committed. With end at 13 the file is cut to 13 * 256 = 3328 bytes.
  if (::ftruncate(doc.fd, static_cast<off_t>(end * df::kTextRecordSize)) != 0) {
    return Error(doc.shown + ": cannot be written (" + SystemReason(errno) + ")");
  }
  step("write the new documents");
  // Starts exactly at the cut, so the records of existing documents are not overwritten.
  if (Status st = WriteAt(doc, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                          end * df::kTextRecordSize);
      !st.ok) {
    return st;
  }
  step("sync the documents");
  // The texts must be on disk before the register names them; after a crash the register could
  // otherwise list documents whose records are missing.
  if (Status st = Sync(doc); !st.ok) return st;
  // 3. The register names them: the commit.
  return CommitRegister(lock, access, newRegister, options);
}

// Closes an add whose index is to be revised later. Call it after AddDocuments has succeeded: it
// reads the header afresh and replaces the under-way state, so that the next add is not refused.
// The index state stays 0.
Status EndWithoutRevision(DatabaseLock& lock, const DocumentInputOptions& options) {
  DataFile doc;
  if (Status st = OpenDataFile(lock, "DOC.QX0", doc); !st.ok) return st;
  qx::DocumentHeader header;
  if (Status st = ReadDocumentHeader(doc, header); !st.ok) return st;
  qx::SetRevisionState(header, df::kRevisionEndedNormallyToo);
  qx::SetIndexState(header, 0);
  if (options.beforeFileOperation) options.beforeFileOperation("end the add, index to revise");
  return WriteDocumentHeader(doc, header);
}

}  // namespace qxdb
