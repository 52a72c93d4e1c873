/*
 * Checks three parsers of line-based texts: plain documents, RIS records and synonym groups. Each
 * takes the whole text and a file name, fills a vector and returns a status. The tests follow the
 * line numbers closely, since both the origins of the results and the messages of refusals point
 * back into the file.
 */
#include <gtest/gtest.h>

#include "qxdb/sources/plain_source.h"
#include "qxdb/sources/ris_source.h"
#include "qxdb/sources/synonym_source.h"

namespace qxdb {
namespace {

std::vector<std::string> KeywordTexts(const SourceDocument& d) {
  std::vector<std::string> out;
  for (const SourceKeyword& k : d.keywords) out.push_back(k.text);
  return out;
}

TEST(PlainSource, SplitsDocumentsKeywordsAndText) {
  const std::string text =
      "# Sammlung\n"
      "\n"
      "TITEL: Die Brücke\r\n"
      "Meier, H.\n"
      "STICHWORTE: Brücke; Bahn-Hof ;; \n"
      "# zwischendurch\n"
      "Zweite Zeile\n"
      "STICHWORTE: Fluss\n"
      "\n"
      "\n"
      "TITEL:Zweites\n"
      "\n"
      "Text\n";
  std::vector<SourceDocument> docs;
  ASSERT_TRUE(ParsePlainSource(text, "a.qxt", docs).ok);
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[0].title, "Die Brücke");
  // Comments and keyword lines leave the text, even between two text lines. The two blank lines
  // before the next title are dropped as well, while the blank line in docs[1] stays because text
  // follows it.
  EXPECT_EQ(docs[0].lines, (std::vector<std::string>{"Meier, H.", "Zweite Zeile"}));
  // Both keyword lines add to one list. Blanks around a keyword are trimmed, and the empty entries
  // that ";; " leaves are dropped.
  EXPECT_EQ(KeywordTexts(docs[0]), (std::vector<std::string>{"Brücke", "Bahn-Hof", "Fluss"}));
  EXPECT_EQ(docs[0].keywords[1].origin.line, 5);
  EXPECT_EQ(docs[0].keywords[2].origin.line, 8);
  EXPECT_EQ(docs[0].origin.file, "a.qxt");
  EXPECT_EQ(docs[0].origin.line, 3);
  EXPECT_EQ(docs[1].title, "Zweites");
  EXPECT_EQ(docs[1].lines, (std::vector<std::string>{"", "Text"}));
}

TEST(PlainSource, RefusesTextBeforeTheFirstTitleAndEmptyFiles) {
  std::vector<SourceDocument> docs;
  Status st = ParsePlainSource("# x\nlose Zeile\nTITEL: T\n", "b.qxt", docs);
  EXPECT_FALSE(st.ok);
  EXPECT_EQ(st.message, "b.qxt:2: text before the first TITEL: line");
  // A file of comments alone holds no document, and that is an error, not an empty result.
  EXPECT_FALSE(ParsePlainSource("# nur Kommentar\n", "c.qxt", docs).ok);
}

TEST(RisSource, MakesACitationWithWrappedAbstract) {
  const std::string abstract =
      "Das Lehrbuch führt Studierende in das Auffinden und richtige Zitieren von Literatur "
      "ein. Hagen erklärt den Unterschied zwischen allgemeinen Bibliographien.";
  const std::string text =
      "TY  - BOOK\n"
      "T1  - Einführung in die\n"
      "  Bibliographie\n"
      "AU  - Hagen, Ottilie\n"
      "A1  - Albers, Nele\n"
      "PY  - 1963/05/01/\n"
      "T2  - Lehrbuchreihe\n"
      "PB  - Sternberg\n"
      "KW  - Bibliographie\n"
      "KW  - Nachschlagewerk; Studium\n"
      "N2  - " +
      abstract +
      "\n"
      "ER  - \n"
      "\n"
      "TY  - JOUR\n"
      "TI  - Kurz\n"
      "ER  - \n";
  std::vector<SourceDocument> docs;
  ASSERT_TRUE(ParseRisSource(text, "r.ris", docs).ok);
  ASSERT_EQ(docs.size(), 2u);
  // The indented line continues T1 and is joined to it with one blank.
  EXPECT_EQ(docs[0].title, "Einführung in die Bibliographie");
  ASSERT_EQ(docs[0].lines.size(), 5u);
  EXPECT_EQ(docs[0].lines[0], "Hagen, Ottilie; Albers, Nele");
  // Only the year is kept of the date 1963/05/01/. T2 is the series here because T1 gives the
  // title; in a record without a better tag it may serve as the title.
  EXPECT_EQ(docs[0].lines[1], "1963, Lehrbuchreihe");
  // Lines break between words: this one has 73 characters, and "Literatur" would bring it to 83.
  // The next has 65, and its following word would make 81.
  EXPECT_EQ(docs[0].lines[2],
            "Das Lehrbuch führt Studierende in das Auffinden und richtige Zitieren von");
  EXPECT_EQ(docs[0].lines[3], "Literatur ein. Hagen erklärt den Unterschied zwischen allgemeinen");
  EXPECT_EQ(docs[0].lines[4], "Bibliographien.");
  EXPECT_EQ(KeywordTexts(docs[0]),
            (std::vector<std::string>{"Bibliographie", "Nachschlagewerk", "Studium"}));
  EXPECT_EQ(docs[0].keywords[2].origin.line, 10);
  EXPECT_EQ(docs[1].title, "Kurz");
  EXPECT_TRUE(docs[1].lines.empty());
}

TEST(RisSource, ReportsBrokenRecordsWithTheirLine) {
  // A record that lacks its end or its title is reported at its TY line, but a TY inside an open
  // record at its own line, 3.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"TY  - BOOK\nTI  - A\n", "r.ris:1: record not ended by ER"},
      {"TY  - BOOK\nAU  - X\nER  - \n",
       "r.ris:1: record without title (TI, T1, ST, CT, BT, T2 or JF)"},
      {"TI  - A\n", "r.ris:1: tag TI outside a record"},
      {"TY  - BOOK\nTI  - A\nTY  - BOOK\n", "r.ris:3: TY inside a record; ER missing"},
  };
  for (const auto& c : cases) {
    std::vector<SourceDocument> docs;
    const Status st = ParseRisSource(c.text, "r.ris", docs);
    EXPECT_FALSE(st.ok) << c.text;
    EXPECT_EQ(st.message, c.message);
  }
}

TEST(SynonymSource, OneGroupPerLineMainFirst) {
  std::vector<SynonymGroup> groups;
  ASSERT_TRUE(ParseSynonymSource("# Gruppen\nBUCH BAND;WERK # Kommentar\n\n  ARCHIV ; ABLAGE\n",
                                 "s.txt", groups)
                  .ok);
  ASSERT_EQ(groups.size(), 2u);
  // Blanks and semicolons both separate names, and a # ends the line's content even behind names.
  EXPECT_EQ(groups[0].names, (std::vector<std::string>{"BUCH", "BAND", "WERK"}));
  EXPECT_EQ(groups[1].names, (std::vector<std::string>{"ARCHIV", "ABLAGE"}));
  EXPECT_EQ(groups[1].origin.line, 4);
  const Status st = ParseSynonymSource("BUCH\n", "s.txt", groups);
  EXPECT_EQ(st.message, "s.txt:1: a synonym group needs two names");
}

}  // namespace
}  // namespace qxdb
