/*
 * Builds a replacement title from what else a record holds. GiveStandInTitle goes down a fixed
 * ladder of fields and stops at the first that yields text, taking the text and its line together
 * so that both point to the same place. Long prose passes through FirstWords, while journal,
 * volume, issue and pages are joined into one string. The mark is put in front once, after the
 * ladder, and the record is changed only when something was found.
 */
#include "qxdb/sources/stand_in_title.h"

#include "platform/utf8.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

// The length of the UTF-8 sequence at text[at]; 0 when it is none.
size_t SequenceLength(const std::string& text, size_t at) {
  char32_t cp = 0;
  return qx::DecodeUtf8(text, at, cp);
}

constexpr size_t kMostFirstWords = 60;
constexpr size_t kKeywordsShown = 3;
constexpr char kEllipsis[] = "\xE2\x80\xA6";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whole words of the text up to kMostFirstWords bytes (a first word longer
// than that is cut at a character), with an ellipsis when more follows.
std::string FirstWords(const std::string& text) {
  std::string words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    if (end == at) break;
    // The 1 is the blank before the word: with 57 bytes taken, 2 remain. At exactly 60 bytes the
    // subtraction wraps round to a huge number, so the size test below has to stand beside the
    // room test.
    const size_t room = words.empty() ? kMostFirstWords : kMostFirstWords - words.size() - 1;
    if (words.size() >= kMostFirstWords || end - at > room) {
      if (words.empty()) {
        // A byte that starts no valid sequence counts as one, so the loop always advances. A
        // two-byte character that follows 59 bytes of the word is left out whole rather than
        // split.
        size_t cut = at;
        while (cut < end) {
          const size_t n = SequenceLength(text, cut);
          const size_t step = n == 0 ? 1 : n;
          if (cut + step - at > kMostFirstWords) break;
          cut += step;
        }
        words = text.substr(at, cut - at);
      }
      return words + " " + kEllipsis;
    }
    if (!words.empty()) words += ' ';
    words += text.substr(at, end - at);
    at = end;
  }
  return words;
}

std::string Source(const Reference& r) {
  std::string s = r.journal.text;
  if (!r.volume.text.empty()) s += (s.empty() ? "" : " ") + r.volume.text;
  if (!r.issue.text.empty()) s += (s.empty() ? "(" : " (") + r.issue.text + ")";
  if (!r.pages.text.empty()) s += (s.empty() ? "" : ", ") + r.pages.text;
  return s;
}

// Tests the parts in the order Source joins them, so the line is that of the first part shown.
int SourceLine(const Reference& r) {
  for (const ReferenceField* f : {&r.journal, &r.volume, &r.issue, &r.pages}) {
    if (!f->text.empty()) return f->line;
  }
  return 0;
}

}  // namespace

bool GiveStandInTitle(Reference& r, const ReferenceField& note) {
  ReferenceField standIn;
  if (!Trim(r.abstract.text).empty()) {
    standIn = {FirstWords(r.abstract.text), r.abstract.line};
  } else if (!Trim(note.text).empty()) {
    standIn = {FirstWords(note.text), note.line};
  } else if (!r.keywords.empty()) {
    std::string shown;
    for (size_t i = 0; i < r.keywords.size() && i < kKeywordsShown; ++i) {
      shown += (i == 0 ? "" : "; ") + r.keywords[i].text;
    }
    if (r.keywords.size() > kKeywordsShown) shown += std::string("; ") + kEllipsis;
    standIn = {shown, r.keywords[0].origin.line};
  } else if (const std::string source = Trim(Source(r)); !source.empty()) {
    standIn = {source, SourceLine(r)};
  } else if (!r.doi.text.empty()) {
    standIn = {"doi:" + r.doi.text, r.doi.line};
  } else if (!r.url.text.empty()) {
    standIn = {r.url.text, r.url.line};
  } else {
    return false;
  }
  standIn.text = kStandInMark + Trim(standIn.text);
  r.title = standIn;
  r.titleStandsIn = true;
  return true;
}

}  // namespace qxdb
