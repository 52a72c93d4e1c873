// qxdb add: references appended to a database end up as a build of all the
// sources would have made them (same texts, same keys per document), every
// document already there stays as it was, nothing is written when the add
// is refused, and a kill at any file operation leaves a database that qxdb
// revise completes.
#include "qxdb/build/document_input.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>

#include "tools/qxdb/built_files.h"
#include "tools/qxdb/qxdb_process.h"
#include "tools/qxdb/scratch_directory.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;
using testing::Documents;
using testing::Keys;
using testing::LE16;
using testing::ReadBytes;
using testing::RunQxdb;
using testing::RunScript;
using testing::ScratchDirectory;
using testing::WriteText;

const std::string kSample = QX_SOURCE_DIR "/sample/";

// Three references with different gaps: the first two have keywords, the third has none and gets
// keys only from its title or author, as the options of the database decide. The umlauts make sure
// that the conversion to the code page takes part.
constexpr char kNewRis[] =
    "TY  - JOUR\nTI  - Neue Wege der Katalogisierung\nAU  - Meier, Hans\nPY  - 2020\n"
    "JO  - Bibliotheksdienst\nKW  - Katalog\nKW  - Bibliothek\nER  - \n\n"
    "TY  - BOOK\nTI  - Gärten der Welt\nAU  - Schulz, Eva\nED  - Becker, Jan\nPB  - Ulmer\n"
    "KW  - Garten\nAB  - Ein Gang durch botanische Gärten.\nER  - \n\n"
    "TY  - CHAP\nTI  - Die Orgel im Dom\nAU  - Krämer, Otto\nLA  - de\nER  - \n";

// The documents and keys the search would read: every document up to the
// register's highest (records behind it that a killed add left are no
// document), each key with its documents.
struct Contents {
  // Documents are held by number and each key by its set of numbers, so two databases compare
  // equal only if the numbering agrees too. How the index is divided into blocks plays no part,
  // which lets a revised index equal a freshly built one.
  std::map<size_t, std::vector<std::string>> documents;
  std::map<std::string, std::set<size_t>> keys;
  bool operator==(const Contents&) const = default;
};

Contents ContentsOf(const std::string& db) {
  Contents c;
  // The register keeps the highest document number at offset 4. Reading it first is what separates
  // documents from records that merely lie in the file.
  const size_t highest = LE16(ReadBytes(db + "/B/ACCESS.QX0"), 4);
  for (auto& [n, lines] : Documents(ReadBytes(db + "/B/DOC.QX0"))) {
    if (n <= highest) c.documents[n] = lines;
  }
  c.keys = Keys(ReadBytes(db + "/B/INV.QX0"));
  return c;
}

// The state is byte 8 of record 1. The tests below meet 1 while an add or revision has not ended
// and 4 once a revision is complete.
uint8_t RevisionState(const std::string& db) { return ReadBytes(db + "/B/DOC.QX0").at(256 + 8); }

// The files of the database that add writes, and any it might leave.
std::map<std::string, std::vector<uint8_t>> Files(const std::string& db) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(db)) {
    // Names are taken relative to the database, so readings of databases in different places can
    // be compared.
    const std::string name = fs::relative(e.path(), db).string();
    // A run of qxsuche makes these two for itself.
    if (e.is_regular_file() && name != "QX1.BAT" && name != "B/DUMMY1.QX0") {
      files[name] = ReadBytes(e.path());
    }
  }
  return files;
}

// The names of the files that differ between two readings.
std::string Changed(const std::map<std::string, std::vector<uint8_t>>& a,
                    const std::map<std::string, std::vector<uint8_t>>& b) {
  // The first pass finds files that are missing or have other bytes, the second those that are
  // new. An empty result means that nothing changed, and anything else names the files in the
  // failure message.
  std::string names;
  for (const auto& [name, bytes] : a) {
    if (!b.count(name) || b.at(name) != bytes) names += name + " ";
  }
  for (const auto& [name, bytes] : b) {
    if (!a.count(name)) names += name + " (new) ";
  }
  return names;
}

