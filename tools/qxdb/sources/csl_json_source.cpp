/*
 * Reads CSL-JSON as a stream and turns each item into a Reference, without holding the whole file
 * as a JSON tree. CharStream feeds the text to the parser a character at a time and counts lines;
 * CslJsonReader takes the parse events and follows the nesting to tell items from the wrapper
 * around them. The events of one item go to a ValueBuilder, and when its outermost container
 * closes, ReferenceOfItem maps the finished value and StructuredReading takes the result. Items
 * before a syntax error have thus been handed on by the time it is met.
 */
#include "qxdb/sources/csl_json_source.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "qxdb/sources/source_shape.h"
#include "qxdb/sources/structured_reading.h"
#include "qxdb/text/markup_text.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

using Json = nlohmann::json;

// An item nested deeper than this is no CSL item; it is skipped, not built.
constexpr size_t kDeepestItem = 64;

// The characters of the text one at a time, a piece of it held, with the
// line of the place the parser has read to.
class CharStream {
 public:
  // The first piece is loaded here so that AtEnd and Current answer before any Advance.
  explicit CharStream(SourceText& text) : text_(text) { Load(); }
  bool AtEnd() const { return at_ >= piece_.size(); }
  char Current() const { return piece_[at_]; }
  // Must not be called at the end. The character is copied first because Load replaces the piece,
  // and the next piece is loaded before the line is counted, so a CR LF split over two pieces
  // still counts once: the CR sees the LF and leaves the counting to it.
  void Advance() {
    const char c = piece_[at_];
    if (++at_ == piece_.size()) Load();
    // A CR counts when no LF follows it; the next character is at hand.
    if (c == '\n' || (c == '\r' && (AtEnd() || Current() != '\n'))) ++line_;
  }
  int Line() const { return line_; }
  const std::string& Head() { return text_.Head(); }

 private:
  void Load() {
    at_ = 0;
    if (!text_.NextPiece(piece_)) piece_ = {};
  }

  SourceText& text_;
  std::string_view piece_;
  size_t at_ = 0;
  int line_ = 1;
};

// The parser's character iterator over the stream; the default one is the
// end.
class TrackedChars {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackedChars() = default;
  // Copies share the one stream, so advancing one moves them all, and the text can be read only
  // once.
  explicit TrackedChars(CharStream* chars) : chars_(chars) {}
  char operator*() const { return chars_->Current(); }
  TrackedChars& operator++() {
    chars_->Advance();
    return *this;
  }
  TrackedChars operator++(int) {
    TrackedChars before = *this;
    ++*this;
    return before;
  }
  // An iterator without a stream counts as the end, which is how the default one serves as the
  // parser's end mark. On an empty text the first iterator equals it at once.
  bool operator==(const TrackedChars& other) const {
    const bool end = chars_ == nullptr || chars_->AtEnd();
    const bool otherEnd = other.chars_ == nullptr || other.chars_->AtEnd();
    return end || otherEnd ? end == otherEnd : chars_ == other.chars_;
  }

 private:
  CharStream* chars_ = nullptr;
};

// Builds one JSON value from the parse events; past kDeepestItem levels it
// only counts them, and the value is broken.
class ValueBuilder {
 public:
  // With 64 containers open, the 65th is not built but counted in deeper_, so that its End is
  // matched to it and not to a container in open_. broken_ stays set after the count is back at 0,
  // so the value as a whole is still refused.
  void Start(bool object) {
    if (Deep()) {
      broken_ = true;
      ++deeper_;
      return;
    }
    Json* slot = Place(object ? Json::object() : Json::array());
    open_.push_back(slot);
  }
  void End() {
    if (deeper_ > 0) {
      --deeper_;
      return;
    }
    open_.pop_back();
    done_ = open_.empty();
  }
  void Key(std::string key) { key_ = std::move(key); }
  // With no container open the value becomes the whole root and is done at once; OuterDone uses
  // this to wrap a finished object.
  void Value(Json v) {
    if (deeper_ > 0) return;
    Place(std::move(v));
    done_ = open_.empty();
  }

  bool Deep() const { return deeper_ > 0 || open_.size() >= kDeepestItem; }
  bool broken() const { return broken_ || deeper_ > 0; }
  bool done() const { return done_; }
  size_t level() const { return open_.size(); }  // 1: directly in the value
  Json& value() { return root_; }
  const std::string& key() const { return key_; }
  void Reset() { *this = ValueBuilder(); }

