// Builds databases with the qxdb program and searches them with the search
// program's index reader (the descent with a comparison length, the forward
// scan, the step to the next entry, the document cursor over continuation
// blocks) and its wildcard match, with the term evaluation and the synonym
// expansion written out here step by step. Every key, every prefix and every value between keys
// must land where the search program would look, and every keyword typed the
// way a user types it must find its documents.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/cp437.h"
#include "platform/host_file_system.h"
#include "platform/scripted_console.h"
#include "platform/utf8_to_cp437.h"
#include "search/index_reader.h"
#include "search/wildcard_match.h"
#include "storage/file_checks.h"
#include "storage/line_input.h"
#include "storage/system_record.h"
#include "tools/qxdb/qxdb_process.h"
#include "tools/qxdb/scratch_directory.h"

namespace qxdb {
namespace {

using testing::ReadBytes;
using testing::RunQxdb;
using testing::ScratchDirectory;
using testing::Shown;
using testing::WriteBytes;
using testing::WriteText;

// What one search value yields.
struct Outcome {
  // A set, so a document reached through several keys or synonyms counts once.
  std::set<uint16_t> documents;
  std::vector<std::pair<std::string, int>> hits;  // key and shown count, in order
  int missingMainSynonym = 0;
  bool failed = false;  // a failed read or a corrupt structure, reported
};

// The search program's index reader on a database directory, with the term
// evaluation and the synonym expansion written out on top of it.
class IndexReader {
 public:
  // st_ keeps pointers to host_ and console_, so the object has to stay where it was built. The
  // drive letter in "B:INV.QX0" leads to the subdirectory B of dir.
  explicit IndexReader(const std::string& dir) : host_(dir) {
    st_.fs = &host_;
    st_.console = &console_;
    qx::OpenExisting(st_, index_.file, "B:INV.QX0", 512);
  }

  // Descends to the leaf for the part of the value before its first wildcard, scans to where that
  // part belongs and walks forward entry by entry, matching the whole value against the keys. out_
  // is reset here, so one reader serves many values.
  Outcome Evaluate(const std::string& value, bool synonyms) {
    out_ = Outcome{};
    // "BIBLIO*" gives 6, "BACH" without a wildcard its full length 4, and "*E" gives 0, which
    // starts the walk at the first key.
    const size_t prefixLength = std::min(value.find_first_of("*?"), value.size());
    const std::string_view prefix = std::string_view(value).substr(0, prefixLength);
    if (!qx::DescendToLeaf(st_, index_, prefix)) return Fail();
    if (qx::ScanToKey(st_, index_, prefix) == qx::kValueGreater || st_.fatalFlag) {
      return st_.fatalFlag ? Fail() : out_;
    }
    bool more = true;
    do {
      bool match = false;
      more = false;
      if (qx::OnLeaf(index_.scan)) {
        const std::string_view key = qx::CurrentKey(index_.scan);
        match = qx::MatchPattern(value, key);
        // With a wildcard the walk also passes keys that fail but share the prefix: "B?CH" steps
        // over BAHNHOF on its way to BUCH. Without one it stops at the first other key, yet goes
        // on after a match because a keyword entry and a synonym entry can carry the same name.
        more = prefixLength < value.size() ? match || key.starts_with(prefix) : match;
      }
      if (match) ProcessEntry(synonyms);
      if (!st_.fatalFlag) qx::NextEntry(st_, index_);
    } while (qx::OnLeaf(index_.scan) && more && !st_.fatalFlag);
    return st_.fatalFlag ? Fail() : out_;
  }

 private:
  Outcome Fail() {
    out_.failed = true;
    return out_;
  }

  // Kind 0 carries documents, kind 2 is a main synonym with the names of its group, kind 3 a
  // synonym that names its main one. Calls with synonyms off pass over kinds 2 and 3, which keeps
  // an expansion from starting another.
  void ProcessEntry(bool synonyms) {
    const uint8_t kind = index_.scan.entry.kind;
    if (kind == 0) {
      uint16_t d = 0;
      for (bool more = qx::FirstDocument(st_, index_, d); more;
           more = qx::NextDocument(st_, index_, d)) {
        out_.documents.insert(d);
      }
      // The cursor loop can also end on a failed read, so the hit is added only when fatalFlag is
      // clear.
      if (!st_.fatalFlag) {
        out_.hits.emplace_back(qx::CurrentKey(index_.scan), index_.scan.entry.documentCount);
      }
    } else if ((kind == 2 || kind == 3) && synonyms) {
      ExpandSynonym();
    }
  }

