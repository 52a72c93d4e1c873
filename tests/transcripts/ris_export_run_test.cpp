// qxdb export on a database the search program itself has changed: a
// deletion confirmed with J, a hand-over whose edited text the next start
// stores, and the RIS of it read back into a database whose export is the
// same again.
#include <gtest/gtest.h>

#include "qxdb/sources/ris_source.h"
#include "support/transcript.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

const char kSource[] =
    "TY  - JOUR\nTI  - Haus am See\nAU  - Kern, Anna\nPY  - 1999\nKW  - Haus; See\nER  - \n\n"
    "TY  - BOOK\nTI  - Bahnhof der Stadt\nAU  - Lutz, Bernd\nKW  - Bahn-Hof\nKW  - Stadt\n"
    "ER  - \n\n"
    "TY  - BOOK\nT1  - Der Garten\nAB  - Beete und Wege.\nKW  - Garten; Haus\nER  - \n";

Files DatabaseOf(const std::string& ris) {
  qxdb::DatabaseInput in;
  in.system.profile = qxdb::Profile::kEditor;  // "löschen" and "ver" stay lower case
  in.capitalKeys = true;
  const qxdb::Status read = qxdb::ParseRisSource(ris, "x.ris", in.documents);
  EXPECT_TRUE(read.ok) << read.message;
  qxdb::DatabaseImage image;
  const qxdb::Status st = qxdb::MakeDatabaseImage(in, image);
  EXPECT_TRUE(st.ok) << st.message;
  auto bytes = [](const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); };
  return {{"QXSYS.COM", bytes(image.system)},
          {"B/DOC.QX0", bytes(image.documents)},
          {"B/ACCESS.QX0", bytes(image.access)},
          {"B/TERM.QX0", bytes(image.term)},
          {"B/INV.QX0", bytes(image.index.bytes)}};
}

TranscriptResult RunSearch(const Files& files, const std::string& input) {
  TranscriptCase c;
  c.files = files;
  c.input = input;
  return RunTranscript(c);
}

TranscriptResult Export(const Files& files, const std::string& format = "--ris") {
  TranscriptCase c;
  c.program = "qxdb";
  c.arguments = {"export", ".", format};
  c.files = files;
  return RunTranscript(c);
}

// The files a run leaves, as the next run or the export finds them.
// The files a run left as the next run's layout, its batch file taken away.
Files Left(const TranscriptResult& r) {
  Files files = r.LeftFiles();
  files.erase("QX1.BAT");
  return files;
}

const char kExported[] =
    "TY  - GEN\nID  - 5\nTI  - Haus am See, neu\nU1  - Kern, Anna\nU1  - ergänzt\n"
    "KW  - HAUS\nKW  - SEE\nER  - \n\n"
    "TY  - GEN\nID  - 6\nTI  - Bahnhof der Stadt\nU1  - Lutz, Bernd\n"
    "KW  - BAHNHOF\nKW  - STADT\nN1  - deleted (status D)\nER  - \n\n"
    "TY  - GEN\nID  - 7\nTI  - Der Garten\nU1  - Beete und Wege.\n"
    "KW  - GARTEN\nKW  - HAUS\nER  - \n\n";

TEST(RisExportRun, ExportsWhatTheProgramChanged) {
  const TranscriptResult deletion =
      RunSearch(DatabaseOf(kSource), "FINDEN STADT\nl\xC3\xB6schen\nJ\nBEENDEN\n");
  EXPECT_EQ(deletion.exitStatus, 0);
  EXPECT_NE(deletion.output.find("Dokument 6 gel\xC3\xB6scht\n"), std::string::npos)
      << deletion.output;

  const TranscriptResult handOver = RunSearch(Left(deletion), "ver 5\n");
  EXPECT_EQ(handOver.exitStatus, 0);
  ExpectFileBytes(handOver, "QX1.BAT", "QXEDIT B:WORK0.TXT\r\nQX0\r\n");
  Files edited = Left(handOver);
  const std::string text = "Haus am See, neu\r\nKern, Anna\r\nerg\x84nzt\r\n";
  edited["B/WORK0.TXT"] = text + std::string(128 - text.size(), '\x1A');
  const TranscriptResult stored = RunSearch(edited, "BEENDEN\n");
  EXPECT_EQ(stored.exitStatus, 0);
  ASSERT_FALSE(stored.Exists("B/WORK0.TXT"));

  const TranscriptResult exported = Export(Left(stored));
  EXPECT_EQ(exported.exitStatus, 0);
  EXPECT_TRUE(SameText(kExported, exported.output));
  EXPECT_EQ(exported.errorOutput,
            "qxdb: 3 documents from . (1 deleted, 1 with a replacement text)\n");
  // Exporting only reads.
  EXPECT_EQ(Left(exported), Left(stored));
  // The other formats mark the deletion in their annotation field.
  const TranscriptResult bibtex = Export(Left(stored), "--bibtex");
  EXPECT_EQ(bibtex.exitStatus, 0);
  EXPECT_NE(bibtex.output.find("@misc{qx6,\n  title = {Bahnhof der Stadt},\n"
                               "  keywords = {BAHNHOF; STADT},\n  note = {Lutz, Bernd},\n"
                               "  annote = {deleted (status D)},\n}\n"),
            std::string::npos)
      << bibtex.output;
  const TranscriptResult json = Export(Left(stored), "--csl-json");
  EXPECT_EQ(json.exitStatus, 0);
  EXPECT_NE(json.output.find("\"note\": \"Lutz, Bernd\",\n   \"annote\": \"deleted (status D)\"}"),
            std::string::npos)
      << json.output;
  EXPECT_EQ(json.output.find("annote", json.output.find("annote") + 1), std::string::npos);

  // Read back, the deletion is gone and everything else stays.
  const TranscriptResult again = Export(DatabaseOf(exported.output));
  EXPECT_EQ(again.exitStatus, 0);
  std::string expected = kExported;
  expected.erase(expected.find("N1  - "), std::string("N1  - deleted (status D)\n").size());
  EXPECT_TRUE(SameText(expected, again.output));
}

}  // namespace
}  // namespace qxtest