 private:
  // The returned pointer stays good while its container is open: a parent array gets no further
  // element until that child has closed, so its storage does not move meanwhile. A key that occurs
  // twice in an object keeps its last value.
  Json* Place(Json v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Json& into = *open_.back();
    if (into.is_array()) {
      into.push_back(std::move(v));
      return &into.back();
    }
    Json& slot = into[key_];
    slot = std::move(v);
    return &slot;
  }

  Json root_;
  // Outermost first, pointing into root_; a builder must therefore not be copied or moved while a
  // container is open.
  std::vector<Json*> open_;
  std::string key_;
  size_t deeper_ = 0;
  bool broken_ = false;
  bool done_ = false;
};

// Digits of a number, the text of a string, the first such text of an array.
std::string TextOf(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer() || v.is_number_unsigned() || v.is_number_float()) return v.dump();
  if (v.is_array()) {
    for (const Json& e : v) {
      std::string text = TextOf(e);
      if (!Trim(text).empty()) return text;
    }
  }
  // Objects, booleans and null have no text, so a field holding one reads as if it were empty.
  return "";
}

// A missing key and a value without text both give "", so callers need only test for empty.
std::string Member(const Json& item, const char* key) {
  const auto it = item.find(key);
  return it == item.end() ? "" : TextOf(*it);
}

std::string RichText(const std::string& raw) { return ExportedText(DropInlineTags(raw)); }

// Every text of a string or an array, joined by "; ".
std::string JoinedText(const Json& v) {
  // Empty elements are left out before joining, so no stray separator appears: ["1234-5678", "",
  // "8765-4321"] gives "1234-5678; 8765-4321".
  if (!v.is_array()) return TextOf(v);
  std::string joined;
  for (const Json& e : v) {
    const std::string text = Trim(TextOf(e));
    if (!text.empty()) joined += (joined.empty() ? "" : "; ") + text;
  }
  return joined;
}

// A literal name wins over the parts. Otherwise the order is particle and family, given and
// dropping particle, suffix: "van", "Dijk", "Jan" and "Jr." give "van Dijk, Jan, Jr.". A suffix
// alone makes no name, and the caller drops an empty result.
std::string NameOf(const Json& name) {
  if (!name.is_object()) return RichText(TextOf(name));
  const std::string literal = RichText(Member(name, "literal"));
  if (!literal.empty()) return literal;
  std::string family = RichText(Member(name, "family"));
  const std::string particle = RichText(Member(name, "non-dropping-particle"));
  if (!particle.empty()) family = particle + " " + family;
  std::string given = RichText(Member(name, "given"));
  const std::string dropping = RichText(Member(name, "dropping-particle"));
  if (!dropping.empty()) given += (given.empty() ? "" : " ") + dropping;
  std::string whole = Trim(family);
  if (!given.empty()) whole += (whole.empty() ? "" : ", ") + given;
  const std::string suffix = RichText(Member(name, "suffix"));
  if (!suffix.empty() && !whole.empty()) whole += ", " + suffix;
  return whole;
}

// Takes the first part of the first date, so the range [[2019, 4], [2020, 1]] gives 2019. When
// that yields no year, raw and then literal are tried; a date that is a plain string or number is
// read directly.
std::string YearOfDate(const Json& date) {
  if (!date.is_object()) return YearIn(TextOf(date));
  const auto parts = date.find("date-parts");
  if (parts != date.end() && parts->is_array() && !parts->empty() && (*parts)[0].is_array() &&
      !(*parts)[0].empty()) {
    const std::string year = YearIn(TextOf((*parts)[0][0]));
    if (!year.empty()) return year;
  }
  for (const char* key : {"raw", "literal"}) {
    const std::string year = YearIn(Member(date, key));
    if (!year.empty()) return year;
  }
  return "";
}