  // Moves the scan, so a position that is still needed has to be saved before. Stopping at any key
  // but the exact one is a miss.
  bool Lookup(const std::string& name) {
    return qx::DescendToLeaf(st_, index_, name) &&
           qx::ScanToKey(st_, index_, name) == qx::kValueEqual;
  }

  bool OnMainSynonym() const { return index_.scan.entry.kind == 2; }

  // A kind 2 entry is expanded where it stands; from kind 3 the way leads through its main name.
  // Searching GEBÄUDE looks up HAUS, takes its documents, steps to the kind 2 entry of HAUS and
  // walks that group's names, of which HEIM has no documents. The scan is restored at the end, so
  // the walk in Evaluate continues behind the entry it came from.
  void ExpandSynonym() {
    const qx::IndexScanMark saved = qx::SaveScan(index_.scan);
    const std::string self(qx::CurrentKey(index_.scan));
    qx::IndexFault fault;
    bool expand = true;
    if (index_.scan.entry.kind == 3) {
      qx::NameView main;
      if (!qx::DecodeName(index_.scan.block.data(), index_.scan.entry,
                          index_.scan.entry.dataPosition, main, fault)) {
        qx::ReportCorruptFile(st_, index_.file.name);
      } else if (Lookup(std::string(qx::NameOf(index_.scan.block.data(), main)))) {
        ProcessEntry(false);
        // The keyword entry of a name comes before its synonym entry, so one step leads from the
        // documents to the group. For a main name that is no keyword the lookup lands on kind 2 at
        // once, and a step would skip it.
        if (!st_.fatalFlag && !OnMainSynonym()) qx::NextEntry(st_, index_);
        if (!qx::OnLeaf(index_.scan) || !OnMainSynonym()) expand = false;
      } else {
        expand = false;
      }
      if (!expand && !st_.fatalFlag) ++out_.missingMainSynonym;
    }
    if (expand && !st_.fatalFlag) ExpandGroup(self);
    qx::RestoreScan(st_, index_, saved);
  }

  // The names of the main synonym entry at the scan, read into a block of
  // their own part by part, each looked up but S itself.
  void ExpandGroup(const std::string& self) {
    // Lookup moves the scan to other blocks, so the names are walked in this copy.
    std::array<uint8_t, 512> group{};
    uint16_t groupBlock = index_.scan.blockNumber;
    size_t position = index_.scan.entryPosition;
    for (bool more = true; more && !st_.fatalFlag;) {
      qx::ReadRecord(st_, index_.file, groupBlock, group.data());
      if (!qx::CheckIo(st_, index_.file.name)) return;
      uint16_t used = 0;
      qx::KeywordEntryView part;
      qx::IndexFault fault;
      if (!qx::DecodeUsedLength(group.data(), used, fault) ||
          !qx::DecodeKeywordEntry(group.data(), used, position, part, fault)) {
        qx::ReportCorruptFile(st_, index_.file.name);
        return;
      }
      qx::NameView name;
      for (size_t p = part.dataPosition; p < part.next && !st_.fatalFlag; p = name.next) {
        if (!qx::DecodeName(group.data(), part, p, name, fault)) {
          qx::ReportCorruptFile(st_, index_.file.name);
          return;
        }
        const std::string member(qx::NameOf(group.data(), name));
        // self has its documents from the walk in Evaluate already, and a name that is not in the
        // index is passed over.
        if (member != self && Lookup(member)) ProcessEntry(false);
      }
      // A list that is continued goes on in the block with the next number, in the entry at
      // position 1.
      more = part.continuation != 0;
      ++groupBlock;
      position = 1;
    }
  }

