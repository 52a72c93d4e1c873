// The index revision on a journal of every kind of change: a deletion, an
// edited text with the labelled layout, an edited text without it, an added
// document, an untouched one, and a synonym group. The state compared is
// every document's text and keys as the tool reads them back, the synonym
// entries, the register and the header; a revision failed or killed at any
// file operation is completed by running it again.
#include "qxdb/build/revision.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "documents/access_register.h"
#include "qxdb/check/database_check.h"
#include "qxdb/database/current_documents.h"
#include "qxdb/database/document_keys.h"
#include "qxdb/database/index_blocks.h"
#include "qxdb/database/revision_header.h"
#include "support/database_fixture.h"
#include "tools/qxdb/qxdb_process.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::RunQxdb;
using testing::ScratchDirectory;
using testing::WriteText;

constexpr char kSource[] =
    "TITEL: Haus am See\n"
    "Verfasser: Hartmann, Ilse\n"
    "Schlagwörter: Haus; See\n"
    "TITEL: Bahnhof der Stadt\n"
    "Verfasser: Brenner, Konrad\n"
    "Schlagwörter: Bahnhof; Stadt\n"
    "TITEL: Der Garten\n"
    "Verfasser: Hartmann, Ilse\n"
    "Schlagwörter: Garten; Haus\n"
    "TITEL: Die Brücke\n"
    "Schlagwörter: Brücke; Fluss\n";

// Code page 437: "Schlagwörter: ".
const std::string kKeywordsLabel = "Schlagw\x94rter: ";
const std::string kEdited5 =
    "Haus am See\r\nVerfasser: Hartmann, Ilse\r\n" + kKeywordsLabel + "Haus; Ufer\r\n";
const std::string kEdited7 = "Der Garten\r\nnur noch Text, ohne Felder\r\n";
const std::string kAdded9 =
    "Neues Buch\r\nVerfasser: Neumann, Otto\r\n" + kKeywordsLabel + "Haus; Neu\r\n";

struct Document {
  std::string text;
  std::set<std::string> keys;
  bool operator==(const Document&) const = default;
};
using State = std::map<uint16_t, Document>;

// Every document the program can show, with its keys.
State ReadState(const std::string& dir) {
  State state;
  CurrentDocuments documents;
  const Status opened = documents.Open(dir);
  EXPECT_TRUE(opened.ok) << opened.message;
  if (!opened.ok) return state;
  DocumentKeys keys;
  const Status read = ReadDocumentKeys(documents.storage(), documents.DataFile("INV.QX0"), keys);
  EXPECT_TRUE(read.ok) << read.message;
  CurrentDocument d;
  std::string skipped;
  while (documents.Next(d, skipped)) {
    EXPECT_EQ(skipped, "");
    state[d.number].text = d.text;
  }
  for (const auto& [number, list] : keys) {
    EXPECT_EQ(state.count(number), 1u) << "the index names " << number << ", no document";
    state[number].keys.insert(list.begin(), list.end());
  }
  return state;
}

// The synonym entries of the index: key, kind and data, in leaf order.
std::vector<std::string> SynonymEntries(const std::string& dir) {
  const std::vector<uint8_t> bytes = ReadBytes(dir + "/B/INV.QX0");
  const IndexBlocks index{bytes};
  std::vector<std::string> found;
  for (size_t b = 0; b < index.Count(); ++b) {
    if (index.Kind(b) != qx::indexfmt::kKindLeaf) continue;
    std::vector<qx::KeywordEntryView> entries;
    std::string fault;
    EXPECT_TRUE(ReadKeywordEntries(index, b, entries, fault)) << fault;
    for (const qx::KeywordEntryView& e : entries) {
      if (e.kind == qx::indexfmt::kEntryDocuments) continue;
      const uint8_t* data = index.Block(b) + qx::indexfmt::PositionOffset(e.dataPosition);
      found.push_back(KeyOf(index, b, e) + "/" + std::to_string(e.kind) + "/" +
                      std::string(data, data + e.listLength));
    }
  }
  return found;
}