ReferenceType TypeOf(const std::string& type) {
  static const std::map<std::string, ReferenceType, std::less<>> kTypes = {
      {"article-journal", ReferenceType::kJournalArticle},
      {"article-magazine", ReferenceType::kJournalArticle},
      {"article-newspaper", ReferenceType::kJournalArticle},
      {"journal-article", ReferenceType::kJournalArticle},
      {"book", ReferenceType::kBook},
      {"monograph", ReferenceType::kBook},
      {"edited-book", ReferenceType::kBook},
      {"chapter", ReferenceType::kBookChapter},
      {"book-chapter", ReferenceType::kBookChapter},
      {"paper-conference", ReferenceType::kConferencePaper},
      {"proceedings-article", ReferenceType::kConferencePaper},
      {"thesis", ReferenceType::kThesis},
      {"dissertation", ReferenceType::kThesis},
      {"report", ReferenceType::kReport},
      {"webpage", ReferenceType::kWebPage},
      {"post-weblog", ReferenceType::kWebPage},
      {"post", ReferenceType::kWebPage},
  };
  // The match is exact, case included. An unknown or missing type does not cost the item; it
  // becomes kGeneric.
  const auto it = kTypes.find(type);
  return it == kTypes.end() ? ReferenceType::kGeneric : it->second;
}

// The reference of one item; lines: the line of each key of the item.
Reference ReferenceOfItem(const Json& item, const std::string& file, int line,
                          const std::map<std::string, int>& lines) {
  Reference r;
  r.origin = {file, line};
  // Falls back to the item's own line for a key without a recorded one, as happens when the file's
  // object or its "message" is the item, since key lines are recorded only inside an array of
  // items.
  const auto lineOf = [&](const char* key) {
    const auto it = lines.find(key);
    return it == lines.end() ? line : it->second;
  };
  const auto set = [&](ReferenceField& f, const char* key) {
    SetField(f, DropInlineTags(Member(item, key)), lineOf(key));
  };
  set(r.title, "title");
  set(r.title, "title-short");
  // The first letter of the role picks the list below, so another role starting with "a" would
  // land among the authors.
  for (const char* role : {"author", "editor"}) {
    const auto names = item.find(role);
    if (names == item.end() || !names->is_array()) continue;
    for (const Json& name : *names) {
      std::string whole = NameOf(name);
      if (!whole.empty()) {
        (role[0] == 'a' ? r.authors : r.editors).push_back({std::move(whole), lineOf(role)});
      }
    }
  }
  for (const char* key : {"issued", "published-print", "published-online"}) {
    const auto date = item.find(key);
    if (date != item.end()) SetField(r.year, YearOfDate(*date), lineOf(key));
  }
  for (const char* key : {"container-title", "container-title-short", "journalAbbreviation"}) {
    set(r.journal, key);
  }
  set(r.volume, "volume");
  set(r.issue, "issue");
  set(r.pages, "page");
  set(r.publisher, "publisher");
  set(r.place, "publisher-place");
  SetField(r.doi, DoiIn(ExportedText(Member(item, "DOI"))), lineOf("DOI"));
  set(r.url, "URL");
  for (const char* key : {"ISBN", "ISSN"}) {
    const auto numbers = item.find(key);
    if (numbers != item.end()) SetField(r.isbnIssn, JoinedText(*numbers), lineOf(key));
  }
  // A registry's abstract opens with its heading, "<jats:title>Abstract</jats:title>".
  std::string abstract = Member(item, "abstract");
  // The heading is cut while its tags still mark where it ends; after DropInlineTags its words
  // could not be told from the abstract. Whatever the heading says, it goes, but only at the very
  // start and only when its closing tag is there.
  if (abstract.rfind("<jats:title>", 0) == 0) {
    const size_t end = abstract.find("</jats:title>");
    if (end != std::string::npos) abstract.erase(0, end + std::strlen("</jats:title>"));
  }
  SetField(r.abstract, DropInlineTags(abstract), lineOf("abstract"));
  // Elements of an array are already separate, so a comma inside one is kept: ["Paris, France"]
  // stays one keyword. A single string is split at ";" if it holds one, so "a, b; c" gives "a, b"
  // and "c", and at "," otherwise.
  if (const auto keywords = item.find("keyword"); keywords != item.end()) {
    if (keywords->is_array()) {
      for (const Json& k : *keywords) AddKeywords(r, RichText(TextOf(k)), ";", lineOf("keyword"));
    } else {
      const std::string text = RichText(TextOf(*keywords));
      AddKeywords(r, text, text.find(';') != std::string::npos ? ";" : ",", lineOf("keyword"));
    }
  }
  r.language = ExportedText(Member(item, "language"));
  r.type = TypeOf(Trim(Member(item, "type")));
  return r;
}