TEST(DocumentInput, AddedReferencesAreWhatABuildOfAllSourcesMakes) {
  const struct {
    const char* name;
    std::string first, added, options;
  } cases[] = {
      {"RIS to qxt", kSample + "geschichte.qxt", "new.ris", ""},
      {"qxt to RIS, keyed by keywords and authors", kSample + "buecher.ris",
       kSample + "natur_und_technik.qxt", "--keys keywords,authors"},
      {"two sources added, keywords alone", kSample + "bibliothekswesen.qxt",
       "new.ris " + kSample + "zeitschriften.ris", "--keys keywords"},
      {"title words for documents without keywords", kSample + "zeitschriften.ris", "new.ris",
       "--keys keywords --title-keys"},
      // add is not given --fields: the new texts show what the build's show.
      {"fewer fields in the texts", kSample + "buecher.ris", "new.ris",
       "--keys keywords,authors --fields authors,editors,year,keywords"},
  };
  // Each case runs twice, once with the revision as part of the add and once with the two as
  // separate commands; both ways must end in the same contents.
  for (const auto& c : cases) {
    for (const char* how : {"", " --no-revise"}) {
      ScratchDirectory tmp;
      WriteText(tmp / "new.ris", kNewRis);
      // The sources are given in the same order as in the build and add below, so that every
      // document gets the same number in both databases.
      ASSERT_EQ(RunQxdb("build " + c.first + " " + c.added + " --out whole " + c.options, tmp), 0)
          << c.name;
      ASSERT_EQ(RunQxdb("build " + c.first + " --out db " + c.options, tmp), 0) << c.name;
      const Contents before = ContentsOf(tmp / "db");
      std::string err;
      // The add is given none of the build's options. The kinds of keys and the fields of the
      // texts must therefore be found from the database itself.
      ASSERT_EQ(RunQxdb("add db " + c.added + how, tmp, &err), 0) << c.name << how << err;
      if (*how != '\0') {
        // Until the revision the index must answer exactly as before, though the new texts are
        // already in DOC.QX0.
        EXPECT_EQ(ContentsOf(tmp / "db").keys, before.keys) << c.name << ": not yet indexed";
        ASSERT_EQ(RunQxdb("revise db", tmp, &err), 0) << err;
      }
      const Contents whole = ContentsOf(tmp / "whole");
      const Contents added = ContentsOf(tmp / "db");
      EXPECT_EQ(added.documents, whole.documents) << c.name << how;
      EXPECT_EQ(added.keys, whole.keys) << c.name << how;
      EXPECT_EQ(RunQxdb("check db", tmp, &err), 0) << c.name << how << err;
      EXPECT_EQ(RevisionState(tmp / "db"), 4) << c.name << how;
    }
  }
}

