// What a source text looks like, for the message about a file that gave no
// record: "it looks like BibTeX (@article{ ...)", "it is empty", "it holds
// only blank lines", "its first line is \"<html>\"", so that the user sees
// at once whether the file is of another format or no export at all.
#pragma once

#include <string>

namespace qxdb {

std::string ShapeOfText(const std::string& text);

}  // namespace qxdb
