#include "qxdb/sources/bibtex_source.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "qxdb/sources/html_entities.h"
#include "qxdb/sources/latex_text.h"
#include "qxdb/sources/reference_fields.h"
#include "qxdb/sources/source_shape.h"
#include "qxdb/sources/stand_in_title.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

struct BibValue {
  std::string text;  // LaTeX, braces of the value itself removed
  int line = 0;
};

struct BibEntry {
  std::string type, key;
  std::map<std::string, BibValue> fields;  // by lower-case name
  int line = 0;
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool IsNameChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || std::strchr("_-:.+/'!?&*<>[]|", c) != nullptr || u >= 0x80;
}

// Exporters name fields freely ("Usage-Count-(Last-180-days)", "Unique-ID"):
// anything but a blank, "=", a brace, a quote, "#" or ",".
bool IsFieldNameChar(char c) {
  return !std::isspace(static_cast<unsigned char>(c)) && std::strchr("={}\",#", c) == nullptr &&
         c != '\0';
}

bool IsBlankInLine(char c) { return c == ' ' || c == '\t'; }

class BibParser {
 public:
  // Reads source a piece at a time, holding the text from the entry at hand
  // on: an entry is parsed as though the whole text were there, the text
  // after it read in as the parser reaches it (a value running over a line
  // that begins with "@", an entry that never closes), and what lies before
  // the entry let go once the entry is read.
  BibParser(SourceText& source, const std::string& file, bool strict, SourceReport& report)
      : source_(source), file_(file), strict_(strict), report_(report) {
    lineStarts_.push_back(0);
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    for (int m = 0; m < 12; ++m) macros_[Lower(std::string(months[m]).substr(0, 3))] = months[m];
  }

  // The entries the file began, broken ones too, @string definitions not.
  size_t Entries() const { return entries_; }

  // drain, when given, takes the entries read so far after each entry.
  Status Parse(std::vector<BibEntry>& entries,
               const std::function<Status(std::vector<BibEntry>&)>& drain = nullptr) {
    for (size_t at = Find('@', 0); at != std::string::npos; at = Find('@', pos_)) {
      pos_ = at + 1;
      tooLong_ = false;
      const int line = LineOf(at);
      std::string problem;
      if (!Entry(line, entries, problem)) {
        if (strict_) return SourceError(file_, problemLine_ > 0 ? problemLine_ : line, problem);
        report_.Skip(file_, line, problem);
        pos_ = NextEntryLine(at);
      }
      if (drain) {
        if (Status st = drain(entries); !st.ok) return st;
      }
      // Nothing before pos_ is looked at again.
      LetGo(pos_);
    }
    return Ok();
  }

 private:
  // Whether the text reaches position i, reading on as far as it needs.
  bool Has(size_t i) {
    while (i >= text_.size() && More()) {
    }
    return i < text_.size();
  }

  // Appends the next piece of the source; false at its end.
  bool More() {
    if (ended_) return false;
    std::string_view piece;
    if (!source_.NextPiece(piece)) {
      ended_ = true;
      FindLineStarts();
      return false;
    }
    text_.append(piece);
    FindLineStarts();
    return true;
  }

  // Notes where lines begin in the text read since the last call; a CR at
  // the end of what is read waits for the next piece (it may be a CR LF).
  void FindLineStarts() {
    for (; scanned_ < text_.size(); ++scanned_) {
      const char c = text_[scanned_];
      if (c == '\n') {
        lineStarts_.push_back(scanned_ + 1);
      } else if (c == '\r') {
        if (scanned_ + 1 < text_.size()) {
          if (text_[scanned_ + 1] != '\n') lineStarts_.push_back(scanned_ + 1);
        } else if (ended_) {
          lineStarts_.push_back(scanned_ + 1);
        } else {
          return;
        }
      }
    }
  }