// The parser's reason without its exception number and place.
std::string ReasonOf(const std::string& what) {
  // "syntax error" is looked for first because such a message may also contain "invalid" further
  // on, and cutting there would lose its beginning. A message with neither is returned whole.
  for (const char* from : {"syntax error", "invalid"}) {
    const size_t at = what.find(from);
    if (at != std::string::npos) return what.substr(at);
  }
  return what;
}

// The parse events of a CSL-JSON file. Items are the elements of the array
// the file is, or of an "items" array in the object it is (or in its
// "message"); an object without such an array is itself the item, or its
// "message" is.
class CslJsonReader {
 public:
  CslJsonReader(SourceText& text, const std::string& file, bool strict, const ReferenceSink& take,
                SourceReport& report)
      : chars_(text), reading_(file, strict, take, report) {}

  Status Read() {
    const TrackedChars first(&chars_);
    const TrackedChars last;
    const bool parsed = Json::sax_parse(first, last, this);
    // A false result from the parser means either that a handler stopped it or that the JSON is
    // broken. Handlers leave their reason in status_, so it is looked at before error_.
    if (!status_.ok) return status_;
    if (parsed) return Ok();
    const int line = Line();
    // No event before the error means that not even an opening bracket or a single value was read,
    // so the file is judged to be of another format.
    if (!anything_) {
      return NotOfTheFormat(reading_.counts(), reading_.strict(), line,
                            "not JSON: " + error_ + "; is it CSL-JSON?", chars_.Head());
    }
    // An item that was cut off is reported at the line it starts on, with the place of the break
    // in the text; between items the parser's line is used for both.
    return reading_.Skip(item_.level() > 0 ? itemLine_ : line,
                         "broken at line " + std::to_string(line) + ": " + error_ +
                             "; the rest of the file is not read");
  }

