// The BibTeX reader holds the text from the entry at hand on and reads on
// as far as the entry reaches: read in pieces it gives what it gives for the
// text whole, wherever an entry ends, breaks off or starts again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "qxdb/sources/bibtex_source.h"
#include "qxdb/sources/source_files.h"
#include "tools/qxdb/scratch_directory.h"

namespace qxdb {
namespace {

void Describe(const Reference& r, std::ostream& out) {
  out << r.origin.line << ": " << r.title.text << " T" << r.title.line << " Y" << r.year.text
      << " J" << r.journal.text << " N" << r.textLines.size();
  for (const auto& a : r.authors) out << " A" << a.line << " " << a.text;
  for (const auto& k : r.keywords) out << " K" << k.origin.line << " " << k.text;
  out << "\n";
}

std::string DescribeReport(const Status& st, const SourceReport& report) {
  std::ostringstream out;
  out << (st.ok ? "ok" : st.message) << "\n";
  for (const FileReport& f : report.files) {
    out << f.file << " " << f.records << " " << f.skipped << " " << f.shape << "\n";
  }
  report.warnings.Print(out);
  return out.str();
}

std::string ReadWhole(const std::string& text, bool strict) {
  SourceReport report;
  std::ostringstream out;
  const Status st = ReadBibtexReferences(
      text, "x.bib", strict,
      [&](Reference& r) {
        Describe(r, out);
        return Ok();
      },
      report);
  return out.str() + DescribeReport(st, report);
}

std::string ReadInPieces(const std::string& text, bool strict, size_t piece,
                         std::optional<bool> lends) {
  std::istringstream in(text);
  SourceText source(in, SourceEncoding::kUtf8, "x.bib", static_cast<size_t>(-1), piece);
  SourceOptions options;
  options.strict = strict;
  options.bibtexLends = lends;
  SourceReport report;
  std::ostringstream out;
  const Status st = ReadBibtexFile(
      source, "x.bib", options,
      [&](SourceDocument&, const Reference& r) {
        Describe(r, out);
        return Ok();
      },
      report);
  return out.str() + DescribeReport(st, report);
}

bool Lends(const std::string& text) {
  BibtexLendingWords words;
  words.Take(text);
  return words.found();
}

// Names that double with each line build a value of 128 KiB from a few lines.
std::string DoublingNames() {
  std::string text = "@string{n0 = {0123456789abcdef}}\n";
  for (int i = 1; i <= 13; ++i) {
    text += "@string{n" + std::to_string(i) + " = n" + std::to_string(i - 1) + " # n" +
            std::to_string(i - 1) + "}\n";
  }
  return text;
}

TEST(BibtexStreaming, PiecesReadAsTheWholeText) {
  const std::string padding = "%" + std::string(200 * 1024, 'p') + "\n";
  const struct {
    std::string text;
    size_t references;
    std::string found;  // in what the whole text gives
  } cases[] = {
      // A line beginning with "@" inside a value that begins no entry.
      {"@article{a,\n title = {One\n@ home\n  @{and} more},\n year = 2001\n}\n"
       "@book{b, title = {Two}}\n",
       2, "1: One @ home @and more T2 Y2001"},
      // A value that runs into the next entry loses its field alone.
      {"@article{a,\n title = {One},\n note = {runs\n@misc{b, title = {Two}}\n", 2,
       "x.bib:3: field note skipped: unbalanced braces in a value; the entry is kept"},
      // An entry the file breaks off in.
      {"@book{ok, title = {Fine}}\n@article{a,\n title = {Open\n and on\n\n", 1,
       "x.bib:2: record skipped: entry not ended (} missing)"},
      {"@book{ok, title = {Fine}}\n@comment{ never closed\n@book{b, title = {B}}\n", 2,
       "x.bib:2: record skipped: @comment not ended"},
      // A broken entry starts again at the next line beginning with "@".
      {"@article{a,\n title = {T},\n junk here\n @misc{x}, more {junk\n\t@book{b,\n"
       " title = {Two}}\n",
       1, "x.bib:1: record skipped: field name and = expected"},
      // A field that runs on; the entry goes on at its end.
      {"@article{a,\n note = {N},\n title = {T}\n ??? junk\n}\n@book{b, title = {B}}\n", 2,
       "x.bib:3: field title skipped: ',' or '}' expected after it"},
      // Nothing but comments.
      {"% a comment\n% another one\n@comment{x}\n", 0,
       "x.bib 0 0 no @type{...} entry; is it BibTeX?"},
      // Line ends of every kind, a piece cutting a CR LF.
      {"@article{a,\r\n title = {A},\r\n year = 1999\r\n}\r@book{b,\r title = {B}\r}\r\n"
       "@book{c,\n\n title = {C}}",
       3, "5: B T6 Y J N0\n8: C T10"},
      // An entry lends to one before it.
      {"@inproceedings{c, title = {Child}, crossref = {p}}\n"
       "@proceedings{p, title = {Parent}, year = 1990}\n@book{q, xdata = {none}, title = {Q}}\n",
       3, "1: Child T1 Y1990 JParent"},
      // A value of names longer than 64 KiB that the file outgrows further on.
      {DoublingNames() + "@book{big, title = n13}\n" + padding, 1,
       "15: 0123456789abcdef0123456789abcdef"},
      {DoublingNames() + "@book{big, title = n13}\n@book{fine, title = {Fein}}\n", 1,
       "x.bib:14: record skipped: value longer than 65536 bytes"},
  };
  for (const auto& c : cases) {
    for (bool strict : {false, true}) {
      const std::string whole = ReadWhole(c.text, strict);
      if (!strict) {
        EXPECT_NE(whole.find(c.found), std::string::npos) << whole.substr(0, 2000);
      }
      for (size_t piece : {1, 2, 5, 64, 64 * 1024}) {
        // Unknown, lending reads every entry before any is taken, as a file
        // with crossref does: what a strict reading took before it stopped
        // differs.
        std::vector<std::optional<bool>> lendings = {Lends(c.text)};
        if (!strict) lendings.push_back(std::nullopt);
        for (std::optional<bool> lends : lendings) {
          EXPECT_EQ(ReadInPieces(c.text, strict, piece, lends), whole)
              << c.text.substr(0, 200) << " in pieces of " << piece << (strict ? ", strict" : "")
              << (lends ? "" : ", lending unknown");
        }
      }
    }
    SourceReport report;
    std::vector<Reference> references;
    ASSERT_TRUE(ReadBibtexSource(c.text, "x.bib", false, references, report).ok);
    EXPECT_EQ(references.size(), c.references) << c.text.substr(0, 200);
  }
}

// An entry is taken while the rest of the file is still unread, unless an
// entry of it may lend to one before it.
TEST(BibtexStreaming, EntriesAreTakenBeforeTheFileIsRead) {
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    text += "@article{k" + std::to_string(i) + ",\n  title = {Title " + std::to_string(i) +
            "},\n  note = {" + std::string(100, 'n') + "}\n}\n";
  }
  for (const bool lends : {false, true}) {
    std::istringstream in(text);
    SourceText source(in, SourceEncoding::kUtf8, "x.bib", static_cast<size_t>(-1), 1024);
    SourceOptions options;
    options.bibtexLends = lends;
    SourceReport report;
    std::vector<std::streamoff> readWhenTaken;
    ASSERT_TRUE(ReadBibtexFile(
                    source, "x.bib", options,
                    [&](SourceDocument&, const Reference&) {
                      readWhenTaken.push_back(
                          in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in));
                      return Ok();
                    },
                    report)
                    .ok);
    ASSERT_EQ(readWhenTaken.size(), 2000u);
    if (lends) {
      EXPECT_EQ(readWhenTaken.front(), static_cast<std::streamoff>(text.size()));
    } else {
      EXPECT_GT(readWhenTaken.front(), 0);
      EXPECT_LE(readWhenTaken.front(), 2048);
      EXPECT_LE(readWhenTaken[1000], static_cast<std::streamoff>(text.size() / 2 + 2048));
    }
  }
}

