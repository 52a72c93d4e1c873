/*
 * Checks how a source format is found: by name, by file extension, or by the first line of a text
 * that is typical of one format. The table's own rows are looped over, so a new row is checked
 * without touching the loop, while the literal lists pin which extension belongs to which format
 * and the order of the rows.
 */
#include "qxdb/sources/format_table.h"

#include <gtest/gtest.h>

namespace qxdb {
namespace {

// Turns a failed lookup into the word "none", so it can be compared and printed like a name
// without touching a null pointer.
std::string NameOrNone(const SourceFormat* f) {
  return f == nullptr ? "none" : std::string(f->name);
}

TEST(FormatTable, ByNameAndByExtension) {
  for (const SourceFormat& f : SourceFormats()) {
    EXPECT_NE(f.isMarkLine, nullptr) << f.name;
    EXPECT_NE(f.read, nullptr) << f.name;
    // Compared by address: the lookup has to return this very row, so two rows sharing a name or
    // an extension fail here.
    EXPECT_EQ(SourceFormatNamed(f.name), &f);
    for (std::string_view e : f.extensions) EXPECT_EQ(SourceFormatOfExtension(e), &f) << e;
  }
  EXPECT_EQ(NameOrNone(SourceFormatOfExtension("ris")), "ris");
  EXPECT_EQ(NameOrNone(SourceFormatOfExtension("bib")), "bib");
  EXPECT_EQ(NameOrNone(SourceFormatOfExtension("qxt")), "qxt");
  EXPECT_EQ(NameOrNone(SourceFormatOfExtension("nbib")), "medline");
  EXPECT_EQ(NameOrNone(SourceFormatOfExtension("medline")), "medline");
  EXPECT_EQ(NameOrNone(SourceFormatOfExtension("ciw")), "wos");
  EXPECT_EQ(NameOrNone(SourceFormatOfExtension("isi")), "wos");
  EXPECT_EQ(NameOrNone(SourceFormatOfExtension("json")), "csl-json");
  EXPECT_EQ(NameOrNone(SourceFormatOfExtension("xml")), "endnote-xml");
  EXPECT_EQ(NameOrNone(SourceFormatOfExtension("csv")), "scopus-csv");
  EXPECT_EQ(NameOrNone(SourceFormatOfExtension("tsv")), "wos-tab");
  // "RIS" is refused although "ris" is known: an extension has to be passed in lower case.
  for (const char* none : {"txt", "", "RIS", "doc"}) {
    EXPECT_EQ(SourceFormatOfExtension(none), nullptr) << none;
    EXPECT_EQ(SourceFormatNamed(none), nullptr) << none;
  }
  // The second separator stands before the last name. Both strings follow the order of the table,
  // so adding or moving a row changes them.
  EXPECT_EQ(JoinFormats("|", "|", FormatName),
            "ris|bib|qxt|medline|wos|csl-json|endnote-xml|scopus-csv|wos-tab");
  EXPECT_EQ(JoinFormats(", ", " or ", FormatName),
            "ris, bib, qxt, medline, wos, csl-json, endnote-xml, scopus-csv or wos-tab");
}

// Lines that tell nothing are passed over, as "Provider: x" is, and later marks no longer count:
// "TITEL:" before "TY  -" gives qxt, "@book{" before "TITEL:" gives bib.
TEST(FormatTable, TheFirstLineThatTellsDecides) {
  const struct {
    const char* text;
    const char* format;
  } cases[] = {
      {"TY  - JOUR\nER  - \n", "ris"},
      {"  TY - JOUR\n", "ris"},
      {"Provider: x\n\nTY  - BOOK\n", "ris"},
      {"TY JOUR\n", "none"},
      {"TYPE  - JOUR\n", "none"},
      {"@article{k,\n", "bib"},
      {"PMID- 12345678\nTI  - T\n", "medline"},
      {"FN Web of Science export\nVR 1.0\nPT J\n", "wos"},
      {"PT\tAU\tTI\tSO\r\nJ\tA\tT\tS\r\n", "wos-tab"},
      {"[\n  {\"title\": \"T\"}\n]\n", "csl-json"},
      {"[1] A cited work\n", "none"},
      {"<?xml version=\"1.0\"?><xml><records><record>", "endnote-xml"},
      {"\xEF\xBB\xBF\"Authors\",\"Title\",\"Year\"\n", "scopus-csv"},
      {"% comment\n @book (k,\n", "bib"},
      {"@{k,\n", "none"},
      {"@comment\n", "none"},
      {"# c\nTITEL: T\n", "qxt"},
      {" TITEL: T\n", "none"},
      {"TITEL: T\nTY  - JOUR\n", "qxt"},
      {"@book{b,\nTITEL: x\n", "bib"},
      {"just text\r\nand more\r\n", "none"},
      {"", "none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NameOrNone(SourceFormatOfContent(c.text)), c.format) << c.text;
  }
}

}  // namespace
}  // namespace qxdb