std::vector<qx::AccessEntry> Register(const std::string& dir) {
  const std::vector<uint8_t> access = ReadBytes(dir + "/B/ACCESS.QX0");
  qx::AccessHeader h;
  std::copy_n(access.begin(), h.bytes.size(), h.bytes.begin());
  std::vector<qx::AccessEntry> entries;
  for (size_t k = 1; k <= qx::GetEntryCount(h); ++k) {
    entries.push_back(
        qx::GetAccessEntry(&access[qx::AccessEntryRecord(k) * 512], qx::AccessEntrySlot(k)));
  }
  return entries;
}

std::string Text(const std::string& path) {
  const std::vector<uint8_t> b = ReadBytes(path);
  return std::string(b.begin(), b.end());
}

void Put(const std::string& path, const std::string& bytes) { WriteText(path, bytes); }

// One record per text: the chain's further records are not needed here.
std::string Record(uint16_t chunk, uint16_t document, const std::string& text) {
  return qxtest::TextRecord(chunk, 0, document, text);
}

// A database of documents 5 to 8 and what has happened to it since: 6 was
// deleted, 5 and 7 came back edited (TERM.QX0 records 1 and 2), 9 was added
// behind the last document.
struct Journal {
  ScratchDirectory tmp;
  std::string dir = tmp / "db";
  State built;

  Journal() {
    WriteText(tmp / "a.qxt", kSource);
    WriteText(tmp / "syn.txt", "HAUS GEBÄUDE HEIM\n");
    std::string err;
    EXPECT_EQ(RunQxdb("build a.qxt --synonyms syn.txt --keys keywords,authors --out db", tmp, &err),
              0)
        << err;
    built = ReadState(dir);
    std::string doc = Text(dir + "/B/DOC.QX0");
    EXPECT_EQ(doc.size(), 9u * 256) << "documents 5 to 8, one record each";
    doc += Record(1, 9, kAdded9);
    Put(dir + "/B/DOC.QX0", doc);
    Put(dir + "/B/TERM.QX0",
        std::string(256, '\0') + Record(1, 5, kEdited5) + Record(1, 7, kEdited7));
    std::string access = Text(dir + "/B/ACCESS.QX0");
    qxtest::PutLE16At(access, 0, 4);  // entryCount
    qxtest::PutLE16At(access, 2, 2);  // lastTermRecord
    qxtest::PutLE16At(access, 4, 9);  // highestDocument
    std::string entries;
    const struct {
      uint16_t document, replacement;
      char status;
    } rows[] = {{6, 0, 'D'}, {5, 1, 'C'}, {7, 2, 'C'}, {9, 0, 'A'}};
    uint16_t sequence = 0;
    for (const auto& row : rows) {
      entries += qxtest::LE16(row.document) + qxtest::LE16(row.replacement) +
                 qxtest::LE16(++sequence) + row.status + "U";
    }
    access.resize(512);
    access += entries + std::string(512 - entries.size(), '\0');
    Put(dir + "/B/ACCESS.QX0", access);
  }

  // What the revision must make of it.
  State Expected(const std::set<std::string>& keys5, const std::set<std::string>& keys9) const {
    State s = built;
    s.erase(6);
    s[5] = {kEdited5, keys5};
    s[7].text = kEdited7;  // keys kept: the text lost the layout
    s[9] = {kAdded9, keys9};
    return s;
  }
};

const std::set<std::string> kKeys5 = {"HARTMANN", "HAUS", "UFER"};
const std::set<std::string> kKeys9 = {"HAUS", "NEU", "NEUMANN"};

