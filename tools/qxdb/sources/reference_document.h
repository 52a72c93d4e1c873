// A reference as the document the search shows: the title, then the fields
// chosen for the text, and its keywords.
//
// Text fields, in this order: authors (joined by "; "), source ("year,
// journal"), abstract (wrapped at 78 characters); lines with nothing to show
// are left out. Leaving out the abstract lets a large library fit DOC.QX0.
// Text lines given as they stand (RIS U1) follow them, empty ones included.
#pragma once

#include <optional>
#include <string>

#include "qxdb/sources/reference.h"
#include "qxdb/sources/source_document.h"

namespace qxdb {

inline constexpr size_t kAbstractWidth = 78;

struct TextFields {
  bool authors = true;
  bool source = true;
  bool abstract = true;
};

// "authors,source,abstract" or any part of it ("title" may be named too: the
// title is always there); nothing when a name is unknown.
std::optional<TextFields> TextFieldsByNames(const std::string& names);

SourceDocument DocumentOfReference(const Reference& r, const TextFields& fields);

}  // namespace qxdb