  // Drops the text before keep once it is the larger part of what is held,
  // so that each byte is moved a bounded number of times.
  void LetGo(size_t keep) {
    const size_t n = std::min(keep, scanned_);
    if (n == 0 || n < text_.size() - n) return;
    text_.erase(0, n);
    const auto kept = std::lower_bound(lineStarts_.begin(), lineStarts_.end(), n);
    droppedLines_ += static_cast<size_t>(kept - lineStarts_.begin());
    lineStarts_.erase(lineStarts_.begin(), kept);
    for (size_t& start : lineStarts_) start -= n;
    dropped_ += n;
    scanned_ -= n;
    pos_ = pos_ > n ? pos_ - n : 0;
  }

  // The first c at or after from, reading on for it; npos at the end. Only
  // between entries: what is searched is let go.
  size_t Find(char c, size_t from) {
    for (;;) {
      const size_t at = text_.find(c, from);
      if (at != std::string::npos) return at;
      // Text between entries is not looked at again once searched.
      LetGo(text_.size());
      from = text_.size();
      if (!More()) return std::string::npos;
    }
  }

  // The 1-based line of position at, which the text holds.
  int LineOf(size_t at) const {
    return static_cast<int>(
        droppedLines_ +
        static_cast<size_t>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), at) -
                            lineStarts_.begin()));
  }

  // Where line `line` (counted from 0) begins, reading on for it; false when
  // the text has fewer lines.
  bool LineStart(size_t line, size_t& start) {
    if (line < droppedLines_) return false;  // let go: never asked for
    while (line - droppedLines_ >= lineStarts_.size() && More()) {
    }
    if (line - droppedLines_ >= lineStarts_.size()) return false;
    start = lineStarts_[line - droppedLines_];
    return true;
  }

  // Whether a value of n bytes outgrows what @string names may build: the
  // whole text, or 64 KiB when the text is shorter. Reads on only while n is
  // larger than both.
  bool TooLong(size_t n) {
    if (n <= kLongestValueOfNames) return false;
    while (dropped_ + text_.size() < n && More()) {
    }
    return dropped_ + text_.size() < n;
  }
  size_t LongestValue() const { return std::max(dropped_ + text_.size(), kLongestValueOfNames); }

  // Where to look on after a broken entry: the next line that starts with "@"
  // (behind blanks or tabs).
  size_t NextEntryLine(size_t from) {
    size_t i = 0;
    for (size_t line = static_cast<size_t>(LineOf(from)); LineStart(line, i); ++line) {
      while (Has(i) && IsBlankInLine(text_[i])) ++i;
      if (Has(i) && text_[i] == '@') return i;
    }
    return text_.size();
  }

  // "@type{" or "@type(" at i, behind blanks or tabs: an entry begins on the
  // line.
  bool EntryStartsAt(size_t i) {
    while (Has(i) && IsBlankInLine(text_[i])) ++i;
    if (!Has(i) || text_[i] != '@') return false;
    size_t k = i + 1;
    while (Has(k) && std::isalpha(static_cast<unsigned char>(text_[k]))) ++k;
    if (k == i + 1) return false;
    while (Has(k) && IsBlankInLine(text_[k])) ++k;
    return Has(k) && (text_[k] == '{' || text_[k] == '(');
  }

  // "name =" at i, behind blanks or tabs: a field begins on the line.
  bool FieldStartsAt(size_t i) {
    while (Has(i) && IsBlankInLine(text_[i])) ++i;
    const size_t name = i;
    while (Has(i) && IsFieldNameChar(text_[i])) ++i;
    if (i == name) return false;
    while (Has(i) && IsBlankInLine(text_[i])) ++i;
    return Has(i) && text_[i] == '=';
  }

  // The line holds nothing but the entry's closing character.
  bool EntryEndsAt(size_t i, char close) {
    while (Has(i) && IsBlankInLine(text_[i])) ++i;
    if (!Has(i) || text_[i] != close) return false;
    ++i;
    while (Has(i) && IsBlankInLine(text_[i])) ++i;
    return !Has(i) || text_[i] == '\n' || text_[i] == '\r' || text_[i] == ',';
  }

  enum class After { kField, kEntryEnd, kNextEntry, kFileEnd };

  // After a broken value that began on `line`: the next line that begins a
  // field, ends the entry or begins the next one, with pos_ at its start
  // (for the end, at the closing character).
  After NextFieldLine(int line, char close) {
    size_t start = 0;
    for (size_t l = static_cast<size_t>(line); LineStart(l, start); ++l) {
      if (EntryStartsAt(start)) {
        pos_ = start;
        return After::kNextEntry;
      }
      if (FieldStartsAt(start)) {
        pos_ = start;
        return After::kField;
      }
      if (EntryEndsAt(start, close)) {
        pos_ = start;
        while (text_[pos_] != close) ++pos_;
        return After::kEntryEnd;
      }
    }
    pos_ = text_.size();
    return After::kFileEnd;
  }

  void SkipBlanks() {
    while (Has(pos_) && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    // "%" starts a comment to the end of the line between the parts of an entry.
    if (Has(pos_) && text_[pos_] == '%') {
      while (Has(pos_) && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
      SkipBlanks();
    }
  }

  std::string Name(bool (*isNameChar)(char) = IsNameChar) {
    std::string name;
    while (Has(pos_) && isNameChar(text_[pos_])) name += text_[pos_++];
    return name;
  }

  // The braced text behind text_[pos_] == open, up to its closing brace (or
  // quote at brace level 0); false when the file ends first, or, in a field's
  // value (inField), when a line begins the next entry.
  bool Delimited(char close, std::string& out, bool inField = false) {
    ++pos_;
    int level = 0;
    for (; Has(pos_); ++pos_) {
      const char c = text_[pos_];
      if (inField && (c == '\n' || c == '\r') && EntryStartsAt(pos_ + 1)) return false;
      if (level == 0 && c == close) {
        ++pos_;
        return true;
      }
      if (c == '{') ++level;
      if (c == '}' && --level < 0) return false;
      out += c;
    }
    return false;
  }

  bool Value(BibValue& value, std::string& problem) {
    for (;;) {
      SkipBlanks();
      if (!Has(pos_)) return (problem = "entry not ended"), false;
      if (value.line == 0) value.line = LineOf(pos_);
      const char c = text_[pos_];
      std::string part;
      if (c == '{') {
        if (!Delimited('}', part, true)) return (problem = "unbalanced braces in a value"), false;
      } else if (c == '"') {
        if (!Delimited('"', part, true)) return (problem = "unbalanced quote or braces"), false;
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        while (Has(pos_) && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
          part += text_[pos_++];
        }
      } else {
        const std::string name = Lower(Name());
        if (name.empty()) return (problem = "a value expected"), false;
        auto it = macros_.find(name);
        if (it != macros_.end()) {
          part = it->second;
        } else {
          report_.warnings.Add("undefined @string names", file_ + ":" + std::to_string(value.line) +
                                                              ": @string " + name +
                                                              " is not defined; taken as empty");
        }
      }
      if (TooLong(value.text.size() + part.size())) {
        tooLong_ = true;
        return (problem = "value longer than " + std::to_string(LongestValue()) + " bytes"), false;
      }
      value.text += part;
      SkipBlanks();
      if (Has(pos_) && text_[pos_] == '#') {
        ++pos_;
        continue;
      }
      return true;
    }
  }

  // The citation key up to the "," behind it: it may hold blanks
  // ("Carmone Jr.1997538"); an entry whose first field follows at once
  // ("@article{\n\tauthor = ...") has none.
  void Key(char close, std::string& key) {
    SkipBlanks();
    if (FieldStartsAt(pos_)) return;
    size_t end = pos_;
    while (Has(end) && text_[end] != ',' && text_[end] != close && text_[end] != '\n' &&
           text_[end] != '\r' && text_[end] != '=' && text_[end] != '{' && text_[end] != '}') {
      ++end;
    }
    key = Trim(text_.substr(pos_, end - pos_));
    pos_ = end;
    SkipBlanks();
    if (Has(pos_) && text_[pos_] == ',') ++pos_;
  }

  // Reads the entry whose "@" lay before pos_; false with the problem when
  // the entry is broken.
  bool Entry(int line, std::vector<BibEntry>& entries, std::string& problem) {
    SkipBlanks();
    const std::string type = Lower(Name());
    SkipBlanks();
    if (type.empty() || !Has(pos_) || (text_[pos_] != '{' && text_[pos_] != '(')) {
      return true;  // "@" in free text between entries, or "@comment text"
    }
    const char close = text_[pos_] == '{' ? '}' : ')';
    if (type == "comment" || type == "preamble") {
      std::string skipped;
      if (!Delimited(close, skipped)) return (problem = "@" + type + " not ended"), false;
      return true;
    }
    ++pos_;
    if (type != "string") ++entries_;
    BibEntry entry;
    entry.type = type;
    entry.line = line;
    if (type != "string") Key(close, entry.key);
    for (;;) {
      SkipBlanks();
      if (!Has(pos_))
        return (problem = "entry not ended (" + std::string(1, close) + " missing)"), false;
      if (text_[pos_] == close) {
        ++pos_;
        break;
      }
      const int fieldLine = LineOf(pos_);
      const std::string name = Lower(Name(IsFieldNameChar));
      SkipBlanks();
      if (name.empty() || !Has(pos_) || text_[pos_] != '=') {
        return (problem = "field name and = expected"), false;
      }
      ++pos_;
      BibValue value;
      std::string broken;
      if (Value(value, broken)) {
        SkipBlanks();
        if (Has(pos_) && text_[pos_] == ',') {
          ++pos_;
        } else if (Has(pos_) && FieldStartsAt(pos_)) {
          const std::string missing = "',' missing after field " + name;
          if (strict_) {
            problemLine_ = LineOf(pos_);
            return (problem = missing), false;
          }
          report_.warnings.Add("missing commas", file_ + ":" + std::to_string(LineOf(pos_)) + ": " +
                                                     missing + "; taken as there");
        } else if (!Has(pos_)) {
          broken = "its value runs on past the end of the entry (unbalanced braces)";
        } else if (text_[pos_] != close) {
          broken = "',' or '" + std::string(1, close) + "' expected after it";
        }
      }
      // A value that outgrows every real one is built of @string names
      // that join each other: the entry goes, not the field alone.
      if (tooLong_) return (problem = broken), false;
      if (!broken.empty()) {
        // The value breaks off or runs on: the field is left out, and the
        // entry goes on at the next line that begins a field or ends it.
        if (strict_) {
          problemLine_ = fieldLine;
          return (problem = "field " + name + ": " + broken), false;
        }
        const After after = NextFieldLine(fieldLine, close);
        if (after == After::kFileEnd) {
          return (problem = "entry not ended (" + std::string(1, close) + " missing)"), false;
        }
        report_.warnings.Add("fields skipped", file_ + ":" + std::to_string(fieldLine) +
                                                   ": field " + name + " skipped: " + broken +
                                                   "; the entry is kept");
        if (after == After::kNextEntry) break;
        continue;
      }
      if (type == "string") {
        macros_[name] = value.text;
      } else if (entry.fields.count(name) == 0) {
        entry.fields[name] = value;
      }
    }
    if (type != "string") entries.push_back(std::move(entry));
    return true;
  }

  SourceText& source_;
  std::string text_;         // the text from the entry at hand on, as far as it is read
  bool ended_ = false;       // source_ gives no more
  size_t dropped_ = 0;       // bytes of the text let go before text_
  size_t scanned_ = 0;       // text_ before this is searched for line starts
  size_t droppedLines_ = 0;  // line starts let go
  const std::string& file_;
  const bool strict_;
  SourceReport& report_;
  std::vector<size_t> lineStarts_;  // in text_
  std::map<std::string, std::string> macros_;
  // @string names that join each other double a value with each line; the
  // file itself, or this much, is what any real value fits in.
  static constexpr size_t kLongestValueOfNames = size_t{1} << 16;
  size_t pos_ = 0;
  bool tooLong_ = false;
  int problemLine_ = 0;  // the line of a broken field, else the entry's
  size_t entries_ = 0;
};

// A crossref entry lends the entry the fields it lacks; its title is the
// entry's booktitle.
void ResolveCrossrefs(std::vector<BibEntry>& entries, const std::string& file,
                      SourceReport& report) {
  std::map<std::string, size_t> byKey;
  for (size_t i = 0; i < entries.size(); ++i) byKey.emplace(Lower(entries[i].key), i);
  for (BibEntry& e : entries) {
    auto ref = e.fields.find("crossref");
    if (ref == e.fields.end()) continue;
    auto parent = byKey.find(Lower(Trim(ref->second.text)));
    if (parent == byKey.end()) {
      report.warnings.Add("crossrefs to unknown entries",
                          file + ":" + std::to_string(ref->second.line) + ": crossref " +
                              ref->second.text + " names no entry of the file");
      continue;
    }
    const BibEntry& p = entries[parent->second];
    if (&p == &e) continue;
    for (const auto& [name, value] : p.fields) {
      if (name == "crossref") continue;
      if (name == "title") {
        e.fields.emplace("booktitle", value);
      } else {
        e.fields.emplace(name, value);
      }
    }
  }
}

// An entry naming xdata entries ("xdata = {a, b}") takes the fields it lacks
// from them, in their order.
void ResolveXdata(std::vector<BibEntry>& entries, const std::string& file, SourceReport& report) {
  std::map<std::string, size_t> byKey;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].type == "xdata") byKey.emplace(Lower(entries[i].key), i);
  }
  for (BibEntry& e : entries) {
    auto ref = e.fields.find("xdata");
    if (ref == e.fields.end()) continue;
    const BibValue names = ref->second;
    for (const std::string& key : SplitItems(names.text, ",")) {
      auto lender = byKey.find(Lower(key));
      if (lender == byKey.end()) {
        report.warnings.Add("xdata of unknown entries", file + ":" + std::to_string(names.line) +
                                                            ": xdata " + key +
                                                            " names no @xdata entry of the file");
        continue;
      }
      if (&entries[lender->second] == &e) continue;
      for (const auto& [name, value] : entries[lender->second].fields) {
        if (name != "xdata") e.fields.emplace(name, value);
      }
    }
  }
}

