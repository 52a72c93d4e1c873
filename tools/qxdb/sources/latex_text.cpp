/*
 * Turns LaTeX markup into plain UTF-8 text in one pass over the input. Run copies ordinary
 * characters and rewrites dashes, quotes, blanks and braces, and passes each backslash to Command,
 * which looks the name up among accents, named characters and symbols. An accent goes on to
 * Accented, which converts its argument by calling Run or Command again, with a depth that limits
 * the recursion. These calls share the read position, passed by reference, and the math state held
 * in the converter.
 */
#include "qxdb/sources/latex_text.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "platform/utf8.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

// name is the command without its backslash.
struct Named {
  const char* name;
  const char* text;  // UTF-8
};

// Accents: the command and the combining mark it puts on its letter.
struct Accent {
  const char* name;
  uint32_t mark;
};

// Command searches this table before the other two, so a name listed here is always taken as an
// accent.
constexpr Accent kAccents[] = {{"'", 0x0301}, {"`", 0x0300}, {"^", 0x0302}, {"\"", 0x0308},
                               {"~", 0x0303}, {"=", 0x0304}, {".", 0x0307}, {"u", 0x0306},
                               {"v", 0x030C}, {"H", 0x030B}, {"c", 0x0327}, {"k", 0x0328},
                               {"r", 0x030A}, {"d", 0x0323}, {"b", 0x0331}, {"t", 0x0361}};

// Searched from the top, the first match wins. "i" and "j" give the plain letters, so that an
// accent around them has a letter to sit on.
constexpr Named kCommands[] = {
    {"textbackslash", "\\"},
    {"textasciigrave", "`"},
    {"textasciitilde", "~"},
    {"textasciicircum", "^"},
    {"textbraceleft", "{"},
    {"textbraceright", "}"},
    {"ss", "ß"},
    {"SS", "SS"},
    {"o", "ø"},
    {"O", "Ø"},
    {"aa", "å"},
    {"AA", "Å"},
    {"ae", "æ"},
    {"AE", "Æ"},
    {"oe", "œ"},
    {"OE", "Œ"},
    {"l", "ł"},
    {"L", "Ł"},
    {"i", "i"},
    {"j", "j"},
    {"dh", "ð"},
    {"DH", "Ð"},
    {"th", "þ"},
    {"TH", "Þ"},
    {"ng", "ŋ"},
    {"NG", "Ŋ"},
    {"textendash", "\u2013"},
    {"textemdash", "\u2014"},
    {"textquoteright", "\u2019"},
    {"textquoteleft", "\u2018"},
    {"textquotedblleft", "\u201C"},
    {"textquotedblright", "\u201D"},
    {"quotedblbase", "\u201E"},
    {"guillemotleft", "«"},
    {"guillemotright", "»"},
    {"ldots", "\u2026"},
    {"dots", "\u2026"},
    {"textellipsis", "\u2026"},
    {"S", "§"},
    {"P", "¶"},
    {"textsection", "§"},
    {"copyright", "©"},
    {"textcopyright", "©"},
    {"textregistered", "®"},
    {"texttrademark", "\u2122"},
    {"textdegree", "°"},
    {"euro", "€"},
    {"texteuro", "€"},
    {"pounds", "£"},
    {"textsterling", "£"},
    {"textbackslash", "\\"},
    {"textasciitilde", "~"},
    {"textunderscore", "_"},
    {"textbullet", "\u2022"},
    {"textperiodcentered", "·"},
    {"alpha", "α"},
    {"beta", "β"},
    {"gamma", "γ"},
    {"delta", "δ"},
    {"epsilon", "ε"},
    {"varepsilon", "ε"},
    {"zeta", "ζ"},
    {"eta", "η"},
    {"theta", "θ"},
    {"iota", "ι"},
    {"kappa", "κ"},
    {"lambda", "λ"},
    {"mu", "μ"},
    {"nu", "ν"},
    {"xi", "ξ"},
    {"pi", "π"},
    {"rho", "ρ"},
    {"sigma", "σ"},
    {"tau", "τ"},
    {"upsilon", "υ"},
    {"phi", "φ"},
    {"varphi", "φ"},
    {"chi", "χ"},
    {"psi", "ψ"},
    {"omega", "ω"},
    {"Gamma", "Γ"},
    {"Delta", "Δ"},
    {"Theta", "Θ"},
    {"Lambda", "Λ"},
    {"Xi", "Ξ"},
    {"Pi", "Π"},
    {"Sigma", "Σ"},
    {"Phi", "Φ"},
    {"Psi", "Ψ"},
    {"Omega", "Ω"},
    {"pm", "±"},
    {"times", "×"},
    {"div", "÷"},
    {"cdot", "·"},
    {"leq", "≤"},
    {"le", "≤"},
    {"geq", "≥"},
    {"ge", "≥"},
    {"neq", "≠"},
    {"approx", "≈"},
    {"sim", "~"},
    {"infty", "∞"},
    {"to", "→"},
    {"rightarrow", "→"},
    {"leftarrow", "←"},
    {"circ", "°"},
};

