// A reference as the document the search shows: the title, then the fields
// chosen for the text, and its keywords.
//
// The labelled layout (the default; labelled_text.h) gives each field a line
// of its own behind its German label ("Verfasser: ", "Jahr: ", ...), then an
// empty line and the abstract. The plain layout is the unlabelled text of
// earlier builds: authors (joined by "; "), "year, journal", the abstract
// wrapped at 78 characters; it has no lines for the other fields. In both,
// lines with nothing to show are left out, and text lines given as they stand
// (RIS U1) follow, empty ones included. Leaving out the abstract lets a large
// library fit DOC.QX0.
#pragma once

#include <optional>
#include <string>

#include "qxdb/sources/reference.h"
#include "qxdb/sources/source_document.h"

namespace qxdb {

inline constexpr size_t kAbstractWidth = 78;

enum class TextLayout { kLabelled, kPlain };

// "labelled" or "plain"; nothing for any other name.
std::optional<TextLayout> TextLayoutByName(const std::string& name);

struct TextFields {
  TextLayout layout = TextLayout::kLabelled;
  bool authors = true;
  bool editors = true;
  bool year = true;
  bool source = true;  // the journal or book with volume, issue and pages; the year too
  bool publisher = true;
  bool place = true;
  bool isbnIssn = true;
  bool doi = true;
  bool url = true;
  bool language = true;
  bool type = true;
  bool keywords = true;
  bool abstract = true;
};

// The names --fields takes, comma-separated, in the order of the layout.
inline constexpr char kTextFieldNames[] =
    "authors,editors,year,source,publisher,place,isbn,doi,url,language,type,keywords,abstract";

// Any of kTextFieldNames ("title" may be named too: the title is always
// there), the layout kept; nothing when a name is unknown.
std::optional<TextFields> TextFieldsByNames(const std::string& names,
                                            TextLayout layout = TextLayout::kLabelled);

// A record with wholeText is its title and text lines in either layout.
SourceDocument DocumentOfReference(const Reference& r, const TextFields& fields);

}  // namespace qxdb
