/*
 * Reads a database's current documents and writes them as records to a stream or a new file.
 * ExportDatabase opens the database, collects warnings, loads the keys and only then writes, one
 * record for each document that can be read. ExportDatabaseFile wraps it: it first refuses a path
 * inside the database, then exports to a temporary file and renames that at the end. Counts and
 * warnings gather in the caller's ExportSummary, which is never printed here.
 */
#include "qxdb/export/database_export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "documents/access_register.h"
#include "documents/document_header.h"
#include "platform/cp437.h"
#include "qxdb/base/new_file.h"
#include "qxdb/database/current_documents.h"
#include "qxdb/database/document_keys.h"
#include "qxdb/export/ris_writer.h"
#include "search/index_check.h"
#include "storage/file_checks.h"

namespace qxdb {
namespace {

namespace df = qx::docfmt;
namespace fs = std::filesystem;

// The keys, unless the program would not search this index: a DOC.QX0 that
// asks for the index to be rebuilt first, or no INV.QX0 at all.
Status ReadKeys(CurrentDocuments& documents, DocumentKeys& keys, ExportSummary& summary) {
  // Both cases for going without keywords return Ok with a warning and leave keys empty, so the
  // export goes on. An index that is there but cannot be read is an error and stops it.
  if (qx::GetIndexState(documents.documentHeader()) == 0) {
    summary.warnings.push_back(
        "DOC.QX0 says the index must be rebuilt first (indexState 0): no keywords written");
    return Ok();
  }
  const std::string name = documents.DataFile(qx::kIndexFileName);
  if (!qx::FileExists(documents.storage(), name)) {
    summary.warnings.push_back(name + " missing: no keywords written");
    return Ok();
  }
  Status st = ReadDocumentKeys(documents.storage(), name, keys);
  if (!st.ok) st.message += ": " + documents.TakeReport();
  return st;
}

void WarnOfHeaders(CurrentDocuments& documents, ExportSummary& summary) {
  const uint8_t revision = qx::GetRevisionState(documents.documentHeader());
  if (revision != df::kRevisionEndedNormally && revision != df::kRevisionEndedNormallyToo) {
    summary.warnings.push_back("DOC.QX0: the last revision ended abnormally (revisionState " +
                               std::to_string(revision) + "); qxsuche will not start on it");
  }
}

void WarnOfHandOvers(const qx::AccessHeader& header, ExportSummary& summary) {
  for (size_t slot = 0; slot < df::kHandOverSlotCount; ++slot) {
    const uint16_t document = qx::GetHandOverSlot(header, slot).document;
    // Document 0 marks a free slot.
    if (document == 0) continue;
    summary.warnings.push_back("document " + std::to_string(document) + " is handed over (slot " +
                               std::to_string(slot) +
                               ") and its edited text has not come back: the text written "
                               "is the one before");
  }
}

// The places that hold the database's files: dir itself and every drive
// directory in it (which may be a link to elsewhere), by their real paths.
std::vector<fs::path> DatabasePlaces(const std::string& dir) {
  std::vector<fs::path> places;
  std::error_code ec;
  const fs::path real = fs::canonical(dir, ec);
  if (ec) return places;
  places.push_back(real);
  for (const fs::directory_entry& e : fs::directory_iterator(real, ec)) {
    const std::string name = e.path().filename().string();
    // A separate error code keeps a failure on one entry apart from that of the directory walk.
    // The entry is then left out, and the others are still looked at.
    std::error_code dec;
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])) &&
        e.is_directory(dec)) {
      const fs::path drive = fs::canonical(e.path(), dec);
      if (!dec) places.push_back(drive);
    }
  }
  return places;
}

// Compares whole path components, so "/data/db2" is not within "/data/db", as a comparison of
// plain strings would have it. A path equal to dir counts as within.
bool Within(const fs::path& path, const fs::path& dir) {
  auto p = path.begin();
  for (auto d = dir.begin(); d != dir.end(); ++d, ++p) {
    if (d->empty()) continue;
    if (p == path.end() || *p != *d) return false;
  }
  return true;
}

}  // namespace

