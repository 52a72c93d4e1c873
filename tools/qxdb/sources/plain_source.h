// The plain-text source format (.qxt, UTF-8).
//
//   # a comment line (anywhere)
//   TITEL: Die Bahnhöfe der Schweiz        starts a document; the title
//   Verfasser: Meier, Hans; Roth, Eva      labelled lines right behind TITEL:
//   Jahr: 1998                             are the fields of the record
//   STICHWORTE: Bahnhof; Schweiz; Reise   keywords separated by ';' (several lines allowed)
//
//   Ein Bildband ...                       every other line is a text line
//
// The labelled lines are those of the document text (labelled_layout.h):
// "Verfasser: ", "Herausgeber: " (names separated by ";", "u. a." ending a
// list cut short), "Jahr: ", "Quelle: " (split from the end at ", S. ",
// ", H. ", ", Jg. "), "Verlag: ", "Ort: ", "ISBN/ISSN: ", "DOI: ", "URL: ",
// "Sprache: ", "Typ: " (one of the type names), "Schlagwörter: " (keywords,
// as STICHWORTE:); a line that begins with two blanks continues the label
// before it. They count as fields from the TITEL: line to the first line
// that is none of them (nor STICHWORTE: or a comment), and not when their
// field came already; from there on every line is a text line as it stands.
// A document runs to the next TITEL: line; its trailing empty lines are
// dropped. Only empty lines and comments may come before the first TITEL:.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference.h"
#include "qxdb/sources/reference_document.h"
#include "qxdb/sources/source_document.h"
#include "qxdb/sources/source_format.h"
#include "qxdb/sources/source_text.h"

namespace qxdb {

// A document of the file as a record: the title, the fields of its labelled
// lines, its keywords, and its other lines as text lines (textLines); lines
// holds every text line as it stands, for the plain layout, in which only
// the STICHWORTE: lines are keywords, as in earlier builds (the keywords of
// a "Schlagwörter:" line come first in reference.keywords).
struct PlainDocument {
  Reference reference;
  std::vector<ReferenceField> lines;
  size_t labelledKeywords = 0;
};

using PlainDocumentSink = std::function<Status(PlainDocument&)>;

// text: the file's contents; file: its name for origins and messages. Each
// document goes to the sink as soon as the next TITEL: line or the end of
// the text ends it.
Status ReadPlainDocuments(const std::string& text, const std::string& file,
                          const PlainDocumentSink& sink);
Status ReadPlainDocuments(SourceText& text, const std::string& file, const PlainDocumentSink& sink);

// The document in the layout of fields: the labelled layout writes the
// record's chosen fields and then the text lines; the plain layout every
// line as the file has it.
SourceDocument DocumentOfPlain(const PlainDocument& p, const TextFields& fields);
// The same, the plain layout taking its lines and keywords out of p rather
// than copying them; p.reference keeps every other field.
SourceDocument TakeDocumentOfPlain(PlainDocument& p, const TextFields& fields);

// Documents in the plain layout, each handed to the sink.
Status ReadPlainSource(const std::string& text, const std::string& file, const DocumentSink& sink);

// Its row of the table of formats: a "TITEL:" line tells a qxt file.
bool IsPlainMarkLine(const std::string& line);
Status ReadPlainFile(SourceText& text, const std::string& file, const SourceOptions& options,
                     const ReadDocumentSink& take, SourceReport& report);

// The same into a list.
Status ParsePlainSource(const std::string& text, const std::string& file,
                        std::vector<SourceDocument>& documents);

}  // namespace qxdb