void ExpectRevised(const Journal& j, const State& expected,
                   const std::vector<std::string>& synonyms) {
  EXPECT_EQ(ReadState(j.dir), expected);
  EXPECT_EQ(SynonymEntries(j.dir), synonyms);
  const std::vector<qx::AccessEntry> entries = Register(j.dir);
  ASSERT_EQ(entries.size(), 2u) << "6's and 9's entries retired";
  EXPECT_EQ(entries[0].document, 5);
  EXPECT_EQ(entries[0].replacementRecord, 1);
  EXPECT_EQ(entries[1].document, 7);
  for (size_t k = 0; k < entries.size(); ++k) {
    EXPECT_EQ(entries[k].sequence, k + 1);
    EXPECT_EQ(entries[k].status, 'C');
    EXPECT_EQ(entries[k].mark, ' ');
  }
  const std::string doc = Text(j.dir + "/B/DOC.QX0");
  EXPECT_EQ(doc.substr(6 * 256, 2), std::string(2, '\0')) << "6's first record: chunk 0";
  EXPECT_EQ(doc[256], 1) << "indexState 1";
  EXPECT_EQ(doc[256 + 8], 4) << "revisionState 4";
  CheckSummary summary;
  const CheckReport report = CheckDatabase(j.dir, summary);
  for (const std::string& p : report.problems) ADD_FAILURE() << p;
  EXPECT_EQ(summary.retired, 1u);
  ASSERT_EQ(RunQxdb("dump db --documents", j.tmp), 0);
  EXPECT_NE(Text(j.tmp / "qxdb.out").find("\ndocument 6: retired (record 6 has chunk 0)\n"),
            std::string::npos);
}

TEST(Revision, WorksOffTheJournalAndLeavesEverythingElse) {
  const struct {
    const char* name;
    bool forgetSelection;  // the header's key sources wiped: build's defaults apply
    std::set<std::string> keys5, keys9;
    size_t keys;  // keyword entries, the three of the synonym group among them
  } cases[] = {
      {"the key sources the database was built with", false, kKeys5, kKeys9, 11},
      // "Neues" is a stop word of the title keys.
      {"a header without them: all of build's sources",
       true,
       {"HARTMANN", "HAUS", "SEE", "UFER"},
       {"BUCH", "HAUS", "NEU", "NEUMANN"},
       13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Journal j;
    const std::vector<std::string> synonyms = SynonymEntries(j.dir);
    ASSERT_EQ(synonyms.size(), 3u);
    if (c.forgetSelection) {
      std::string doc = Text(j.dir + "/B/DOC.QX0");
      std::fill(doc.begin() + 256 + 16, doc.begin() + 256 + 32, '\0');
      Put(j.dir + "/B/DOC.QX0", doc);
    }
    ReviseOptions options;
    options.verbose = true;
    ReviseSummary summary;
    const Status st = ReviseDatabase(j.dir, options, summary);
    ASSERT_TRUE(st.ok) << st.message;
    ExpectRevised(j, j.Expected(c.keys5, c.keys9), synonyms);
    const std::string lines[] = {
        "db: 1 deleted, 2 edited, 1 added (1 without the labelled layout kept its keys); index " +
            std::to_string(c.keys) + " keys",
        "document 6: deleted",
        "document 5: edited, " + std::to_string(c.keys5.size()) + " keys",
        "document 7: edited, without the labelled layout: its keys are kept",
        "document 9: added, " + std::to_string(c.keys9.size()) + " keys",
    };
    std::string expected;
    for (const std::string& line : lines) expected += line + "\n";
    EXPECT_EQ(SummaryLines("db", summary), expected);
    // Nothing is left to do, and a second run changes nothing.
    const std::string index = Text(j.dir + "/B/INV.QX0");
    ASSERT_TRUE(ReviseDatabase(j.dir, {}, summary).ok);
    EXPECT_FALSE(summary.changed);
    EXPECT_EQ(SummaryLines("db", summary),
              "db: nothing to revise; the index matches the documents\n");
    EXPECT_EQ(Text(j.dir + "/B/INV.QX0"), index);
  }
}

TEST(Revision, LeavesADocumentInAHandOverSlotAndNamesIt) {
  Journal j;
  std::string access = Text(j.dir + "/B/ACCESS.QX0");
  qxtest::PutLE16At(access, 12 + 5 * 3, 5);  // slot 3 holds document 5
  Put(j.dir + "/B/ACCESS.QX0", access);
  ReviseSummary summary;
  ASSERT_TRUE(ReviseDatabase(j.dir, {}, summary).ok);
  EXPECT_EQ(SummaryLines("db", summary),
            "db: 1 deleted, 1 edited, 1 added (1 without the labelled layout kept its keys); "
            "index 11 keys\n"
            "db: document 5 is handed over and left as it is; revise again when the edited "
            "text has come back\n");
  State expected = j.Expected(j.built.at(5).keys, kKeys9);
  expected[5].text = kEdited5;  // its text is the stored one; its keys wait
  EXPECT_EQ(ReadState(j.dir), expected);
  const std::vector<qx::AccessEntry> entries = Register(j.dir);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].document, 5);
  EXPECT_EQ(entries[0].mark, 'U') << "still to be worked off";
  EXPECT_EQ(entries[1].mark, ' ');
}