  // The parser's events; false stops it.
  bool null() { return Value(nullptr); }
  bool boolean(bool v) { return Value(v); }
  bool number_integer(Json::number_integer_t v) { return Value(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value(v); }
  bool number_float(Json::number_float_t v, const std::string&) { return Value(v); }
  bool string(std::string& v) { return Value(std::move(v)); }
  bool binary(Json::binary_t&) { return Value(nullptr); }
  bool start_object(std::size_t) { return Start(true); }
  bool start_array(std::size_t) { return Start(false); }
  bool end_object() { return End(); }
  bool end_array() { return End(); }
  bool key(std::string& k) {
    if (inItem_) {
      // Only the item's own keys are recorded, so a nested key of the same name cannot displace
      // the line of a field. This must come before k is moved from.
      if (item_.level() == 1 && !item_.Deep()) keyLines_[k] = Line();
      item_.Key(std::move(k));
    } else if (inOuter_) {
      // An "items" array directly in the file's object or in its "message".
      const bool wrapperLevel = outer_.level() == 1 || (outer_.level() == 2 && inMessage_);
      itemsNext_ = wrapperLevel && k == "items";
      outer_.Key(std::move(k));
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = ReasonOf(e.what());
    return false;
  }

 private:
  int Line() const { return chars_.Line(); }

  // The order of the tests matters: whatever lies inside an item belongs to it, even a key called
  // "items". For {"message": {"items": [{...}]}} the array opens at depth 3, itemsDepth_ becomes
  // 3, and the object opening at depth 4 is an item.
  bool Start(bool object) {
    const bool first = !anything_;
    anything_ = true;
    ++depth_;
    if (inItem_) {
      item_.Start(object);
      return true;
    }
    if (first && !object) {
      itemsDepth_ = depth_;
      return true;
    }
    // itemsDepth_ must be above 0 here, or the file's outermost object, at depth 1, would pass as
    // an item. An array among the items is built too and then skipped by Item.
    if (depth_ - 1 == itemsDepth_ && itemsDepth_ > 0) {
      inItem_ = true;
      itemLine_ = Line();
      item_.Start(object);
      return true;
    }
    // The array is kept from outer_, so the wrapper never holds the items in memory; End likewise
    // does not tell outer_ when it closes.
    if (itemsNext_ && !object) {
      itemsNext_ = false;
      itemsDepth_ = depth_;
      foundItems_ = true;
      return true;
    }
    itemsNext_ = false;
    if (first) inOuter_ = true;
    if (inOuter_) {
      // The level is read before outer_.Start raises it: at level 1 the key just read belongs to
      // the file's object itself.
      if (outer_.level() == 1) inMessage_ = object && outer_.key() == "message";
      outer_.Start(object);
    }
    return true;
  }

  bool End() {
    --depth_;
    if (inItem_) {
      item_.End();
      return item_.done() ? ItemDone() : true;
    }
    // depth_ has already been lowered, hence the + 1. Setting itemsDepth_ to 0 makes later
    // containers of the wrapper ordinary values again.
    if (itemsDepth_ > 0 && depth_ + 1 == itemsDepth_) {
      itemsDepth_ = 0;
      return true;
    }
    if (inOuter_) {
      outer_.End();
      if (outer_.level() < 2) inMessage_ = false;
      if (outer_.done()) return OuterDone();
    }
    return true;
  }

  bool Value(Json v) {
    // A file that is just a number, string or the like fails as a whole, in strict mode or not,
    // since there are no items to go on with.
    if (!anything_) {
      anything_ = true;
      error_ = "the file is a single value, neither an array nor an object of items";
      status_ = SourceError(reading_.file(), Line(), error_);
      return false;
    }
    if (inItem_) {
      item_.Value(std::move(v));
      return true;
    }
    itemsNext_ = false;
    // A bare value between the items is skipped with its first 40 characters as a hint; whether
    // reading goes on depends on the status Skip returns.
    if (itemsDepth_ > 0 && depth_ == itemsDepth_) {
      status_ = reading_.Skip(Line(), "not an object: " + v.dump().substr(0, 40));
      return status_.ok;
    }
    if (inOuter_) outer_.Value(std::move(v));
    return true;
  }

  // The builder and the key lines are cleared only after Item has used them, and must be, or the
  // next item would inherit lines of keys it lacks.
  bool ItemDone() {
    inItem_ = false;
    status_ = Item(item_, itemLine_);
    item_.Reset();
    keyLines_.clear();
    return status_.ok;
  }

  bool OuterDone() {
    inOuter_ = false;
    if (foundItems_) return true;
    Json& whole = outer_.value();
    const auto message = whole.find("message");
    if (message != whole.end() && message->is_object()) {
      ValueBuilder inner;
      inner.Value(std::move(*message));
      status_ = Item(inner, 1);
    } else {
      status_ = Item(outer_, 1);
    }
    return status_.ok;
  }

  Status Item(ValueBuilder& built, int line) {
    // Tested before the kind of the value, because a broken value is incomplete and must not
    // become a reference.
    if (built.broken()) {
      return reading_.Skip(line, "nested deeper than " + std::to_string(kDeepestItem) + " levels");
    }
    if (!built.value().is_object()) return reading_.Skip(line, "not an object");
    Reference r = ReferenceOfItem(built.value(), reading_.file(), line, keyLines_);
    return reading_.Take(r);
  }

  CharStream chars_;
  StructuredReading reading_;
  Status status_;
  std::string error_;
  bool anything_ = false;   // an event came
  size_t depth_ = 0;        // containers open
  size_t itemsDepth_ = 0;   // the depth inside the array of items, 0 outside one
  bool itemsNext_ = false;  // the key just read was "items" at a wrapper's level
  bool foundItems_ = false;
  bool inOuter_ = false;    // building the file's object
  bool inMessage_ = false;  // directly in its "message" object
  ValueBuilder outer_;
  bool inItem_ = false;
  ValueBuilder item_;
  int itemLine_ = 0;
  std::map<std::string, int> keyLines_;
};

}  // namespace

// Accepts "[" alone or followed by "{", after an optional UTF-8 byte order mark: "[" and "[ {"
// pass, "[1, 2]" does not. A line opening with "{" is turned down, though the reader itself can
// read such a file.
bool IsCslJsonStartLine(const std::string& line) {
  const std::string t = Trim(line.rfind("\xEF\xBB\xBF", 0) == 0 ? line.substr(3) : line);
  if (t.empty() || t[0] != '[') return false;
  const std::string rest = Trim(t.substr(1));
  return rest.empty() || rest[0] == '{';
}

Status ReadCslJsonSource(SourceText& text, const std::string& file, bool strict,
                         const ReferenceSink& take, SourceReport& report) {
  CslJsonReader reader(text, file, strict, take, report);
  return reader.Read();
}

Status ReadCslJsonSource(const std::string& text, const std::string& file, bool strict,
                         const ReferenceSink& take, SourceReport& report) {
  // A named SourceText selects the streaming overload above, which takes it by reference.
  SourceText whole(text);
  return ReadCslJsonSource(whole, file, strict, take, report);
}

}  // namespace qxdb