std::string FirstYear(const std::string& s) {
  for (size_t i = 0; i + 4 <= s.size(); ++i) {
    bool digits = true;
    for (size_t k = 0; k < 4; ++k)
      digits = digits && std::isdigit(static_cast<unsigned char>(s[i + k]));
    if (digits) return s.substr(i, 4);
  }
  return "";
}

// Names of an author field: split at " and " outside braces.
std::vector<std::string> Authors(const std::string& field) {
  std::vector<std::string> names;
  std::string name;
  int level = 0;
  for (size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c == '{') ++level;
    if (c == '}') --level;
    if (level == 0 && std::isspace(static_cast<unsigned char>(c)) && i + 4 < field.size() &&
        Lower(field.substr(i + 1, 3)) == "and" &&
        std::isspace(static_cast<unsigned char>(field[i + 4]))) {
      names.push_back(name);
      name.clear();
      i += 4;
      continue;
    }
    name += c;
  }
  names.push_back(name);
  std::vector<std::string> out;
  for (const std::string& n : names) {
    const std::string text = LatexToText(n);
    if (text.empty()) continue;
    out.push_back(text == "others" ? "et al." : text);
  }
  return out;
}

const BibValue* FirstField(const BibEntry& e, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    auto it = e.fields.find(n);
    if (it != e.fields.end() && !Trim(it->second.text).empty()) return &it->second;
  }
  return nullptr;
}

