// Writes the seed corpus of every fuzz target into DIR/<target>/: the files
// and dialogues of the small fuzz database, so that fuzzing starts from
// inputs the program accepts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_run.h"
#include "history/control_record.h"
#include "history/history_file.h"
#include "history/step_list_writer.h"
#include "history/step_stack.h"
#include "platform/memory_file_system.h"
#include "platform/scripted_console.h"
#include "qxdb/build/database_builder.h"
#include "qxdb/generate/corpus_generator.h"
#include "storage/record_file.h"

namespace {

// Binary mode keeps the line ends and NULs of a seed as given. An existing file of that name is
// replaced.
void Write(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

// A history file as a run that ended with "ver" leaves it: FINDEN, UND and
// ODER steps, the resume position in the current one.
std::string HistoryAfterHandOver() {
  qx::MemoryFileSystem fs;
  fs.MakeDirectory("B");
  qx::ScriptedConsole console;
  qx::Storage st{&fs, &console};
  qx::HistoryFile history;
  qx::OpenHistoryFile(st, history, "B:BOOL.QX0");
  // Writes the step's document list first, since PushStep needs the first record and the record
  // count that WriteStepList returns. The callback hands over one number per call and ends the
  // list by returning false.
  const auto step = [&](uint8_t command, const char* word, std::vector<uint16_t> docs) {
    const qx::SearchValue value = qx::SearchValueOf(word);
    size_t at = 0;
    const qx::StepListWritten w = qx::WriteStepList(st, history, command, value, [&](uint16_t& d) {
      if (at == docs.size()) return false;
      d = docs[at++];
      return true;
    });
    qx::PushStep(history.control, command, w.first, w.records);
  };
  // The odd numbers 5 to 599, 298 documents, make this list much longer than the two that follow.
  std::vector<uint16_t> many;
  for (uint16_t d = 5; d < 600; d += 2) many.push_back(d);
  step(1, "HAUS", many);
  // The lists fit their commands: 5, 7 and 9 all occur in the first list, and the third keeps them
  // and adds 6 and 11.
  step(2, "GARTEN*", {5, 7, 9});
  step(4, "B?CH", {5, 6, 7, 9, 11});
  qx::SetState(history.control, 5);
  // The resume record is taken from the current step, so this has to follow the last push.
  qx::SetResumeRecord(history.control, qx::GetCurrentFirst(history.control));
  qx::SetResumeOffset(history.control, 2);
  // The control record goes to record 0 last, when it holds the three steps and the resume
  // position. The file is closed before its bytes are taken from the memory file system, where
  // B:BOOL.QX0 is found as B/BOOL.QX0.
  qx::WriteRecord(st, history.file, 0, history.control.bytes.data());
  qx::CloseRecordFile(st, history.file);
  return fs.Files().at("B/BOOL.QX0");
}

// A larger index than the base database's twelve documents give. The fixed seed makes the
// generator's settings the same on each run; of the image only the index is used.
std::string IndexOfGenerated() {
  qxdb::GenerateOptions settings;
  settings.documents = 400;
  settings.keywords = 300;
  settings.synonymGroups = 20;
  settings.seed = 7;
  qxdb::DatabaseInput in;
  qxdb::GenerateCorpus(settings, in);
  in.index.leafBytes = 120;
  qxdb::DatabaseImage image;
  qxdb::MakeDatabaseImage(in, image);
  return std::string(image.index.bytes.begin(), image.index.bytes.end());
}

// A literal's bytes, NULs included.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  // N counts the terminating NUL, which is dropped. A string made from the pointer alone would end
  // at the first NUL inside the literal.
  return std::string(literal, N - 1);
}

// The readers of outside text start from files as exporters write them,
// with the markup, continuations and encodings they use.
void WriteSources(const std::filesystem::path& root) {
  // The first has lines before the first TY, CRLF ends, indented continuations and a link after
  // ER. The second writes TY with a single space, has a record without title and ends without ER.
  // The third starts with a field outside any record and opens a new TY before the last one is
  // closed. Literals are split where the next letter, such as the c of "ckt", would be read as
  // part of the hex escape.
  const std::vector<std::string> ris = {
      "Provider: Katalog\r\nDatabase: X\r\n\r\n1.\r\nTY  - BOOK\r\nT1  - Einf\xC3\xBChrung\r\n"
      "AU  - Hagen, Ottilie\r\nPY  - 1963///\r\nKW  - Bibliographie; Buch\r\n  Studium\r\n"
      "N2  - Das Lehrbuch\r\n  f\xC3\xBChrt ein.\r\nLA  - ger\r\nER  - \r\nhttps://x.org\r\n",
      "TY - JOUR\nST  - Kurz\nJF  - Zeitschrift\nT2  - Reihe\nDA  - May 2003\nU1  -   "
      "einger\xC3\xBC"
      "ckt\nU1  - \nER  -\nTY  - BOOK\nAU  - Ohne Titel\nER  - \nTY  - GEN\nTI  - Ohne Ende\n",
      "AU  - draussen\nTY  - CHAP\nBT  - Buch\nTY  - RPRT\nCT  - Bericht\nY1  - c1987\n",
  };
  for (size_t i = 0; i < ris.size(); ++i)
    Write(root / "ris_source", "ris" + std::to_string(i), ris[i]);
  // The first joins the string j to " 2" with # and refers by crossref to an entry that comes
  // later. The second has an entry in parentheses, one without title, and ends inside an open
  // brace.
  const std::vector<std::string> bib = {
      "@string{j = {J. f{\\\"u}r X}}\n"
      "@article{a, author = {M{\\\"u}ller, A. and {\\L}ojasiewicz, S. and others},\n"
      "  title = {{\\'E}tude $\\beta$ \\v{z} \\c c --- ``q''}, journal = j # \" 2\",\n"
      "  year = 2001, month = jan, keywords = {a; b}, crossref = {p}}\n"
      "@proceedings{p, title = {Tagung}, year = {2000}, language = {german}}\n"
      "@comment{x}\n@preamble{\"\\newcommand\"}\n",
      "% Kommentar\n@Book(b1,\n  Title = \"Ein {Buch}\",\n  Date = {1999-05},\n"
      "  Keywords = {eins, zwei}, langid = {english})\n@misc{leer, note = {kein Titel}}\n"
      "@article{kaputt, title = {offen\n",
  };
  for (size_t i = 0; i < bib.size(); ++i)
    Write(root / "bibtex_source", "bib" + std::to_string(i), bib[i]);
  // The first wraps a title over two lines, shortens a page range to 1123-45 and ends in a record
  // without title. The second has a record without PMID, an unindented continuation, a PMID after
  // its title, and continuation lines that are blank or start with a tab.
  const std::vector<std::string> medline = {
      "PMID- 1\r\nTI  - Schlaf und\r\n      Ged\xC3\xA4"
      "chtnis\r\nFAU - Kern, Anna\r\nAU  - Kern A\r\n"
      "DP  - 2021 Mar\r\nPG  - 1123-45\r\nLID - 10.1/x [doi]\r\nMH  - *Sleep/physiology\r\n"
      "OT  - a; b\r\nPT  - Journal Article\r\nJT  - J\r\n\r\nPMID- 2\r\nAU  - Ohne Titel\r\n",
      "OWN - ERIC\nTI  - Kein PMID\nAB  - Text\nohne Einzug\n\nTI  - Weiter\nPMID- 3\n"
      "BTI - Buch\nPT  - Book Chapter\n      \n\tweiter\n",
  };
  for (size_t i = 0; i < medline.size(); ++i)
    Write(root / "medline_source", "medline" + std::to_string(i), medline[i]);
  // The first opens with a byte order mark and is well formed. The second ends its lines with a
  // bare CR, leaves out ER before the next PT, repeats ER, has a line without tag, and goes on
  // after EF.
  const std::vector<std::string> wos = {
      "\xEF\xBB\xBF"
      "FN Clarivate Analytics Web of Science\nVR 1.0\nPT J\nAU Kern, A\n   Lutz, B\n"
      "AF Kern, Anna\n   Lutz, Bernd\nTI Ein Titel\n   weiter\nDE a; b\n   c\nPY 2020\nBP 1\n"
      "EP 9\nDI 10.1/x\nER\n\nEF\n",
      "FN ISI Export Format\rVR 1.0\rPT J\rTI Ohne ER\rPT B\rAU Kein Titel\rER\rER\r"
      "PT S\rTI Kaputt\rtext\rER\rPT C\rTI Offen\rEF\rnachher\r",
  };
  for (size_t i = 0; i < wos.size(); ++i)
    Write(root / "wos_source", "wos" + std::to_string(i), wos[i]);
  // Accents with the letter in braces, the whole in braces, and no braces; then named letters and
  // escaped signs, dashes, quotes and mathematics with an unknown command, and mixed white space.
  const std::vector<std::string> latex = {
      "{\\\"o}\\\"{o}\\\"o \\'e \\v{z} \\c{c} \\k{a} \\H{o} \\r{a} \\u{g} \\={a} \\.{z} \\~{n} "
      "\\^{o} \\`{a} \\d{s} \\b{t} \\t{oo}",
      "\\ss{} \\o \\O \\aa \\AA \\ae\\AE \\oe \\OE \\l \\L \\'{\\i} \\& \\% \\$ \\# \\_ \\{ \\}",
      "-- --- `` '' ~ $\\beta \\pm \\leq x^2_i$ \\emph{kursiv} \\textbf{fett} \\unbekannt{Arg}",
      "  viele   Leer\tzeichen\n und\r\nZeilen  ",
  };
  for (size_t i = 0; i < latex.size(); ++i)
    Write(root / "latex_text", "latex" + std::to_string(i), latex[i]);
  const std::string text =
      "TY  - BOOK\nTI  - Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC \xF0\x9F\x98\x80\nER  - \n";
  // UTF-8 without and with a byte order mark, UTF-16 in little and big endian, and single bytes
  // that are not valid UTF-8. The UTF-16 texts end in the surrogate pair D83D DE00, which is
  // U+1F600, the character text writes as F0 9F 98 80. They go through Bytes because they contain
  // NULs.
  const std::vector<std::string> encoded = {
      text,
      "\xEF\xBB\xBF" + text,
      Bytes("\xFF\xFET\0Y\0 \0\xFC\0\r\0\n\0\xAC\x20=\xD8\0\xDE"),
      Bytes("\xFE\xFF\0T\0\xE4\0\n\xD8=\xDE\0"),
      "Gr\xFC\xDF"
      "e \x80 \x9F\r\nZeile\r",
  };
  for (size_t i = 0; i < encoded.size(); ++i) {
    Write(root / "source_encoding", "encoded" + std::to_string(i), encoded[i]);
  }
  // The same kinds of value come as string, number and array: the year is "2019" in quotes, the
  // month a bare 5. The list ends with elements that are no usable reference, and the second input
  // wraps its items in a message object.
  const std::vector<std::string> csl = {
      "[\n\t{\"type\": \"article-journal\", \"title\": \"<i>Gr\xC3\xBC\xC3\x9F</i> &amp; x\",\n"
      "\t\"author\": [{\"family\": \"Kern\", \"given\": \"Anna\", \"non-dropping-particle\": "
      "\"van\"}, {\"literal\": \"WHO\"}],\n\t\"issued\": {\"date-parts\": [[\"2019\", 5]]}, "
      "\"keyword\": \"a, b\", \"volume\": 12, \"DOI\": \"https://doi.org/10.1/x\"},\n"
      "\t{\"title\": [\"Arr\"], \"container-title\": [\"J\"], \"ISSN\": [\"1\", \"2\"], "
      "\"issued\": {\"raw\": \"Spring 2003\", \"circa\": true}},\n\t\"x\", [1], {}\n]\n",
      "{\"status\": \"ok\", \"message\": {\"items\": [{\"title\": \"A\", \"abstract\": "
      "\"<jats:title>Abstract</jats:title><jats:p>T</jats:p>\"}]}}",
  };
  for (size_t i = 0; i < csl.size(); ++i) {
    Write(root / "csl_json_source", "csl" + std::to_string(i), csl[i]);
  }
  // The first has text inside style elements, an ampersand escaped twice, a carriage return as
  // character reference, and a title closed by the wrong tag. In the second a record is still open
  // when the list closes.
  const std::vector<std::string> endnote = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><xml><records><record><ref-type name=\"Book "
      "Section\">5</ref-type><contributors><authors><author><style face=\"normal\">Kern, "
      "A</style></author></authors></contributors><titles><title><style face=\"bold\">T"
      "</style> &amp;amp; U</title></titles><keywords><keyword>a&#xD;b</keyword></keywords>"
      "<dates><year>c1999</year></dates><electronic-resource-num>10.1/x</electronic-resource-num>"
      "</record><record><titles><title>broken</titel></titles></record></records></xml>",
      "<xml>\n<records>\n<record>\n<titles><title>Zeile</title></titles>\n</record>\n<record>"
      "\n</records></xml>\n",
  };
  for (size_t i = 0; i < endnote.size(); ++i) {
    Write(root / "endnote_xml_source", "endnote" + std::to_string(i), endnote[i]);
  }
  // The first header names 10 columns; its first row has 11 fields, one with a line break inside
  // the quotes, the next row has 3, and the last quote stays open. The second puts text after a
  // closing quote and separates authors by commas.
  const std::vector<std::string> scopus = {
      "\xEF\xBB\xBF\"Authors\",\"Author full names\",\"Title\",\"Year\",\"Source title\","
      "\"Page start\",\"Page end\",\"Abstract\",\"Author Keywords\",\"EID\"\r\n\"Kern A.; B C.\","
      "\"Kern, Anna (1)\",\"p &lt; 0.05\",\"2001\",\"J\",\"1\",\"9\",\"Zwei\r\nZeilen\",\"a; b\","
      "\"2-s2.0-1\",\"extra\"\r\n\"x\",\"\",\"\"\r\n\"open\n",
      "Authors,Title,Year\n\"Zanakis, S.H., Kara, A.\",Older,2014\nG,\"V\"x,1\n",
  };
  for (size_t i = 0; i < scopus.size(); ++i) {
    Write(root / "scopus_csv_source", "scopus" + std::to_string(i), scopus[i]);
  }
  // The header names 12 columns, and the first row ends in a tab, which makes a thirteenth, empty
  // field. An empty line, a line without tab and a short row follow. The second input has no
  // header at all.
  const std::vector<std::string> wosTab = {
      "PT\tAU\tAF\tTI\tSO\tPY\tBP\tEP\tDE\tID\tDI\tDT\r\nJ\tKern, A\tKern, Anna\tTitel &amp; "
      "mehr\tJOURNAL\t2001\t1\t9\ta; b\tC; D\t10.1/x\tArticle\t\r\n\r\nkein Tab\r\nJ\t\t\t\r\n",
      "\nJ\tohne Kopf\n",
  };
  for (size_t i = 0; i < wosTab.size(); ++i) {
    Write(root / "wos_tab_source", "wos" + std::to_string(i), wosTab[i]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const qxfuzz::Files& db = qxfuzz::BaseDatabase();
  Write(root / "system_file", "base", db.at("QXSYS.COM"));
  // They are read as UTF-8, so the o umlaut of the deletion command is C3 B6, while FF FE in the
  // last one is invalid. ZEIGEN 17 asks beyond the twelve documents, and VILLA is known only as a
  // synonym. Several stop without BEENDEN, so that the run meets the end of its input.
  const std::vector<std::string> dialogues = {
      "HILFE\nBEENDEN\n",
      "FINDEN HAUS\nUND GARTEN\nODER BUCH\nNICHT BACH\nGESCH\nENT 2\nBEENDEN\n",
      "SYN EIN\nFINDEN VILLA\nZEIGEN\nN\nTITEL 2\nINDEX\nN\nINDEX B*\nJ\n",
      "FINDEN B?CH\nl\xc3\xb6schen\nJ\nABSP\n7\nJ\nN\nN\nJ\nText\n...\n",
      "FINDEN *\nver\n",
      "z 5\nZEIGEN 17\nz ABC\nv 5\n",
      "   finden    haus  \n\n\xff\xfe\nFINDEN " + std::string(100, 'A') + "\n",
  };
  for (size_t i = 0; i < dialogues.size(); ++i) {
    Write(root / "console_input", "dialogue" + std::to_string(i), dialogues[i]);
  }
  Write(root / "index_file", "base", db.at("B/INV.QX0"));
  Write(root / "index_file", "generated", IndexOfGenerated());
  // These have to be the bytes SplitInput cuts at, and the files have to stand in the order DOC,
  // TERM, ACCESS that the target expects.
  const std::string sep = "\xFF\xFE\xFD\xFC";
  Write(root / "document_files", "base",
        db.at("B/DOC.QX0") + sep + db.at("B/TERM.QX0") + sep + db.at("B/ACCESS.QX0"));
  Write(root / "history_file", "after_ver", HistoryAfterHandOver());
  WriteSources(root);
  return 0;
}