TEST(BibtexStreaming, LendingWordsAcrossPieces) {
  const struct {
    std::vector<std::string> pieces;
    bool found;
  } cases[] = {
      {{"a = {x}, cross", "REF = {p}"}, true}, {{"x", "D", "a", "t", "a"}, true},
      {{"@book{k, XDATA = {a}}"}, true},       {{"crossre", "f"}, true},
      {{"crossre", " f", "xdat"}, false},      {{"", "@book{k, title = {cross ref}}"}, false},
  };
  for (const auto& c : cases) {
    BibtexLendingWords words;
    for (const std::string& p : c.pieces) words.Take(p);
    EXPECT_EQ(words.found(), c.found) << c.pieces.front();
  }
}

// The look through a file before it is read tells the reader whether its
// entries lend to each other.
TEST(BibtexStreaming, AFileOfEntriesThatLendIsReadWholeFirst) {
  const testing::ScratchDirectory dir;
  const struct {
    const char* name;
    const char* text;
    const char* found;
  } cases[] = {
      {"lends.bib",
       "@inproceedings{c, title = {Child}, crossref = {p}}\n"
       "@proceedings{p, title = {Parent}, publisher = {Verlag}, year = 1990}\n",
       "1990"},
      {"lends.txt",
       "@inproceedings{c, title = {Child}, crossref = {p}}\n"
       "@proceedings{p, title = {Parent}, publisher = {Verlag}, year = 1990}\n",
       "1990"},
  };
  for (const auto& c : cases) {
    dir.Write(c.name, c.text);
    SourceOptions options;
    SourceReport report;
    LoadTotals totals;
    std::string first;
    const Status st = LoadSourceFile(
        dir / c.name, options,
        [&](SourceDocument& d) {
          if (first.empty()) {
            first = d.title;
            for (const std::string& line : d.lines) first += "|" + line;
          }
          return Ok();
        },
        report, totals);
    ASSERT_TRUE(st.ok) << st.message;
    EXPECT_NE(first.find(c.found), std::string::npos) << c.name << ": " << first;
  }
}

}  // namespace
}  // namespace qxdb
