#include "qxdb/sources/bibtex_source.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "qxdb/sources/latex_text.h"
#include "qxdb/sources/reference_fields.h"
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

class BibParser {
 public:
  BibParser(const std::string& text, const std::string& file, bool strict, SourceReport& report)
      : text_(text),
        file_(file),
        strict_(strict),
        report_(report),
        longestValue_(std::max(text.size(), kLongestValueOfNames)) {
    lineStarts_.push_back(0);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
        lineStarts_.push_back(i + 1);
      }
    }
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    for (int m = 0; m < 12; ++m) macros_[Lower(std::string(months[m]).substr(0, 3))] = months[m];
  }

  Status Parse(std::vector<BibEntry>& entries) {
    for (size_t at = text_.find('@'); at != std::string::npos; at = text_.find('@', pos_)) {
      pos_ = at + 1;
      const int line = LineOf(at);
      std::string problem;
      if (!Entry(line, entries, problem)) {
        if (strict_) return SourceError(file_, line, problem);
        report_.Skip(file_, line, problem);
        pos_ = NextEntryLine(at);
      }
    }
    return Ok();
  }

 private:
  int LineOf(size_t at) const {
    return static_cast<int>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), at) -
                            lineStarts_.begin());
  }

  // Where to look on after a broken entry: the next line that starts with "@".
  size_t NextEntryLine(size_t from) const {
    for (size_t i = from + 1; i < text_.size(); ++i) {
      if (text_[i] == '@' && (text_[i - 1] == '\n' || text_[i - 1] == '\r')) return i;
    }
    return text_.size();
  }

  void SkipBlanks() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    // "%" starts a comment to the end of the line between the parts of an entry.
    if (pos_ < text_.size() && text_[pos_] == '%') {
      while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
      SkipBlanks();
    }
  }

  std::string Name() {
    std::string name;
    while (pos_ < text_.size() && IsNameChar(text_[pos_])) name += text_[pos_++];
    return name;
  }

  // The braced text behind text_[pos_] == open, up to its closing brace (or
  // quote at brace level 0); false when the file ends first.
  bool Delimited(char close, std::string& out) {
    ++pos_;
    int level = 0;
    for (; pos_ < text_.size(); ++pos_) {
      const char c = text_[pos_];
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
      if (pos_ >= text_.size()) return (problem = "entry not ended"), false;
      if (value.line == 0) value.line = LineOf(pos_);
      const char c = text_[pos_];
      std::string part;
      if (c == '{') {
        if (!Delimited('}', part)) return (problem = "unbalanced braces in a value"), false;
      } else if (c == '"') {
        if (!Delimited('"', part)) return (problem = "unbalanced quote or braces"), false;
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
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
      if (value.text.size() + part.size() > longestValue_) {
        return (problem = "value longer than " + std::to_string(longestValue_) + " bytes"), false;
      }
      value.text += part;
      SkipBlanks();
      if (pos_ < text_.size() && text_[pos_] == '#') {
        ++pos_;
        continue;
      }
      return true;
    }
  }

  // Reads the entry whose "@" lay before pos_; false with the problem when
  // the entry is broken.
  bool Entry(int line, std::vector<BibEntry>& entries, std::string& problem) {
    SkipBlanks();
    const std::string type = Lower(Name());
    SkipBlanks();
    if (type.empty() || pos_ >= text_.size() || (text_[pos_] != '{' && text_[pos_] != '(')) {
      return true;  // "@" in free text between entries, or "@comment text"
    }
    const char close = text_[pos_] == '{' ? '}' : ')';
    if (type == "comment" || type == "preamble") {
      std::string skipped;
      if (!Delimited(close, skipped)) return (problem = "@" + type + " not ended"), false;
      return true;
    }
    ++pos_;
    BibEntry entry;
    entry.type = type;
    entry.line = line;
    if (type != "string") {
      SkipBlanks();
      while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != close &&
             !std::isspace(static_cast<unsigned char>(text_[pos_]))) {
        entry.key += text_[pos_++];
      }
      SkipBlanks();
      if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
    }
    for (;;) {
      SkipBlanks();
      if (pos_ >= text_.size())
        return (problem = "entry not ended (" + std::string(1, close) + " missing)"), false;
      if (text_[pos_] == close) {
        ++pos_;
        break;
      }
      const std::string name = Lower(Name());
      SkipBlanks();
      if (name.empty() || pos_ >= text_.size() || text_[pos_] != '=') {
        return (problem = "field name and = expected"), false;
      }
      ++pos_;
      BibValue value;
      if (!Value(value, problem)) return false;
      if (type == "string") {
        macros_[name] = value.text;
      } else if (entry.fields.count(name) == 0) {
        entry.fields[name] = value;
      }
      SkipBlanks();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
      } else if (pos_ < text_.size() && text_[pos_] != close) {
        return (problem = "',' or '" + std::string(1, close) + "' expected after field " + name),
               false;
      }
    }
    if (type != "string") entries.push_back(std::move(entry));
    return true;
  }

  const std::string& text_;
  const std::string& file_;
  const bool strict_;
  SourceReport& report_;
  std::vector<size_t> lineStarts_;
  std::map<std::string, std::string> macros_;
  // @string names that join each other double a value with each line; the
  // file itself, or this much, is what any real value fits in.
  static constexpr size_t kLongestValueOfNames = size_t{1} << 16;
  const size_t longestValue_;
  size_t pos_ = 0;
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

Status ReadBibtexSource(const std::string& text, const std::string& file, bool strict,
                        std::vector<Reference>& references, SourceReport& report) {
  report.files.push_back({file, 0, {}});
  std::vector<BibEntry> entries;
  BibParser parser(text, file, strict, report);
  if (Status st = parser.Parse(entries); !st.ok) return st;
  ResolveCrossrefs(entries, file, report);
  if (entries.empty()) {
    if (strict) return SourceError(file, 1, "no entry (no @type{...})");
    report.warnings.Add("files without records", file + ":1: no entry (no @type{...})");
  }
  for (const BibEntry& e : entries) {
    Reference r;
    r.origin = {file, e.line};
    const auto field = [&](const BibValue* v) {
      return v == nullptr ? ReferenceField{} : ReferenceField{LatexToText(v->text), v->line};
    };
    r.title = field(FirstField(e, {"title"}));
    if (r.title.text.empty()) {
      if (strict) return SourceError(file, e.line, "entry " + e.key + " without title");
      report.Skip(file, e.line, "entry " + e.key + " without title");
      continue;
    }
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
    if (const BibValue* k = FirstField(e, {"keywords"})) {
      const std::string words = LatexToText(k->text);
      const char* separator = words.find(';') != std::string::npos ? ";" : ",";
      for (std::string& kw : SplitItems(words, separator)) {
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
    references.push_back(std::move(r));
    ++report.files.back().records;
  }
  return Ok();
}

bool IsBibtexMarkLine(const std::string& line) {
  const std::string t = Trim(line);
  if (t.size() < 3 || t[0] != '@') return false;
  size_t i = 1;
  while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i]))) ++i;
  while (i < t.size() && t[i] == ' ') ++i;
  return i > 1 && i < t.size() && (t[i] == '{' || t[i] == '(');
}

Status ReadBibtexFile(const std::string& text, const std::string& file,
                      const SourceOptions& options, const ReadDocumentSink& take,
                      SourceReport& report) {
  std::vector<Reference> references;
  if (Status st = ReadBibtexSource(text, file, options.strict, references, report); !st.ok) {
    return st;
  }
  return TakeReferences(references, options.fields, take);
}

}  // namespace qxdb