// A fault plan under every file operation of the revision.
ReviseOptions Faulted(const qx::FaultPlan& plan) {
  ReviseOptions options;
  options.hold.faults = &plan;
  options.hold.killHook = [] { ::raise(SIGKILL); };
  return options;
}

qx::FaultPlan Plan(const std::string& text) {
  qx::FaultPlan plan;
  std::string error;
  EXPECT_TRUE(qx::ParseFaultPlan(text, plan, error)) << error;
  return plan;
}

const char* const kDataFiles[] = {"B/DOC.QX0", "B/INV.QX0", "B/ACCESS.QX0", "B/TERM.QX0"};

TEST(Revision, AFailedRevisionReportsAndTheNextOneCompletesIt) {
  Journal clean;
  ReviseSummary summary;
  ASSERT_TRUE(ReviseDatabase(clean.dir, {}, summary).ok);
  const struct {
    const char* plan;
    const char* message;
  } cases[] = {
      {"fail create B:INV.QXN", "db/B/INV.QX0: cannot be written (as INV.QXN)"},
      {"fail write B:INV.QXN", "db/B/INV.QX0: cannot be written (as INV.QXN)"},
      {"fail sync B:INV.QXN", "db/B/INV.QX0: cannot be written (as INV.QXN)"},
      {"fail rename B:INV.QXN", "db/B/INV.QX0: cannot be replaced"},
      {"fail write B:DOC.QX0 #2", "db/B/DOC.QX0: cannot be written"},
      {"fail rename B:ACCESS.QXN", "db/B/ACCESS.QX0: cannot be replaced"},
      {"diskfull 1", "db/B/INV.QX0: cannot be written (as INV.QXN)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plan);
    Journal j;
    const qx::FaultPlan plan = Plan(c.plan);
    const Status failed = ReviseDatabase(j.dir, Faulted(plan), summary);
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.message.find(c.message), std::string::npos) << failed.message;
    EXPECT_EQ(Text(j.dir + "/B/DOC.QX0")[256 + 8], 1) << "qxsuche refuses until it is done";
    EXPECT_FALSE(fs::exists(j.dir + "/B/INV.QXN"));
    ASSERT_TRUE(ReviseDatabase(j.dir, {}, summary).ok);
    for (const char* file : kDataFiles) {
      EXPECT_EQ(Text(j.dir + "/" + file), Text(clean.dir + "/" + file)) << file;
    }
  }
}

TEST(Revision, KilledBeforeAnyFileOperationItIsCompletedByTheNextRun) {
  Journal clean;
  const std::vector<std::string> synonyms = SynonymEntries(clean.dir);
  ReviseSummary summary;
  ASSERT_TRUE(ReviseDatabase(clean.dir, {}, summary).ok);
  const State expected = ReadState(clean.dir);
  ASSERT_EQ(expected, clean.Expected(kKeys5, kKeys9));
  int kills = 0;
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 1000) << "the revision never ends";
    SCOPED_TRACE("killed before operation " + std::to_string(n));
    Journal j;
    std::map<std::string, std::string> before;
    for (const char* file : kDataFiles) before[file] = Text(j.dir + "/" + file);
    const qx::FaultPlan plan = Plan("fail any #" + std::to_string(n) + " kill");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ReviseSummary s;
      ::_exit(ReviseDatabase(j.dir, Faulted(plan), s).ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      break;  // no operation left to kill before
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ++kills;
    if (Text(j.dir + "/B/DOC.QX0")[256 + 8] == 0) {
      // Killed before the first change (revisionState as built): nothing changed.
      for (const char* file : kDataFiles) EXPECT_EQ(Text(j.dir + "/" + file), before[file]);
    } else if (Text(j.dir + "/B/DOC.QX0")[256 + 8] == 1) {
      // Until the revision has run again, the search program refuses.
      ASSERT_NE(testing::RunScript("cd db && printf '\\n' | $QXSUCHE >../run.out\n", j.tmp), -1);
      const std::string run = Text(j.tmp / "run.out");
      EXPECT_NE(run.find("Die vorherige \xc3\x9c"
                         "berarbeitung wurde abnormal beendet.\n"
                         "Eventuelle Fehler korrigieren und nochmal \xc3\x9c"
                         "berarbeiten\n"),
                std::string::npos)
          << run;
      EXPECT_EQ(run.find("Befehl eingeben"), std::string::npos) << "no command is taken";
    }
    ASSERT_TRUE(ReviseDatabase(j.dir, {}, summary).ok);
    ExpectRevised(j, expected, synonyms);
    for (const char* file : kDataFiles) {
      EXPECT_EQ(Text(j.dir + "/" + file), Text(clean.dir + "/" + file)) << file;
    }
    EXPECT_FALSE(fs::exists(j.dir + "/B/INV.QXN"));
    EXPECT_FALSE(fs::exists(j.dir + "/B/ACCESS.QXN"));
  }
  EXPECT_GT(kills, 10);
}

}  // namespace
}  // namespace qxdb

