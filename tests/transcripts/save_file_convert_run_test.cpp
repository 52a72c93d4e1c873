// qxdb convert on save files that ABSP wrote in whole runs of the search
// program: the documents come back as records, with or without the
// separator between them, and the text as UTF-8.
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/transcript.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

// Two texts in the labelled layout and one in another, all under STADT.
Files LabelledDatabase() {
  qxdb::DatabaseInput in;
  const std::vector<std::pair<std::string, std::vector<std::string>>> texts = {
      {"Die Stadtbibliothek im Wandel",
       {"Verfasser: Neubauer, Karin; Hofmann, Clemens", "Jahr: 1998",
        "Quelle: Ärztliche Praxisblätter, Jg. 12, H. 3, S. 45-67", "DOI: 10.1000/xyz",
        "Typ: Zeitschriftenartikel", "Schlagwörter: Stadt; Bibliothek", "",
        "Die Verfasser beschreiben, wie eine Bibliothek sich wandelt."}},
      {"Bahnhof der Stadt",
       {"Verfasser: Lutz, Bernd", "Verlag: Hanser", "Ort: München", "Typ: Buch",
        "Schlagwörter: Stadt"}},
      {"Alte Notiz", {"Lutz, Bernd", "1990, Stadtbote"}},
  };
  for (const auto& [title, lines] : texts) {
    qxdb::SourceDocument d;
    d.title = title;
    d.lines = lines;
    d.keywords = {{"Stadt", {}}};
    in.documents.push_back(d);
  }
  qxdb::DatabaseImage image;
  const qxdb::Status st = qxdb::MakeDatabaseImage(in, image);
  EXPECT_TRUE(st.ok) << st.message;
  return qxdb::ImageFiles(image);
}

// The files a run left, its batch file taken away.
Files Left(const TranscriptResult& r) {
  Files files = r.LeftFiles();
  files.erase("QX1.BAT");
  return files;
}

// Finds STADT and saves the selection into SAVE0001.QX0 with these answers
// to the separation and title questions (and no leading text).
Files Saved(const std::string& separate, const std::string& onlyTitles) {
  TranscriptCase c;
  c.files = LabelledDatabase();
  c.input = "FINDEN STADT\nABSP\n1\n" + separate + "\nN\n" + onlyTitles + "\nN\nBEENDEN\n";
  const TranscriptResult r = RunTranscript(c);
  EXPECT_EQ(r.exitStatus, 0) << r.output;
  EXPECT_TRUE(r.Exists("B/SAVE0001.QX0"));
  return Left(r);
}

TranscriptResult Convert(const Files& files, std::vector<std::string> arguments) {
  TranscriptCase c;
  c.program = "qxdb";
  c.arguments = {"convert", "B/SAVE0001.QX0"};
  c.arguments.insert(c.arguments.end(), arguments.begin(), arguments.end());
  c.files = files;
  return RunTranscript(c);
}

const char kRecords[] =
    "TY  - JOUR\nID  - 1\nTI  - Die Stadtbibliothek im Wandel\nAU  - Neubauer, Karin\n"
    "AU  - Hofmann, Clemens\nPY  - 1998\nT2  - Ärztliche Praxisblätter\nVL  - 12\nIS  - 3\n"
    "SP  - 45\nEP  - 67\nDO  - 10.1000/xyz\nKW  - Stadt\nKW  - Bibliothek\n"
    "AB  - Die Verfasser beschreiben, wie eine Bibliothek sich wandelt.\nER  - \n\n"
    "TY  - BOOK\nID  - 2\nTI  - Bahnhof der Stadt\nAU  - Lutz, Bernd\nPB  - Hanser\n"
    "CY  - München\nKW  - Stadt\nER  - \n\n"
    "TY  - GEN\nID  - 3\nTI  - Alte Notiz\nU1  - Lutz, Bernd\nU1  - 1990, Stadtbote\nER  - \n\n";

TEST(SaveFileConvertRun, SeparatedDocumentsBecomeRecords) {
  const Files files = Saved("J", "N");
  const TranscriptResult r = Convert(files, {"--ris"});
  EXPECT_EQ(r.exitStatus, 0) << r.errorOutput;
  EXPECT_TRUE(SameText(kRecords, r.output));
  EXPECT_EQ(r.errorOutput, "qxdb: 3 documents from B/SAVE0001.QX0 (separated)\n");
  // Converting only reads.
  EXPECT_EQ(Left(r), files);
}

