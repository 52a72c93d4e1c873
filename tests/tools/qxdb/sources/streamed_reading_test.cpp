// Every reader of the table of formats reads a file handed to it in small
// pieces as it reads the file whole: the same documents with the same keys,
// the same counts and the same warnings, wherever the pieces cut a line, a
// character, a JSON token or an XML record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "qxdb/sources/format_table.h"
#include "qxdb/sources/source_encoding.h"
#include "qxdb/sources/source_text.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;

// What a reader gave, as text to compare.
std::string ReadWhat(const SourceFormat& format, SourceText& text, const std::string& file) {
  SourceOptions options;
  SourceReport report;
  std::ostringstream out;
  const Status st = format.read(
      text, file, options,
      [&](SourceDocument& d, const Reference& r) {
        out << d.origin.line << ": " << d.title << " |";
        for (const std::string& line : d.lines) out << " " << line << " |";
        for (const SourceKeyword& k : d.keywords) out << " K" << k.origin.line << " " << k.text;
        out << " T" << r.title.line << " A" << r.authors.size() << "\n";
        return Ok();
      },
      report);
  out << (st.ok ? "ok" : st.message) << "\n";
  for (const FileReport& f : report.files) {
    out << f.file << " " << f.records << " " << f.skipped << " " << f.outside.blank << " "
        << f.outside.other << " " << f.shape << "\n";
  }
  report.warnings.Print(out);
  return out.str();
}

std::vector<fs::path> SourceFiles() {
  std::vector<fs::path> files;
  for (const char* dir :
       {"/tests/tools/qxdb/fixtures", "/tests/tools/qxdb/structured", "/sample"}) {
    for (const fs::directory_entry& e : fs::directory_iterator(std::string(QX_SOURCE_DIR) + dir)) {
      if (e.path().extension() != ".md") files.push_back(e.path());
    }
  }
  return files;
}

TEST(StreamedReading, PiecesReadAsTheWholeFile) {
  std::set<std::string_view> formatsRead;
  for (const fs::path& path : SourceFiles()) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::string text;
    if (!DecodeSourceText(bytes, SourceEncoding::kUtf8, path.string(), text).ok) continue;
    std::string ext = path.extension().string();
    const SourceFormat* format = ext.empty() ? nullptr : SourceFormatOfExtension(ext.substr(1));
    if (format == nullptr) format = SourceFormatOfContent(text);
    if (format == nullptr) continue;  // the synonym file
    formatsRead.insert(format->name);
    SourceText whole(text);
    const std::string expected = ReadWhat(*format, whole, path.filename().string());
    for (size_t piece : {1, 2, 5, 64}) {
      std::istringstream file(bytes);
      SourceText pieces(file, SourceEncoding::kUtf8, path.filename().string(),
                        static_cast<size_t>(-1), piece);
      EXPECT_EQ(ReadWhat(*format, pieces, path.filename().string()), expected)
          << path.filename() << " in pieces of " << piece;
    }
  }
  // A file of another format: what it looks like comes from its start,
  // however little of it a reader has taken.
  for (const SourceFormat& f : SourceFormats()) {
    const std::string name = f.name == "qxt" ? "buecher.ris" : "geschichte.qxt";
    std::ifstream in(std::string(QX_SOURCE_DIR) + "/sample/" + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    SourceText whole(bytes);
    const std::string expected = ReadWhat(f, whole, name);
    for (size_t piece : {1, 7}) {
      std::istringstream file(bytes);
      SourceText pieces(file, SourceEncoding::kUtf8, name, static_cast<size_t>(-1), piece);
      EXPECT_EQ(ReadWhat(f, pieces, name), expected) << f.name << " in pieces of " << piece;
    }
  }
  // The folders hold files of every format.
  for (const SourceFormat& f : SourceFormats()) EXPECT_EQ(formatsRead.count(f.name), 1u) << f.name;
}

}  // namespace
}  // namespace qxdb