// Control symbols that stand for a character or a blank.
constexpr Named kSymbols[] = {{"&", "&"}, {"%", "%"},  {"$", "$"}, {"#", "#"}, {"_", "_"},
                              {"{", "{"}, {"}", "}"},  {" ", " "}, {",", " "}, {";", " "},
                              {":", " "}, {"\\", " "}, {"!", ""},  {"-", ""},  {"/", ""}};

// Bounds the recursion from Accented through Run and Command, so deeply nested accents can't
// exhaust the stack.
constexpr int kMostNesting = 32;

// The cast matters: isalpha is undefined for the negative values a char of a UTF-8 sequence can
// have.
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class Converter {
 public:
  // Only a reference is kept, so the input must outlive the converter.
  explicit Converter(const std::string& in) : in_(in) {}

  // Converts in_[at, end) into out; at ends at end.
  void Run(size_t& at, size_t end, std::string& out, int depth) {
    while (at < end) {
      const char c = in_[at];
      if (c == '\\') {
        Command(at, end, out, depth);
      } else if (c == '{' || c == '}') {
        // Braces go and their content stays: "{DNA} im Test" gives "DNA im Test".
        ++at;
      } else if (c == '$') {
        // The state is shared with nested runs, so a "$" inside an accent's group also switches it
        // for the text behind.
        math_ = !math_;
        ++at;
      } else if (math_ && (c == '^' || c == '_')) {
        // Inside math only the sign is dropped: "$H_2O$" gives "H2O", while "a_b" outside math
        // keeps its underscore.
        ++at;
      } else if (c == '~') {
        out += ' ';
        ++at;
      } else if (c == '-' && !math_ && in_.compare(at, 3, "---") == 0) {
        // The longest run is tested first; otherwise "---" would come out as an en dash and a
        // hyphen. In math the hyphens stay as they are.
        out += "\u2014";
        at += 3;
      } else if (c == '-' && !math_ && in_.compare(at, 2, "--") == 0) {
        out += "\u2013";
        at += 2;
      } else if (in_.compare(at, 2, "``") == 0) {
        // Doubled quotes are tested before the single backquote for the same reason. A single "'"
        // has no case and is copied as an apostrophe.
        out += "\u201C";
        at += 2;
      } else if (in_.compare(at, 2, "''") == 0) {
        out += "\u201D";
        at += 2;
      } else if (c == '`') {
        out += "\u2018";
        ++at;
      } else if (IsBlank(c)) {
        // Folds runs of blanks and line ends into one and drops them at the start of out.
        if (!out.empty() && out.back() != ' ') out += ' ';
        ++at;
      } else {
        // Bytes of multi-byte characters arrive here one by one and stay whole, since none of them
        // equals an ASCII character tested above.
        out += c;
        ++at;
      }
    }
  }

 private:
  // in_[at] is a backslash.
  void Command(size_t& at, size_t end, std::string& out, int depth) {
    ++at;
    // A backslash at the very end vanishes.
    if (at >= end) return;
    std::string name;
    // The name takes every letter that follows, so "\circ" is looked up as "circ" and not as the
    // accent "c" before "irc".
    if (IsLetter(in_[at])) {
      while (at < end && IsLetter(in_[at])) name += in_[at++];
    } else if (static_cast<unsigned char>(in_[at]) >= 0x80) {
      // No command is named so: the backslash goes, the whole character
      // stays (its first byte alone would leave the rest without its start).
      return;
    } else {
      name = in_[at++];
    }
    for (const Accent& a : kAccents) {
      if (name == a.name) {
        Accented(a.mark, at, end, out, depth);
        return;
      }
    }
    if (IsLetter(name[0])) {
      while (at < end && IsBlank(in_[at])) ++at;  // a control word eats the blanks behind it
      // The empty group only marks the end of the name: "Stra\ss{}e" and "Stra\ss e" both give
      // "Straße".
      if (in_.compare(at, 2, "{}") == 0) at += 2;
    }
    for (const Named& n : kCommands) {
      if (name == n.name) {
        out += n.text;
        return;
      }
    }
    for (const Named& n : kSymbols) {
      if (name == n.name) {
        // A symbol that stands for a blank adds none behind another blank. An empty text, as for
        // "\-", passes the test and appends nothing.
        if (!(n.text[0] == ' ' && !out.empty() && out.back() == ' ')) out += n.text;
        return;
      }
    }
    // Any other command: its argument, if any, follows as an ordinary group.
  }

  // The argument of an accent: a group, a command or one character.
  void Accented(uint32_t mark, size_t& at, size_t end, std::string& out, int depth) {
    while (at < end && IsBlank(in_[at])) ++at;
    std::string letter;
    if (at >= end) return;
    if (in_[at] == '{') {
      size_t close = at + 1;
      // Finds the brace that closes this group by counting levels; when there is none, close stops
      // at end and the group takes in the rest.
      for (int level = 1; close < end; ++close) {
        if (in_[close] == '{') ++level;
        if (in_[close] == '}' && --level == 0) break;
      }
      size_t inner = at + 1;
      // Beyond the limit the group is skipped and its content dropped, but at still moves past it.
      if (depth < kMostNesting) Run(inner, close, letter, depth + 1);
      at = close < end ? close + 1 : end;
    } else if (in_[at] == '\\' && depth < kMostNesting) {
      // For accents on a command, as in "\'\i": the command writes its "i" into letter instead of
      // out.
      Command(at, end, letter, depth + 1);
    } else {
      char32_t cp;
      size_t n = qx::DecodeUtf8(in_, at, cp);
      // At least one byte is taken when nothing can be decoded, so at always moves on.
      if (n == 0) n = 1;
      letter = in_.substr(at, n);
      at += n;
    }
    if (letter.empty()) {
      // An accent over nothing is the way to write the sign itself: "\~{}" gives "~" and "\^{}"
      // gives "^". Other accents without a letter leave no trace.
      if (mark == 0x0303) out += '~';
      if (mark == 0x0302) out += '^';
      return;
    }
    char32_t cp;
    size_t first = qx::DecodeUtf8(letter, 0, cp);
    if (first == 0) first = 1;
    // A combining mark follows its letter, and only the first character gets it: "\"{ab}" gives a,
    // U+0308, b.
    out += letter.substr(0, first);
    // The tie U+0361 is left out, so "\t{oo}" gives plain "oo".
    if (mark != 0x0361) qx::AppendUtf8(out, mark);
    out += letter.substr(first);
  }

  const std::string& in_;
  bool math_ = false;
};

}  // namespace

std::string LatexToText(const std::string& latex) {
  Converter c(latex);
  std::string out;
  size_t at = 0;
  c.Run(at, latex.size(), out, 0);
  // Trims what Run lets through at the ends, such as the blank of a leading "~" or a trailing line
  // end.
  return Trim(out);
}

}  // namespace qxdb
