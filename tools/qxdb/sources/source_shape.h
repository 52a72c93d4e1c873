// What a source text looks like, for the message about a file that gave no
// record: "it looks like BibTeX (@article{ ...)", "it is empty", "it holds
// only blank lines", "its first line is \"<html>\"", so that the user sees
// at once whether the file is of another format or no export at all.
#pragma once

#include <string>

#include "qxdb/base/status.h"
#include "qxdb/sources/source_report.h"

namespace qxdb {

std::string ShapeOfText(const std::string& text);

// A file its reader finds is not of its format: strict reading stops with
// "FILE:LINE: why", and so does a file that has given records already;
// otherwise the file's report says why and what the text looks like
// ("no PT line; is it Web of Science? it looks like RIS (...)"), and the
// reader ends there so that the build goes on with the next file.
Status NotOfTheFormat(FileReport& f, bool strict, int line, const std::string& why,
                      const std::string& text);

}  // namespace qxdb
