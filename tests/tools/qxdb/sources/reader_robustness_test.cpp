// The readers end on any input and read only inside it: every prefix of
// valid files (a file cut off anywhere) and strings of their syntax
// characters in random order. The sanitizer build checks the reads.
#include <gtest/gtest.h>

#include <random>

#include "qxdb/sources/bibtex_source.h"
#include "qxdb/sources/latex_text.h"
#include "qxdb/sources/ris_source.h"
#include "qxdb/sources/source_encoding.h"

namespace qxdb {
namespace {

const std::string kBib =
    "@string{j = {J. f{\\\"u}r X}}\n"
    "@article{a, author = {M{\\\"u}ller, A. and {\\L}ojasiewicz, S.},\n"
    "  title = {{\\'E}tude $\\beta$ \\v{z} \\c c --- ``q''}, journal = j # \" 2\",\n"
    "  year = 2001, keywords = {a; b}, crossref = {p}}\n"
    "@proceedings{p, title = {Tagung}, year = {2000}}\n"
    "@comment{x}\n";

const std::string kRis =
    "Provider: X\n1.\nTY - JOUR\nTI  - T\n  weiter\nAU  - A\nKW  - k; l\nPY  - 2001///\n"
    "ER  - \nhttps://x\nTY  - BOOK\nST  - S\n";

void ReadAll(const std::string& text) {
  for (bool strict : {false, true}) {
    std::vector<Reference> refs;
    SourceReport report;
    ReadBibtexSource(text, "f", strict, refs, report);
    ReadRisSource(text, "f", strict, refs, report);
    for (const Reference& r : refs) EXPECT_FALSE(r.title.text.empty());
  }
  LatexToText(text);
  std::string utf8;
  DecodeSourceText(text, SourceEncoding::kUtf8, "f", utf8);
  DecodeSourceText(text, SourceEncoding::kCp1252, "f", utf8);
  DecodeSourceText("\xFF\xFE" + text, SourceEncoding::kUtf8, "f", utf8);
}

TEST(ReaderRobustness, FilesCutOffAnywhere) {
  for (const std::string& file : {kBib, kRis}) {
    for (size_t n = 0; n <= file.size(); ++n) ReadAll(file.substr(0, n));
  }
}

TEST(ReaderRobustness, SyntaxCharactersInRandomOrder) {
  const std::string alphabet = "@{}()\"=,#%\\'`^~$-_ \n\rTYERKWI1234aA\xC3\xBC\xE2\x80";
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const size_t length = random() % 200;
    for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    ReadAll(text);
  }
}

}  // namespace
}  // namespace qxdb
