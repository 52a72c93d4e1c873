/*
 * Turns documents, keywords and synonym groups into a complete set of database files in memory,
 * then hands them to the directory writer. The document file is laid out before the keys are
 * gathered, because its record layout fixes the document numbers the keys carry. Document keys and
 * synonym groups meet in one KeywordTable, whose entries become the index. Warnings go straight
 * into the image, so those gathered before an error are still there afterwards.
 */
#include "qxdb/database_builder.h"

#include "qxdb/cp437_conversion.h"
#include "qxdb/database_directory.h"
#include "qxdb/document_file_writer.h"
#include "qxdb/keyword_normalizer.h"
#include "qxdb/keyword_table.h"
#include "qxdb/system_record_writer.h"

namespace qxdb {
namespace {

std::string Where(const Origin& o) { return o.file + ":" + std::to_string(o.line); }

// Add appends to both lists, so the kind at position i belongs to the text at position i.
struct Warnings {
  std::vector<std::string>& texts;
  std::vector<std::string>& kinds;
  void Add(const char* kind, std::string text) {
    kinds.push_back(kind);
    texts.push_back(std::move(text));
  }
};

constexpr char kDroppedCharacters[] = "characters not in code page 437 dropped";
constexpr char kKeywordWithoutKey[] = "keywords that leave no character a user can type";

// Code page 437 form of a text, with a warning naming what was dropped.
std::string Convert(const std::string& utf8, const Origin& origin, const char* what,
                    Warnings& warnings) {
  Cp437Text t = ToCp437(utf8);
  if (!t.missing.empty()) {
    warnings.Add(kDroppedCharacters, Where(origin) + ": " + what + " '" + utf8 +
                                         "': characters not in code page 437 dropped: '" +
                                         t.missing + "'");
  }
  return std::move(t.bytes);
}

// CR LF ends the title and each text line, so a document without lines still gives at least two
// bytes. Line origins are used only when there is exactly one per line; otherwise a warning points
// at the document.
std::string DocumentText(const SourceDocument& d, Warnings& warnings) {
  const bool linesPlaced = d.lineOrigins.size() == d.lines.size();
  std::string text =
      Convert(d.title, d.titleOrigin.line > 0 ? d.titleOrigin : d.origin, "title", warnings);
  text += "\r\n";
  for (size_t i = 0; i < d.lines.size(); ++i) {
    text += Convert(d.lines[i], linesPlaced ? d.lineOrigins[i] : d.origin, "text line", warnings);
    text += "\r\n";
  }
  return text;
}

Status AddDocumentKeys(const SourceDocument& d, uint16_t number, const CharClassTable& table,
                       bool strict, KeywordTable& keys, Warnings& warnings) {
  for (const SourceKeyword& kw : d.keywords) {
    const std::string cp = Convert(kw.text, kw.origin, "keyword", warnings);
    const std::vector<std::string> words = KeysOfKeyword(cp, table);
    // One keyword may give several keys, all filed under the same document. If it gives none,
    // strict ends the whole build; otherwise a warning is kept and the loop below has nothing to
    // add.
    if (words.empty()) {
      const std::string what =
          Where(kw.origin) + ": keyword '" + kw.text + "' leaves no character a user can type";
      if (strict) return Error(what);
      warnings.Add(kKeywordWithoutKey, what + "; left out");
    }
    for (const std::string& w : words) keys.AddKey(w, number);
  }
  // Exact keys skip both the code page conversion and the character table: their bytes are filed
  // as given, with only the length checked.
  for (const std::string& key : d.exactKeys) {
    if (key.empty() || key.size() > kMaxKeyChars) {
      return Error(Where(d.origin) + ": exact key '" + key + "' must be 1 to 20 bytes");
    }
    keys.AddKey(key, number);
  }
  return Ok();
}

Status AddGroup(const SynonymGroup& g, const CharClassTable& table, KeywordTable& keys,
                Warnings& warnings) {
  std::vector<std::string> names;
  for (const std::string& name : g.names) {
    const std::vector<std::string> words =
        KeysOfKeyword(Convert(name, g.origin, "synonym", warnings), table);
    if (words.size() != 1) {
      return Error(Where(g.origin) + ": synonym '" + name + "' must give exactly one key, gives " +
                   std::to_string(words.size()));
    }
    // Names are compared as keys, so two spellings that normalize to the same key count once. A
    // group of just those two is left with one name and fails the check below.
    bool seen = false;
    for (const std::string& n : names) seen = seen || n == words[0];
    if (!seen) names.push_back(words[0]);
  }
  if (names.size() < 2) {
    return Error(Where(g.origin) + ": a synonym group needs at least two different names");
  }
  return keys.AddGroup(names, g.origin);
}

}  // namespace

Status MakeDatabaseImage(const DatabaseInput& input, DatabaseImage& image) {
  image = DatabaseImage{};
  if (Status st = MakeSystemRecord(input.system, image.system); !st.ok) return st;
  CharClassTable table = input.system.charClassTable ? *input.system.charClassTable
                                                     : ProfileTable(input.system.profile);
  // Only codes that the reader profile replaces with a different one are taken over; for the
  // others the chosen table keeps its own replacement. Keywords and synonyms both go through the
  // resulting table, so equal words meet under equal keys.
  if (input.capitalKeys) {
    const CharClassTable capitals = ProfileTable(Profile::kReader);
    for (int c = 0; c < 256; ++c) {
      if (capitals[c].replacement != c) table[c].replacement = capitals[c].replacement;
    }
  }

  Warnings warnings{image.warnings, image.warningKinds};
  std::vector<std::string> texts;
  std::vector<std::string> origins;
  texts.reserve(input.documents.size());
  origins.reserve(input.documents.size());
  for (const SourceDocument& d : input.documents) {
    texts.push_back(DocumentText(d, warnings));
    origins.push_back(Where(d.origin));
  }
  DocumentFile doc;
  if (Status st = MakeDocumentFile(texts, origins, doc); !st.ok) {
    image.documentsThatFit = doc.textsThatFit;
    return st;
  }
  texts.clear();

  KeywordTable keys;
  // Keys carry record numbers, not positions: if the first text has 300 bytes it takes records 5
  // and 6, and the second document is number 7.
  for (size_t i = 0; i < input.documents.size(); ++i) {
    Status st =
        AddDocumentKeys(input.documents[i], doc.numbers[i], table, input.strict, keys, warnings);
    if (!st.ok) return st;
  }
  for (const SynonymGroup& g : input.synonyms) {
    if (Status st = AddGroup(g, table, keys, warnings); !st.ok) return st;
  }
  const std::vector<KeywordEntry> entries = keys.Entries();
  if (Status st = MakeIndexFile(entries, input.index, image.index); !st.ok) return st;

  image.documents = std::move(doc.bytes);
  image.documentNumbers = std::move(doc.numbers);
  image.highestDocument = doc.highestDocument;
  image.access = MakeAccessFile(doc.highestDocument);
  image.term = MakeTermFile();
  image.keywordEntries = entries.size();
  return Ok();
}

// The list only points at the image's byte vectors. The flag keeps QXSYS.COM in dir itself and
// puts the other files in the drive's subdirectory.
Status WriteDatabaseImage(const DatabaseImage& image, char drive, const std::string& dir) {
  return WriteDatabaseDirectory(dir, drive,
                                {{"QXSYS.COM", false, &image.system},
                                 {"DOC.QX0", true, &image.documents},
                                 {"ACCESS.QX0", true, &image.access},
                                 {"TERM.QX0", true, &image.term},
                                 {"INV.QX0", true, &image.index.bytes}});
}

Status BuildDatabase(const DatabaseInput& input, const std::string& dir, BuildResult& result) {
  if (Status st = MakeDatabaseImage(input, result); !st.ok) return st;
  return WriteDatabaseImage(result, input.system.drive, dir);
}

}  // namespace qxdb