// An entry that brings its document text whole, as qxdb export writes a text
// without the labelled layout: @misc with the title, the further lines in
// note, the keys in keywords, and annote for a deletion, and nothing else.
bool BringsWholeText(const BibEntry& e) {
  if (Lower(e.type) != "misc") return false;
  for (const auto& [name, value] : e.fields) {
    if (name != "title" && name != "note" && name != "keywords" && name != "annote") return false;
  }
  return true;
}

// The lines of such a note as they stand: only the escapes the export writes
// are undone (\$ \& \% \# \_, \textbackslash{}, \textasciigrave{},
// \textbraceleft{}, \textbraceright{}, \textasciitilde{}, \textasciicircum{},
// and the "{}" that parts "--" and "''"); blanks are kept.
std::vector<std::string> VerbatimLines(const std::string& latex) {
  static const std::pair<const char*, char> kWords[] = {
      {"\\textbackslash{}", '\\'}, {"\\textasciigrave{}", '`'}, {"\\textbraceleft{}", '{'},
      {"\\textbraceright{}", '}'}, {"\\textasciitilde{}", '~'}, {"\\textasciicircum{}", '^'}};
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < latex.size();) {
    const char c = latex[i];
    if (c == '\n') {
      lines.emplace_back();
      ++i;
      continue;
    }
    if (c == '\r') {
      ++i;
      continue;
    }
    if (latex.compare(i, 2, "{}") == 0) {
      i += 2;
      continue;
    }
    bool word = false;
    for (const auto& [escape, character] : kWords) {
      const size_t n = std::char_traits<char>::length(escape);
      if (latex.compare(i, n, escape) == 0) {
        lines.back() += character;
        i += n;
        word = true;
        break;
      }
    }
    if (word) continue;
    if (c == '\\' && i + 1 < latex.size() &&
        std::string_view("$&%#_").find(latex[i + 1]) != std::string_view::npos) {
      lines.back() += latex[i + 1];
      i += 2;
      continue;
    }
    lines.back() += c;
    ++i;
  }
  return lines;
}