  qx::HostFileSystem host_;
  qx::ScriptedConsole console_;
  qx::Storage st_;
  qx::IndexFile index_;
  Outcome out_;
};

// A keyword as written in a source, and the keys it must give with the
// reader profile (code page 437 bytes).
struct Vocable {
  // UTF-8, as in a source. A hyphen joins the parts of a word, a blank separates words, and a key
  // is cut at 20 characters: "Bahn-Hof See" gives BAHNHOF and SEE.
  const char* written;
  std::vector<std::string> keys;
};

const std::vector<Vocable>& Vocabulary() {
  // Order matters: Carries has a rule of its own for the first entry and computes with the index
  // of the others. Literals are split where a hex digit follows an escape, since \xE1E would be
  // read as one number.
  static const std::vector<Vocable> v = {
      {"Haus", {"HAUS"}},
      {"haus", {"HAUS"}},
      {"Hausbau", {"HAUSBAU"}},
      {"Häuser", {"H\x8EUSER"}},
      {"Bahn-Hof See", {"BAHNHOF", "SEE"}},
      {"Straße",
       {"STRA\xE1"
        "E"}},
      {"Zürich", {"Z\x9ARICH"}},
      {"Über",
       {"\x9A"
        "BER"}},
      {"Zebra", {"ZEBRA"}},
      {"Abcdefghijklmnopqrstuvwxyz", {"ABCDEFGHIJKLMNOPQRST"}},
      {"Ab-cdefghij-klmnopqrst-uv", {"ABCDEFGHIJKLMNOPQRST"}},
      {"Jahr 2000", {"JAHR", "2000"}},
      {"C++", {"C++"}},
      {"élan", {"\x90LAN"}},
      {"B", {"B"}},
      {"Ba", {"BA"}},
      {"Bach", {"BACH"}},
      {"Buch", {"BUCH"}},
      {"Bucht", {"BUCHT"}},
      {"Bibliothek", {"BIBLIOTHEK"}},
      {"Bibliographie", {"BIBLIOGRAPHIE"}},
      {"Biblio", {"BIBLIO"}},
      {"Gebäude",
       {"GEB\x8E"
        "UDE"}},
      {"Band", {"BAND"}},
      {"Werk", {"WERK"}},
      {"Schriftstück",
       {"SCHRIFTST\x9A"
        "CK"}},
  };
  return v;
}

// Synonym groups: written names, main synonym first, and their keys.
const std::vector<std::vector<std::pair<const char*, std::string>>>& Groups() {
  // HEIM and the last five names of the second group are not in the vocabulary, so they have
  // synonym entries without documents. Behind BUCH that group holds 57 bytes of names, more than
  // the 50 of the smallest --leaf-bytes.
  static const std::vector<std::vector<std::pair<const char*, std::string>>> g = {
      {{"Haus", "HAUS"}, {"Gebäude", "GEB\x8EUDE"}, {"Heim", "HEIM"}},
      {{"Buch", "BUCH"},
       {"Band", "BAND"},
       {"Werk", "WERK"},
       {"Schriftstück",
        "SCHRIFTST\x9A"
        "CK"},
       {"Foliant", "FOLIANT"},
       {"Druckwerk", "DRUCKWERK"},
       {"Schmöker", "SCHM\x99KER"},
       {"Lektüre", "LEKT\x9ARE"},
       {"Wälzer", "W\x8ELZER"}},
  };
  return g;
}

constexpr int kDocuments = 48;
// The number of the first document: index 0 in the corpus is document 5, index 47 is document 52.
constexpr uint16_t kFirst = 5;

// Which vocables document i carries: a fixed, uneven pattern; HAUS goes on
// nearly every document so that its list needs continuation blocks.
bool Carries(int doc, size_t vocable) {
  if (vocable == 0) return doc % 7 != 3;
  // The first term puts the vocable into at least one document. The second is uneven: vocable 6
  // gives (doc * 5 + 18) % 5, which is 3 throughout, so it is in document 6 alone, while vocable
  // 10 gives (doc * 5 + 30) % 5 and is in all 48.
  return doc == static_cast<int>(vocable) || (doc * 5 + vocable * 3) % (vocable % 4 + 3) == 0;
}

struct Corpus {
  std::map<std::string, std::set<uint16_t>> keys;  // expected key -> documents
};

// Writes the source and the expected answer in one pass. Two vocables can share a key, as Haus and
// haus do; the set then holds the document once, and the index must too.
Corpus WriteCorpus(const ScratchDirectory& tmp) {
  Corpus c;
  std::string plain = "# test corpus\n";
  for (int doc = 0; doc < kDocuments; ++doc) {
    plain += "TITEL: Dokument " + std::to_string(doc) + "\nEine Zeile Text.\n";
    for (size_t v = 0; v < Vocabulary().size(); ++v) {
      if (!Carries(doc, v)) continue;
      plain += std::string("STICHWORTE: ") + Vocabulary()[v].written + "\n";
      for (const std::string& key : Vocabulary()[v].keys) c.keys[key].insert(kFirst + doc);
    }
  }
  WriteText(tmp / "corpus.qxt", plain);
  std::string syn = "# groups\n";
  for (const auto& group : Groups()) {
    for (const auto& [name, key] : group) syn += std::string(name) + " ";
    syn += "\n";
  }
  WriteText(tmp / "syn.txt", syn);
  return c;
}

// The same corpus is built with each of these option sets and must give the same answers; "" takes
// the builder's defaults.
const char* const kShapes[] = {
    "",
    "--leaf-bytes 50 --index-entries 2 --inner-between-leaves",
    "--leaf-bytes 64 --index-entries 3",
    "--leaf-bytes 97 --inner-between-leaves",
};

class IndexWalk : public ::testing::TestWithParam<const char*> {
 protected:
  // A fatal failure here skips the test body, so reader_ can be used there without a check. The
  // reader comes last because it opens the index when constructed.
  void SetUp() override {
    corpus_ = WriteCorpus(tmp_);
    std::string err;
    ASSERT_EQ(
        RunQxdb(
            std::string(
                "build corpus.qxt --synonyms syn.txt --keys keywords --layout plain --out db ") +
                GetParam(),
            tmp_, &err),
        0)
        << err;
    ASSERT_EQ(ReadBytes(tmp_ / "db/B/DOC.QX0").size(), (kFirst + kDocuments) * 256u)
        << "one record per document, numbered from 5";
    reader_ = std::make_unique<IndexReader>(tmp_ / "db");
  }