// Leaves work of a user in the database first, then looks at the add without a revision, so that
// the bytes written by the add itself can be seen.
TEST(DocumentInput, NumbersFollowTheHighestDocumentAndTheWorkThereStays) {
  ScratchDirectory tmp;
  WriteText(tmp / "a.qxt", "TITEL: Haus\nSTICHWORTE: Haus\nTITEL: Hof\nSTICHWORTE: Hof\n");
  WriteText(tmp / "new.ris", kNewRis);
  ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
  // A deletion, an edited text of 6 and a saved search the run leaves.
  ASSERT_EQ(RunScript("cd db && printf 'z 5\\nl\\303\\266schen\\nJ\\nFINDEN HOF\\nABSP\\n1\\n"
                      "N\\nN\\nN\\nN\\nBEENDEN\\nN\\n' | $QXSUCHE >/dev/null\n",
                      tmp),
            0);
  const std::vector<uint8_t> term = ReadBytes(tmp / "db/B/TERM.QX0");
  // The register is kept from before the add, because its entries must reappear unchanged at the
  // start of the new one.
  const std::vector<uint8_t> oldAccess = ReadBytes(tmp / "db/B/ACCESS.QX0");
  const Contents before = ContentsOf(tmp / "db");
  std::string out;
  ASSERT_EQ(RunQxdb("add db new.ris --no-revise", tmp, &out, testing::Shown::kAll), 0) << out;
  EXPECT_NE(out.find("3 documents added (number 7 to 9)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("qxdb revise db\n"), std::string::npos) << out;
  const Contents after = ContentsOf(tmp / "db");
  // The old texts are compared one by one and the number of documents separately; together they
  // show that three were added and none was lost or altered.
  for (const auto& [n, lines] : before.documents) EXPECT_EQ(after.documents.at(n), lines) << n;
  EXPECT_EQ(after.documents.size(), before.documents.size() + 3);
  EXPECT_EQ(ReadBytes(tmp / "db/B/TERM.QX0"), term);
  // The old entries first, as they were; then one "A" marked "U" per new
  // document.
  const std::vector<uint8_t> access = ReadBytes(tmp / "db/B/ACCESS.QX0");
  // The register counts its entries at offset 0, and the entries start at byte 512 with 8 bytes
  // each. With old entries there, the first new one begins at 512 + 8 * old.
  const size_t old = LE16(oldAccess, 0);
  ASSERT_EQ(LE16(access, 0), old + 3);
  EXPECT_EQ(LE16(access, 4), 9u) << "highest document";
  EXPECT_TRUE(
      std::equal(oldAccess.begin() + 512, oldAccess.begin() + 512 + 8 * old, access.begin() + 512));
  // A new entry holds the document number, a zero, its own position in the register counted from
  // 1, and the two letters. For i = 0 that is document 7 at position old + 1.
  for (size_t i = 0; i < 3; ++i) {
    const size_t at = 512 + 8 * (old + i);
    EXPECT_EQ(LE16(access, at), 7 + i);
    EXPECT_EQ(LE16(access, at + 2), 0u);
    EXPECT_EQ(LE16(access, at + 4), old + i + 1);
    EXPECT_EQ(access.at(at + 6), 'A');
    EXPECT_EQ(access.at(at + 7), 'U');
  }
  // The saved search from the earlier run must survive the add as well.
  EXPECT_TRUE(fs::exists(tmp / "db/B/SAVE0001.QX0"));
}

// The highest number in the register is not enough to find free room: a document's chain may reach
// beyond it, and writing there would overwrite the end of that document.
TEST(DocumentInput, ANewDocumentGoesBehindEveryRecordAChainReaches) {
  ScratchDirectory tmp;
  WriteText(tmp / "a.qxt", "TITEL: Haus\nSTICHWORTE: Haus\nTITEL: Hof\nSTICHWORTE: Hof\n");
  WriteText(tmp / "new.ris", kNewRis);
  ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
  // As a database written elsewhere may lay it out: document 5 goes on in
  // record 7, behind the highest document 6.
  std::vector<uint8_t> doc = ReadBytes(tmp / "db/B/DOC.QX0");
  // Five records in front and one for each of the documents 5 and 6. The test depends on this,
  // since it appends record 7 by hand.
  ASSERT_EQ(doc.size(), 7u * 256);
  doc.resize(8 * 256, 0x1A);
  // The low byte of the field for the next record. Document 5 had a single record, so the field
  // was 0 and the high byte can stay as it is.
  doc[5 * 256 + 3] = 7;
  const std::string more = "weiter im Satz 7\r\n";
  // Clears the 9 bytes in front of the text; the fields that are not zero are set next. The next
  // record stays 0 and so ends the chain here.
  for (size_t i = 0; i < 9; ++i) doc[7 * 256 + i] = 0;
  doc[7 * 256] = 2;  // chunk 2
  doc[7 * 256 + 2] = ' ';
  doc[7 * 256 + 5] = 247;  // length
  doc[7 * 256 + 7] = 5;    // document 5
  std::copy(more.begin(), more.end(), doc.begin() + 7 * 256 + 9);
  // The first record's text ends where the second's begins.
  std::fill(doc.begin() + 5 * 256 + 9 + 7, doc.begin() + 6 * 256, ' ');
  testing::WriteBytes(tmp / "db/B/DOC.QX0", doc);
  // Read from the changed bytes before the add, so the comparison at the end covers the text of
  // both records.
  const std::vector<std::string> five = Documents(doc).at(5);
  std::string out;
  ASSERT_EQ(RunQxdb("add db new.ris", tmp, &out, testing::Shown::kAll), 0) << out;
  // The register still gives 6 as the highest document, but record 7 is taken, so the numbers
  // start at 8.
  EXPECT_NE(out.find("3 documents added (number 8 to 10)"), std::string::npos) << out;
  EXPECT_EQ(Documents(ReadBytes(tmp / "db/B/DOC.QX0")).at(5), five);
}

TEST(DocumentInput, RefusalsChangeNothing) {
  const struct {
    const char* name;
    const char* args;
    // Changes the freshly built database or the sources before the add; it may be null. An
    // assertion inside it leaves only the function itself, not the test.
    std::function<void(const ScratchDirectory&)> setup;
    const char* message;
  } cases[] = {
      {"a revision that did not end", "add db new.ris",
       [](const ScratchDirectory& t) {
         std::vector<uint8_t> doc = ReadBytes(t / "db/B/DOC.QX0");
         // Puts the state that an interrupted revision leaves into record 1, without having to
         // interrupt one.
         doc[256 + 8] = 1;
         testing::WriteBytes(t / "db/B/DOC.QX0", doc);
       },
       "qxdb: db: an add or revision of the database did not end; run qxdb revise db first; "
       "nothing added\n"},
      {"the plain layout", "add db new.ris --layout plain", nullptr,
       "qxdb: --layout plain: the revision keys a new document by its labelled text"},
      {"keywords left out of the text", "add db new.ris --fields authors,editors,language", nullptr,
       "qxdb: --fields must keep keywords"},
      {"no reference", "add db empty.ris", nullptr, "nothing added\n"},
      {"a source that is not there", "add db missing.ris", nullptr, "missing.ris"},
      {"DOC.QX0 full", "add db new.ris",
       [](const ScratchDirectory& t) {
         fs::remove_all(t / "db");
         // 32762 documents of one record leave just one of the 32763 places, so the first of the
         // three references would fit. Even that one must not be written.
         ASSERT_EQ(RunQxdb("generate --documents 32762 --keywords 50 --seed 1 --out db", t), 0);
       },
       "DOC.QX0 is full: the first 1 of 3 references fit"},
      {"INV.QX0 nearly full", "add db many.ris",
       [](const ScratchDirectory& t) {
         // 32,553 index blocks of 50 data bytes; 300 references of three
         // new keys each would need more than the 215 left.
         fs::remove_all(t / "db");
         ASSERT_EQ(RunQxdb("generate --documents 30000 --keywords 55000 --seed 1 --leaf-bytes 50 "
                           "--out db",
                           t),
                   0);
         std::string many;
         // 900 different keys against 215 free blocks. The refusal rests on the most that the keys
         // may need, so it can come before anything is written.
         for (int i = 0; i < 300; ++i) {
           const std::string n = std::to_string(i);
           many += "TY  - JOUR\nTI  - Neu " + n + "\nKW  - Alpha" + n + "\nKW  - Beta" + n +
                   "\nKW  - Gamma" + n + "\nER  - \n";
         }
         WriteText(t / "many.ris", many);
       },
       "qxdb: db/B/INV.QX0 holds 32,553 blocks and the keys of the new documents may need up to"},
      {"the run's lock", "add db new.ris", nullptr,
       "qxdb: db: a run of qxsuche holds the database (B/BOOL.QX0 is locked)"},
  };
  for (const auto& c : cases) {
    ScratchDirectory tmp;
    WriteText(tmp / "a.qxt", "TITEL: Haus\nSTICHWORTE: Haus\n");
    WriteText(tmp / "new.ris", kNewRis);
    WriteText(tmp / "empty.ris", "\n");
    ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
    if (c.setup) c.setup(tmp);
    // Taken after the setup, so that only what the add does counts as a change.
    const auto before = Files(tmp / "db");
    std::string err;
    // This case needs two programs at once. The search reads from a pipe that the script holds
    // open, so it stays alive and keeps its lock; the script waits up to 200 * 0.05 = 10 seconds
    // for its first output before it tries the add. Only then does it send BEENDEN, close the pipe
    // and wait for the search to end.
    if (std::string(c.name) == "the run's lock") {
      // A run of qxsuche holds the database while the add tries.
      const int code = RunScript(
          "mkfifo in\n"
          "(cd db && exec $QXSUCHE <../in >../run.out 2>&1) &\n"
          "exec 3>in\n"
          "i=0; while [ ! -s run.out ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
          "$QXDB add db new.ris 2>add.err; echo $? >add.rc\n"
          "echo BEENDEN >&3; exec 3>&-; wait\n",
          tmp);
      ASSERT_EQ(code, 0);
      // The script's own status is that of its last command, so the status of the add is passed on
      // in a file.
      const std::vector<uint8_t> rc = ReadBytes(tmp / "add.rc");
      EXPECT_EQ(std::string(rc.begin(), rc.end()), "1\n");
      const std::vector<uint8_t> e = ReadBytes(tmp / "add.err");
      err.assign(e.begin(), e.end());
    } else {
      EXPECT_EQ(RunQxdb(c.args, tmp, &err), 1) << c.name << ": " << err;
    }
    // Only a part of the message is compared, as some cases go on with counts or paths that are
    // not fixed here.
    EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
    EXPECT_EQ(Changed(before, Files(tmp / "db")), "") << c.name;
  }
}

TEST(DocumentInput, WithoutTheRevisionTheSearchWaitsForIt) {
  ScratchDirectory tmp;
  WriteText(tmp / "a.qxt", "TITEL: Haus\nSTICHWORTE: Haus\n");
  WriteText(tmp / "new.ris", kNewRis);
  ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
  ASSERT_EQ(RunQxdb("add db new.ris --no-revise", tmp), 0);
  // The same search is run before and after the revision, so the different answers can only come
  // from the revision.
  const char* search = "cd db && printf 'FINDEN GARTEN\\nBEENDEN\\nN\\n' | $QXSUCHE >../run.out\n";
  ASSERT_EQ(RunScript(search, tmp), 0);
  std::vector<uint8_t> out = ReadBytes(tmp / "run.out");
  // The literal is divided after \xBC because the letters b and e that follow are hex digits and
  // would be taken into the escape.
  EXPECT_NE(std::string(out.begin(), out.end())
                .find("Der Suchindex muss zuerst \xC3\xBC"
                      "berarbeitet werden "),
            std::string::npos);
  ASSERT_EQ(RunQxdb("revise db", tmp), 0);
  ASSERT_EQ(RunScript(search, tmp), 0);
  out = ReadBytes(tmp / "run.out");
  const std::string text(out.begin(), out.end());
  EXPECT_EQ(text.find("Der Suchindex muss"), std::string::npos) << text;
  EXPECT_NE(text.find("GARTEN"), std::string::npos) << text;
}

// What a run of qxsuche started in the middle of an add met.
struct RunDuringAdd {
  std::string db;
  std::string output;
  bool changedFiles = false;
};
// The hook is called without arguments, so this global carries the path of the database into it
// and what the run met back to the test.
RunDuringAdd runDuringAdd;

// Called from inside the add, which stands still until the hook returns. Both readings of the
// files fall into that pause, so a difference between them comes from the run and not from the
// add.
void StartARun() {
  const auto before = Files(runDuringAdd.db);
  // The output goes beside the database and not into it; otherwise the second reading would find a
  // new file.
  const std::string out = runDuringAdd.db + "/../during.out";
  const std::string cmd = "cd '" + runDuringAdd.db + "' && printf 'FINDEN HAUS\\nBEENDEN\\n' | " +
                          QX_BINARY_DIR "/qxsuche >'" + out + "' 2>&1";
  std::system(cmd.c_str());
  const std::vector<uint8_t> text = ReadBytes(out);
  runDuringAdd.output.assign(text.begin(), text.end());
  runDuringAdd.changedFiles = Files(runDuringAdd.db) != before;
}

TEST(DocumentInput, ARunStartedDuringAnAddIsRefusedAndTheAddEnds) {
  ScratchDirectory tmp;
  WriteText(tmp / "a.qxt", "TITEL: Haus\nSTICHWORTE: Haus\n");
  WriteText(tmp / "new.ris", kNewRis);
  ASSERT_EQ(RunQxdb("build a.qxt new.ris --out whole", tmp), 0);
  ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
  runDuringAdd = {tmp / "db", "", false};
  // The run starts just before the add commits its register.
  qx::FaultPlan plan;
  // The rule picks the rename and marks it as a kill, but the hook set below starts a search and
  // returns instead of ending the process. The add then goes on from the same point, which makes
  // the rule a way to stop in the middle.
  qx::FaultRule commit;
  commit.op = qx::FaultOp::kRename;
  commit.kill = true;
  plan.rules.push_back(commit);
  HoldOptions hold;
  hold.faults = &plan;
  hold.killHook = StartARun;
  DocumentInputResult result;
  ReviseSummary summary;
  ASSERT_TRUE(AddToDatabase(tmp / "db", {tmp / "new.ris"}, {}, true, hold, result, summary).ok);
  // The run must have been turned away at the lock, and the next line makes sure that it did not
  // answer the search all the same.
  EXPECT_NE(runDuringAdd.output.find("B:BOOL.QX0 255"), std::string::npos) << runDuringAdd.output;
  EXPECT_EQ(runDuringAdd.output.find("HAUS (1)"), std::string::npos) << runDuringAdd.output;
  EXPECT_FALSE(runDuringAdd.changedFiles) << runDuringAdd.output;
  // The add has to end as if nobody had disturbed it, with the same texts and keys as one build of
  // both sources.
  EXPECT_EQ(ContentsOf(tmp / "db"), ContentsOf(tmp / "whole"));
  std::string err;
  EXPECT_EQ(RunQxdb("check db", tmp, &err, testing::Shown::kAll), 0) << err;
}

[[noreturn]] void KillNow() {
  // SIGKILL cannot be caught, so no destructor runs and no buffer is flushed, just as in a real
  // kill. The exit behind it only keeps the promise not to return.
  std::raise(SIGKILL);
  std::_Exit(99);
}

// Runs the add in a child process whose n-th file operation kills it;
// true when it was killed, false when it ran to its end first.
bool AddKilledAt(const std::string& db, const std::string& source, int n) {
  const pid_t child = ::fork();
  if (child == 0) {
    // The rule names no kind of operation, only its number, so it counts file operations of every
    // kind and each one becomes a kill point in turn.
    qx::FaultPlan plan;
    qx::FaultRule kill;
    kill.nth = n;
    kill.kill = true;
    plan.rules.push_back(kill);
    HoldOptions hold;
    hold.faults = &plan;
    hold.killHook = [] { KillNow(); };
    DocumentInputResult result;
    ReviseSummary summary;
    const Status st = AddToDatabase(db, {source}, {}, true, hold, result, summary);
    // Leaves without running exit handlers or static destructors, because the child is a copy of
    // the test program and must not carry on as a second one.
    std::_Exit(st.ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Only death by SIGKILL counts as the planned kill. Any other end has to be an exit with 0; a
  // crash or a failed add is recorded as an error, and the false that follows ends the caller's
  // loop.
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "kill point " << n;
  return false;
}

TEST(DocumentInput, AKillAtAnyFileOperationIsCompletedByTheRevision) {
  ScratchDirectory tmp;
  WriteText(tmp / "new.ris", kNewRis);
  const std::string first = kSample + "buecher.ris";
  ASSERT_EQ(RunQxdb("build " + first + " new.ris --out whole", tmp), 0);
  ASSERT_EQ(RunQxdb("build " + first + " --out start", tmp), 0);
  const Contents whole = ContentsOf(tmp / "whole");
  const Contents start = ContentsOf(tmp / "start");
  int kills = 0;
  // Tries the kill points one after the other until an add gets through without meeting its own.
  // The 500 is only a bound that keeps the loop from running on without end.
  for (int n = 1; n < 500; ++n) {
    fs::remove_all(tmp / "db");
    // Every kill point starts from a fresh copy, so damage from one cannot hide or cause a failure
    // at the next.
    fs::copy(tmp / "start", tmp / "db", fs::copy_options::recursive);
    if (!AddKilledAt(tmp / "db", tmp / "new.ris", n)) break;
    ++kills;
    const uint8_t state = RevisionState(tmp / "db");
    std::string err;
    // State 1 is met only for some kill points; before it is set, or once the revision is
    // complete, the search has no reason to refuse.
    if (state == 1) {
      // The search refuses the database until the revision has run.
      RunScript("cd db && printf 'BEENDEN\\n' | $QXSUCHE >../run.out 2>&1\n", tmp);
      const std::vector<uint8_t> out = ReadBytes(tmp / "run.out");
      EXPECT_NE(std::string(out.begin(), out.end())
                    .find("Die vorherige \xC3\x9C"
                          "berarbeitung wurde abnormal beendet."),
                std::string::npos)
          << n;
    }
    // The revision is run whatever the state is, so it must also succeed on a database that the
    // killed add had not yet touched.
    ASSERT_EQ(RunQxdb("revise db", tmp, &err), 0) << "kill point " << n << ": " << err;
    EXPECT_EQ(RunQxdb("check db", tmp, &err, testing::Shown::kAll), 0)
        << "kill point " << n << ": " << err;
    const Contents after = ContentsOf(tmp / "db");
    // Either nothing was added or all of it, never a part.
    EXPECT_TRUE(after == start || after == whole) << "kill point " << n;
    // The add runs again on what the kill left, and then it is all there.
    ASSERT_EQ(RunQxdb("add db new.ris", tmp, &err), 0) << "kill point " << n << ": " << err;
    // If the kill came before the add took effect, the second add brings the full set. If the
    // first add was completed by the revision, the same three references are appended once more,
    // as adding does not look for duplicates.
    EXPECT_EQ(ContentsOf(tmp / "db").documents.size(),
              after == start ? whole.documents.size() : whole.documents.size() + 3)
        << "kill point " << n;
    ASSERT_EQ(RunQxdb("check db", tmp, &err, testing::Shown::kAll), 0)
        << "kill point " << n << ": " << err;
  }
  // Guards against a test that passes because no kill ever happened, for instance if the rule no
  // longer matched.
  EXPECT_GT(kills, 10);
  // The loop left the database of its last round, in which the add ran undisturbed, so it must
  // equal the build of all sources.
  EXPECT_EQ(ContentsOf(tmp / "db"), whole);
  std::printf("document input: %d kill points tried\n", kills);
}

}  // namespace
}  // namespace qxdb