Status CheckOutsideDatabase(const std::string& dir, const std::string& path,
                            const std::string& what) {
  std::error_code ec;
  // weakly_canonical resolves links in the part of the path that exists and accepts a missing
  // rest, as the output file usually does not exist yet.
  const fs::path out = fs::weakly_canonical(fs::absolute(path, ec), ec);
  // The parent is resolved on its own because path may be a link that sits in the database and
  // points out of it. The resolved target would then look harmless, though the name to be replaced
  // lies inside.
  const fs::path parent = fs::weakly_canonical(fs::absolute(path, ec).parent_path(), ec);
  struct stat target;
  const bool exists = ::stat(path.c_str(), &target) == 0;
  for (const fs::path& place : DatabasePlaces(dir)) {
    bool inside = Within(out, place) || Within(parent, place);
    for (const fs::directory_entry& e : fs::directory_iterator(place, ec)) {
      struct stat st;
      // Equal device and inode numbers mean the same file, which catches a hard link whose path
      // lies somewhere else entirely.
      if (exists && ::stat(e.path().c_str(), &st) == 0 && st.st_dev == target.st_dev &&
          st.st_ino == target.st_ino) {
        inside = true;
      }
    }
    if (inside) {
      return Error(path + " lies inside the database " + dir + ", which " + what +
                   " reads; write it elsewhere");
    }
  }
  return Ok();
}

// Searches from the end, so brackets earlier in the message, in a file name for instance, do not
// matter: "a (1).ris: failed (No space left)" gives " (No space left)".
std::string Reason(const Status& st) {
  const size_t open = st.message.rfind(" (");
  return open == std::string::npos ? "" : st.message.substr(open);
}

namespace {

// The document with its keys in UTF-8, and its deletion state.
ExportRecord RecordOf(const CurrentDocument& d, const DocumentKeys& keys) {
  std::vector<std::string> lines;
  for (const std::string& line : LinesOfText(d.text)) lines.push_back(qx::Cp437ToUtf8(line));
  std::vector<std::string> found;
  if (const auto k = keys.find(d.number); k != keys.end()) {
    for (const std::string& key : k->second) found.push_back(qx::Cp437ToUtf8(key));
  }
  std::string status;
  if (IsDeleted(d)) status = std::string("deleted (status ") + static_cast<char>(d.status) + ")";
  return RecordOfText(std::to_string(d.number), lines, std::move(found), std::move(status));
}

bool HasTitle(const std::string& text) {
  const std::vector<std::string> lines = LinesOfText(text);
  return !lines.empty() && lines[0].find_first_not_of(" \t") != std::string::npos;
}

}  // namespace

Status ExportDatabase(const std::string& dir, RecordFormat format, std::ostream& out,
                      ExportSummary& summary) {
  CurrentDocuments documents;
  if (Status st = documents.Open(dir); !st.ok) return st;
  WarnOfHeaders(documents, summary);
  WarnOfHandOvers(documents.accessHeader(), summary);
  DocumentKeys keys;
  // Everything that can fail on the database as a whole is done by this point, so an error up to
  // here leaves out untouched.
  if (Status st = ReadKeys(documents, keys, summary); !st.ok) return st;
  out << RecordsBegin(format);
  CurrentDocument d;
  std::string skipped;
  bool first = true;
  while (documents.Next(d, skipped)) {
    if (!skipped.empty()) {
      ++summary.skipped;
      summary.warnings.push_back(skipped + "; skipped");
      continue;
    }
    out << RecordText(format, RecordOf(d, keys), first);
    // Cleared only after a record has been written, not on a skip, so RecordText still gets true
    // for the first record when the documents before it were unreadable.
    first = false;
    ++summary.documents;
    if (IsDeleted(d)) ++summary.deleted;
    if (d.replacementRecord != 0) ++summary.replaced;
    if (!HasTitle(d.text)) {
      summary.warnings.push_back("document " + std::to_string(d.number) +
                                 ": its first line is empty, and qxdb build skips a record "
                                 "without a title");
    }
  }
  if (documents.numbersPastDocFile() != 0) {
    summary.warnings.push_back("ACCESS.QX0: " + std::to_string(documents.numbersPastDocFile()) +
                               " document numbers up to highestDocument lie behind the end of "
                               "DOC.QX0 and have no text");
  }
  out << RecordsEnd(format);
  out.flush();  // a full or closed standard output shows only here
  // Stream errors stay set, so this one test also covers the writes in the loop.
  if (!out) return Error(std::string("the ") + FormatName(format) + " could not be written");
  return Ok();
}

Status ExportDatabaseFile(const std::string& dir, RecordFormat format, const std::string& path,
                          ExportSummary& summary) {
  if (Status st = CheckOutsideDatabase(dir, path, "the export"); !st.ok) return st;
  NewFile file;
  if (Status st = file.CreateBeside(path); !st.ok) return Error(path + ": cannot be written");
  const Status st = ExportDatabase(dir, format, file.out(), summary);
  const bool written = static_cast<bool>(file.out());
  // With the stream still good, the failure came from the database, and its own message is the one
  // to pass on.
  if (!st.ok && written) return st;
  if (Status closed = file.Close(); !closed.ok) {
    // Only the bracketed reason is taken over from the message of Close, so the user sees the path
    // that was asked for.
    return Error(path + ": cannot be written" + Reason(closed));
  }
  return file.RenameTo(path);
}

}  // namespace qxdb