TEST(SaveFileConvertRun, WithoutSeparatorTheLayoutTellsTheDocumentsApart) {
  const TranscriptResult r = Convert(Saved("N", "N"), {"--ris"});
  EXPECT_EQ(r.exitStatus, 0) << r.errorOutput;
  // A document begins at a line a label line follows; the text without the
  // layout has none, and its lines stay behind the document before it.
  std::string expected = kRecords;
  expected.erase(expected.find("ER  - \n\nTY  - GEN"));
  expected += "U1  - Alte Notiz\nU1  - Lutz, Bernd\nU1  - 1990, Stadtbote\nER  - \n\n";
  EXPECT_TRUE(SameText(expected, r.output));
  EXPECT_EQ(r.errorOutput, "qxdb: 2 documents from B/SAVE0001.QX0 (no separator found)\n");
  // --not-separated says so without looking for a separator.
  const TranscriptResult asIf = Convert(Saved("N", "N"), {"--ris", "--not-separated"});
  EXPECT_EQ(asIf.exitStatus, 0) << asIf.errorOutput;
  EXPECT_TRUE(SameText(expected, asIf.output));
  EXPECT_EQ(asIf.errorOutput, "qxdb: 2 documents from B/SAVE0001.QX0 (read as not separated)\n");
}

TEST(SaveFileConvertRun, TitlesAloneAndTheTextAsUtf8) {
  const Files titles = Saved("N", "J");
  const TranscriptResult r = Convert(titles, {"--csl-json", "--titles"});
  EXPECT_EQ(r.exitStatus, 0) << r.errorOutput;
  EXPECT_TRUE(
      SameText("[\n"
               "  {\"id\": \"qx1\",\n   \"type\": \"document\",\n"
               "   \"title\": \"Die Stadtbibliothek im Wandel\"},\n"
               "  {\"id\": \"qx2\",\n   \"type\": \"document\",\n"
               "   \"title\": \"Bahnhof der Stadt\"},\n"
               "  {\"id\": \"qx3\",\n   \"type\": \"document\",\n"
               "   \"title\": \"Alte Notiz\"}\n]\n",
               r.output));

  const TranscriptResult text = Convert(Saved("J", "N"), {"--text"});
  EXPECT_EQ(text.exitStatus, 0) << text.errorOutput;
  EXPECT_TRUE(
      SameText("Die Stadtbibliothek im Wandel\nVerfasser: Neubauer, Karin; Hofmann, Clemens\n"
               "Jahr: 1998\nQuelle: Ärztliche Praxisblätter, Jg. 12, H. 3, S. 45-67\n"
               "DOI: 10.1000/xyz\nTyp: Zeitschriftenartikel\nSchlagwörter: Stadt; Bibliothek\n\n"
               "Die Verfasser beschreiben, wie eine Bibliothek sich wandelt.\n"
               "\fBahnhof der Stadt\nVerfasser: Lutz, Bernd\nVerlag: Hanser\nOrt: München\n"
               "Typ: Buch\nSchlagwörter: Stadt\n\fAlte Notiz\nLutz, Bernd\n1990, Stadtbote\n",
               text.output));
}

TEST(SaveFileConvertRun, OutputsInsideTheDatabaseOrOverTheInputAreRefused) {
  const Files files = Saved("J", "N");
  for (const char* out : {"B/SAVE0001.QX0", "B/liste.ris", "liste.ris", "B/../B/x.ris"}) {
    SCOPED_TRACE(out);
    const TranscriptResult r = Convert(files, {"--ris", "--out", out});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.errorOutput.find(out), std::string::npos) << r.errorOutput;
    EXPECT_EQ(Left(r), files);
  }
  // Outside the database the records appear whole.
  TempDir outside;
  const TranscriptResult r = Convert(files, {"--bibtex", "--out", outside.PathOf("liste.bib")});
  EXPECT_EQ(r.exitStatus, 0) << r.errorOutput;
  EXPECT_EQ(outside.Files(), std::vector<std::string>{"liste.bib"});
  EXPECT_EQ(outside.Read("liste.bib").rfind("@article{qx1,\n  title = {Die Stadtbibliothek", 0),
            0u);
}

}  // namespace
}  // namespace qxtest
