/*
 * Looks up the reader and descriptive texts of a source format in one constant table, by name, by
 * extension or by content. Each lookup walks the rows from the top and returns a pointer into the
 * table, or nullptr when no row fits. Content is tested line by line through the same mark tests
 * that serve a single line. A compile-time check keeps names and extensions distinct between rows,
 * so those two lookups don't depend on row order. JoinFormats walks the same rows to build lists
 * for messages.
 */
#include "qxdb/sources/format_table.h"

#include <array>

#include "qxdb/sources/bibtex_source.h"
#include "qxdb/sources/csl_json_source.h"
#include "qxdb/sources/endnote_xml_source.h"
#include "qxdb/sources/medline_source.h"
#include "qxdb/sources/plain_source.h"
#include "qxdb/sources/ris_source.h"
#include "qxdb/sources/scopus_csv_source.h"
#include "qxdb/sources/structured_reading.h"
#include "qxdb/sources/wos_source.h"
#include "qxdb/sources/wos_tab_source.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

// Extensions stand in lower case and without their dot, since SourceFormatOfExtension compares
// them byte for byte.
constexpr std::array<std::string_view, 1> kRisExtensions = {"ris"};
constexpr std::array<std::string_view, 2> kBibtexExtensions = {"bib", "biblatex"};
constexpr std::array<std::string_view, 1> kPlainExtensions = {"qxt"};
constexpr std::array<std::string_view, 2> kMedlineExtensions = {"nbib", "medline"};
constexpr std::array<std::string_view, 2> kWosExtensions = {"ciw", "isi"};
constexpr std::array<std::string_view, 1> kCslJsonExtensions = {"json"};
constexpr std::array<std::string_view, 1> kEndnoteXmlExtensions = {"xml"};
constexpr std::array<std::string_view, 1> kScopusCsvExtensions = {"csv"};
// Only Web of Science's tab-delimited export is tab-separated values here.
constexpr std::array<std::string_view, 1> kWosTabExtensions = {"tsv"};

// A line of a text tells its format when it is the mark line of one row; the
// marks of the rows exclude each other, so the order of the rows is that of
// the messages.
// clang-format off
constexpr std::array<SourceFormat, 9> kSourceFormats = {{
//  name           title                            extensions             mark                 mark line              reader
  {"ris",         "RIS",                           kRisExtensions,        "TY line",           IsRisMarkLine,         ReadRisFile},
  {"bib",         "BibTeX",                        kBibtexExtensions,     "@type{",            IsBibtexMarkLine,      ReadBibtexFile},
  {"qxt",         "qxt",                           kPlainExtensions,      "TITEL:",            IsPlainMarkLine,       ReadPlainFile},
  {"medline",     "MEDLINE",                       kMedlineExtensions,    "PMID- line",        IsMedlineMarkLine,     ReadAsDocuments<ReadMedlineSource>},
  {"wos",         "Web of Science",                kWosExtensions,        "FN or PT line",     IsWosMarkLine,         ReadAsDocuments<ReadWosSource>},
  {"csl-json",    "CSL-JSON",                      kCslJsonExtensions,    "[",                 IsCslJsonStartLine,    ReadAsDocuments<ReadCslJsonSource>},
  {"endnote-xml", "EndNote XML",                   kEndnoteXmlExtensions, "<records>",         IsEndnoteXmlLine,      ReadAsDocuments<ReadEndnoteXmlSource>},
  {"scopus-csv",  "Scopus CSV",                    kScopusCsvExtensions,  "Authors,...,Title,", IsScopusCsvHeaderLine, ReadAsDocuments<ReadScopusCsvSource>},
  {"wos-tab",     "Web of Science tab-delimited",  kWosTabExtensions,     "PT<tab>AU...",      IsWosTabHeaderLine,    ReadAsDocuments<ReadWosTabSource>},
}};
// clang-format on

constexpr bool RowsComplete() {
  // Evaluated by the static_assert below, so a row with a missing text or a clashing key stops the
  // build instead of failing at run time.
  for (size_t i = 0; i < kSourceFormats.size(); ++i) {
    const SourceFormat& f = kSourceFormats[i];
    if (f.name.empty() || f.title.empty() || f.mark.empty() || f.extensions.empty()) return false;
    // Comparing with the earlier rows alone meets each pair once. Titles and marks are tested for
    // being present, not for being distinct.
    for (size_t j = 0; j < i; ++j) {
      if (kSourceFormats[j].name == f.name) return false;
      for (std::string_view a : kSourceFormats[j].extensions) {
        for (std::string_view b : f.extensions) {
          // An extension held by two rows would leave the later one out of reach, since
          // SourceFormatOfExtension returns at the first match.
          if (a == b) return false;
        }
      }
    }
  }
  return true;
}
// (The functions are checked by the tests: whether a function's address is
// null is no constant expression in every build.)
static_assert(RowsComplete(), "every format has its texts, a name and extensions of its own");

}  // namespace

std::span<const SourceFormat> SourceFormats() { return kSourceFormats; }

const SourceFormat* SourceFormatNamed(std::string_view name) {
  for (const SourceFormat& f : kSourceFormats) {
    // The address is that of a row with static storage, so callers may keep the pointer and must
    // not free it.
    if (f.name == name) return &f;
  }
  return nullptr;
}

// The caller lowers the case and strips the dot first: "ris" is found, ".ris" and "RIS" are not.
const SourceFormat* SourceFormatOfExtension(std::string_view lowerExtension) {
  for (const SourceFormat& f : kSourceFormats) {
    for (std::string_view e : f.extensions) {
      if (e == lowerExtension) return &f;
    }
  }
  return nullptr;
}

const SourceFormat* SourceFormatOfLine(const std::string& line) {
  for (const SourceFormat& f : kSourceFormats) {
    if (f.isMarkLine(line)) return &f;
  }
  return nullptr;
}

const SourceFormat* SourceFormatOfContent(const std::string& text) {
  std::string_view view;
  for (size_t at = 0; NextLine(text, at, view);) {
    if (const SourceFormat* f = SourceFormatOfLine(std::string(view))) return f;
  }
  return nullptr;
}

std::string JoinFormats(std::string_view separator, std::string_view last,
                        std::string (*each)(const SourceFormat& f)) {
  std::string joined;
  for (size_t i = 0; i < kSourceFormats.size(); ++i) {
    // The last joint alone takes last, so a table of two rows would use last and never separator,
    // and one row would use neither.
    if (i > 0) joined += i + 1 == kSourceFormats.size() ? last : separator;
    joined += each(kSourceFormats[i]);
  }
  return joined;
}

// Has the signature JoinFormats expects for each, so it can be passed there directly.
std::string FormatName(const SourceFormat& f) { return std::string(f.name); }

}  // namespace qxdb
