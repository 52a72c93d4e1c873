/*
 * Turns the bytes of a save file into UTF-8 lines or into numbered records, depending on whether a
 * format is set. For records the bytes are split into items, the items into documents, and each
 * document is rendered in turn. The entry that takes paths reads the input under a size limit,
 * checks the target before it creates anything there, and lets the finished file take its name
 * last.
 */
#include "qxdb/export/save_file_convert.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/cp437.h"
#include "qxdb/base/new_file.h"
#include "qxdb/database/database_files.h"
#include "qxdb/export/database_export.h"
#include "qxdb/export/ris_writer.h"
#include "qxdb/export/save_file_items.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Utf8Lines(const std::string& cp437) {
  std::vector<std::string> lines;
  for (const std::string& l : LinesOfText(cp437)) lines.push_back(qx::Cp437ToUtf8(l));
  return lines;
}

// The documents of the file, each its lines in UTF-8.
std::vector<std::vector<std::string>> Documents(const SaveFileContent& content,
                                                const ConvertOptions& options) {
  std::vector<std::vector<std::string>> documents;
  for (const std::string& item : content.items) {
    const std::vector<std::string> lines = Utf8Lines(item);
    // titlesOnly goes before separated: even in a file with separators each line becomes a
    // document, and lines of blanks and tabs are dropped.
    if (options.titlesOnly) {
      for (const std::string& l : lines) {
        if (l.find_first_not_of(" \t") != std::string::npos) documents.push_back({l});
      }
    } else if (content.separated) {
      // Once a separator was found, an item is one document, even if label lines further down look
      // like the start of another.
      documents.push_back(lines);
    } else {
      for (std::vector<std::string>& d : DocumentsByLayout(lines))
        documents.push_back(std::move(d));
    }
  }
  return documents;
}

// The directories above path (its own first) that hold a QXSYS.COM.
std::vector<fs::path> DatabasesAbove(const fs::path& path) {
  std::vector<fs::path> found;
  std::error_code ec;
  // Links are resolved before the walk, so it climbs the real directories and not the names the
  // path was given by.
  for (fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);; p = p.parent_path()) {
    if (fs::exists(p / "QXSYS.COM", ec)) found.push_back(p);
    // The root is its own parent; it ends the walk after it has been tested itself.
    if (p == p.parent_path() || p.empty()) break;
  }
  return found;
}

Status CheckOutput(const std::string& input, const std::string& path) {
  struct stat in, out;
  // Equal device and inode numbers mean the same file under whatever name. An output that does not
  // exist yet fails its stat and passes here.
  if (::stat(input.c_str(), &in) == 0 && ::stat(path.c_str(), &out) == 0 &&
      in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
    return Error(path + " is the save file itself; write it elsewhere");
  }
  std::vector<fs::path> databases = DatabasesAbove(fs::path(path).parent_path());
  // A database above both paths stands in the list twice, which only repeats its check.
  for (fs::path& d : DatabasesAbove(fs::path(input).parent_path())) databases.push_back(d);
  for (const fs::path& d : databases) {
    if (Status st = CheckOutsideDatabase(d.string(), path, "the search"); !st.ok) return st;
  }
  return Ok();
}

}  // namespace

Status ConvertSaveFile(const std::string& bytes, const ConvertOptions& options, std::ostream& out,
                       ConvertSummary& summary) {
  const SaveFileContent content = ReadSaveFileContent(bytes, options.separator);
  summary.separated = content.separated;
  for (const std::string& w : content.warnings) summary.warnings.push_back(w);
  if (!options.format) {
    // Takes the whole text and not the items, which lack the separators and leave out stretches of
    // mere line ends.
    for (const std::string& line : Utf8Lines(content.text)) {
      out << line << '\n';
      ++summary.lines;
    }
  } else {
    // Begin and end are written even without documents, so CSL-JSON then gives an empty array.
    out << RecordsBegin(*options.format);
    size_t number = 0;
    for (const std::vector<std::string>& d : Documents(content, options)) {
      // Raised before use: the first record gets ID 1, and number == 1 tells RecordText to put no
      // comma before it.
      ++number;
      out << RecordText(*options.format, RecordOfText(std::to_string(number), d, {}, ""),
                        number == 1);
    }
    out << RecordsEnd(*options.format);
    summary.records = number;
  }
  // Brings a failed write of buffered bytes to light here, while it can still be reported.
  out.flush();
  if (!out) return Error("the output could not be written");
  return Ok();
}

Status ConvertSaveFileAt(const std::string& input, const ConvertOptions& options,
                         const std::string* outPath, std::ostream& out, ConvertSummary& summary) {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  std::string why;
  if (!ReadRegularFile(input, kMostSaveFileBytes, bytes, size, why)) {
    return Error(input + ": " + why);
  }
  // Tested apart from the result of the read, so that a file over the limit is refused with its
  // length in the message.
  if (size > kMostSaveFileBytes) {
    return Error(input + ": " + std::to_string(size) +
                 " bytes; a save file of ABSP holds at most 64 MiB");
  }
  const std::string text(bytes.begin(), bytes.end());
  if (outPath == nullptr) return ConvertSaveFile(text, options, out, summary);
  if (Status st = CheckOutput(input, *outPath); !st.ok) return st;
  NewFile file;
  if (Status st = file.CreateBeside(*outPath); !st.ok)
    return Error(*outPath + ": cannot be written");
  const Status st = ConvertSaveFile(text, options, file.out(), summary);
  // Taken before Close. When the stream has failed, the code goes on to Close, whose error can add
  // a reason to the message.
  const bool written = static_cast<bool>(file.out());
  if (!st.ok && written) return st;
  if (Status closed = file.Close(); !closed.ok) {
    return Error(*outPath + ": cannot be written" + Reason(closed));
  }
  return file.RenameTo(*outPath);
}

}  // namespace qxdb
