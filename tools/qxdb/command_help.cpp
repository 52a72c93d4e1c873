/*
 * Holds the fixed texts of the command-line tool and picks a help text by a sub-command's name.
 * kUsage is visible to other files; the longer texts sit in the unnamed namespace and are reached
 * through CommandHelp, which falls back to kOverview. Each text is a constant array joined from
 * string literals, so every printed line carries its own newline and is aligned by spaces inside
 * the quotes. Option names and exit statuses are repeated between the texts, so a change to one
 * command may touch kUsage, its own help and kOverview.
 */
#include "qxdb/command_help.h"

namespace qxdb {

// A const array at namespace scope is private to its file unless it was declared extern before;
// the header included above does that, so the include must stay. The settings are listed here once
// for build and generate, whose own help texts show only the placeholder [settings]. Continuation
// lines are indented to stand below the first argument of their command.
const char kUsage[] =
    "usage: qxdb build SOURCE... --out DIR [--synonyms FILE] [--strict] [--title-keys]\n"
    "                  [--keys LIST] [--fields LIST] [--layout labelled|plain]\n"
    "                  [--format FORMAT] [--encoding latin1|cp1252]\n"
    "                  [--capital-keys] [--verbose] [settings]\n"
    "       qxdb generate --documents N --keywords V --seed S --out DIR|--export FILE.qxt\n"
    "                     [--synonym-groups G] [--keywords-per-document K] [settings]\n"
    "       qxdb dump DIR [--index|--documents|--access|--history]\n"
    "       qxdb check DIR\n"
    "       qxdb export DIR --ris [--out FILE]\n"
    "       qxdb free-hand-over DIR\n"
    "       qxdb COMMAND --help\n"
    "settings: --drive L --profile reader|editor --leaf-bytes N --index-entries N\n"
    "          --inner-between-leaves --hand-over-program S --work-extension S\n"
    "          --separator S --separator-name S --line-end crlf|cr --title-skip N\n"
    "          --start-text S --clear-text S --hand-over-text S (S may be hex:1B5B...)\n";

namespace {

// Each description starts after 38 characters, so a longer synopsis means shifting the whole
// table. The exit statuses are the sum over the commands; status 3, for example, concerns only
// build and export.
constexpr char kOverview[] =
    "qxdb - builds, lists, checks and generates qxsuche databases\n"
    "\n"
    "  qxdb build SOURCE... --out DIR      a database from RIS, BibTeX and qxt files\n"
    "  qxdb generate ... --out DIR         a synthetic database at the format's limits\n"
    "  qxdb dump DIR                       lists a database's files\n"
    "  qxdb check DIR                      verifies a database\n"
    "  qxdb export DIR --ris               writes a database's documents as RIS\n"
    "  qxdb free-hand-over DIR             frees a hand-over whose text cannot come back\n"
    "\n"
    "qxdb COMMAND --help tells more of each. Exit status: 0 success, 1 failure (or\n"
    "violations found by check), 2 bad usage, 3 built or exported with records\n"
    "skipped.\n";

// Source formats appear twice: by file extension at the top, and under --format, which also names
// formats that no listed extension selects, such as medline or csl-json. A new format belongs in
// the second list, and in the first only if an extension picks it. The defaults (three key
// sources, all fields, labelled layout) are plain text and must be edited by hand when the
// behaviour changes.
constexpr char kBuildHelp[] =
    "usage: qxdb build SOURCE... --out DIR [options] [settings]\n"
    "\n"
    "Builds DIR/QXSYS.COM and DIR/B/ from the sources, in the order given:\n"
    "  .ris  RIS records TY ... ER          .bib  BibTeX entries\n"
    "  .qxt  TITEL:/STICHWORTE: text files  .txt  RIS, BibTeX or qxt by its content\n"
    "Sources are UTF-8 (UTF-16 with a byte order mark is read too).\n"
    "\n"
    "options:\n"
    "  --synonyms FILE        synonym groups, one per line, main synonym first;\n"
    "                         at most 200 names a group\n"
    "  --strict               stop at the first problem instead of skipping the\n"
    "                         record with a warning\n"
    "  --keys LIST            where the keys come from: keywords,authors,title\n"
    "                         (default all three: the keywords, each word of the\n"
    "                         authors' and editors' family names, the title's words\n"
    "                         without German and English stop words); --keys\n"
    "                         keywords keys by the keywords alone\n"
    "  --title-keys           with --keys keywords: references without keywords are\n"
    "                         indexed by the words of their title\n"
    "  --fields LIST          what the document text holds after the title, from\n"
    "                         authors,editors,year,source,publisher,place,isbn,doi,\n"
    "                         url,language,type,keywords,abstract (default: all);\n"
    "                         --fields authors,source (the year, journal, volume,\n"
    "                         issue and pages) leaves the abstracts out, so that\n"
    "                         some 20,000 references fit DOC.QX0\n"
    "  --layout labelled|plain\n"
    "                         labelled (default): a line per field behind its label\n"
    "                         (Verfasser:, Jahr:, Quelle:, ...), an empty line, the\n"
    "                         abstract; plain: the unlabelled text of earlier\n"
    "                         builds (authors; year, journal; abstract)\n"
    "  --format FORMAT        read every source in this format: ris, bib, qxt,\n"
    "                         medline, wos, csl-json, endnote-xml, scopus-csv or\n"
    "                         wos-tab\n"
    "  --encoding latin1|cp1252\n"
    "                         sources without a byte order mark are in this encoding\n"
    "  --capital-keys         keys of capitals whatever the profile\n"
    "  --verbose              the summary names the highest document number and the\n"
    "                         index blocks\n"
    "\n"
    "An existing DIR is replaced only when it holds nothing but a database's own\n"
    "files, and never when a source lies inside it.\n"
    "\n"
    "Exit status: 0 every record built, 3 built with records skipped (each named\n"
    "with file and line on stderr), 1 failed (nothing written), 2 bad usage.\n"
    "Settings (QXSYS.COM and the index shape): see qxdb --help.\n";

// The quoted build command has to name --keys keywords and --layout plain: by kBuildHelp the
// defaults also take keys from authors and titles and write labelled lines, which would not give
// the same database. The limit 32763 and the default 8 are literal text and do not follow a change
// in the generator.
constexpr char kGenerateHelp[] =
    "usage: qxdb generate --documents N --keywords V --seed S --out DIR|--export FILE.qxt\n"
    "                     [--synonym-groups G] [--keywords-per-document K] [settings]\n"
    "\n"
    "Makes a deterministic synthetic database: N one-record documents (at most\n"
    "32763), K keywords each (default 8) drawn from V generated keys with a Zipf\n"
    "distribution, and G synonym groups of two to five members.\n"
    "\n"
    "--export FILE.qxt writes the same corpus as sources (with --out as well, or\n"
    "alone): FILE.qxt and the synonym file FILE.syn, which\n"
    "  qxdb build FILE.qxt --synonyms FILE.syn --keys keywords --layout plain\n"
    "             --out DIR [the same settings]\n"
    "turns into the same database, and FILE.tsv, a line per document: number,\n"
    "title, text and keywords, separated by tabs, for full-text tools.\n";

// The usage line with its four switches stands in kUsage too, so a new switch has to be added in
// both places.
constexpr char kDumpHelp[] =
    "usage: qxdb dump DIR [--index|--documents|--access|--history]\n"
    "\n"
    "Lists QXSYS.COM's drive, the index blocks with their entries, the documents\n"
    "with their record chains and text lines, the change register and BOOL.QX0;\n"
    "or only the part named.\n";

// By kOverview, status 1 also stands for failure, so a script cannot tell violations from a failed
// run by the status alone; the printed lines make the difference.
constexpr char kCheckHelp[] =
    "usage: qxdb check DIR\n"
    "\n"
    "Verifies QXSYS.COM, the index, the document chains, the headers and the\n"
    "change register (a hand-over slot whose text cannot come back included) and\n"
    "BOOL.QX0. Prints one line per violation and exits 1, or a one-line summary\n"
    "and exits 0. Files that are links or not regular files are refused.\n";

// Two states of slot 0 are kept apart: a hand-over whose text is lost, which is freed, and one
// that the next run frees itself, which is left alone. kCheckHelp mentions the first state as
// well, so the two texts should stay in step.
constexpr char kFreeHandOverHelp[] =
    "usage: qxdb free-hand-over DIR\n"
    "\n"
    "Frees hand-over slot 0 of the change register when nothing brings the\n"
    "document's text back (the run that handed it over ended before it kept\n"
    "BOOL.QX0, or the work file is gone), which qxdb check reports; every ver\n"
    "refuses the document until then. The document keeps the text it had\n"
    "before the hand-over. A slot that the next run will free (BOOL.QX0 kept\n"
    "with its work file) is left alone. Takes the lock of a qxsuche run and\n"
    "refuses while a run holds the database.\n"
    "\n"
    "Exit status: 0 freed (or already free), 1 refused or failed, 2 bad usage.\n";

// The sample shows RIS tags in their usual form: two characters, two spaces, a hyphen and a space.
// The space that ends the ER line belongs to that form and must not be trimmed.
constexpr char kExportHelp[] =
    "usage: qxdb export DIR --ris [--out FILE]\n"
    "\n"
    "Writes the database's current documents as RIS (UTF-8) to FILE, or to stdout:\n"
    "each document's text as qxsuche shows it (the replacement text of an edited\n"
    "document), its keys from INV.QX0, and its deletion. A record per document:\n"
    "  TY  - GEN\n"
    "  ID  - the document's number\n"
    "  TI  - the first line of the text\n"
    "  U1  - each further line of the text, as it stands\n"
    "  KW  - each key of the document\n"
    "  N1  - deleted (status D)       when the change register marks it deleted\n"
    "  ER  - \n"
    "qxdb build reads it back into the same titles, texts and keys. The database\n"
    "is only read: a FILE inside the database directory is refused.\n"
    "\n"
    "Exit status: 0 written, 3 written with documents skipped whose text cannot be\n"
    "read (each named on stderr), 1 failed (nothing written), 2 bad usage.\n";

}  // namespace

// The whole name is compared, case included: "dump" finds its help, "Dump" gets the overview. An
// unknown name is not signalled, so a caller that must reject it has to test the name itself. The
// result is never null and points to a constant that lives as long as the program, so it must not
// be freed. A new command needs a line here besides its text, or its help shows only the overview.
const char* CommandHelp(const std::string& command) {
  if (command == "build") return kBuildHelp;
  if (command == "generate") return kGenerateHelp;
  if (command == "dump") return kDumpHelp;
  if (command == "check") return kCheckHelp;
  if (command == "export") return kExportHelp;
  if (command == "free-hand-over") return kFreeHandOverHelp;
  return kOverview;
}

}  // namespace qxdb
