// The plain-text source format (.qxt, UTF-8).
//
//   # a comment line (anywhere)
//   TITEL: Die Bahnhöfe der Schweiz        starts a document; the title
//   STICHWORTE: Bahnhof; Schweiz; Reise   keywords separated by ';' (several lines allowed)
//   Meier, H.                              every other line is a text line
//
// A document runs to the next TITEL: line; its trailing empty lines are
// dropped. Only empty lines and comments may come before the first TITEL:.
#pragma once

#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/sources/source_document.h"
#include "qxdb/sources/source_format.h"

namespace qxdb {

// text: the file's contents; file: its name for origins and messages. Each
// document goes to the sink as soon as the next TITEL: line or the end of
// the text ends it.
Status ReadPlainSource(const std::string& text, const std::string& file, const DocumentSink& sink);

// Its row of the table of formats: a "TITEL:" line tells a qxt file.
bool IsPlainMarkLine(const std::string& line);
Status ReadPlainFile(const std::string& text, const std::string& file, const SourceOptions& options,
                     const ReadDocumentSink& take, SourceReport& report);

// The same into a list.
Status ParsePlainSource(const std::string& text, const std::string& file,
                        std::vector<SourceDocument>& documents);

}  // namespace qxdb