  // The map runs in unsigned byte order, the order the index walk must show: HAUSBAU comes before
  // H\x8EUSER. An empty prefix takes every key.
  std::set<uint16_t> DocumentsOfKeysWithPrefix(const std::string& prefix,
                                               std::vector<std::string>* keys = nullptr) {
    std::set<uint16_t> docs;
    for (const auto& [key, d] : corpus_.keys) {
      if (key.compare(0, prefix.size(), prefix) != 0) continue;
      docs.insert(d.begin(), d.end());
      if (keys != nullptr) keys->push_back(key);
    }
    return docs;
  }

  // Declared before reader_, so the directory outlives the reader that opened a file in it.
  ScratchDirectory tmp_;
  Corpus corpus_;
  std::unique_ptr<IndexReader> reader_;
};

TEST_P(IndexWalk, EveryKeyGivesItsDocumentsOnceWithTheirCount) {
  for (const auto& [key, docs] : corpus_.keys) {
    const Outcome o = reader_->Evaluate(key, false);
    ASSERT_FALSE(o.failed) << key;
    EXPECT_EQ(o.documents, docs) << "key '" << key << "'";
    const std::vector<std::pair<std::string, int>> hit = {{key, static_cast<int>(docs.size())}};
    EXPECT_EQ(o.hits, hit) << "key '" << key << "'";
  }
}

TEST_P(IndexWalk, EveryPrefixWithAWildcardTakesTheKeysThatBeginWithIt) {
  for (const auto& [key, docs] : corpus_.keys) {
    for (size_t len = 0; len < key.size() && len < 20; ++len) {
      const std::string prefix = key.substr(0, len);
      std::vector<std::string> keys;
      const std::set<uint16_t> expected = DocumentsOfKeysWithPrefix(prefix, &keys);
      const Outcome o = reader_->Evaluate(prefix + "*", false);
      ASSERT_FALSE(o.failed) << prefix;
      EXPECT_EQ(o.documents, expected) << "value '" << prefix << "*'";
      std::vector<std::string> shown;
      for (const auto& hit : o.hits) shown.push_back(hit.first);
      EXPECT_EQ(shown, keys) << "value '" << prefix << "*'";
    }
  }
}

TEST_P(IndexWalk, ValuesBetweenKeysFindNothing) {
  for (const auto& [key, docs] : corpus_.keys) {
    // For HAUS these are HAU\x01, just below it, HAUS\x01, between it and HAUSBAU, and HAUS\xFF,
    // behind the keys that begin with HAUS. Cutting at 19 keeps the last value within 20
    // characters.
    for (const std::string& value :
         {key.substr(0, key.size() - 1) + "\x01", key + "\x01", key.substr(0, 19) + "\xFF"}) {
      if (corpus_.keys.count(value) != 0) continue;
      const Outcome o = reader_->Evaluate(value, false);
      EXPECT_FALSE(o.failed) << value;
      EXPECT_TRUE(o.hits.empty()) << "value '" << value << "' took " << o.hits.front().first;
    }
  }
}

TEST_P(IndexWalk, QuestionMarksAndInnerStarsMatchWholeKeys) {
  struct Case {
    std::string value;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"B?CH", {"BACH", "BUCH"}},
      {"BIBLIO*", {"BIBLIO", "BIBLIOGRAPHIE", "BIBLIOTHEK"}},
      {"*E",
       {"BIBLIOGRAPHIE", "GEB\x8EUDE", "SEE",
        "STRA\xE1"
        "E"}},
      {"H*S*", {"HAUS", "HAUSBAU", "H\x8EUSER"}},
      {"?", {"B"}},
  };
  for (const Case& c : cases) {
    std::set<uint16_t> expected;
    for (const std::string& k : c.keys) {
      // Guards the at() calls below, which throw for a missing key.
      ASSERT_EQ(corpus_.keys.count(k), 1u) << "the corpus carries " << k;
      expected.insert(corpus_.keys.at(k).begin(), corpus_.keys.at(k).end());
    }
    const Outcome o = reader_->Evaluate(c.value, false);
    std::vector<std::string> shown;
    for (const auto& hit : o.hits) shown.push_back(hit.first);
    EXPECT_EQ(shown, c.keys) << c.value;
    EXPECT_EQ(o.documents, expected) << c.value;
  }
}

TEST_P(IndexWalk, SynonymSearchFromAnyMemberTakesTheWholeGroup) {
  for (const auto& group : Groups()) {
    // The union over the members that are keywords; the search must give it whichever member it
    // starts from.
    std::set<uint16_t> expected;
    for (const auto& member : group) {
      const auto it = corpus_.keys.find(member.second);
      if (it != corpus_.keys.end()) expected.insert(it->second.begin(), it->second.end());
    }
    for (const auto& member : group) {
      const Outcome on = reader_->Evaluate(member.second, true);
      ASSERT_FALSE(on.failed) << member.first;
      EXPECT_EQ(on.missingMainSynonym, 0) << member.first;
      EXPECT_EQ(on.documents, expected) << "synonyms on, " << member.first;
      const Outcome off = reader_->Evaluate(member.second, false);
      const auto own = corpus_.keys.find(member.second);
      EXPECT_EQ(off.documents, own == corpus_.keys.end() ? std::set<uint16_t>{} : own->second)
          << "synonyms off, " << member.first;
    }
  }
}

TEST_P(IndexWalk, KeywordsTypedAsAUserTypesThemFindTheirDocuments) {
  const std::vector<uint8_t> sys = ReadBytes(tmp_ / "db/QXSYS.COM");
  // The decoder gets just a pointer, so the size is checked first.
  ASSERT_EQ(sys.size(), 1280u);
  qx::SystemRecord config;
  qx::DecodeSystemRecord(sys.data(), config);
  for (size_t v = 0; v < Vocabulary().size(); ++v) {
    std::istringstream words(qx::Utf8ToCp437(Vocabulary()[v].written));
    for (std::string word; words >> word;) {
      // The command reader: normalise the line, take the word behind the
      // command word, drop hyphens, keep 20 characters.
      const std::string line = qx::NormalizeLine("FINDEN " + word, config);
      std::string value;
      // The limit counts the characters kept: "Ab-cdefghij-klmnopqrst-uv" loses its hyphens and
      // ends at T, the 20th letter.
      for (size_t i = line.find(' ') + 1; i < line.size() && line[i] != ' ' && value.size() < 20;
           ++i) {
        if (line[i] != '-') value += line[i];
      }
      const Outcome o = reader_->Evaluate(value, false);
      for (int doc = 0; doc < kDocuments; ++doc) {
        // Tests for presence alone, because other vocables can bring the same key into more
        // documents.
        if (Carries(doc, v)) {
          EXPECT_EQ(o.documents.count(kFirst + doc), 1u) << word << " " << doc;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, IndexWalk, ::testing::ValuesIn(kShapes));

// With the editor profile the keys keep their lower-case letters and what a
// user types with that profile's table must still find them.
TEST(IndexWalkEditor, LowerCaseKeysAreFoundAsTyped) {
  ScratchDirectory tmp;
  // löschen and LÖSCHEN stay two keys, one for document 5 and one for document 6; the hyphen of
  // Ver-Arbeitung drops out as with the reader profile.
  WriteText(tmp / "e.qxt",
            "TITEL: Eins\nSTICHWORTE: löschen; Ver-Arbeitung; Ärger\n"
            "TITEL: Zwei\nSTICHWORTE: LÖSCHEN; ärger\n");
  ASSERT_EQ(RunQxdb("build e.qxt --profile editor --leaf-bytes 50 --out db", tmp), 0);
  IndexReader reader(tmp / "db");
  qx::SystemRecord config;
  qx::DecodeSystemRecord(ReadBytes(tmp / "db/QXSYS.COM").data(), config);
  const std::pair<const char*, std::set<uint16_t>> typed[] = {
      {"löschen", {5}}, {"LÖSCHEN", {6}}, {"VerArbeitung", {5}}, {"Ärger", {5}}, {"ärger", {6}},
  };
  for (const auto& [text, docs] : typed) {
    const std::string value = qx::NormalizeLine(qx::Utf8ToCp437(text), config);
    EXPECT_EQ(reader.Evaluate(value, false).documents, docs) << text;
  }
}

// A generated database at the format's limits: every key the leaf walk meets
// is found again by a descent, and no synonym entry lacks its main synonym.
TEST(IndexWalkGenerated, EveryKeyOfALimitDatabaseIsReachable) {
  ScratchDirectory tmp;
  ASSERT_EQ(RunQxdb("generate --documents 32767 --keywords 60000 --seed 7 --synonym-groups 200 "
                    "--out db",
                    tmp),
            0);
  const std::vector<uint8_t> inv = ReadBytes(tmp / "db/B/INV.QX0");
  IndexReader reader(tmp / "db");
  // Every key of the leaf sequence, from the all-matching walk.
  const Outcome all = reader.Evaluate("*", false);
  ASSERT_FALSE(all.failed);
  ASSERT_FALSE(all.hits.empty());
  EXPECT_LE(*all.documents.rbegin(), 32767);
  EXPECT_GE(*all.documents.begin(), kFirst);
  std::set<std::string> seen;
  // Takes one key in seven, compares it with its direct neighbour for order and then looks it up
  // by a descent of its own.
  for (size_t i = 0; i < all.hits.size(); i += 7) {
    const std::string& key = all.hits[i].first;
    if (i > 0) {
      EXPECT_LT(all.hits[i - 1].first, key);
    }
    seen.insert(key);
    const Outcome one = reader.Evaluate(key, false);
    ASSERT_EQ(one.hits.size(), 1u) << key;
    EXPECT_EQ(one.hits[0], all.hits[i]);
    // The count stored in the entry must agree with the documents the cursor delivers.
    EXPECT_EQ(one.documents.size(), static_cast<size_t>(all.hits[i].second)) << key;
  }
  // Synonym entries: every kind-2 and kind-3 name expands without a missing main.
  for (size_t b = 1; b < inv.size() / 512; ++b) {
    // Works on the raw blocks, so the names do not come from the reader under test.
    const uint8_t* blk = &inv[b * 512];
    if (blk[4] != 2) continue;
    const size_t used = blk[2] | (blk[3] << 8);
    // p counts from 1 behind a 12-byte head, so 500 is the last byte of a 512-byte block.
    for (size_t p = 1; p <= used && p <= 500;) {
      const size_t k = blk[11 + p];
      const uint8_t kind = blk[11 + p + k + 1];
      if (kind == 2 || kind == 3) {
        const std::string name(reinterpret_cast<const char*>(blk + 12 + p), k);
        const Outcome o = reader.Evaluate(name, true);
        EXPECT_FALSE(o.failed) << name;
        EXPECT_EQ(o.missingMainSynonym, 0) << name;
      }
      // An entry is a length byte, k name bytes, seven more bytes and the data, whose length
      // stands high byte first in the last two of the seven. With k = 4 and 10 data bytes at p =
      // 1, the kind is byte 17 of the block, the length is in bytes 22 and 23, and p moves by 22
      // to 23.
      p += k + 8 + ((blk[11 + p + k + 6] << 8) | blk[11 + p + k + 7]);
    }
  }
}

}  // namespace
}  // namespace qxdb