namespace qxdb {
namespace {

// Two documents, one without keywords, handed back unchanged: the revision
// keys them by the rule build keyed them with, so the index comes out as
// build laid it out, byte for byte, whatever the key sources, the profile
// and the shape of the index.
TEST(Revision, ATextComingBackUnchangedKeepsTheIndexAsBuilt) {
  const struct {
    const char* options;
    RevisionFields fields;
  } cases[] = {
      {"", {}},
      {"--keys keywords --title-keys", {true, false, false, true}},
      {"--keys keywords,authors --profile editor --capital-keys", {true, true, false, false, true}},
      {"--leaf-bytes 60 --index-entries 3 --inner-between-leaves",
       {true, true, true, false, false, 60, 3, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    ScratchDirectory tmp;
    WriteText(tmp / "a.qxt",
              "TITEL: Haus am See\nVerfasser: Hartmann, Ilse\nSchlagwörter: Haus; Seeufer\n"
              "TITEL: Die Brücke über den Fluss\nVerfasser: Brenner, Konrad\n");
    std::string err;
    ASSERT_EQ(RunQxdb(std::string("build a.qxt --out db ") + c.options, tmp, &err), 0) << err;
    const std::string db = tmp / "db";
    std::string doc = Text(db + "/B/DOC.QX0");
    qx::DocumentHeader header;
    std::copy_n(doc.begin() + 256, 256, header.bytes.begin());
    RevisionFields stored;
    EXPECT_TRUE(GetRevisionFields(header, stored));
    EXPECT_EQ(std::tie(stored.keywords, stored.authors, stored.title, stored.titleKeys,
                       stored.capitalKeys, stored.leafBytes, stored.indexEntries,
                       stored.innerBetweenLeaves),
              std::tie(c.fields.keywords, c.fields.authors, c.fields.title, c.fields.titleKeys,
                       c.fields.capitalKeys, c.fields.leafBytes, c.fields.indexEntries,
                       c.fields.innerBetweenLeaves));
    // Both texts stored back as they were: TERM.QX0 records 1 and 2.
    std::string term(256, '\0');
    std::string access = Text(db + "/B/ACCESS.QX0");
    std::string entries;
    for (uint16_t d = 5, k = 1; d <= 6; ++d, ++k) {
      term += doc.substr(size_t{d} * 256, 256);
      qxtest::PutLE16At(term, k * 256 + 3, 0);
      entries += qxtest::LE16(d) + qxtest::LE16(k) + qxtest::LE16(k) + "CU";
    }
    ASSERT_EQ(doc.size(), 7u * 256) << "one record each";
    Put(db + "/B/TERM.QX0", term);
    qxtest::PutLE16At(access, 0, 2);
    qxtest::PutLE16At(access, 2, 2);
    Put(db + "/B/ACCESS.QX0", access + entries + std::string(512 - entries.size(), '\0'));
    const std::string index = Text(db + "/B/INV.QX0");
    ReviseSummary summary;
    const Status st = ReviseDatabase(db, {}, summary);
    ASSERT_TRUE(st.ok) << st.message;
    EXPECT_EQ(summary.edited, 2u);
    EXPECT_EQ(summary.keptKeys, 0u);
    EXPECT_EQ(Text(db + "/B/INV.QX0"), index);
  }
}

}  // namespace
}  // namespace qxdb

namespace qxdb {
namespace {

// The keys of a generated database are in no text (nor is the key rule in
// its header the one that would give them): the revision must keep every
// key of a document it does not change, never derive them again.
TEST(Revision, KeepsTheKeysOfADatabaseIndexedElsewhere) {
  ScratchDirectory tmp;
  std::string err;
  ASSERT_EQ(RunQxdb("generate --documents 40 --keywords 90 --seed 3 --synonym-groups 5 --out db",
                    tmp, &err),
            0)
      << err;
  const std::string db = tmp / "db";
  std::string doc = Text(db + "/B/DOC.QX0");
  std::fill(doc.begin() + 256 + 16, doc.begin() + 256 + 32, '\0');  // no stored key rule
  Put(db + "/B/DOC.QX0", doc);
  State expected = ReadState(db);
  ASSERT_EQ(expected.size(), 40u);
  const std::vector<std::string> synonyms = SynonymEntries(db);
  std::string access = Text(db + "/B/ACCESS.QX0");
  qxtest::PutLE16At(access, 0, 1);
  const std::string entry = qxtest::LE16(7) + qxtest::LE16(0) + qxtest::LE16(1) + "DU";
  Put(db + "/B/ACCESS.QX0", access + entry + std::string(512 - entry.size(), '\0'));
  ReviseSummary summary;
  const Status st = ReviseDatabase(db, {}, summary);
  ASSERT_TRUE(st.ok) << st.message;
  expected.erase(7);
  EXPECT_EQ(ReadState(db), expected);
  EXPECT_EQ(SynonymEntries(db), synonyms);
}

}  // namespace
}  // namespace qxdb

namespace qxdb {
namespace {

// With --fields title a text is its title alone, and its keywords stand in
// no text: an edited one of one line keeps its keys, an added one is keyed
// by its title as build keys it.
TEST(Revision, ATitleAloneKeepsItsKeysUnlessItWasAdded) {
  ScratchDirectory tmp;
  WriteText(tmp / "a.qxt", "TITEL: Haus am See\nSTICHWORTE: Ufer\n");
  WriteText(tmp / "b.qxt", "TITEL: Neuer Gartenweg\n");
  ASSERT_EQ(RunQxdb("build a.qxt --fields title --out db", tmp), 0);
  ASSERT_EQ(RunQxdb("build b.qxt --fields title --out added", tmp), 0);
  const std::string db = tmp / "db";
  const State built = ReadState(db);
  ASSERT_EQ(built.at(5).keys, (std::set<std::string>{"HAUS", "SEE", "UFER"}));
  const std::set<std::string> titleKeys = ReadState(tmp / "added").at(5).keys;
  ASSERT_FALSE(titleKeys.empty());
  // 5 comes back as it was; 6 is added behind it.
  Put(db + "/B/TERM.QX0", std::string(256, '\0') + Record(1, 5, "Haus am See\r\n"));
  Put(db + "/B/DOC.QX0", Text(db + "/B/DOC.QX0") + Record(1, 6, "Neuer Gartenweg\r\n"));
  std::string access = Text(db + "/B/ACCESS.QX0");
  qxtest::PutLE16At(access, 0, 2);
  qxtest::PutLE16At(access, 2, 1);
  qxtest::PutLE16At(access, 4, 6);
  const std::string entries = qxtest::LE16(5) + qxtest::LE16(1) + qxtest::LE16(1) + "CU" +
                              qxtest::LE16(6) + qxtest::LE16(0) + qxtest::LE16(2) + "AU";
  Put(db + "/B/ACCESS.QX0", access + entries + std::string(512 - entries.size(), '\0'));
  ReviseSummary summary;
  ASSERT_TRUE(ReviseDatabase(db, {}, summary).ok);
  const State revised = ReadState(db);
  EXPECT_EQ(revised.at(5).keys, built.at(5).keys);
  EXPECT_EQ(revised.at(6).keys, titleKeys);
}

}  // namespace
}  // namespace qxdb
