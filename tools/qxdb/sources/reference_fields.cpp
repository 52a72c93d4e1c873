/*
 * Brings DOIs and page ranges into one form by plain string work. Both functions trim first, and
 * text that matches no known pattern comes back trimmed but otherwise unchanged.
 */
#include "qxdb/sources/reference_fields.h"

#include <cctype>

#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

// Only s is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string DoiWithoutResolver(const std::string& doi) {
  std::string d = Trim(doi);
  for (const char* resolver : {"https://doi.org/", "http://doi.org/", "https://dx.doi.org/",
                               "http://dx.doi.org/", "doi.org/", "doi:"}) {
    if (StartsWithNoCase(d, resolver)) {
      d = Trim(d.substr(std::char_traits<char>::length(resolver)));
      break;
    }
  }
  return d;
}

std::string PageRange(const std::string& pages) {
  std::string out;
  const std::string p = Trim(pages);
  for (size_t i = 0; i < p.size();) {
    // en dash U+2013, em dash U+2014, and "--" as LaTeX writes a range
    if (p.compare(i, 3, "\xE2\x80\x93") == 0 || p.compare(i, 3, "\xE2\x80\x94") == 0) {
      // Either dash is three bytes long in UTF-8.
      i += 3;
    } else if (p[i] == '-') {
      while (i < p.size() && p[i] == '-') ++i;
    } else {
      out += p[i++];
      continue;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    while (i < p.size() && p[i] == ' ') ++i;
    // For "45 -- 67" the blank already copied is removed, the blanks after the dashes are passed
    // over, and one hyphen gives "45-67".
    out += '-';
  }
  return out;
}

}  // namespace qxdb