// The kind of work by the entry types of BibTeX and biblatex.
ReferenceType BibtexType(const std::string& type) {
  static const std::map<std::string, ReferenceType> types = {
      {"article", ReferenceType::kJournalArticle},
      {"book", ReferenceType::kBook},
      {"mvbook", ReferenceType::kBook},
      {"booklet", ReferenceType::kBook},
      {"collection", ReferenceType::kBook},
      {"proceedings", ReferenceType::kBook},
      {"inbook", ReferenceType::kBookChapter},
      {"incollection", ReferenceType::kBookChapter},
      {"inproceedings", ReferenceType::kConferencePaper},
      {"conference", ReferenceType::kConferencePaper},
      {"phdthesis", ReferenceType::kThesis},
      {"mastersthesis", ReferenceType::kThesis},
      {"thesis", ReferenceType::kThesis},
      {"techreport", ReferenceType::kReport},
      {"report", ReferenceType::kReport},
      {"online", ReferenceType::kWebPage},
      {"electronic", ReferenceType::kWebPage},
      {"www", ReferenceType::kWebPage}};
  const auto it = types.find(type);
  return it == types.end() ? ReferenceType::kGeneric : it->second;
}

}  // namespace

Status BibtexDeclaredEncoding(const std::string& bytes, const std::string& file,
                              std::optional<SourceEncoding>& declared) {
  declared.reset();
  std::string_view view;
  size_t at = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  for (int line = 1; line <= static_cast<int>(kBibtexEncodingLines) && NextLine(bytes, at, view);
       ++line) {
    std::string t = Trim(std::string(view));
    if (t.empty() || t[0] != '%') continue;
    t = Trim(t.substr(1));
    if (Lower(t.substr(0, 9)) != "encoding:") continue;
    const std::string name = Trim(t.substr(9));
    static const std::map<std::string, SourceEncoding> names = {
        {"utf-8", SourceEncoding::kUtf8},          {"utf8", SourceEncoding::kUtf8},
        {"us-ascii", SourceEncoding::kUtf8},       {"ascii", SourceEncoding::kUtf8},
        {"windows-1252", SourceEncoding::kCp1252}, {"cp1252", SourceEncoding::kCp1252},
        {"iso-8859-1", SourceEncoding::kLatin1},   {"iso8859-1", SourceEncoding::kLatin1},
        {"iso8859_1", SourceEncoding::kLatin1},    {"latin1", SourceEncoding::kLatin1}};
    const auto it = names.find(Lower(name));
    if (it == names.end()) {
      return SourceError(file, line,
                         "the file says \"% Encoding: " + name +
                             "\"; qxdb reads UTF-8, ISO-8859-1 and windows-1252 (convert it to "
                             "UTF-8 first)");
    }
    declared = it->second;
    return Ok();
  }
  return Ok();
}

