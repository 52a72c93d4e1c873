/*
 * Tests what the readers of outside text return against rules that hold whatever the input was.
 * ReferencesSound checks the references of one read against the text they came from,
 * SameReferences compares two lists, and NamesALine checks the message of a refusal. The first
 * rule that fails is printed through Broken, whose false result is passed up to the caller, so
 * later ones are not looked at.
 */
#include "reference_checks.h"

#include <cstdio>

#include "qxdb/sources/reference_document.h"
#include "qxdb/text/text_lines.h"

namespace qxfuzz {
namespace {

bool IsTrimmedText(const std::string& s) { return !s.empty() && qxdb::Trim(s) == s; }

// An empty year passes, since a reference may have none. Otherwise it is four ASCII digits: "1987"
// passes, "c1987" does not.
bool IsYear(const std::string& s) {
  if (s.empty()) return true;
  if (s.size() != 4) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The limits of one text: its number of lines, and the most bytes a field taken from it may have.
struct FieldCheck {
  size_t lines;
  size_t longest;

  bool Sound(const qxdb::ReferenceField& f, const char* what) const {
    if (f.text.size() > longest) {
      return Broken(std::string(what) + " of " + std::to_string(f.text.size()) +
                    " bytes, more than " + std::to_string(longest));
    }
    // An empty field was not taken from a line, so its line number is not tested.
    if (f.text.empty()) return true;
    return LineSound(f.line, what);
  }
  bool LineSound(int line, const char* what) const {
    // Lines count from 1, so of 3 lines both 0 and 4 are refused. The sign is tested before the
    // cast, which would turn a negative number into a huge one.
    if (line >= 1 && static_cast<size_t>(line) <= lines) return true;
    return Broken(std::string(what) + " from line " + std::to_string(line) + " of " +
                  std::to_string(lines));
  }
};

bool SameField(const qxdb::ReferenceField& a, const qxdb::ReferenceField& b) {
  return a.text == b.text && a.line == b.line;
}

bool SameFields(const std::vector<qxdb::ReferenceField>& a,
                const std::vector<qxdb::ReferenceField>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameField(a[i], b[i])) return false;
  }
  return true;
}

// Line numbers count as well as texts. The keyword counts are compared here so that the loop below
// can index both lists.
bool SameReference(const qxdb::Reference& a, const qxdb::Reference& b) {
  if (!SameField(a.title, b.title) || !SameFields(a.authors, b.authors) ||
      !SameField(a.year, b.year) || !SameField(a.journal, b.journal) ||
      !SameField(a.abstract, b.abstract) || !SameFields(a.textLines, b.textLines) ||
      a.language != b.language || a.origin.line != b.origin.line ||
      a.keywords.size() != b.keywords.size()) {
    return false;
  }
  for (size_t i = 0; i < a.keywords.size(); ++i) {
    if (a.keywords[i].text != b.keywords[i].text ||
        a.keywords[i].origin.line != b.keywords[i].origin.line) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool Broken(const std::string& what) {
  std::fprintf(stderr, "broken: %s\n", what.c_str());
  return false;
}

// A CR followed by LF is left to the LF, so the pair counts once. "a\r\nb\rc\n" gives 4: the
// start, and one after each of three line ends. An empty text has 1.
size_t LinesOf(const std::string& text) {
  size_t lines = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++lines;
    }
  }
  return lines;
}

bool ReferencesSound(const std::vector<qxdb::Reference>& references, const std::string& text,
                     size_t longest) {
  const FieldCheck check{LinesOf(text), longest};
  for (const qxdb::Reference& r : references) {
    // A title of blanks alone counts as missing, but blanks around a title are allowed, unlike
    // those around authors and keywords.
    if (qxdb::Trim(r.title.text).empty()) return Broken("a reference without title");
    if (!check.LineSound(r.origin.line, "a reference") || !check.Sound(r.title, "a title") ||
        !check.Sound(r.year, "a year") || !check.Sound(r.journal, "a journal") ||
        !check.Sound(r.abstract, "an abstract")) {
      return false;
    }
    if (!IsYear(r.year.text)) return Broken("the year \"" + r.year.text + "\"");
    for (const qxdb::ReferenceField& a : r.authors) {
      if (!IsTrimmedText(a.text)) return Broken("the author \"" + a.text + "\"");
      if (!check.Sound(a, "an author")) return false;
    }
    for (const qxdb::ReferenceField& l : r.textLines) {
      if (!check.Sound(l, "a text line")) return false;
    }
    for (const qxdb::SourceKeyword& k : r.keywords) {
      if (!IsTrimmedText(k.text)) return Broken("the keyword \"" + k.text + "\"");
      // A keyword is not a ReferenceField, so Sound cannot take it and its length and line are
      // tested one by one.
      if (k.text.size() > longest) return Broken("a keyword longer than the bound");
      if (!check.LineSound(k.origin.line, "a keyword")) return false;
    }
    // The reference is also turned into a document with default text fields, so that the
    // conversion is checked on the same input.
    const qxdb::SourceDocument d = qxdb::DocumentOfReference(r, qxdb::TextFields{});
    if (d.title != r.title.text) return Broken("a document whose title is not its reference's");
    // Equal counts make the loop over the origins cover each document line.
    if (d.lineOrigins.size() != d.lines.size()) return Broken("a document line without origin");
    for (const qxdb::Origin& o : d.lineOrigins) {
      if (!check.LineSound(o.line, "a document line")) return false;
    }
  }
  return true;
}

bool SameReferences(const std::vector<qxdb::Reference>& a, const std::vector<qxdb::Reference>& b) {
  if (a.size() != b.size()) {
    return Broken(std::to_string(a.size()) + " references against " + std::to_string(b.size()));
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameReference(a[i], b[i])) return Broken("reference " + std::to_string(i) + " differs");
  }
  return true;
}

// Expects the file name, a colon, a line number and a colon: with 20 lines, "a.ris:12: ..."
// passes, "a.ris:0:" and "a.ris: ..." do not.
bool NamesALine(const qxdb::Status& st, const std::string& file, size_t lines) {
  const std::string start = file + ":";
  if (st.message.compare(0, start.size(), start) != 0) {
    return Broken("a refusal without the file's name: " + st.message);
  }
  size_t at = start.size();
  size_t line = 0;
  // Reading stops once the number exceeds lines, so a long run of digits cannot overflow. With 20
  // lines, 999 stops at 99 and is refused below.
  while (at < st.message.size() && st.message[at] >= '0' && st.message[at] <= '9' &&
         line <= lines) {
    line = line * 10 + static_cast<size_t>(st.message[at++] - '0');
  }
  if (at == start.size() || at >= st.message.size() || st.message[at] != ':' || line < 1 ||
      line > lines) {
    return Broken("a refusal that names no line of the text: " + st.message);
  }
  return true;
}

}  // namespace qxfuzz
