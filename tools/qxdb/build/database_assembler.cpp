#include "qxdb/build/database_assembler.h"

#include "qxdb/build/index_writer.h"
#include "qxdb/build/system_record_writer.h"
#include "qxdb/text/cp437_conversion.h"
#include "qxdb/text/keyword_normalizer.h"

namespace qxdb {
namespace {

std::string Where(const Origin& o) { return o.file + ":" + std::to_string(o.line); }

constexpr char kDroppedCharacters[] = "characters not in code page 437 dropped";
constexpr char kKeywordWithoutKey[] = "keywords that leave no character a user can type";

// The blocks the search can number, and those a database that goes on in
// another keeps free for what the counting of bytes cannot foresee (the
// inner blocks above the leaves).
constexpr size_t kIndexBlocks = size_t{qx::indexfmt::kLastBlock} + 1;
constexpr size_t kIndexMarginBlocks = 64;

CharClassTable KeyTable(const SystemSettings& system, bool capitalKeys) {
  CharClassTable table =
      system.charClassTable ? *system.charClassTable : ProfileTable(system.profile);
  if (capitalKeys) MakeKeysOfCapitals(table);
  return table;
}

}  // namespace

DatabaseAssembler::DatabaseAssembler(const SystemSettings& system, const IndexShape& index,
                                     bool capitalKeys, bool strict, std::ostream* documents,
                                     const KeySources& keys, bool titleKeys, size_t firstRecord,
                                     uint16_t textFields)
    : table_(KeyTable(system, capitalKeys)),
      index_(index),
      strict_(strict),
      doc_(documents, RevisionFieldsOf(index, capitalKeys, keys, titleKeys, textFields),
           firstRecord) {
  settings_ = MakeSystemRecord(system, system_);
  indexAllowance_ = (kIndexBlocks - kIndexMarginBlocks) * index_.leafBytes / 4;
}

void DatabaseAssembler::Warn(std::vector<Warning>& list, const char* kind, std::string text) {
  list.push_back({kind, std::move(text)});
}

// Code page 437 form of a text, with a warning naming what was dropped.
std::string DatabaseAssembler::Convert(const std::string& utf8, const Origin& origin,
                                       const char* what, std::vector<Warning>& list) {
  Cp437Text t = ToCp437(utf8);
  if (!t.missing.empty()) {
    Warn(list, kDroppedCharacters,
         Where(origin) + ": " + what + " '" + utf8 +
             "': characters not in code page 437 dropped: '" + t.missing + "'");
  }
  return std::move(t.bytes);
}

std::string DatabaseAssembler::DocumentText(const SourceDocument& d,
                                            std::vector<Warning>& warnings) {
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

Status DatabaseAssembler::AddDocument(const SourceDocument& d) {
  bool added = false;
  return Add(d, false, added);
}

Status DatabaseAssembler::AddDocumentIfRoom(const SourceDocument& d, bool& added) {
  return Add(d, true, added);
}

Status DatabaseAssembler::Add(const SourceDocument& d, bool onlyIfRoom, bool& added) {
  added = true;
  if (!settings_.ok) {
    ++added_;
    return Ok();
  }
  // The warnings of a document that goes to another database are that
  // database's: they are kept only once the document is taken.
  std::vector<Warning> textWarnings;
  const std::string text = DocumentText(d, textWarnings);
  const bool keying = full_.ok && keysFailure_.ok;
  std::vector<Warning> keyWarnings;
  std::vector<std::string>& keys = documentKeys_;
  keys.clear();
  const Status keyed = keying ? KeysOf(d, keys, keyWarnings) : Ok();
  if (onlyIfRoom && full_.ok && !numbers_.empty() &&
      (!doc_.Fits(text.size()) || !IndexHasRoom(keys))) {
    added = false;
    return Ok();
  }
  ++added_;
  textWarnings_.insert(textWarnings_.end(), textWarnings.begin(), textWarnings.end());
  if (!full_.ok) return Ok();
  const uint16_t number = doc_.Append(text);
  if (number == 0) {
    full_ = Error(Where(d.origin) + ": document " + std::to_string(added_) +
                  " would end past record 32767, the highest record of DOC.QX0 (at most " +
                  "32763 one-record documents)");
    firstLeftOver_ = d.origin;
    return Ok();
  }
  if (!doc_.Good()) return Error("DOC.QX0 cannot be written");
  numbers_.push_back(number);
  if (!keying) return Ok();
  keyWarnings_.insert(keyWarnings_.end(), keyWarnings.begin(), keyWarnings.end());
  keys_.AddKeys(keys, number);
  if (!keyed.ok) {
    keysFailure_ = keyed;
  } else if (keys.empty()) {
    ++withoutKeys_;
  }
  return Ok();
}

Status DatabaseAssembler::KeysOf(const SourceDocument& d, std::vector<std::string>& keys,
                                 std::vector<Warning>& warnings) {
  // ASCII is its own code page 437 form, with nothing dropped.
  for (const SourceKeyword& kw : d.keywords) {
    const size_t before = keys.size();
    if (IsAscii(kw.text)) {
      AppendKeysOfKeyword(kw.text, table_, keys);
    } else {
      AppendKeysOfKeyword(Convert(kw.text, kw.origin, "keyword", warnings), table_, keys);
    }
    if (keys.size() == before) {
      const std::string what =
          Where(kw.origin) + ": keyword '" + kw.text + "' leaves no character a user can type";
      if (strict_) return Error(what);
      Warn(warnings, kKeywordWithoutKey, what + "; left out");
    }
  }
  for (const SourceKeyword& kw : d.fieldKeywords) {
    if (IsAscii(kw.text)) {
      AppendKeysOfKeyword(kw.text, table_, keys);
    } else {
      AppendKeysOfKeyword(ToCp437(kw.text).bytes, table_, keys);
    }
  }
  for (const std::string& key : d.exactKeys) {
    if (key.empty() || key.size() > kMaxKeyChars) {
      return Error(Where(d.origin) + ": exact key '" + key + "' must be 1 to 20 bytes");
    }
    keys.push_back(key);
  }
  return Ok();
}

// Laying the index out after every document would cost the square of the
// documents, so the keys' bytes are counted instead, and the index is laid
// out only when they have grown by a quarter of a leaf per block still free
// since the last time: the blocks grow by at most about one per half leaf
// of entries, so the room never runs out between two layouts, and the
// layouts come ever closer only as the room shrinks towards its margin.
bool DatabaseAssembler::IndexHasRoom(const std::vector<std::string>& keys) {
  const size_t grows = keys_.BytesIfAdded(keys);
  if (keys_.EntryBytes() + grows <= indexBytesLaidOut_ + indexAllowance_) return true;
  IndexFile laidOut;
  const Status st = MakeIndexFile(keys_.Entries(), index_, laidOut);
  const size_t blocks = st.ok ? laidOut.blocks : laidOut.blocksNeeded;
  const size_t most = kIndexBlocks - kIndexMarginBlocks;
  indexBytesLaidOut_ = keys_.EntryBytes();
  indexAllowance_ = blocks < most ? (most - blocks) * index_.leafBytes / 4 : 0;
  return grows <= indexAllowance_;
}

void DatabaseAssembler::AddSynonymGroup(const SynonymGroup& g) {
  if (settings_.ok && full_.ok && keysFailure_.ok) keysFailure_ = AddGroup(g);
}

Status DatabaseAssembler::AddGroup(const SynonymGroup& g) {
  std::vector<std::string> names;
  for (const std::string& name : g.names) {
    const std::vector<std::string> words =
        KeysOfKeyword(Convert(name, g.origin, "synonym", keyWarnings_), table_);
    if (words.size() != 1) {
      return Error(Where(g.origin) + ": synonym '" + name + "' must give exactly one key, gives " +
                   std::to_string(words.size()));
    }
    bool seen = false;
    for (const std::string& n : names) seen = seen || n == words[0];
    if (!seen) names.push_back(words[0]);
  }
  if (names.size() < 2) {
    return Error(Where(g.origin) + ": a synonym group needs at least two different names");
  }
  if (names.size() > kMostSynonymNames) {
    return Error(Where(g.origin) + ": a synonym group of " + std::to_string(names.size()) +
                 " names; at most " + std::to_string(kMostSynonymNames) +
                 " (with SYN EIN every member a search takes brings in the whole group); " +
                 "split it into groups of related names");
  }
  return keys_.AddGroup(names, g.origin);
}

Status DatabaseAssembler::Finish(DatabaseImage& image) {
  if (!settings_.ok) return settings_;
  image.system = std::move(system_);
  const auto report = [&](const std::vector<Warning>& list) {
    for (const Warning& w : list) {
      image.warningKinds.push_back(w.kind);
      image.warnings.push_back(w.text);
    }
  };
  report(textWarnings_);
  if (!full_.ok) {
    image.documentsThatFit = numbers_.size();
    image.firstLeftOver = firstLeftOver_;
    return full_;
  }
  report(keyWarnings_);
  if (!keysFailure_.ok) return keysFailure_;
  const std::vector<KeywordEntry> entries = keys_.Entries();
  {
    // The entries hold all the index needs. The table is moved out to go
    // with its memory: assigned an empty one, its string of key bytes would
    // keep its buffer, a database of a split build after another.
    const KeywordTable done = std::move(keys_);
  }
  keys_ = KeywordTable();
  if (Status st = MakeIndexFile(entries, index_, image.index); !st.ok) return st;
  if (!doc_.Flush()) return Error("DOC.QX0 cannot be written");
  image.documents = std::move(doc_.Bytes());
  image.documentNumbers = std::move(numbers_);
  image.highestDocument = doc_.HighestDocument();
  image.access = MakeAccessFile(image.highestDocument);
  image.term = MakeTermFile();
  image.keywordEntries = entries.size();
  image.documentsWithoutKeys = withoutKeys_;
  return Ok();
}

}  // namespace qxdb
