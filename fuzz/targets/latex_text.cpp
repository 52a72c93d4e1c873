#include "qxdb/sources/latex_text.h"

#include <string>

#include "fuzz_targets.h"
#include "qxdb/text/text_lines.h"
#include "reference_checks.h"
#include "utf8_checks.h"

namespace qxfuzz {
namespace {

bool ConvertsSoundly(const std::string& latex) {
  const std::string text = qxdb::LatexToText(latex);
  // The longest replacement, a quote or a dash of three bytes, stands for at
  // least one character of markup.
  if (text.size() > 3 * latex.size()) {
    return Broken(std::to_string(latex.size()) + " bytes gave " + std::to_string(text.size()));
  }
  if (qxdb::Trim(text) != text) return Broken("blanks at the ends of \"" + text + "\"");
  if (text.find_first_of("\t\r\n") != std::string::npos) {
    return Broken("a tab or line end left in \"" + text + "\"");
  }
  if (IsUtf8(latex) && !IsUtf8(text)) return Broken("UTF-8 markup gave text that is not UTF-8");
  return true;
}

}  // namespace

// The input as the LaTeX of a BibTeX value: its text is UTF-8 when the
// markup is, on one line without blanks at its ends, and no more than three
// times as long.
int FuzzLatexText(const uint8_t* data, size_t size) {
  return ConvertsSoundly(std::string(reinterpret_cast<const char*>(data), size)) ? 0 : 1;
}

}  // namespace qxfuzz
