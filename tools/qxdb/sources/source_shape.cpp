/*
 * Describes in words a text that yielded no records, by comparing the openings of its first lines
 * with those of known formats. NotOfTheFormat chooses between an error that ends the reading and a
 * note in the file's report, and calls ShapeOfText only for the note. The tests look at a line's
 * first characters, so the result is a hint for a message and not a parse.
 */
#include "qxdb/sources/source_shape.h"

#include <cctype>
#include <string_view>

#include "platform/utf8.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

// The length of the UTF-8 sequence at text[at]; 0 when it is none.
size_t SequenceLength(const std::string& text, size_t at) {
  char32_t cp = 0;
  return qx::DecodeUtf8(text, at, cp);
}

constexpr size_t kLinesLooked = 50;
constexpr size_t kMostShown = 40;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The start of the line, cut at a character, for the message.
std::string Shown(const std::string& line) {
  size_t at = 0;
  while (at < line.size() && at < kMostShown) {
    const size_t n = SequenceLength(line, at);
    // A byte that starts no sequence counts as one, so the loop moves on. A character begun below
    // the limit stays whole: three bytes starting at 39 give 42.
    at += n == 0 ? 1 : n;
  }
  return at < line.size() ? line.substr(0, at) + "..." : line;
}

// The format a line belongs to, by what each export writes first.
const char* FormatOfLine(const std::string& t) {
  if (t.size() >= 3 && t[0] == '@' && std::isalpha(static_cast<unsigned char>(t[1]))) {
    size_t i = 1;
    while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i]))) ++i;
    while (i < t.size() && t[i] == ' ') ++i;
    // The bracket is required, so "@home page" is not taken for an entry, while "@article {" is.
    if (i < t.size() && (t[i] == '{' || t[i] == '(')) return "BibTeX";
  }
  if (t.size() >= 5 && std::isupper(static_cast<unsigned char>(t[0])) &&
      std::isupper(static_cast<unsigned char>(t[1])) && t.compare(2, 3, "  -") == 0) {
    // MEDLINE pads its short tags to the same shape ("AU  - "), so only TY is called RIS.
    return StartsWith(t, "TY") ? "RIS" : "a tagged export (XX  - )";
  }
  if (StartsWith(t, "PMID-")) return "MEDLINE";
  if (StartsWith(t, "FN ") || StartsWith(t, "VR ") || StartsWith(t, "PT ")) {
    return "Web of Science's tagged export";
  }
  if (StartsWith(t, "TITEL:")) return "qxt";
  if (StartsWith(t, "<!DOCTYPE html") || StartsWith(t, "<html") || StartsWith(t, "<HTML")) {
    return "an HTML page";
  }
  if (StartsWith(t, "<?xml") || StartsWith(t, "<xml")) return "XML";
  if (StartsWith(t, "[") || StartsWith(t, "{")) return "JSON";
  return nullptr;
}

}  // namespace

Status NotOfTheFormat(FileReport& f, bool strict, int line, const std::string& why,
                      const std::string& text) {
  if (strict || f.records > 0 || f.skipped > 0) return SourceError(f.file, line, why);
  f.shape = why + " " + ShapeOfText(text);
  return Ok();
}

std::string ShapeOfText(const std::string& text) {
  if (text.empty()) return "it is empty";
  std::string first;
  std::string_view view;
  size_t looked = 0;
  for (size_t at = 0; looked < kLinesLooked && NextLine(text, at, view); ++looked) {
    const std::string t = Trim(std::string(view));
    if (t.empty()) continue;
    if (const char* format = FormatOfLine(t)) {
      return std::string("it looks like ") + format + " (\"" + Shown(t) + "\")";
    }
    // Only a fallback: a known format on a later line within the limit wins over this one.
    if (first.empty()) first = t;
  }
  // At the limit the rest was not looked at, so the message claims only how the text begins.
  if (first.empty())
    return looked >= kLinesLooked ? "it begins with blank lines" : "it holds only blank lines";
  return "its first line is \"" + Shown(first) + "\"";
}

}  // namespace qxdb
