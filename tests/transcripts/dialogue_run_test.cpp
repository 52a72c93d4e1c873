// Black-box dialogues of whole runs: every expected console byte and file byte
// below is written out from the program's documented behaviour, not taken from
// the program or from shared test texts. Console texts are compared as the
// UTF-8 the console shows; terminal texts from the configuration arrive raw.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/database_fixture.h"
#include "support/transcript.h"

namespace qxtest {
namespace {

using Files = std::map<std::string, std::string>;

// A negative count would turn into a huge size_t and make the string constructor throw, so callers
// have to keep n at zero or above.
std::string Blanks(int n) { return std::string(n, ' '); }

// The rule is as wide as the title line, 41 characters. A changed title needs the dash count
// changed with it.
const std::string kBannerText =
    "Rodedovureridud HBX     Informationssuche\n" + std::string(41, '-') + "\n";

// The 22 lines of the help screen, laid out field by field.
const std::string kHelpText =
    "Die folgende Befehle stehen zur Verfügung:\n"
    "\n"
    "Befehl" +
    Blanks(6) + "Wert" + Blanks(4) +
    "Funktion\n"
    "\n"
    "\n"
    "FINDEN" +
    Blanks(6) + "Wort" + Blanks(4) + "Sucht nach allen Dokumenten,die <Wort> enthalten\n" + "ODER" +
    Blanks(8) + "Wort" + Blanks(4) +
    "Schon selektierte Dokumente + andere, die <Wort> enthalten\n" + "UND" + Blanks(9) + "Wort" +
    Blanks(4) + "Schon selektierte Dokumente, die auch <Wort> enthalten\n" + "NICHT" + Blanks(7) +
    "Wort" + Blanks(4) + "Schon selektierte Dokumente, die <Wort> nicht enthalten\n" + "TITEL" +
    Blanks(5) + "(Zeilen)" + Blanks(2) + "Titel (und Text) der selektierten Dokumenten zeigen\n" +
    "ZEIGEN" + Blanks(6) + "(Nr)" + Blanks(4) + "Darstellen von sel. (spez.) Dokumenten\n" +
    Blanks(54) + "\n" + Blanks(55) + "\n" + "ABSPeichern" + Blanks(1) + "(Nr)" + Blanks(4) +
    "Speichern von sel. (spez.) Dokumenten\n" + "GESCHichte" + Blanks(10) +
    "Zeigt die Suchbefehle und Ergebnisse\n" + "ENTfernen" + Blanks(3) + "(n)" + Blanks(5) +
    "Geht um (n) Suchstufen zurück (RET=1)\n" + "INDEX" + Blanks(6) + "(Wort)" + Blanks(3) +
    "Zeigt die Schlüsselwörter ab <Wort>\n" + "SYNonyme" + Blanks(4) + "EIN" + Blanks(5) +
    "Synonym-Suche aktivieren\n" + "SYNonyme" + Blanks(4) + "AUS" + Blanks(5) +
    "Synonym-Suche ausschalten\n" + "BEENDEN" + Blanks(13) + "Rückkehr in den Hauptverteiler\n" +
    "HILFE" + Blanks(15) + "Zeigt dieses Bild\n" + "\n";

// There is no line end after RETURN. The typed RETURN is not part of the compared output, so
// whatever is shown next follows directly on this text.
const std::string kWaitText = "Notieren Sie die Fehlermeldung\nund drücken Sie RETURN";
const std::string kFindenFirst = "Der Befehl FINDEN muss zuerst ausgeführt werden\n";
const std::string kUnknown = "Unbekannter Befehl\n";
const std::string kValueMissing = "Zusätzliche Angabe erforderlich\n";
// The blank before the line end belongs to the expected output. Trimming it would break the
// comparisons in the restricted run.
const std::string kReworkFirst = "Der Suchindex muss zuerst überarbeitet werden \n";
// The text closes with an empty line and the prompt opens with another line end, so a prompt after
// this reminder stands two empty lines below it.
const std::string kOnlyTwo = "Die einzigen möglichen Kommandos sind HILFE und BEENDEN\n\n";
const std::string kIndexFaulty = "\nSuchindex fehlerhaft\n";
// The batch file uses CR LF line ends. These two lines are expected after an ordinary end and also
// after failed start-ups and failed hand-overs.
const std::string kMenuBatchBytes = "QXMENY\r\nQX0\r\n";

// The leading line end belongs to the prompt and nothing follows the final blank, so expected
// texts can be joined without separators. Starting from a std::string makes the + append the drive
// character instead of doing pointer arithmetic on the literal. PromptOn('B') gives an empty
// line's break followed by "Datenplatte: B. Befehl eingeben: ".
std::string PromptOn(char drive) {
  return std::string("\nDatenplatte: ") + drive + ". Befehl eingeben: ";
}
const std::string kPromptText = PromptOn('B');

// A file error report line: message, name, status right-aligned in four columns.
std::string Report(const std::string& message, const std::string& name, int status) {
  // The padding is what the digits leave of four columns: status 1 gets three blanks, 255 gets
  // one, and 1234 gets none and touches the file name. A status of five digits would ask Blanks
  // for -1 and throw.
  std::string number = std::to_string(status);
  return message + name + Blanks(4 - static_cast<int>(number.size())) + number + "\n";
}
// A file that cannot be opened or created is reported with the fixed status 255, which is why no
// status is passed in.
std::string OpenFailed(const std::string& name) {
  return Report("Fehler beim Öffnen der Datei: ", name, 255);
}
// The status varies here: the cases below expect 1 when a record lies past the end of the file and
// 101 when an injected write failure names no status of its own.
std::string IoFailed(const std::string& name, int status) {
  return Report("Schreib/Lesefehler auf Datei: ", name, status);
}
// The status is fixed at 255 because a close or delete that ends with another status is not
// reported at all; OnlyStatus255IsAFailedClose checks that for the close.
std::string CloseFailed(const std::string& name) {
  return Report("Fehler bei Dateiabschluss: ", name, 255);
}

// What an ordinary start-up shows before the first prompt.
const std::string kStarted = kBannerText + kHelpText;

// A numbered document that is not there, and a number that is no number:
// the empty line that every display begins with, then the refusals.
const std::string kShownNotFound = "\nDokument nicht gefunden\n";
// The bad number is refused and the lookup then still runs and fails, so two refusals appear under
// a single leading empty line.
const std::string kShownBadNumber = "\nUnbekannter Wert\nDokument nicht gefunden\n";
// ZEIGEN 5 of the fixture's one document.
const std::string kShownFirstDocument =
    "\n     5  ERSTES DOKUMENT\n" + std::string(75, '-') + "\nText\n";

// The result is an independent map, so a test can damage, remove or add entries before the run and
// still compare against the same map afterwards.
Files Database(const DatabaseOptions& options = {}) { return MinimalDatabase(options); }

// Tests that type "ver" need this option: without it the command is answered as unknown. The price
// is that "finden" in small letters is no longer recognised, as the command tests show.
DatabaseOptions LowerCaseKept() {
  DatabaseOptions o;
  o.system.keepLowerCase = true;
  return o;
}

// The input holds every line the run may read, including one empty line for each wait after an
// error report. Text that runs out at a prompt ends the run like BEENDEN. An empty plan injects no
// failure, and log has to be true wherever Logged or Mentions is used on the result.
TranscriptResult RunDialogue(const Files& files, const std::string& input,
                             const std::string& plan = "", bool log = false) {
  TranscriptCase c;
  c.files = files;
  c.input = input;
  c.faultPlan = plan;
  c.wantFaultLog = log;
  return RunTranscript(c);
}

// Matches the end of a log line and demands a blank before the match, so "write B:DOC.QX0" is not
// found inside a longer word such as "rewrite B:DOC.QX0". The name must also be the last thing on
// the line.
bool Logged(const TranscriptResult& r, const std::string& opAndName) {
  return std::any_of(r.faultLog.begin(), r.faultLog.end(), [&](const std::string& line) {
    // The strict comparison comes first because it guarantees a character in front of the match;
    // with equal lengths the index in the last condition would wrap below zero.
    return line.size() > opAndName.size() &&
           line.compare(line.size() - opAndName.size(), opAndName.size(), opAndName) == 0 &&
           line[line.size() - opAndName.size() - 1] == ' ';
  });
}
// Looks for the text anywhere in a line, which is looser than Logged and therefore the stronger
// tool for showing that a file, or a whole drive with "B:", was not touched.
bool Mentions(const TranscriptResult& r, const std::string& name) {
  return std::any_of(r.faultLog.begin(), r.faultLog.end(),
                     [&](const std::string& line) { return line.find(name) != std::string::npos; });
}

// A control record of the history file.
struct Control {
  // 18 marks a fresh run. The tests treat 5 as a hand-over that carries its selection into the
  // next run and 6 as a numbered hand-over without one; the other values tried count as a fresh
  // run.
  uint8_t state = 18;
  uint8_t synonymSearch = 0;
  uint16_t currentFirst = 0;
  uint16_t currentCount = 0;
  uint16_t handedOverDocument = 0;
  // Record number and byte offset together say where a bare ZEIGEN goes on. Document numbers take
  // two bytes each, so offset 2 skips the first document of the list.
  uint16_t resumeRecord = 0;
  uint16_t resumeOffset = 0;
  // Each pair is written as two 16-bit numbers, and their count goes into a single byte in front
  // of them.
  std::vector<std::pair<uint16_t, uint16_t>> history;
};

// Builds the 512-byte record with its numbers in little-endian order; the first two bytes stay
// zero. The default Control gives a record that is zero except for the 18 in byte 2.
std::string ControlBytes(const Control& c) {
  std::string r(512, '\0');
  r[2] = static_cast<char>(c.state);
  r[3] = static_cast<char>(c.synonymSearch);
  PutLE16At(r, 4, c.currentFirst);
  PutLE16At(r, 6, c.currentCount);
  PutLE16At(r, 8, c.handedOverDocument);
  PutLE16At(r, 10, c.resumeRecord);
  PutLE16At(r, 12, c.resumeOffset);
  r[14] = static_cast<char>(c.history.size());
  // Entries of four bytes start at the odd offset 15: entry 0 fills 15 to 18, entry 1 fills 19 to
  // 22. At most 124 entries fit, the last one ending at byte 510 of a 512-byte record.
  for (size_t i = 0; i < c.history.size(); ++i) {
    PutLE16At(r, 15 + 4 * i, c.history[i].first);
    PutLE16At(r, 17 + 4 * i, c.history[i].second);
  }
  return r;
}

// One step-list record: FINDEN of a value with the given documents.
std::string StepRecord(uint16_t own, const std::string& value, const std::vector<uint16_t>& docs) {
  // Every later replace swaps a field for one of equal length, so the record keeps its 512 bytes
  // and the zeros between the fields stay in place.
  std::string r(512, '\0');
  const size_t l = value.size();
  // The numbers in front of the value are little-endian, while those behind it are big-endian, so
  // the document count appears twice in different byte orders.
  PutLE16At(r, 0, own);
  PutLE16At(r, 9, static_cast<uint16_t>(docs.size()));
  r[11] = 1;
  r[12] = static_cast<char>(l);
  r.replace(13, l, value);
  // The fields after the value move with its length. For HAUS, l is 4: the value fills bytes 13 to
  // 16, the count 18 and 19, the list length in bytes 22 and 23, and the document numbers begin at
  // 24.
  r.replace(14 + l, 2, BE16(static_cast<uint16_t>(docs.size())));
  r.replace(18 + l, 2, BE16(static_cast<uint16_t>(2 * docs.size())));
  // The list has no bounds check. With a four-letter value, 244 document numbers fill the record
  // up to its last byte; a longer list would make the string grow or the replace throw.
  for (size_t i = 0; i < docs.size(); ++i) r.replace(20 + l + 2 * i, 2, BE16(docs[i]));
  return r;
}

// The bytes of the control record that no cursor position decides (all but 8-13).
std::string ControlOutsideCursor(const std::string& record) {
  // Drops the handed-over document and the resume position, which leaves 506 of 512 bytes. A
  // record shorter than 14 bytes would make substr throw, so the tests assert the file size before
  // they call this.
  return record.substr(0, 8) + record.substr(14);
}

// ---------------------------------------------------------------------------
// Start-up, banner and help screen.

TEST(DialogueStartup, FirstRunShowsBannerHelpAndPromptAndCreatesTheWorkingFiles) {
  // The input map is kept so that the data files can be compared with their bytes from before the
  // run. BOOL.QX0 exists only while the program runs here: BEENDEN removes it, whereas DUMMY1.QX0
  // stays as five zeroed records of 256 bytes.
  const Files files = Database();
  const TranscriptResult r = RunDialogue(files, "BEENDEN\n");
  EXPECT_TRUE(SameText(kStarted + kPromptText, r.output));
  EXPECT_EQ(0, r.exitStatus);
  ExpectFileBytes(r, "QX1.BAT", kMenuBatchBytes);
  ExpectFileBytes(r, "B/DUMMY1.QX0", std::string(5 * 256, '\0'));
  EXPECT_FALSE(r.Exists("B/BOOL.QX0"));
  // The whole list is compared, so a stray file fails the test as surely as a missing one. The
  // entries must stay in sorted order.
  const std::vector<std::string> left{"B/ACCESS.QX0", "B/DOC.QX0", "B/DUMMY1.QX0", "B/INV.QX0",
                                      "B/TERM.QX0",   "QX1.BAT",   "QXSYS.COM"};
  EXPECT_EQ(left, r.Files());
  for (const char* name : {"B/DOC.QX0", "B/ACCESS.QX0", "B/TERM.QX0", "B/INV.QX0", "QXSYS.COM"})
    ExpectFileBytes(r, name, files.at(name));
}

// The second line end in the input answers the wait that the failed delete causes. That failure
// also turns the exit status into 1, although the batch file is written normally.
TEST(DialogueStartup, HistoryFileIsCreatedAsAFreshControlRecord) {
  // A failing delete at the close leaves the file to be looked at.
  const TranscriptResult r = RunDialogue(Database(), "BEENDEN\n\n", "fail delete B:BOOL.QX0");
  EXPECT_TRUE(SameText(kStarted + kPromptText + CloseFailed("B:BOOL.QX0") + kWaitText, r.output));
  ExpectFileBytes(r, "B/BOOL.QX0", ControlBytes({}));
  ExpectFileBytes(r, "QX1.BAT", kMenuBatchBytes);
  EXPECT_EQ(1, r.exitStatus);
}

// The start text is expected once, while the clear text precedes the banner and each help screen,
// including the one HILFE asks for. The hand-over text is configured but must not appear, because
// BEENDEN ends the run. The byte 0x81 is not valid UTF-8 by itself, so converting these texts
// would show.
TEST(DialogueStartup, TerminalTextsAreSentRawInTheirOrder) {
  DatabaseOptions o;
  o.system.startText = "<START:\x81\x1B[0m>!!";  // 15 bytes, sent whole
  o.system.screenClearText = "\x1B[2J";
  o.system.handOverText = "<HAND>";
  // Guards the literal itself: a hex escape that swallowed a following character would change the
  // length and make the comparison below test something else.
  ASSERT_EQ(15u, o.system.startText.size());
  const TranscriptResult r = RunDialogue(Database(o), "HILFE\nBEENDEN\n");
  const std::string clear = "\x1B[2J";
  EXPECT_TRUE(SameText(o.system.startText + clear + kBannerText + clear + kHelpText + kPromptText +
                           clear + kHelpText + kPromptText,
                       r.output));
}

// With the letter 'b', the prompt and the batch line keep the small letter as configured, while
// the files are found under the upper-case directory B. "ver 5" is used as the input because a
// hand-over names the drive in QX1.BAT and leaves BOOL.QX0 behind to be checked.
TEST(DialogueStartup, DriveLetterNamesThePromptAndTheFiles) {
  for (const char drive : {'C', 'b'}) {
    SCOPED_TRACE(drive);
    DatabaseOptions o = LowerCaseKept();
    o.system.dataDrive = drive;
    const std::string dir(1, static_cast<char>(std::toupper(drive)));
    Files files;
    // Names with a drive directory have their slash at index 1 and get the new letter: with drive
    // C, "B/DOC.QX0" becomes "C/DOC.QX0". QXSYS.COM has no directory and keeps its name.
    for (const auto& [name, bytes] : Database(o))
      files[name[1] == '/' ? dir + name.substr(1) : name] = bytes;
    const TranscriptResult r = RunDialogue(files, "ver 5\n");
    EXPECT_TRUE(SameText(kStarted + PromptOn(drive), r.output));
    EXPECT_TRUE(r.Exists(dir + "/DUMMY1.QX0"));
    EXPECT_TRUE(r.Exists(dir + "/BOOL.QX0"));
    ExpectFileBytes(r, "QX1.BAT", "QXEDIT " + std::string(1, drive) + ":WORK0.TXT\r\nQX0\r\n");
    EXPECT_EQ(0, r.exitStatus);
  }
}

TEST(DialogueStartup, HostNamesAreFoundWhateverTheirCase) {
  Files lower;
  for (const auto& [name, bytes] : Database()) {
    std::string n = name;
    // For a name without a slash, find returns npos and adding 1 wraps to 0, so the whole name is
    // lowered. With a slash the loop starts behind it and the directory letter stays upper case.
    for (size_t i = n.find('/') + 1; i < n.size(); ++i)
      n[i] = static_cast<char>(std::tolower(n[i]));
    lower[n] = bytes;
  }
  // Shows that the renaming took effect; otherwise the run could pass on upper-case names and
  // prove nothing.
  ASSERT_TRUE(lower.count("qxsys.com") && lower.count("B/doc.qx0"));
  const TranscriptResult r = RunDialogue(lower, "BEENDEN\n");
  EXPECT_TRUE(SameText(kStarted + kPromptText, r.output));
  EXPECT_TRUE(r.Exists("B/DUMMY1.QX0"));
  EXPECT_EQ(0, r.exitStatus);
}

// 300 bytes is neither the size of a newly created file nor a multiple of 256, so padding, cutting
// or rewriting the file would each be noticed.
TEST(DialogueStartup, ExistingDummyFileIsUsedAsItIs) {
  Files files = Database();
  files["B/DUMMY1.QX0"] = std::string(300, 'X');
  const TranscriptResult r = RunDialogue(files, "BEENDEN\n");
  EXPECT_TRUE(SameText(kStarted + kPromptText, r.output));
  ExpectFileBytes(r, "B/DUMMY1.QX0", std::string(300, 'X'));
}

// One byte short is refused exactly like a missing or empty file, while 1281 bytes start normally:
// the length is a minimum and the surplus is ignored.
TEST(DialogueStartup, ConfigurationFileOfTheRightSizeOnly) {
  struct Case {
    const char* name;
    int size;  // -1: no file
    bool starts;
  };
  for (const Case& c : {Case{"missing", -1, false}, Case{"1279 bytes", 1279, false},
                        Case{"1281 bytes", 1281, true}, Case{"empty", 0, false}}) {
    SCOPED_TRACE(c.name);
    Files files = Database();
    std::string system = files["QXSYS.COM"];
    // Growing the file pads it with 'Z', shrinking it cuts the end. For the missing file the
    // result is thrown away, since the entry is erased and not put back.
    system.resize(c.size < 0 ? 0 : c.size, 'Z');
    files.erase("QXSYS.COM");
    if (c.size >= 0) files["QXSYS.COM"] = system;
    const TranscriptResult r = RunDialogue(files, "BEENDEN\n");
    if (c.starts) {
      EXPECT_TRUE(SameText(kStarted + kPromptText, r.output));
      EXPECT_EQ(0, r.exitStatus);
    } else {
      // This report has no status column, so it is written out instead of using IoFailed. It also
      // comes without banner and without a wait, yet QX1.BAT is still written.
      EXPECT_TRUE(SameText("Schreib/Lesefehler auf Datei: QXSYS.COM\n", r.output));
      EXPECT_EQ(1, r.exitStatus);
      EXPECT_FALSE(r.Exists("B/BOOL.QX0"));
      EXPECT_FALSE(r.Exists("B/DUMMY1.QX0"));
      for (const char* name : {"B/DOC.QX0", "B/ACCESS.QX0", "B/TERM.QX0"})
        ExpectFileBytes(r, name, files.at(name));
    }
    ExpectFileBytes(r, "QX1.BAT", kMenuBatchBytes);
  }
}

// The log is requested because an unchanged file would not show that it had been opened or read.
// No operation may name drive B, even though the data files are all present.
TEST(DialogueStartup, MissingConfigurationTouchesNoDataFile) {
  Files files = Database();
  files.erase("QXSYS.COM");
  const TranscriptResult r = RunDialogue(files, "", "", true);
  EXPECT_TRUE(SameText("Schreib/Lesefehler auf Datei: QXSYS.COM\n", r.output));
  EXPECT_FALSE(Mentions(r, "B:"));
}

// Failed start-ups: what is shown, in which order, and how many waits.
TEST(DialogueStartup, FailedStartUpsReportInOrderWithTheirWaits) {
  struct Case {
    const char* name;
    // May be empty, which nullptr in the table gives; such a case starts from the intact database
    // and relies on its plan alone.
    std::function<void(Files&)> damage;
    std::string plan;
    std::string expected;
    // Tells whether BOOL.QX0 is there after the run. Only the case where an existing file could
    // not be opened expects it to stay; in the other fresh starts it is absent or removed.
    bool historyLeft;
    bool dummyLeft;
  };
  // The cases follow the order in which the start-up reaches the files: BOOL.QX0 before the help
  // screen, then DOC, ACCESS, TERM, DUMMY1 and INV after it. A failure at DUMMY1.QX0 or INV.QX0 is
  // followed by two waits, an earlier one by a single wait. "#3" makes the third write fail, so
  // two records remain.
  const std::vector<Case> cases = {
      {"no drive directory",
       [](Files& f) {
         for (const char* n : {"B/DOC.QX0", "B/ACCESS.QX0", "B/TERM.QX0", "B/INV.QX0"}) f.erase(n);
       },
       "", kBannerText + OpenFailed("B:BOOL.QX0") + kWaitText, false, false},
      {"history file cannot be opened", [](Files& f) { f["B/BOOL.QX0"] = ControlBytes({}); },
       "fail open B:BOOL.QX0", kBannerText + OpenFailed("B:BOOL.QX0") + kWaitText, true, false},
      {"history file cannot be created", nullptr, "fail create B:BOOL.QX0",
       kBannerText + OpenFailed("B:BOOL.QX0") + kWaitText, false, false},
      {"history control record cannot be written", nullptr, "fail write B:BOOL.QX0",
       kBannerText + IoFailed("B:BOOL.QX0", 101) + kWaitText, false, false},
      {"DOC.QX0 missing", [](Files& f) { f.erase("B/DOC.QX0"); }, "",
       kStarted + OpenFailed("B:DOC.QX0") + kWaitText, false, false},
      {"DOC.QX0 header past the end", [](Files& f) { f["B/DOC.QX0"].resize(256); }, "",
       kStarted + IoFailed("B:DOC.QX0", 1) + kWaitText, false, false},
      {"ACCESS.QX0 missing", [](Files& f) { f.erase("B/ACCESS.QX0"); }, "",
       kStarted + OpenFailed("B:ACCESS.QX0") + kWaitText, false, false},
      {"ACCESS.QX0 empty", [](Files& f) { f["B/ACCESS.QX0"] = ""; }, "",
       kStarted + IoFailed("B:ACCESS.QX0", 1) + kWaitText, false, false},
      {"TERM.QX0 missing", [](Files& f) { f.erase("B/TERM.QX0"); }, "",
       kStarted + OpenFailed("B:TERM.QX0") + kWaitText, false, false},
      {"DUMMY1.QX0 cannot be created", nullptr, "fail create B:DUMMY1.QX0",
       kStarted + OpenFailed("B:DUMMY1.QX0") + kWaitText + kWaitText, false, false},
      {"DUMMY1.QX0 cannot be opened", [](Files& f) { f["B/DUMMY1.QX0"] = ""; },
       "fail open B:DUMMY1.QX0", kStarted + OpenFailed("B:DUMMY1.QX0") + kWaitText + kWaitText,
       false, true},
      {"disk full after two DUMMY1.QX0 records", nullptr, "fail write B:DUMMY1.QX0 #3",
       kStarted + IoFailed("B:DUMMY1.QX0", 101) + kWaitText + kWaitText, false, true},
      {"INV.QX0 cannot be opened", nullptr, "fail open B:INV.QX0",
       kStarted + OpenFailed("B:INV.QX0") + kWaitText + kWaitText, false, true},
      {"INV.QX0 empty", [](Files& f) { f["B/INV.QX0"] = ""; }, "",
       kStarted + IoFailed("B:INV.QX0", 1) + kWaitText + kWaitText, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Files files = Database();
    if (c.damage) c.damage(files);
    // More lines than waits: a prompt reached by mistake would show.
    const TranscriptResult r = RunDialogue(files, "\n\n\n\nBEENDEN\n", c.plan);
    EXPECT_TRUE(SameText(c.expected, r.output));
    EXPECT_EQ(1, r.exitStatus);
    ExpectFileBytes(r, "QX1.BAT", kMenuBatchBytes);
    EXPECT_EQ(c.historyLeft, r.Exists("B/BOOL.QX0"));
    EXPECT_EQ(c.dummyLeft, r.Exists("B/DUMMY1.QX0"));
    for (const auto& [name, bytes] : files)  // headers never read stay as they were
      if (name != "B/DUMMY1.QX0") ExpectFileBytes(r, name, bytes);
  }
}

// The plan's "status" overrides the status the failure would otherwise have. 1 needs three filling
// blanks, 42 two, 100 one, and 1234 leaves no gap between name and number.
TEST(DialogueStartup, ReportStatusFillsFourColumns) {
  for (const int status : {1, 42, 100, 1234}) {
    SCOPED_TRACE(status);
    const TranscriptResult r =
        RunDialogue(Database(), "\n", "fail read B:DOC.QX0 status " + std::to_string(status));
    EXPECT_TRUE(SameText(kStarted + IoFailed("B:DOC.QX0", status) + kWaitText, r.output));
    EXPECT_EQ(1, r.exitStatus);
  }
}

// The two records written before the third write fails are kept, so the file is left at 512 bytes
// instead of being removed or filled up.
TEST(DialogueStartup, DummyFileLeftByAFullDiskHoldsTheRecordsWritten) {
  const TranscriptResult r = RunDialogue(Database(), "\n\n", "fail write B:DUMMY1.QX0 #3");
  ExpectFileBytes(r, "B/DUMMY1.QX0", std::string(2 * 256, '\0'));
}

TEST(DialogueStartup, RevisionStateDecidesWhetherTheRunMayStart) {
  const std::string abnormal =
      "\nDie vorherige Überarbeitung wurde abnormal beendet.\n"
      "Eventuelle Fehler korrigieren und nochmal Überarbeiten\n";
  // Only 0 and 4 let the run go on; the other values end it with the report, one wait and exit
  // status 1. The faulty index placed beside them fixes the order of the checks: its warning shows
  // for 0 and 4 and is absent after the report. DUMMY1.QX0 exists by then, so it is created before
  // the revision state is judged.
  for (const int state : {0, 4, 1, 2, 3, 5, 8, 255}) {
    SCOPED_TRACE(state);
    DatabaseOptions o;
    o.revisionState = static_cast<uint8_t>(state);
    Files files = Database(o);
    files["B/INV.QX0"] = IndexBlock(2, "");  // a faulty index is not looked at after the report
    const bool ok = state == 0 || state == 4;
    const TranscriptResult r = RunDialogue(files, ok ? "BEENDEN\n" : "\n\nBEENDEN\n");
    if (ok) {
      EXPECT_TRUE(SameText(kStarted + kIndexFaulty + kPromptText, r.output));
      EXPECT_EQ(0, r.exitStatus);
    } else {
      EXPECT_TRUE(SameText(kStarted + abnormal + kWaitText, r.output));
      EXPECT_EQ(1, r.exitStatus);
      EXPECT_TRUE(r.Exists("B/DUMMY1.QX0"));
    }
    EXPECT_FALSE(r.Exists("B/BOOL.QX0"));
    ExpectFileBytes(r, "QX1.BAT", kMenuBatchBytes);
    ExpectFileBytes(r, "B/DOC.QX0", files.at("B/DOC.QX0"));
  }
}

// Only root kind 0 passes silently. A faulty root is a warning and the run goes on with exit
// status 0. A missing index file is accepted without a word and not created, unlike one that is
// there but cannot be opened or is empty, which ends the start-up.
TEST(DialogueStartup, IndexFileCheck) {
  struct Case {
    const char* name;
    int rootKind;  // -1: no INV.QX0
    std::string shown;
  };
  for (const Case& c : {Case{"root kind 0", 0, ""}, Case{"root kind 2", 2, kIndexFaulty},
                        Case{"root kind 1", 1, kIndexFaulty}, Case{"no index file", -1, ""}}) {
    SCOPED_TRACE(c.name);
    Files files = Database();
    if (c.rootKind < 0) {
      files.erase("B/INV.QX0");
    } else {
      files["B/INV.QX0"][4] = static_cast<char>(c.rootKind);
    }
    // HILFE is typed to show that the warning belongs to the start-up: the second help screen
    // comes without it.
    const TranscriptResult r = RunDialogue(files, "HILFE\nBEENDEN\n");
    EXPECT_TRUE(SameText(kStarted + c.shown + kPromptText + kHelpText + kPromptText, r.output));
    EXPECT_EQ(0, r.exitStatus);
    EXPECT_EQ(c.rootKind >= 0, r.Exists("B/INV.QX0"));
    if (c.rootKind >= 0) ExpectFileBytes(r, "B/INV.QX0", files.at("B/INV.QX0"));
  }
}

TEST(DialogueStartup, HeaderRecordsAreWrittenBackUnchanged) {
  Files files = Database(LowerCaseKept());
  // The references into the map stay valid while other entries are looked up or added, so doc and
  // access name the changed bytes right up to the comparisons.
  std::string& doc = files["B/DOC.QX0"];
  // The header is the second 256-byte record of DOC.QX0. Its first two bytes and byte 8 keep the
  // fixture's values; the rest gets a pattern in which a moved or cleared byte would show.
  for (size_t i = 256 + 2; i < 512; ++i)
    if (i != 256 + 8) doc[i] = static_cast<char>(i * 7);
  std::string& access = files["B/ACCESS.QX0"];
  // The first six bytes keep the fixture's values so that the run still starts; everything behind
  // them is filled with a pattern.
  for (size_t i = 6; i < 512; ++i) access[i] = static_cast<char>(i * 13 + 1);
  // A hand-over writes its slot, slot 0, and nothing else of the header.
  std::string handedOver = access;
  // The replacement is as long as the five bytes it covers: document 5 as 05 00, then 00 00, then
  // 02. Bytes 12 to 16 change and the remaining header must come back as it was.
  handedOver.replace(12, 5, LE16(5) + LE16(0) + "\x02");
  for (const char* input : {"BEENDEN\n", "ver 5\n", ""}) {
    SCOPED_TRACE(input);
    const TranscriptResult r = RunDialogue(files, input);
    ExpectFileBytes(r, "B/DOC.QX0", doc);
    // Wrapping the literal in std::string compares characters; comparing the two char pointers
    // would not reliably tell the inputs apart.
    ExpectFileBytes(r, "B/ACCESS.QX0", input == std::string("ver 5\n") ? handedOver : access);
    ExpectFileBytes(r, "B/TERM.QX0", files.at("B/TERM.QX0"));
  }
}

// ---------------------------------------------------------------------------
// The history file carried over from the previous run.

// The fixture's document 5 and two more, so that the carried selection's
// documents 5, 6 and 7 are there.
DatabaseOptions SelectedDocuments() {
  DatabaseOptions o = LowerCaseKept();
  // Document 6 has a title and a text line, document 7 only a title, so a display shows both the
  // ordinary form and one that ends right after its rule.
  o.documents.push_back({6, "ZWEITES\r\nZwei\r\n"});
  o.documents.push_back({7, "DRITTES\r\n"});
  return o;
}

Files WithHistory(const std::string& bool0, DatabaseOptions o = SelectedDocuments()) {
  Files files = Database(o);
  // Byte 4 is the root kind. Any non-zero kind used in the tests gives the warning without ending
  // the run.
  files["B/INV.QX0"][4] = 2;  // "Suchindex fehlerhaft" marks where the help screen stands
  files["B/BOOL.QX0"] = bool0;
  return files;
}

// Values follow the order of the fields: state 5, synonym search on, current step at record 1 with
// one record, document 5 handed over, resume at record 1 offset 2, and one earlier step that is
// the same record. The offset passes document 5, so ZEIGEN goes on with 6.
const Control kAfterVer{5, 1, 1, 1, 5, 1, 2, {{1, 1}}};
// Its own number is 1 because it follows the control record directly, at byte 512 of the file. The
// current step, the resume position and the earlier step in kAfterVer all point at it.
const std::string kStepRecord = StepRecord(1, "HAUS", {5, 6, 7});
// ZEIGEN from the carried resume position: documents 6 and 7.
const std::string kShownFromResume = "\n     6  ZWEITES\n" + std::string(75, '-') + "\nZwei\n" +
                                     std::string(75, '=') + "\n     7  DRITTES\n" +
                                     std::string(75, '-') + "\n";

// After states 5 and 6 the index warning stands before the help screen; in a fresh run it stands
// behind it. The log also shows that the carried control record is not written again before
// BEENDEN has the file deleted.
TEST(DialogueHistory, RunAfterAHandOverShowsTheHelpAfterTheIndexCheck) {
  for (const uint8_t state : {5, 6}) {
    SCOPED_TRACE(state);
    Control c = kAfterVer;
    c.state = state;
    const std::string bool0 = ControlBytes(c) + kStepRecord;
    const TranscriptResult r = RunDialogue(WithHistory(bool0), "BEENDEN\n", "", true);
    EXPECT_TRUE(SameText(kBannerText + kIndexFaulty + kHelpText + kPromptText, r.output));
    EXPECT_FALSE(Logged(r, "write B:BOOL.QX0"));
    EXPECT_FALSE(r.Exists("B/BOOL.QX0"));
    EXPECT_EQ(0, r.exitStatus);
  }
}

// The history of a hand-over whose text has not been stored stays as it
// is, so that the start after the failure is put right stores the text.
TEST(DialogueHistory, FailedStartUpAfterAHandOverShowsNoHelpAndKeepsTheHistory) {
  // Kept as one string so that the file can be compared byte for byte after the failure. In a
  // fresh run the same failures would leave no BOOL.QX0 at all.
  const std::string bool0 = ControlBytes(kAfterVer) + kStepRecord;
  DatabaseOptions revision = LowerCaseKept();
  revision.revisionState = 1;
  Files noTerm = WithHistory(bool0);
  noTerm.erase("B/TERM.QX0");
  Files emptyIndex = WithHistory(bool0);
  emptyIndex["B/INV.QX0"] = "";
  struct Case {
    const char* name;
    Files files;
    std::string expected;
  };
  // The number of waits matches that of a fresh run: one for TERM.QX0 and for the revision report,
  // two for the unreadable index. The help screen is missing because it would only come after the
  // index check.
  for (const Case& c :
       {Case{"TERM.QX0 missing", noTerm, kBannerText + OpenFailed("B:TERM.QX0") + kWaitText},
        Case{"abnormal revision", WithHistory(bool0, revision),
             kBannerText +
                 "\nDie vorherige Überarbeitung wurde abnormal beendet.\n"
                 "Eventuelle Fehler korrigieren und nochmal Überarbeiten\n" +
                 kWaitText},
        Case{"unreadable index file", emptyIndex,
             kBannerText + IoFailed("B:INV.QX0", 1) + kWaitText + kWaitText}}) {
    SCOPED_TRACE(c.name);
    const TranscriptResult r = RunDialogue(c.files, "\n\n\nBEENDEN\n");
    EXPECT_TRUE(SameText(c.expected, r.output));
    EXPECT_EQ(1, r.exitStatus);
    ExpectFileBytes(r, "B/BOOL.QX0", bool0);
    ExpectFileBytes(r, "QX1.BAT", kMenuBatchBytes);
  }
}

TEST(DialogueHistory, HistoryFileIsFoundWhateverTheCaseOfItsName) {
  // The helper puts in an upper-case entry, which has to go so that the small-letter name is the
  // only one on the drive.
  Files files = WithHistory("");
  files.erase("B/BOOL.QX0");
  files["B/bool.qx0"] = ControlBytes(kAfterVer) + kStepRecord;
  // The carried selection shown by ZEIGEN proves that the file was read and not merely found. At
  // the end neither spelling may remain, so the delete has to find the same file too.
  const TranscriptResult r = RunDialogue(files, "ZEIGEN\nBEENDEN\n");
  EXPECT_TRUE(SameText(
      kBannerText + kIndexFaulty + kHelpText + kPromptText + kShownFromResume + kPromptText,
      r.output));
  EXPECT_FALSE(r.Exists("B/bool.qx0"));
  EXPECT_FALSE(r.Exists("B/BOOL.QX0"));
}

// With any of these states the selection in the file is ignored: ZEIGEN is refused and the help
// screen comes before the index warning. The injected delete failure keeps the file, which shows
// that not even its old state was replaced; the extra line end answers the wait that follows.
TEST(DialogueHistory, OtherStatesAreAFreshRunAndTheFileIsNotRewritten) {
  for (const uint8_t state : {0, 1, 2, 4, 7, 15, 18, 255}) {
    SCOPED_TRACE(static_cast<int>(state));
    Control c = kAfterVer;
    c.state = state;
    const std::string bool0 = ControlBytes(c) + kStepRecord;
    const TranscriptResult r =
        RunDialogue(WithHistory(bool0), "ZEIGEN\nBEENDEN\n\n", "fail delete B:BOOL.QX0", true);
    EXPECT_TRUE(SameText(kStarted + kIndexFaulty + kPromptText + kFindenFirst + kPromptText +
                             CloseFailed("B:BOOL.QX0") + kWaitText,
                         r.output));
    EXPECT_FALSE(Logged(r, "write B:BOOL.QX0"));
    ExpectFileBytes(r, "B/BOOL.QX0", bool0);
  }
}

// The save dialogue's first question; at an ended input it ends the command.
const std::string kNumberQuestion = "\nNummer der gewünschten Speicherdatei (0-9999) eingeben: ";

TEST(DialogueHistory, SelectionCommandsFollowTheCarriedState) {
  struct Case {
    uint8_t state;
    const char* input;
    std::string shown;
  };
  // State 5 makes the carried steps usable, while state 6 refuses whatever needs a selection.
  // ZEIGEN 17 and ABSP 3 get past that refusal because they name a document and fail only in the
  // lookup.
  const std::vector<Case> cases = {
      {5, "ZEIGEN", kShownFromResume},
      {5, "TITEL", "\n     5  ERSTES DOKUMENT\n     6  ZWEITES\n     7  DRITTES\n"},
      {5, "GESCH",
       "   Nr   Kommando  Suchkriterium       Anzahl der Dokumente\n\n"
       "     1  Finde     HAUS                    3\n"
       "     0  Finde     HAUS                    3\n"},
      {5, "ENT", ""},
      {5, "UND HAUS", "Kein Dokument erfüllte alle Bedingungen. Befehl ignoriert\n"},
      // The next line, BEENDEN, is the answer.
      {5, "löschen",
       "Wollen Sie Dokumente wirklich löschen? Antworten Sie dann mit J "
       "Löschung nicht durchgeführt\n"},
      {5, "ABSP", kNumberQuestion + "Falsche Nummer\n" + kNumberQuestion},
      {6, "ZEIGEN", kFindenFirst},
      {6, "UND HAUS", kFindenFirst},
      {6, "GESCH", kFindenFirst},
      {6, "ZEIGEN 17", kShownNotFound},
      {6, "ABSP 3", "Dokument nicht gefunden\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + " " + c.input);
    Control control = kAfterVer;
    control.state = c.state;
    const TranscriptResult r = RunDialogue(WithHistory(ControlBytes(control) + kStepRecord),
                                           std::string(c.input) + "\nBEENDEN\n");
    // The second prompt closes each case in two ways. Usually BEENDEN is read there; where the
    // command itself took BEENDEN as its answer, the input has ended and the run stops just the
    // same.
    EXPECT_TRUE(SameText(
        kBannerText + kIndexFaulty + kHelpText + kPromptText + c.shown + kPromptText, r.output));
  }
}

// A file too short for one 512-byte record, empty or 100 bytes long, counts as no history. No
// error is reported, and ZEIGEN finds no selection.
TEST(DialogueHistory, UnreadableControlRecordIsReplacedSilently) {
  for (const std::string& bool0 : {std::string(), std::string(100, 'Q')}) {
    SCOPED_TRACE(bool0.size());
    const TranscriptResult r = RunDialogue(WithHistory(bool0), "ZEIGEN\nver 5\n");
    EXPECT_TRUE(
        SameText(kStarted + kIndexFaulty + kPromptText + kFindenFirst + kPromptText, r.output));
    // Kept by the hand-over: a fresh record with the hand-over state.
    Control fresh;
    // "ver 5" changes only the state of the new record, from 18 to 6. The cursor bytes are left
    // out of the comparison.
    fresh.state = 6;
    ASSERT_EQ(512u, r.File("B/BOOL.QX0").size());
    EXPECT_EQ(ControlOutsideCursor(ControlBytes(fresh)),
              ControlOutsideCursor(r.File("B/BOOL.QX0")));
    EXPECT_EQ(0, r.exitStatus);
  }
}

// ---------------------------------------------------------------------------
// How a run ends: history file, exit batch file, hand-over text, exit status.

TEST(DialogueEnding, HandOverKeepsTheHistoryAndNamesTheHandOverProgram) {
  // The hand-over text is expected as the last output, after the prompt and with no further
  // prompt, because "ver 5" itself ends the run.
  DatabaseOptions o = LowerCaseKept();
  o.system.handOverText = "<HAND>";
  const TranscriptResult r = RunDialogue(Database(o), "ver 5\n");
  EXPECT_TRUE(SameText(kStarted + kPromptText + "<HAND>", r.output));
  EXPECT_EQ(0, r.exitStatus);
  ExpectFileBytes(r, "QX1.BAT", "QXEDIT B:WORK0.TXT\r\nQX0\r\n");
  Control expected;
  // A hand-over with a document number records state 6, so the following run starts without a
  // selection.
  expected.state = 6;
  ASSERT_EQ(512u, r.File("B/BOOL.QX0").size());
  EXPECT_EQ(ControlOutsideCursor(ControlBytes(expected)),
            ControlOutsideCursor(r.File("B/BOOL.QX0")));

  // The next run follows a numbered hand-over: help after start-up, no selection.
  Files next;
  // The second run gets the files exactly as the first one left them, including BOOL.QX0 and
  // DUMMY1.QX0. QX1.BAT is taken out so that its presence afterwards is the second run's own work.
  for (const std::string& name : r.Files()) next[name] = r.File(name);
  next.erase("QX1.BAT");
  const TranscriptResult second = RunDialogue(next, "ZEIGEN\nBEENDEN\n");
  EXPECT_TRUE(SameText(kStarted + kPromptText + kFindenFirst + kPromptText, second.output));
  EXPECT_FALSE(second.Exists("B/BOOL.QX0"));
  ExpectFileBytes(second, "QX1.BAT", kMenuBatchBytes);
}

TEST(DialogueEnding, HandOverAfterAHandOverKeepsTheCarriedSelection) {
  const std::string bool0 = ControlBytes(kAfterVer) + kStepRecord;
  DatabaseOptions o = LowerCaseKept();
  o.documents = {{5, "FUENF\r\n"}, {6, "SECHS\r\n"}, {7, "SIEBEN\r\n"}};
  // Without a number the command works on the carried selection, so the file keeps state 5 and not
  // 6. Only bytes 8 to 13 of the control record may differ, and the step record behind it must be
  // unchanged.
  const TranscriptResult r = RunDialogue(WithHistory(bool0, o), "ve\n");
  EXPECT_TRUE(SameText(kBannerText + kIndexFaulty + kHelpText + kPromptText, r.output));
  ExpectFileBytes(r, "QX1.BAT", "QXEDIT B:WORK0.TXT\r\nQX0\r\n");
  const std::string kept = r.File("B/BOOL.QX0");
  ASSERT_EQ(bool0.size(), kept.size());
  EXPECT_EQ(ControlOutsideCursor(bool0.substr(0, 512)), ControlOutsideCursor(kept.substr(0, 512)));
  EXPECT_EQ(kStepRecord, kept.substr(512));
  EXPECT_EQ(0, r.exitStatus);
}

TEST(DialogueEnding, ExitBatchLineOfAHandOver) {
  struct Case {
    std::string program;
    std::string extension;
    char drive;
    std::string line1;
  };
  // The line is put together even from empty parts: no program leaves a leading blank, no
  // extension leaves the dot at the end. An extension of seven letters is cut to six, and a
  // program name of eight is used in full.
  for (const Case& c :
       {Case{"EDIT", "TXT", 'C', "EDIT C:WORK0.TXT"},
        Case{"ABCDEFGH", "TXT", 'B', "ABCDEFGH B:WORK0.TXT"}, Case{"", "TXT", 'B', " B:WORK0.TXT"},
        Case{"ED", "", 'B', "ED B:WORK0."}, Case{"ED", "ABCDEFG", 'B', "ED B:WORK0.ABCDEF"}}) {
    SCOPED_TRACE(c.line1);
    DatabaseOptions o = LowerCaseKept();
    o.system.handOverProgram = c.program;
    o.system.workFileExtension = c.extension;
    o.system.dataDrive = c.drive;
    const TranscriptResult r = RunDialogue(Database(o), "ver 5\n");
    ExpectFileBytes(r, "QX1.BAT", c.line1 + "\r\nQX0\r\n");
    EXPECT_EQ(0, r.exitStatus);
  }
}

// Covers input that is empty from the start and input that ends after one command. In both the
// last prompt is shown, the exit status is 0 and BOOL.QX0 is removed.
TEST(DialogueEnding, EndedInputAtThePromptEndsLikeBeenden) {
  for (const char* input : {"", "ZEIGEN 17\n"}) {
    SCOPED_TRACE(input);
    Files files = Database();
    files["QX1.BAT"] = std::string(100, 'X');  // replaced, not overwritten in place
    const TranscriptResult r = RunDialogue(files, input);
    EXPECT_TRUE(
        SameText(kStarted + kPromptText + (*input ? kShownNotFound + kPromptText : ""), r.output));
    EXPECT_EQ(0, r.exitStatus);
    ExpectFileBytes(r, "QX1.BAT", kMenuBatchBytes);
    EXPECT_FALSE(r.Exists("B/BOOL.QX0"));
  }
}

TEST(DialogueEnding, ExitBatchFileThatCannotBeCreated) {
  TranscriptCase c;
  c.files = Database();
  // A directory of that name makes the creation fail in the file system itself, without a fault
  // plan. The ASSERT inside the lambda only leaves the lambda, not the test.
  c.setup = [](const std::string& dir) { ASSERT_EQ(0, mkdir((dir + "/QX1.BAT").c_str(), 0755)); };
  c.input = "BEENDEN\n\n";
  const TranscriptResult r = RunTranscript(c);
  EXPECT_TRUE(SameText(kStarted + kPromptText + OpenFailed("QX1.BAT") + kWaitText, r.output));
  EXPECT_EQ(1, r.exitStatus);
}

TEST(DialogueEnding, FailuresWhileClosingAreReportedAndTheCloseGoesOn) {
  struct Case {
    std::string plan;
    std::string reports;
  };
  // The two plans with two failures also fix the closing order: TERM.QX0 is reported before
  // INV.QX0, and DUMMY1.QX0 before QX1.BAT. Each report has its own wait, for which the input
  // holds enough line ends.
  const std::vector<Case> cases = {
      {"fail write B:ACCESS.QX0", IoFailed("B:ACCESS.QX0", 101) + kWaitText},
      {"fail close B:ACCESS.QX0", CloseFailed("B:ACCESS.QX0") + kWaitText},
      {"fail write B:DOC.QX0", IoFailed("B:DOC.QX0", 101) + kWaitText},
      {"fail close B:TERM.QX0\nfail close B:INV.QX0",
       CloseFailed("B:TERM.QX0") + kWaitText + CloseFailed("B:INV.QX0") + kWaitText},
      {"fail close B:DUMMY1.QX0\nfail close QX1.BAT",
       CloseFailed("B:DUMMY1.QX0") + kWaitText + CloseFailed("QX1.BAT") + kWaitText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    const TranscriptResult r = RunDialogue(Database(), "BEENDEN\n\n\n\n", c.plan, true);
    EXPECT_TRUE(SameText(kStarted + kPromptText + c.reports, r.output));
    EXPECT_EQ(1, r.exitStatus);
    ExpectFileBytes(r, "QX1.BAT", kMenuBatchBytes);
    EXPECT_FALSE(r.Exists("B/BOOL.QX0"));
    // The log must show each write and close, whichever of them failed. It is printed on a
    // mismatch because the console text cannot tell which step was left out.
    for (const char* op :
         {"write B:ACCESS.QX0", "close B:ACCESS.QX0", "write B:DOC.QX0", "close B:DOC.QX0",
          "close B:TERM.QX0", "close B:DUMMY1.QX0", "close B:INV.QX0"})
      EXPECT_TRUE(Logged(r, op)) << op << "\n" << ::testing::PrintToString(r.faultLog);
  }
}

// Closes that return 7 or 1 count as done: no report, no wait, exit status 0. The input therefore
// has no spare line end.
TEST(DialogueEnding, OnlyStatus255IsAFailedClose) {
  const TranscriptResult r = RunDialogue(
      Database(), "BEENDEN\n", "fail close B:TERM.QX0 status 7\nfail close QX1.BAT status 1");
  EXPECT_TRUE(SameText(kStarted + kPromptText, r.output));
  EXPECT_EQ(0, r.exitStatus);
  ExpectFileBytes(r, "QX1.BAT", kMenuBatchBytes);
}

TEST(DialogueEnding, FailedHistoryWriteAfterAHandOverReturnsToTheMenu) {
  DatabaseOptions o = LowerCaseKept();
  o.system.handOverText = "<HAND>";
  // The first write is the fresh control record at start-up, the second the
  // hand-over's record, written before its slot is taken: the run ends
  // without a hand-over.
  const Files files = Database(o);
  // The second line end answers the single wait. The hand-over text is missing from the expected
  // output because the run falls back to an ordinary end.
  const TranscriptResult r = RunDialogue(files, "ver 5\n\n", "fail write B:BOOL.QX0 #2");
  EXPECT_TRUE(SameText(kStarted + kPromptText + IoFailed("B:BOOL.QX0", 101) + kWaitText, r.output));
  EXPECT_EQ(1, r.exitStatus);
  ExpectFileBytes(r, "QX1.BAT", kMenuBatchBytes);
  EXPECT_FALSE(r.Exists("B/BOOL.QX0"));
  // A taken slot would show in bytes 12 to 16 of this file, so equality with the starting bytes
  // proves that the slot was not written.
  ExpectFileBytes(r, "B/ACCESS.QX0", files.at("B/ACCESS.QX0"));
}

// Here the failure comes after the history record has been stored. State 6 stays in BOOL.QX0, but
// the batch file leads back to the menu, the hand-over text is withheld and the exit status is 1.
TEST(DialogueEnding, FailedCloseAfterAHandOverKeepsTheHistoryButReturnsToTheMenu) {
  DatabaseOptions o = LowerCaseKept();
  o.system.handOverText = "<HAND>";
  const TranscriptResult r = RunDialogue(Database(o), "ver 5\n\n", "fail close B:DOC.QX0");
  EXPECT_TRUE(SameText(kStarted + kPromptText + CloseFailed("B:DOC.QX0") + kWaitText, r.output));
  EXPECT_EQ(1, r.exitStatus);
  ExpectFileBytes(r, "QX1.BAT", kMenuBatchBytes);
  ASSERT_EQ(512u, r.File("B/BOOL.QX0").size());
  EXPECT_EQ(6, r.File("B/BOOL.QX0")[2]);
}

TEST(DialogueEnding, CloseReportIsSpelledWithDoubleS) {
  const TranscriptResult r = RunDialogue(Database(), "BEENDEN\n\n", "fail close B:TERM.QX0");
  // The report is spelled out instead of using CloseFailed, so that a slip in that helper cannot
  // confirm itself. Name and status are separated by the one blank that 255 leaves of four
  // columns.
  EXPECT_TRUE(
      SameText(kStarted + kPromptText + "Fehler bei Dateiabschluss: B:TERM.QX0 255\n" + kWaitText,
               r.output));
}

// ---------------------------------------------------------------------------
// The command language at the prompt, in a fresh run.

struct LineCase {
  std::string typed;  // UTF-8 unless it says otherwise
  std::string shown;  // what follows the prompt before the next one
};

// Gives each typed line a run of its own on the same starting files, so no case can affect the
// next. The pattern of prompt, answer, prompt fits only commands that neither end the run nor read
// a further line.
void ExpectResponses(const DatabaseOptions& o, const std::vector<LineCase>& cases) {
  const Files files = Database(o);
  for (const LineCase& c : cases) {
    SCOPED_TRACE("typed: " + c.typed);
    const TranscriptResult r = RunDialogue(files, c.typed + "\nBEENDEN\n");
    EXPECT_TRUE(SameText(kStarted + kPromptText + c.shown + kPromptText, r.output));
    EXPECT_EQ(0, r.exitStatus);
  }
}

TEST(DialogueCommands, KeywordsAndTheirBeginnings) {
  // A beginning is enough, but extra letters are not: "A" and "E" are understood while ABSPEICHERN
  // and ENTFERNEN go past the forms ABSP and ENT and are unknown. HILFE ignores a value. "hilfe"
  // works in small letters here because the default table does not keep them, and for the same
  // reason "ver" and "löschen" are unknown.
  ExpectResponses({}, {
                          {"FINDENX", kUnknown},
                          {"E", kFindenFirst},
                          {"G", kFindenFirst},
                          {"ABSPEICHERN", kUnknown},
                          {"GESCHICHTE", kUnknown},
                          {"ENTFERNEN", kUnknown},
                          {"SYNONYME", kUnknown},
                          {"H", kHelpText},
                          {"HI", kHelpText},
                          {"HILF", kHelpText},
                          {"HILFE FINDEN", kHelpText},
                          {"HILFEN", kUnknown},
                          {"D", kUnknown},
                          {"", "\n"},
                          {"    ", "\n"},
                          {"N", kFindenFirst},
                          {"O HAUS", kFindenFirst},
                          {"T", kFindenFirst},
                          {"A", kFindenFirst},
                          {"ver", kUnknown},
                          {"hilfe", kHelpText},
                          {"zeigen", kFindenFirst},
                          {"löschen", kUnknown},
                      });
}

TEST(DialogueCommands, LowerCaseKeywordsWhereTheTableKeepsThem) {
  // The small-letter commands need at least two characters: "ve" and "lö" are accepted, while "v",
  // "l" and "s" bring only an empty line. "x" begins no command and is unknown. "ver5" shows that
  // a value must be set off by a blank, and "finden" that small letters no longer match the
  // capital keywords.
  ExpectResponses(LowerCaseKept(), {
                                       {"ver", kFindenFirst},
                                       {"ve", kFindenFirst},
                                       {"v", "\n"},
                                       {"v 5", "\n"},
                                       {"ver5", kUnknown},
                                       {"l", "\n"},
                                       {"s", "\n"},
                                       {"löschen", kFindenFirst},
                                       {"lö", kFindenFirst},
                                       {"l\x94schen", kFindenFirst},  // not UTF-8: code page byte
                                       {"finden", kUnknown},
                                       {"Finden", kUnknown},
                                       {"x", kUnknown},
                                   });
}

TEST(DialogueCommands, FindenFirstRuleInAFreshRun) {
  // A value does not lift the rule for TITEL or ENT, so "TITEL 3" and "ENT 2" are refused as well.
  // HILFE is the counter-check that the run still accepts commands.
  ExpectResponses(LowerCaseKept(), {
                                       {"UND HAUS", kFindenFirst},
                                       {"NICHT HAUS", kFindenFirst},
                                       {"ODER HAUS", kFindenFirst},
                                       {"ZEIGEN", kFindenFirst},
                                       {"TITEL", kFindenFirst},
                                       {"TITEL 3", kFindenFirst},
                                       {"GESCH", kFindenFirst},
                                       {"ENT", kFindenFirst},
                                       {"ENT 2", kFindenFirst},
                                       {"löschen", kFindenFirst},
                                       {"ABSP", kFindenFirst},
                                       {"ver", kFindenFirst},
                                       {"HILFE", kHelpText},
                                   });
}

TEST(DialogueCommands, ValueExtraction) {
  DatabaseOptions o;
  // Class 3 makes the table drop the character, so '%' vanishes from a typed line: "ZE%IGEN" is
  // read as ZEIGEN.
  o.system.classOverrides[static_cast<uint8_t>('%')] = {3, '%'};
  // A value that begins with a dash counts as absent. Commands that need a value say so, even
  // before the FINDEN rule is applied: "UND -" brings the missing-value text although nothing is
  // selected. Commands with an optional value go on as if typed alone. "T3" is unknown because the
  // digit is not set off by a blank.
  ExpectResponses(o, {
                         {"FINDEN -", kValueMissing},
                         {"FINDEN ---", kValueMissing},
                         {"FINDEN -- HAUS", kValueMissing},
                         {"UND -", kValueMissing},
                         {"INDEX -", kValueMissing},
                         {"SYN -", kValueMissing},
                         {"ZEIGEN -", kFindenFirst},
                         {"ABSP -", kFindenFirst},
                         {"TITEL -", kFindenFirst},
                         {"ENT -", kFindenFirst},
                         {"GESCH -", kFindenFirst},
                         {"HILFE -", kHelpText},
                         {"UND %", kFindenFirst},  // the line ends in a blank: a bare UND
                         {"ZEIGEN %", kFindenFirst},
                         {"   ZEIGEN   ", kFindenFirst},
                         {"ZE%IGEN", kFindenFirst},
                         {"T3", kUnknown},
                     });
}

// HILFE follows as a trap: if the run went on, the help screen and another prompt would appear in
// the output.
TEST(DialogueCommands, BeendenWithAValueEndsTheRun) {
  for (const char* typed : {"BEENDEN JETZT", "BEENDEN -", "BE"}) {
    SCOPED_TRACE(typed);
    const TranscriptResult r = RunDialogue(Database(), std::string(typed) + "\nHILFE\n");
    EXPECT_TRUE(SameText(kStarted + kPromptText, r.output));
    EXPECT_EQ(0, r.exitStatus);
  }
}

TEST(DialogueCommands, OnlyHilfeAndBeendenWhileTheIndexMustBeReworked) {
  DatabaseOptions o;
  o.indexState = 0;
  Files files = Database(o);
  files["B/INV.QX0"][4] = 2;  // never looked at
  // The reminder returns with the prompt after HILFE and after a refused command, but not after an
  // unknown command or an empty line. That is why the expected text below uses the bare prompt in
  // those two places.
  const std::string remind = kOnlyTwo + kPromptText;
  const TranscriptResult r = RunDialogue(
      files, "FINDEN HAUS\nFINDEN -\nXYZ\n\nHILFE\nZEIGEN 17\nUND HAUS\nH\nB\n", "", true);
  // "FINDEN -" is answered with the rework text and not with the missing value, so the state of
  // the index is checked before the value. "B" is still accepted as BEENDEN and ends the run.
  EXPECT_TRUE(SameText(kStarted + remind + kReworkFirst + remind + kReworkFirst + remind +
                           kUnknown + kPromptText + "\n" + kPromptText + kHelpText + remind +
                           kReworkFirst + remind + kReworkFirst + remind + kHelpText + remind,
                       r.output));
  EXPECT_EQ(0, r.exitStatus);
  EXPECT_FALSE(Mentions(r, "INV.QX0"));
  ExpectFileBytes(r, "QX1.BAT", kMenuBatchBytes);
  EXPECT_FALSE(r.Exists("B/BOOL.QX0"));
}

// The reminder is shown before the first prompt too, and input that ends there gives the same exit
// status 0 as in an unrestricted run.
TEST(DialogueCommands, RestrictedRunEndsAtEndedInput) {
  DatabaseOptions o;
  o.indexState = 0;
  const TranscriptResult r = RunDialogue(Database(o), "");
  EXPECT_TRUE(SameText(kStarted + kOnlyTwo + kPromptText, r.output));
  EXPECT_EQ(0, r.exitStatus);
}

// ---------------------------------------------------------------------------
// Console input: line length, UTF-8, line ends, the character table.

TEST(DialogueInput, LinesAreCutAtEightyCharacters) {
  const std::string ss = "ß";  // one code page character, two UTF-8 bytes, dropped by the table
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  // Six letters, 73 blanks and the digit make exactly 80 characters, so the 1 counts; one more
  // blank pushes it out and a bare ZEIGEN remains. The cut-off rest is not read as the next line.
  // Each ß counts as one character towards the 80 although it is dropped later, so the cut comes
  // before the table. The final carriage return is removed before counting.
  ExpectResponses({}, {
                          {"ZEIGEN" + Blanks(73) + "1", kShownNotFound},
                          {"ZEIGEN" + Blanks(74) + "1", kFindenFirst},
                          {"ZEIGEN" + Blanks(74) + "17" + std::string(18, 'X'), kFindenFirst},
                          {"ZEIGEN " + repeat(ss, 72) + "1", kShownNotFound},
                          {"ZEIGEN " + repeat(ss, 73) + "1", kFindenFirst},
                          {"ZEIGEN" + Blanks(73) + "1\r", kShownNotFound},
                      });
}

TEST(DialogueInput, ConsoleBytesBecomeCodePageCharacters) {
  DatabaseOptions o = LowerCaseKept();
  o.system.classOverrides[0xC3] = {1, 'Z'};  // a lone lead byte stands for itself
  o.system.classOverrides[0xE2] = {1, 'Z'};
  o.system.classOverrides[13] = {1, 'X'};  // a carriage return would show
  // The overrides make a wrong decoding visible: a lone 0xC3 or 0xE2 becomes Z and completes the
  // word ZEIGEN, and a carriage return that is not removed becomes X and spoils it. "ZEIGEN\r\r"
  // is unknown because only one carriage return goes and the other turns into X.
  ExpectResponses(o,
                  {
                      {"\xC3"
                       "EIGEN",
                       kFindenFirst},
                      {"löschen", kFindenFirst},  // C3 B6 is one character
                      {"ZE€IGEN", kFindenFirst},  // no code page character: dropped
                      {"ZEIGEN\r", kFindenFirst},
                      {"ZEI\rGEN", kUnknown},  // only the carriage return before the line end goes
                      {"ZEIGEN\r\r", kUnknown},
                      {"ZE\xF0\x9F\x98\x80IGEN", kFindenFirst},  // four-byte character: dropped
                      {"\xE2\x82"
                       "EIGEN",
                       kFindenFirst},  // cut-off sequence: its bytes stand for themselves
                  });
}

TEST(DialogueInput, CharacterClassesDecideWhatPasses) {
  struct Case {
    uint8_t cls;
    bool passes;
  };
  // Classes 1, 2 and 10 pass on the replacement and the others tried drop the character. The
  // neighbours 9 and 11 show that 10 stands alone.
  for (const Case& c :
       {Case{1, true}, Case{2, true}, Case{10, true}, Case{0, false}, Case{3, false},
        Case{4, false}, Case{9, false}, Case{11, false}, Case{255, false}}) {
    SCOPED_TRACE(static_cast<int>(c.cls));
    DatabaseOptions o;
    o.system.classOverrides[static_cast<uint8_t>('#')] = {c.cls, '5'};
    // With '#' replaced by '5' the line means ZEIGEN 5 and shows the fixture's document; with '#'
    // dropped it is a bare ZEIGEN and is refused.
    ExpectResponses(o, {{"ZEIGEN #", c.passes ? kShownFirstDocument : kFindenFirst}});
  }
}

TEST(DialogueInput, DigitsWildcardsAndBlanksPassWhateverTheTable) {
  DatabaseOptions o;
  // An empty entry would drop other characters. These four must still reach the command unchanged:
  // "ZEIGEN 1" gets as far as the lookup, and the wildcards arrive as a value that is no number.
  // Had the blank been dropped, the line would not be recognised as ZEIGEN with a value.
  for (const char c : {'1', '*', '?', ' '}) o.system.classOverrides[static_cast<uint8_t>(c)] = {};
  o.system.classOverrides[static_cast<uint8_t>('Q')] = {1, '%'};  // '%' itself is class 0
  ExpectResponses(o, {
                         {"ZEIGEN 1", kShownNotFound},
                         {"ZEIGEN *", kShownBadNumber},
                         {"ZEIGEN ?", kShownBadNumber},
                         {"ZEIGEN Q", kShownBadNumber},  // a replacement is not looked up again
                     });
}

}  // namespace
}  // namespace qxtest
