// A literature reference as the source files carry it, before it becomes a
// document: UTF-8 fields, each with the line it came from.
#pragma once

#include <string>
#include <vector>

#include "qxdb/sources/source_document.h"

namespace qxdb {

struct ReferenceField {
  std::string text;
  int line = 0;
};

// The kind of work a reference describes, as the export formats name it.
enum class ReferenceType {
  kGeneric,
  kJournalArticle,
  kBook,
  kBookChapter,
  kConferencePaper,
  kThesis,
  kReport,
  kWebPage,
};

// A catalogue record: every field a reader fills that it finds in its
// source; empty fields were not there.
struct Reference {
  ReferenceType type = ReferenceType::kGeneric;
  ReferenceField title;
  std::vector<ReferenceField> authors;  // "Family, Given" where the source says so
  std::vector<ReferenceField> editors;
  ReferenceField year;     // the year alone: "1999"
  ReferenceField journal;  // the journal, or the book or proceedings a part appears in
  ReferenceField volume;
  ReferenceField issue;
  ReferenceField pages;  // "45-67"
  ReferenceField publisher;
  ReferenceField place;  // where it was published
  ReferenceField doi;    // "10.1000/xyz", without a resolver's address
  ReferenceField url;
  ReferenceField isbnIssn;
  ReferenceField abstract;
  // Lines of the document text as they stand (RIS U1, one line each, as
  // qxdb export writes them); they follow the fields chosen for the text.
  std::vector<ReferenceField> textLines;
  std::vector<SourceKeyword> keywords;
  std::string language;  // as the source names it ("eng", "German", ""...)
  Origin origin;         // the record's first line
  // The record brings a document's text and keys whole, as qxdb export
  // writes a document that has no labelled layout (RIS TY GEN with a title,
  // text lines and keys only): its text is its lines, its keywords are its
  // keys, so that the export builds the same database again.
  bool wholeText = false;
};

}  // namespace qxdb
