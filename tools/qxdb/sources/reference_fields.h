// The forms of a catalogue record's fields that every reader gives them, so
// that a DOI or a page range reads the same whatever the source wrote.
#pragma once

#include <string>

namespace qxdb {

// "10.1000/xyz" from "https://doi.org/10.1000/xyz", "http://dx.doi.org/...",
// "doi:10.1000/xyz" or "10.1000/xyz" itself.
std::string DoiWithoutResolver(const std::string& doi);

// A page range with a hyphen: "45–67", "45--67" and "45 - 67" give "45-67".
std::string PageRange(const std::string& pages);

}  // namespace qxdb
