// The labelled layout of a document text that qxdb builds from a catalogue
// record, and reads back for export, convert and the index revision:
//
//   <title>                                        line 1, always
//   Verfasser: Family, Given; Family, Given; u. a.
//   Herausgeber: ...
//   Jahr: 1998
//   Quelle: Journal, Jg. 12, H. 3, S. 45-67
//   Verlag: ...          Ort: ...          ISBN/ISSN: ...
//   DOI: 10.1000/xyz     URL: ...          Sprache: ...
//   Typ: Zeitschriftenartikel
//   Schlagwörter: k1; k2; k3
//                                                  an empty line
//   the abstract, wrapped
//
// Field lines come in the order of kLayoutLabels, each only when its field
// has something. A line longer than kLayoutWidth is wrapped at blanks; its
// continuation lines begin with kContinuationIndent and are joined back with
// one blank. Texts are UTF-8 here; the database holds them in code page 437.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "qxdb/sources/reference.h"

namespace qxdb {

inline constexpr size_t kLayoutWidth = 78;
inline constexpr std::string_view kContinuationIndent = "  ";
// An author or editor list longer than this shows its first names and ends
// with kMoreNames; every name still gives its keys.
inline constexpr size_t kMaxShownNames = 10;
inline constexpr std::string_view kMoreNames = "u. a.";
inline constexpr std::string_view kNameSeparator = "; ";

enum class LayoutField {
  kAuthors,
  kEditors,
  kYear,
  kSource,
  kPublisher,
  kPlace,
  kIsbnIssn,
  kDoi,
  kUrl,
  kLanguage,
  kType,
  kKeywords,
};

struct LayoutLabel {
  LayoutField field;
  std::string_view label;  // with its colon and blank
};

inline constexpr std::array<LayoutLabel, 12> kLayoutLabels = {{
    {LayoutField::kAuthors, "Verfasser: "},
    {LayoutField::kEditors, "Herausgeber: "},
    {LayoutField::kYear, "Jahr: "},
    {LayoutField::kSource, "Quelle: "},
    {LayoutField::kPublisher, "Verlag: "},
    {LayoutField::kPlace, "Ort: "},
    {LayoutField::kIsbnIssn, "ISBN/ISSN: "},
    {LayoutField::kDoi, "DOI: "},
    {LayoutField::kUrl, "URL: "},
    {LayoutField::kLanguage, "Sprache: "},
    {LayoutField::kType, "Typ: "},
    {LayoutField::kKeywords, "Schlagwörter: "},
}};

// The parts of "Quelle:" behind the journal, each led by ", " unless it
// stands first.
inline constexpr std::string_view kVolumePrefix = "Jg. ";
inline constexpr std::string_view kIssuePrefix = "H. ";
inline constexpr std::string_view kPagesPrefix = "S. ";

struct TypeName {
  ReferenceType type;
  std::string_view name;  // as "Typ:" shows it
};

// A generic reference has no "Typ:" line.
inline constexpr std::array<TypeName, 7> kTypeNames = {{
    {ReferenceType::kJournalArticle, "Zeitschriftenartikel"},
    {ReferenceType::kBook, "Buch"},
    {ReferenceType::kBookChapter, "Buchkapitel"},
    {ReferenceType::kConferencePaper, "Konferenzbeitrag"},
    {ReferenceType::kThesis, "Hochschulschrift"},
    {ReferenceType::kReport, "Bericht"},
    {ReferenceType::kWebPage, "Webseite"},
}};

}  // namespace qxdb