namespace {

// The reference of an entry; false when it holds nothing usable.
bool ReferenceOfEntry(const BibEntry& e, const std::string& file, Reference& r) {
  r = Reference{};
  r.origin = {file, e.line};
  const auto field = [&](const BibValue* v) {
    return v == nullptr ? ReferenceField{} : ReferenceField{LatexToText(v->text), v->line};
  };
  r.title = field(FirstField(e, {"title"}));
  if (const BibValue* a = FirstField(e, {"author"})) {
    for (std::string& name : Authors(a->text)) r.authors.push_back({std::move(name), a->line});
  }
  for (const char* name : {"year", "date"}) {
    const BibValue* v = FirstField(e, {name});
    const std::string year = v == nullptr ? "" : FirstYear(v->text);
    if (!year.empty()) {
      r.year = {year, v->line};
      break;
    }
  }
  r.journal = field(FirstField(e, {"journal", "journaltitle", "booktitle"}));
  r.type = BibtexType(e.type);
  if (const BibValue* ed = FirstField(e, {"editor"})) {
    for (std::string& name : Authors(ed->text)) r.editors.push_back({std::move(name), ed->line});
  }
  r.volume = field(FirstField(e, {"volume"}));
  r.issue = field(FirstField(e, {"number", "issue"}));
  r.pages = field(FirstField(e, {"pages"}));
  r.pages.text = PageRange(r.pages.text);
  r.publisher = field(FirstField(e, {"publisher"}));
  r.place = field(FirstField(e, {"address", "location"}));
  // Addresses are verbatim: "~" and "%" are part of them, not LaTeX.
  const auto verbatim = [&](const BibValue* v) {
    return v == nullptr ? ReferenceField{} : ReferenceField{Trim(v->text), v->line};
  };
  r.doi = verbatim(FirstField(e, {"doi"}));
  r.doi.text = DoiWithoutResolver(r.doi.text);
  r.url = verbatim(FirstField(e, {"url"}));
  r.isbnIssn = field(FirstField(e, {"isbn", "issn"}));
  r.abstract = field(FirstField(e, {"abstract"}));
  if (const BibValue* k = FirstField(e, {"keywords", "author_keywords"})) {
    const std::string words = LatexToText(k->text);
    const char* separator = HoldsOutsideReferences(words, ';') ? ";" : ",";
    for (std::string& kw : SplitItemsKeepingReferences(words, separator)) {
      r.keywords.push_back({std::move(kw), {file, k->line}});
    }
  }
  r.language = field(FirstField(e, {"language", "langid"})).text;
  if (BringsWholeText(e)) {
    r.wholeText = true;
    if (const auto note = e.fields.find("note"); note != e.fields.end()) {
      for (std::string& l : VerbatimLines(note->second.text)) {
        r.textLines.push_back({std::move(l), note->second.line});
      }
    }
  }
  DecodeReferenceEntities(r);
  if (r.title.text.empty()) {
    ReferenceField note = field(FirstField(e, {"note", "annote", "annotation"}));
    note.text = DecodeHtmlEntities(note.text);
    if (!GiveStandInTitle(r, note)) return false;
  }
  return true;
}

// An entry can lend fields to others only through these names; a text
// without them has no entry that waits for another one.
constexpr std::string_view kLendingWords[] = {"crossref", "xdata"};

// Reads the entries of text; lends tells whether the text names
// "crossref" or "xdata", unknown when nobody looked (then every entry is
// read before any is taken, as when it does).
Status ReadEntries(SourceText& text, const std::string& file, bool strict,
                   std::optional<bool> lends, const ReferenceSink& take, SourceReport& report) {
  report.files.push_back({file, 0, {}});
  const size_t index = report.files.size() - 1;
  std::vector<BibEntry> entries;
  BibParser parser(text, file, strict, report);
  // Entries with nothing usable are reported behind those the parser
  // skipped, and in strict reading stop it only when the parsing is done,
  // as when every entry is read first.
  std::vector<std::pair<int, std::string>> unusable;
  std::optional<Status> stop;
  size_t works = 0;
  const auto convert = [&](std::vector<BibEntry>& read) -> Status {
    for (const BibEntry& e : read) {
      // Sets group entries and xdata entries lend fields: neither is a work.
      if (e.type == "set" || e.type == "xdata") continue;
      ++works;
      if (stop) continue;
      Reference r;
      if (!ReferenceOfEntry(e, file, r)) {
        const std::string entry = e.key.empty() ? "entry" : "entry " + e.key;
        if (strict) {
          stop = SourceError(file, e.line, entry + " " + kNothingUsable);
        } else {
          unusable.push_back({e.line, entry + " " + kNothingUsable});
        }
        continue;
      }
      ++report.files[index].records;
      if (Status st = take(r); !st.ok) return st;
    }
    read.clear();
    return Ok();
  };
  if (lends.value_or(true)) {
    // A crossref may point forward: every entry is read before any is taken.
    if (Status st = parser.Parse(entries); !st.ok) return st;
    ResolveCrossrefs(entries, file, report);
    ResolveXdata(entries, file, report);
    if (Status st = convert(entries); !st.ok) return st;
  } else if (Status st = parser.Parse(entries, convert); !st.ok) {
    return st;
  }
  if (works == 0 && parser.Entries() == 0) {
    if (strict) return SourceError(file, 1, "no entry (no @type{...})");
    report.files[index].shape = "no @type{...} entry; is it BibTeX? " + ShapeOfText(text.Head());
  }
  if (stop) return *stop;
  for (const auto& [line, reason] : unusable) report.Skip(file, line, reason);
  return Ok();
}

}  // namespace

