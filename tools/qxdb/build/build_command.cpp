/*
 * Turns reference files into one or several databases and reports the outcome. RunBuild checks the
 * bare minimum of arguments; BuildFromSources then reads the options, looks at the target
 * directories, opens a SplitBuild, streams the documents of the sources into it one by one and
 * finishes it. Bad usage is found before the disk is looked at, and the check for held work comes
 * before any source is read. Success is summarized on out, while warnings and errors go to err.
 * The option reader, the summary printer and ShellWord also serve the add subcommand.
 */
#include "qxdb/build/build_command.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "qxdb/build/held_work.h"
#include "qxdb/build/progress_line.h"
#include "qxdb/build/replaced_directory.h"
#include "qxdb/build/setting_options.h"
#include "qxdb/build/split_build.h"
#include "qxdb/sources/format_table.h"
#include "qxdb/sources/source_files.h"

namespace qxdb {
namespace {

// The help text of build spells out the same figure in a string of its own, so the two have to
// change together.
constexpr char kMostDocumentsText[] = "32,763";

// Only 1 takes the singular: 0 gives "0 keys", 1 gives "1 key".
std::string Counted(size_t n, const char* one, const char* many) {
  return WithThousands(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Options that take a value change their setting only when given, so defaults set by the caller
// remain; the two flags are assigned in any case. After an error options may be half filled, and
// the callers stop without using it.
Status SourceOptionsOf(const Arguments& a, SourceOptions& options) {
  options.strict = a.flags.count("--strict") != 0;
  options.titleKeys = a.flags.count("--title-keys") != 0;
  if (a.Has("--encoding")) {
    const std::optional<SourceEncoding> e = SourceEncodingByName(a.values.at("--encoding"));
    if (!e) return Error("--encoding must be latin1 or cp1252 (or utf8)");
    options.encoding = *e;
  }
  if (a.Has("--format")) {
    options.format = SourceFormatNamed(a.values.at("--format"));
    // A null format here means that the name was not found, and the message then lists the names
    // that are.
    if (options.format == nullptr) {
      return Error("--format must be " + JoinFormats(", ", " or ", FormatName));
    }
  }
  // The layout has to be settled before --fields, which passes it to TextFieldsByNames and then
  // replaces options.fields as a whole. In the reverse order the field names would be read with
  // the wrong layout. The order on the command line does not matter, since the values are looked
  // up by name.
  if (a.Has("--layout")) {
    const std::optional<TextLayout> layout = TextLayoutByName(a.values.at("--layout"));
    if (!layout) return Error("--layout must be labelled or plain");
    options.fields.layout = *layout;
  }
  if (a.Has("--fields")) {
    const std::optional<TextFields> f =
        TextFieldsByNames(a.values.at("--fields"), options.fields.layout);
    if (!f) return Error(std::string("--fields takes names from title,") + kTextFieldNames);
    options.fields = *f;
  }
  if (a.Has("--keys")) {
    const std::optional<KeySources> k = KeySourcesByNames(a.values.at("--keys"));
    if (!k) return Error("--keys takes names from keywords,authors,title");
    options.keys = *k;
  }
  return Ok();
}

namespace {

// "a.ris: 212 read, 3 skipped; skipped outside records: 1 header line, 212
// record numbers" (blank lines between records are no news), or, when the
// file gave nothing, that it did not and what it looks like.
}  // namespace

void PrintFileLine(const FileReport& f, std::ostream& out) {
  // A file that gave no record gets one explanation, the most telling first: what its content
  // looks like, then that its records were skipped, and last that it held none.
  if (f.records == 0) {
    out << "no reference read from " << f.file << ": ";
    if (!f.shape.empty()) {
      out << f.shape;
    } else if (f.skipped > 0) {
      out << (f.skipped == 1 ? "its record was skipped"
                             : "all its " + WithThousands(f.skipped) + " records were skipped")
          << " (the warnings say why)";
    } else {
      out << "it holds no record";
    }
    out << '\n';
    return;
  }
  out << f.file << ": " << WithThousands(f.records) << " read, " << WithThousands(f.skipped)
      << " skipped";
  const OutsideLines& o = f.outside;
  std::string parts;
  // The order of this table is the order in the message, and kinds with a count of 0 are dropped.
  // Two link lines and one other line give "; skipped outside records: 2 link lines, 1 other
  // line"; with four zeros the whole part is left out.
  const std::pair<size_t, std::string> kinds[] = {
      {o.header, Counted(o.header, "header line", "header lines")},
      {o.recordNumbers, Counted(o.recordNumbers, "record number", "record numbers")},
      {o.links, Counted(o.links, "link line", "link lines")},
      {o.other, Counted(o.other, "other line", "other lines")}};
  for (const auto& [n, text] : kinds) {
    if (n > 0) parts += (parts.empty() ? "" : ", ") + text;
  }
  if (!parts.empty()) out << "; skipped outside records: " << parts;
  out << '\n';
}

namespace {

// The references no search can find, and what would give them keys.
void PrintWithoutKeys(size_t documents, const SourceOptions& options, std::ostream& out) {
  if (documents == 0) return;
  const KeySources& k = options.keys;
  out << Counted(documents, "reference", "references")
      << " without any key: no search finds them; give them keywords (RIS KW, BibTeX keywords, "
         "qxt STICHWORTE:)";
  // The advice on --keys appears only while at least one of the three key sources is switched off;
  // with all three in use it would change nothing.
  if (!k.keywords || !k.authors || !k.title) {
    out << " or build with --keys keywords,authors,title (their authors' family names and "
           "title words)";
  }
  out << '\n';
}

}  // namespace

// Prints a line per file and then the totals. The values are passed singly because add has no
// BuildResult to offer.
void PrintSummary(size_t references, const SourceReport& report, const LoadTotals& totals,
                  bool titleKeys, std::ostream& out) {
  for (const FileReport& f : report.files) PrintFileLine(f, out);
  out << Counted(references, "reference", "references") << " from "
      << Counted(report.files.size(), "file", "files") << ", " << WithThousands(report.skipped)
      << " skipped, " << WithThousands(totals.withoutKeywords) << " without keywords";
  // The count of title-keyed references says something only if that option was on and some
  // reference lacked keywords.
  if (titleKeys && totals.withoutKeywords > 0) {
    out << " (" << WithThousands(totals.titleKeyed) << " keyed by title words)";
  }
  out << '\n';
}

namespace {

// Whether in holds every field of fewer and more besides.
bool HoldsMoreThan(const TextFields& in, const TextFields& fewer) {
  const auto fields = [](const TextFields& f) {
    // A field missing from this list is ignored by the comparison, so a new member of TextFields
    // needs an entry here and a larger array size.
    return std::array<bool, 13>{f.authors, f.editors,  f.year,    f.source, f.publisher,
                                f.place,   f.isbnIssn, f.doi,     f.url,    f.language,
                                f.type,    f.keywords, f.abstract};
  };
  const auto a = fields(in), b = fields(fewer);
  bool more = false;
  for (size_t i = 0; i < a.size(); ++i) {
    // One field of fewer that in lacks settles the matter. Authors, source and abstract hold more
    // than authors and source; authors alone do not, for want of the source; two equal sets end
    // with more still false.
    if (b[i] && !a[i]) return false;
    more = more || (a[i] && !b[i]);
  }
  return more;
}

}  // namespace

// What would make the references fit: the --fields values that put less
// into the text than the fields in use, and --split.
std::string CapacityMessage(const Origin& firstLeftOver, size_t fit, size_t references,
                            const TextFields& inUse) {
  std::string fewer;
  for (const auto& [names, gives] : {std::pair{"authors,source", "leaves the abstracts out"},
                                     std::pair{"title", "keeps the titles alone"}}) {
    // Advice that would not shrink the text is passed over: with authors,source in use, the first
    // suggestion equals the present choice and only "--fields title" remains. The optional is
    // dereferenced unchecked, so a name list added above must be one that TextFieldsByNames
    // accepts.
    if (!HoldsMoreThan(inUse, *TextFieldsByNames(names, inUse.layout))) continue;
    fewer += std::string(fewer.empty() ? "" : ", ") + "--fields " + names + " " + gives;
  }
  // The message begins with the file and line of the first reference that did not fit. If no
  // smaller field set was found, the advice shrinks to --split alone.
  return firstLeftOver.file + ":" + std::to_string(firstLeftOver.line) +
         ": DOC.QX0 is full: the first " + WithThousands(fit) + " of " + WithThousands(references) +
         " references fit its " + kMostDocumentsText + " text records of 247 bytes; " +
         (fewer.empty() ? "" : "put less into the text with --fields (" + fewer + ") or ") +
         "build the library as several databases with --split";
}

namespace {

// "the references fill 2 databases: db, db-2", then each database.
void SummarizeDatabases(const std::vector<BuiltDatabase>& built, std::ostream& out, bool verbose) {
  // A single database is named by its own summary below, so the list is printed from two on.
  if (built.size() > 1) {
    out << "the references fill " << built.size() << " databases:";
    for (size_t i = 0; i < built.size(); ++i) out << (i ? ", " : " ") << built[i].dir;
    out << '\n';
  }
  for (const BuiltDatabase& b : built) SummarizeDatabase(b.result, b.dir, out, verbose);
}

}  // namespace

// Makes a directory name fit to paste into a shell command. Names of plain characters stay as they
// are, others go into single quotes: db stays db, "my db" becomes 'my db', and an empty name
// becomes '' so that it still counts as a word.
std::string ShellWord(const std::string& text) {
  const bool plain = !text.empty() && text.find_first_not_of(
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789_-+./,:@%=") == std::string::npos;
  // A name that begins with "-" would be taken for an option.
  if (plain) return text[0] == '-' ? "./" + text : text;
  std::string quoted = "'";
  // A single quote cannot be escaped inside single quotes, so the quoting is closed, an escaped
  // quote added and the quoting opened again: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

void SummarizeDatabase(const BuildResult& r, const std::string& dir, std::ostream& out,
                       bool verbose) {
  out << Counted(r.documentNumbers.size(), "document", "documents") << ", "
      << Counted(r.keywordEntries, "key", "keys") << '\n';
  if (verbose) {
    out << "highest document number " << r.highestDocument << ", "
        << Counted(r.index.blocks, "index block", "index blocks") << " (" << r.index.levels
        << " levels, " << r.index.leafBlocks << " leaf, " << r.index.innerBlocks << " inner, "
        << r.index.continuationBlocks << " continuation)\n";
  }
  // The directory appears twice, first as it is for reading and then quoted for the command to be
  // copied.
  out << "database in " << dir << "; open it with: qxsuche " << ShellWord(dir) << '\n';
}

namespace {

// progress: stderr is a terminal, so a progress line may be shown there.
int BuildFromSources(const Arguments& a, std::ostream& out, std::ostream& err, bool progress) {
  DatabaseInput settings;
  SourceOptions options;
  if (Status st = ApplySettingOptions(a, settings.system, settings.index); !st.ok) {
    return Fail(err, st.message, kBadUsage);
  }
  if (Status st = SourceOptionsOf(a, options); !st.ok) return Fail(err, st.message, kBadUsage);
  settings.capitalKeys = a.flags.count("--capital-keys") != 0;
  // The loader sees only options and the build sees only settings, so what both must agree on is
  // copied across here. A change to options after this point would not reach the build.
  settings.keys = options.keys;
  settings.titleKeys = options.titleKeys;
  settings.textFields = TextFieldsMask(options.fields);
  settings.strict = options.strict;
  // at() throws when the option is absent; RunBuild has made sure that it is there.
  const std::string& dir = a.values.at("--out");

  SourceReport report;
  LoadTotals totals;
  ProgressLine line(err, progress);
  // The way out for failures up to the end of reading: the progress line is finished first so that
  // the text starts on a fresh line, then the warnings gathered so far come before the error.
  // After Finish the warnings are printed separately, and calling this there would print them
  // twice.
  const auto failed = [&](const std::string& message) {
    line.Done();
    report.warnings.Print(err);
    return Fail(err, message, kFailed);
  };
  // The sources must outlive the build that replaces dir.
  std::vector<std::string> kept = a.positional;
  // The synonym file is an input as well, so a directory that contains it must be treated like one
  // that contains a source.
  if (a.Has("--synonyms")) kept.push_back(a.values.at("--synonyms"));
  // What a user did with the database (searches saved, documents deleted,
  // edited or added) is not thrown away unasked; with --split that holds for
  // every DIR-n the build may replace.
  if (a.flags.count("--replace") == 0) {
    // The first directory is checked whether or not it exists. Further ones are looked at only
    // with --split, up to the first that is missing: with db and db-2 present and db-3 absent, two
    // are checked and the loop ends at n = 3.
    for (size_t n = 1;; ++n) {
      const std::string d = SplitDatabaseDir(dir, n);
      // With an error code, exists returns false on failure instead of throwing.
      std::error_code ec;
      if (n > 1 && (a.flags.count("--split") == 0 || !std::filesystem::exists(d, ec))) break;
      // The rules of the directory itself come first.
      if (Status st = CheckReplaceableDirectory(d, kept); !st.ok) return failed(st.message);
      if (const std::vector<std::string> work = HeldWork(d); !work.empty()) {
        return failed(HeldWorkRefusal(d, work));
      }
    }
  }
  // The groups are loaded ahead of Open, which takes them as an argument; a faulty synonym file
  // therefore ends the run before the first source is read.
  std::vector<SynonymGroup> groups;
  if (a.Has("--synonyms")) {
    Status st = LoadSynonymFile(a.values.at("--synonyms"), options.encoding, groups);
    if (!st.ok) return failed(st.message);
  }
  SplitBuild build;
  const bool split = a.flags.count("--split") != 0;
  if (Status st = build.Open(dir, settings, kept, groups, split); !st.ok) {
    return failed(st.message);
  }
  // The sink refers to build, so build must live as long as the loading does. The status of
  // AddDocument goes back to the loader through it.
  const DocumentSink sink = [&](SourceDocument& d) { return build.AddDocument(d); };
  // Sources are read in the order given, and the first one that returns an error ends the build.
  for (const std::string& source : a.positional) {
    line.Show(build.Documents(), "reading " + source);
    Status st = LoadSourceFile(source, options, sink, report, totals);
    if (!st.ok) return failed(st.message);
  }
  const size_t references = build.Documents();
  // Without a single document Finish is not called. The line for each file says why it gave
  // nothing, and the error then speaks of one source or of several.
  if (references == 0) {
    line.Done();
    for (const FileReport& f : report.files) PrintFileLine(f, out);
    return failed("no reference read from " +
                  std::string(report.files.size() == 1 ? "the source" : "any source") +
                  "; no database written");
  }
  line.Show(references, "building " + dir);
  std::vector<BuiltDatabase> built;
  const Status st = build.Finish(built);
  // The progress line ends before the warnings are printed, and these come out whether Finish
  // succeeded or not.
  line.Done();
  report.warnings.Print(err);
  // One log collects the warnings of the databases together, so they are printed in one go and not
  // database by database.
  WarningLog warned;
  size_t withoutKeys = 0;
  for (const BuiltDatabase& b : built) {
    const BuildResult& r = b.result;
    for (size_t i = 0; i < r.warnings.size(); ++i) {
      warned.Add(i < r.warningKinds.size() ? r.warningKinds[i] : "warnings", r.warnings[i]);
    }
    withoutKeys += r.documentsWithoutKeys;
  }
  warned.Print(err);
  // back() requires at least one entry in built, on failure as well as on success.
  const BuildResult& result = built.back().result;  // the one that failed, if any
  if (!st.ok) {
    const size_t fit = result.documentsThatFit;
    // The causes are tried from the most specific to the general. A count strictly between 0 and
    // the number of references means the text file filled up: 20,000 of 30,000 leads to the
    // capacity message, while 0 or the full 30,000 points to another cause.
    if (fit > 0 && fit < references) {
      return Fail(err, CapacityMessage(result.firstLeftOver, fit, references, options.fields),
                  kFailed);
    }
    // A block count other than 0 marks an index that grew too large, so the advice is about fewer
    // keys. Splitting is proposed only if it was not already asked for.
    if (result.index.blocksNeeded != 0) {
      return Fail(err,
                  st.message + "; fewer keys fit: build without --title-keys and with " +
                      "--keys keywords (no author and title keys), leave out long keyword " +
                      "lists or synonym groups" +
                      (split ? "" : ", or build the library as several databases with --split"),
                  kFailed);
    }
    // If no reference has keywords and titles give no keys either, the bare message would not show
    // the cause, so the remedy is added to it.
    if (references > 0 && totals.withoutKeywords == references && !options.titleKeys &&
        !options.keys.title) {
      return Fail(err,
                  st.message +
                      " (no reference has keywords; --keys keywords,authors,title indexes their "
                      "authors' family names and the words of their titles)",
                  kFailed);
    }
    return Fail(err, st.message, kFailed);
  }
  PrintSummary(references, report, totals, options.titleKeys, out);
  PrintWithoutKeys(withoutKeys, options, out);
  SummarizeDatabases(built, out, a.flags.count("--verbose") != 0);
  // Skipped records do not undo the build, but the exit status tells a script about them.
  return report.skipped > 0 ? kBuiltWithSkips : 0;
}

int RunBuild(const Arguments& a, std::ostream& out, std::ostream& err) {
  if (!a.Has("--out") || a.positional.empty()) {
    return Fail(err, "build needs SOURCE files and --out DIR", kBadUsage);
  }
  // isatty asks about the process's standard error, which says nothing about another stream passed
  // as err; comparing the addresses keeps progress output away from such a stream.
  const bool terminal = &err == &std::cerr && isatty(STDERR_FILENO) != 0;
  return BuildFromSources(a, out, err, terminal);
}

// The 13 must match the entries listed. With too few, the rest would be options with an empty
// name, which WellFormed rejects; too many do not compile.
constexpr auto kBuildOptions = JoinOptions(std::array<Option, 13>{{
                                               {"--out", true},
                                               {"--replace", false},
                                               {"--synonyms", true},
                                               {"--encoding", true},
                                               {"--format", true},
                                               {"--fields", true},
                                               {"--layout", true},
                                               {"--keys", true},
                                               {"--capital-keys", false},
                                               {"--strict", false},
                                               {"--split", false},
                                               {"--title-keys", false},
                                               {"--verbose", false},
                                           }},
                                           kSettingOptions);

}  // namespace

// External linkage comes from the declaration in build_command.h, if it stands there as in add's
// header; the summary and help are plain text and have to follow the option table by hand.
constexpr Subcommand kBuildCommand = {
    .name = "build",
    .handler = RunBuild,
    .options = kBuildOptions,
    .usage =
        "qxdb build SOURCE... --out DIR [--split] [--replace] [--synonyms FILE]\n"
        "                  [--strict] [--title-keys] [--keys LIST] [--fields LIST]\n"
        "                  [--layout labelled|plain] [--format FORMAT]\n"
        "                  [--encoding latin1|cp1252]\n"
        "                  [--capital-keys] [--verbose] [settings]\n",
    .synopsis = "qxdb build SOURCE... --out DIR",
    .summary = "a database from reference exports",
    .help =
        "usage: qxdb build SOURCE... --out DIR [options] [settings]\n"
        "\n"
        "Builds DIR/QXSYS.COM and DIR/B/ from the sources, in the order given:\n"
        "  .ris  RIS records TY ... ER          .bib  BibTeX entries\n"
        "  .qxt  TITEL:/STICHWORTE: text files  .nbib .medline  MEDLINE (PubMed)\n"
        "  .ciw .isi  Web of Science tagged     .json  CSL-JSON\n"
        "  .xml  EndNote XML                    .csv  Scopus CSV\n"
        "  .tsv  Web of Science tab-delimited   .txt  any of these by its content\n"
        "Sources are UTF-8 (UTF-16 with a byte order mark is read too).\n"
        "\n"
        "options:\n"
        "  --split                when the references do not fit one database (32,763\n"
        "                         text records, 32,768 index blocks), write DIR, DIR-2,\n"
        "                         DIR-3 ..., each complete with the synonym groups\n"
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
        "  --replace              rebuild a database that holds work (save files,\n"
        "                         change-register entries, edited texts, a hand-over,\n"
        "                         a kept search history), discarding that work\n"
        "\n"
        "An existing DIR (and DIR-2 ... with --split) is replaced only when it holds\n"
        "nothing but a database's own files, and never when a source lies inside it.\n"
        "A database that holds work is not replaced without --replace; qxdb add DIR\n"
        "SOURCE... adds references to it.\n"
        "\n"
        "Exit status: 0 every record built, 3 built with records skipped (each named\n"
        "with file and line on stderr), 1 failed (nothing written), 2 bad usage.\n"
        "Settings (QXSYS.COM and the index shape): see qxdb --help.\n",
};
// The joined table is what gets checked, so an option named both here and in kSettingOptions stops
// the compilation.
static_assert(WellFormed(kBuildCommand));

}  // namespace qxdb