void BibtexLendingWords::Take(std::string_view piece) {
  if (found_) return;
  carried_ += Lower(std::string(piece));
  for (std::string_view word : kLendingWords) {
    if (carried_.find(word) != std::string::npos) found_ = true;
  }
  // A word may begin in this piece and end in the next.
  constexpr size_t kKept = 7;  // the longest word but one byte
  if (carried_.size() > kKept) carried_.erase(0, carried_.size() - kKept);
}

Status ReadBibtexReferences(const std::string& text, const std::string& file, bool strict,
                            const ReferenceSink& take, SourceReport& report) {
  BibtexLendingWords lending;
  lending.Take(text);
  SourceText whole(text);
  return ReadEntries(whole, file, strict, lending.found(), take, report);
}

Status ReadBibtexSource(const std::string& text, const std::string& file, bool strict,
                        std::vector<Reference>& references, SourceReport& report) {
  return ReadBibtexReferences(
      text, file, strict,
      [&](Reference& r) {
        references.push_back(std::move(r));
        return Ok();
      },
      report);
}

bool IsBibtexMarkLine(const std::string& line) {
  const std::string t = Trim(line);
  if (t.size() < 3 || t[0] != '@') return false;
  size_t i = 1;
  while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i]))) ++i;
  while (i < t.size() && t[i] == ' ') ++i;
  return i > 1 && i < t.size() && (t[i] == '{' || t[i] == '(');
}

Status ReadBibtexFile(SourceText& text, const std::string& file, const SourceOptions& options,
                      const ReadDocumentSink& take, SourceReport& report) {
  return ReadEntries(
      text, file, options.strict, options.bibtexLends,
      [&](Reference& r) {
        SourceDocument d = DocumentOfReference(r, options.fields);
        return take(d, r);
      },
      report);
}

}  // namespace qxdb
