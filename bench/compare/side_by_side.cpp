// qxcompare: the search program side by side with SQLite's FTS5 on the same
// generated corpus, at a small size and at the document limit. For each size
// it generates the database and its export, loads the export into FTS5, runs
// every scenario once apart to count the index blocks the program reads
// (build/qxsuche_faults with its operation log) and to compare what both
// sides found, then times both in alternation and prints one table; at the
// end it says which targets are met.
//
//   qxcompare [--work DIR] [--rounds N] [--sizes 1000,32763]
//
// The programs are the ones built beside qxcompare, sqlite3 and cat from
// PATH. The work directory keeps every dialogue (scenarios/*.in), its SQL
// (*.sql) and the outputs of the apart run, for profiling a scenario by hand.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "compare/corpus_setup.h"
#include "compare/corpus_words.h"
#include "compare/index_contents.h"
#include "compare/index_walk.h"
#include "compare/measure.h"
#include "compare/outcome.h"
#include "compare/process_run.h"
#include "compare/report.h"
#include "compare/scenarios.h"

namespace qxbench {
namespace {

namespace fs = std::filesystem;

struct Options {
  std::string work = "build/compare";
  size_t rounds = 7;
  std::vector<size_t> sizes{1000, 32763};
  Programs programs;
  Spawner spawner;
};

// Set by Problem and never cleared, so one failure at any size makes the exit status 1 even though
// the measuring goes on.
bool failed = false;

void Problem(const std::string& what) {
  std::fprintf(stderr, "qxcompare: %s\n", what.c_str());
  failed = true;
}

// Resolves the running executable through /proc, so the sibling programs are found whatever the
// current directory is. If the link cannot be read, the bare name is left.
std::string Beside(const std::string& name) {
  std::error_code ec;
  return (fs::read_symlink("/proc/self/exe", ec).parent_path() / name).string();
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option given as the last word has no value; it then matches no branch and leads to the
    // usage message.
    const bool more = i + 1 < argc;
    if (a == "--work" && more) {
      o.work = argv[++i];
    } else if (a == "--rounds" && more) {
      // Text that is not a number reads as 0 and is raised to 5 like any other small value.
      o.rounds = std::strtoul(argv[++i], nullptr, 10);
      if (o.rounds < 5) o.rounds = 5;  // the least that gives a median worth the name
    } else if (a == "--sizes" && more) {
      o.sizes.clear();
      // Each pass reads one number and steps over one comma. "1000,32763" gives two sizes; "1000x"
      // gives 1000, then stops at the x, where no digit can be read, and is refused. An empty list
      // passes the loop but fails the check at the end of the function.
      for (char* p = argv[++i]; *p != '\0';) {
        char* end = nullptr;
        const size_t n = std::strtoul(p, &end, 10);
        if (end == p || n == 0) return false;
        o.sizes.push_back(n);
        p = *end == ',' ? end + 1 : end;
      }
    } else {
      return false;
    }
  }
  // The programs run in working directories of their own, where a relative path would lead
  // elsewhere. This has to come before the result path is derived from it.
  o.work = fs::absolute(o.work).string();
  o.programs.qxsuche = Beside("qxsuche");
  o.programs.qxsucheFaults = Beside("qxsuche_faults");
  o.programs.qxdb = Beside("qxdb");
  o.spawner.program = Beside("qxspawn");
  o.spawner.result = o.work + "/spawn.result";
  return !o.sizes.empty();
}

// Counts the log lines that both contain " read " and end in the index file's name, so other
// operations and other files are left out. A last line without a newline counts too.
long InvReads(const std::string& log) {
  long n = 0;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    const std::string_view line(log.data() + start, end - start);
    if (line.find(" read ") != std::string_view::npos && line.ends_with(":INV.QX0")) ++n;
    start = end + 1;
  }
  return n;
}

ProcessSetup ProgramRun(const Programs& p, const Corpus& c, const Scenario& s,
                        const std::string& files) {
  ProcessSetup setup = Run({p.qxsuche}, c.database());
  setup.input = files + "/" + s.slug + ".in";
  // The save file of the previous run is removed, so each run writes it afresh.
  if (!s.qxSaveFile.empty()) setup.removeBefore = {c.database() + "/" + s.qxSaveFile};
  return setup;
}

ProcessSetup Fts5Run(const Programs& p, const Corpus& c, const Scenario& s,
                     const std::string& files) {
  ProcessSetup setup = Run({p.sqlite3, c.fts5()}, c.dir);
  // A scenario brings its SQL either as an argument or as a file on standard input; when the
  // argument is set, no .sql file is written and the input stays as Run set it.
  if (!s.sqlArgument.empty()) {
    setup.argv.push_back(s.sqlArgument);
  } else {
    setup.input = files + "/" + s.slug + ".sql";
  }
  if (!s.ftsSaveFile.empty()) setup.removeBefore = {c.dir + "/" + s.ftsSaveFile};
  return setup;
}

// The run apart: blocks read, and whether both sides found the same.
void CheckScenario(const Spawner& spawner, const Programs& p, const Corpus& c, const Scenario& s,
                   const std::string& files, const std::vector<uint8_t>& inv, Row& row) {
  const std::string base = files + "/" + s.slug;
  ProcessSetup program = ProgramRun(p, c, s, files);
  // Same dialogue and directory as the timed run, but with the program that logs its file
  // operations. The timed rounds build their setup anew and so run the plain one.
  program.argv[0] = p.qxsucheFaults;
  program.output = base + ".qx.out";
  program.environment = {"QXSUCHE_FAULT_LOG=" + base + ".log"};
  const ProcessResult qr = RunProcess(spawner, program);
  // The status starts out as -1, so a helper that could not be launched is reported here as well.
  if (qr.exitStatus != 0) {
    Problem(CommandLine(program) + ": exit status " + std::to_string(qr.exitStatus) + " " +
            qr.error);
  }
  row.reads = InvReads(ReadWholeFile(base + ".log"));

  IndexWalk walk(inv);
  // The lower bound for the whole session: the reads of start-up plus those of each index
  // operation in the order of the dialogue.
  size_t least = walk.StartUpReads();
  for (const IndexOperation& op : s.index) {
    size_t lines = 0, questions = 0;
    least += op.listing ? walk.ListingReads(op.value, lines, questions)
                        : walk.SearchReads(op.value, op.synonyms);
  }
  row.least = walk.failed() ? -1 : static_cast<long>(least);
  if (walk.failed()) Problem(s.slug + ": " + walk.error());

  ProcessSetup fts = Fts5Run(p, c, s, files);
  // Options go before the database name, hence the place right after the program. With -bail
  // sqlite3 stops at the first error instead of carrying on with the next statement.
  fts.argv.insert(fts.argv.begin() + 1, "-bail");
  fts.output = base + ".fts.out";
  fts.errorOutput = base + ".fts.err";
  const ProcessResult fr = RunProcess(spawner, fts);
  const std::string ftsErrors = ReadWholeFile(fts.errorOutput);
  // Anything on standard error counts as a failure, even when the exit status is 0.
  if (fr.exitStatus != 0 || !ftsErrors.empty()) {
    Problem(CommandLine(fts) + ": exit status " + std::to_string(fr.exitStatus) + " " + ftsErrors);
  }
  // Start-up has no results to compare, but both of its runs have been checked for failure by now.
  if (s.shape == ResultShape::kNone) {
    row.results = "-";
    return;
  }
  const std::string qxSaved =
      s.qxSaveFile.empty() ? "" : ReadWholeFile(c.database() + "/" + s.qxSaveFile);
  const std::string ftsSaved =
      s.ftsSaveFile.empty() ? "" : ReadWholeFile(c.dir + "/" + s.ftsSaveFile);
  const std::string differs =
      CompareOutcomes(ProgramOutcome(s.shape, ReadWholeFile(program.output), qxSaved),
                      Fts5Outcome(s.shape, ReadWholeFile(fts.output), ftsSaved));
  row.results = differs.empty() ? "same" : "DIFFER: " + differs;
  if (!differs.empty()) Problem(s.slug + " at " + std::to_string(c.documents) + ": " + differs);
}

// Samples with an error stay in the table; the error is printed and makes the whole comparison
// count as failed.
void NoteErrors(const std::vector<Samples>& samples) {
  for (const Samples& s : samples) {
    if (!s.error.empty()) Problem(s.error);
  }
}

// Prepares one corpus, then checks and times every scenario on it, and last the tools. It returns
// false only when the corpus cannot be prepared or its index cannot be read, since nothing can be
// measured then. Failures in single scenarios go through Problem, and the report is still filled.
bool MeasureSize(const Options& o, size_t documents, SizeReport& report) {
  report.documents = documents;
  Corpus corpus;
  corpus.documents = documents;
  corpus.dir = o.work + "/" + std::to_string(documents);
  std::string error;
  std::fprintf(stderr, "qxcompare: %zu documents: generating and loading\n", documents);
  if (!PrepareCorpus(o.programs, o.spawner, corpus, error)) {
    Problem(error);
    return false;
  }
  const std::string invText = ReadWholeFile(corpus.database() + "/B/INV.QX0");
  const std::vector<uint8_t> inv(invText.begin(), invText.end());
  IndexContents contents;
  if (!ReadIndexContents(inv, contents, error)) {
    Problem(error);
    return false;
  }
  // The INDEX dialogue must answer every paging question, so their number has to be known before
  // the scenarios are made. The line count is not used.
  IndexWalk listingWalk(inv);
  size_t lines = 0, questions = 0;
  listingWalk.ListingReads("", lines, questions);
  const CorpusWords words = ChooseWords(contents);
  const std::vector<Scenario> scenarios = MakeScenarios(words, contents, questions);

  const std::string files = corpus.dir + "/scenarios";
  fs::create_directories(files);
  // Points into scenarios, which is const and outlives the loop below, so the pointer stays valid.
  const Scenario* star = nullptr;
  for (const Scenario& s : scenarios) {
    WriteWholeFile(files + "/" + s.slug + ".in", s.dialogue);
    if (s.sqlArgument.empty()) WriteWholeFile(files + "/" + s.slug + ".sql", s.sql);
    if (s.slug == "star") star = &s;
  }

  for (const Scenario& s : scenarios) {
    std::fprintf(stderr, "qxcompare: %zu documents: %s\n", documents, s.name.c_str());
    Row row;
    row.name = s.name;
    row.slug = s.slug;
    row.fts5FromIndex = s.fts5FromIndex;
    row.worstPattern = s.worstPattern;
    row.fullScans = s.fullScans;
    CheckScenario(o.spawner, o.programs, corpus, s, files, inv, row);
    // The samples are picked by position further down: the program is 0, FTS5 is 1, cat is 2 where
    // there is one, and the star dialogue comes last. The worst pattern has all four, so cat must
    // be added before star.
    std::vector<ProcessSetup> sides{ProgramRun(o.programs, corpus, s, files),
                                    Fts5Run(o.programs, corpus, s, files)};
    if (s.fullScans > 0) {
      ProcessSetup cat = Run({o.programs.cat}, corpus.database() + "/B");
      // The file is named once per walk within a single cat process: with fullScans at 10, cat
      // reads it ten times but starts only once, like the dialogue it is compared with.
      for (size_t i = 0; i < s.fullScans; ++i) cat.argv.push_back("INV.QX0");
      sides.push_back(cat);
    }
    if (s.worstPattern && star != nullptr)
      sides.push_back(ProgramRun(o.programs, corpus, *star, files));
    const std::vector<Samples> samples = Alternate(o.spawner, sides, o.rounds);
    NoteErrors(samples);
    row.qx = samples[0];
    row.fts = samples[1];
    if (s.fullScans > 0) row.cat = samples[2];
    if (s.worstPattern && star != nullptr) row.star = samples.back();
    report.rows.push_back(row);
  }

  std::fprintf(stderr, "qxcompare: %zu documents: qxdb generate, qxdb build, FTS5 load\n",
               documents);
  const std::vector<Samples> tools = Alternate(
      o.spawner,
      {GenerateRun(o.programs, corpus), BuildRun(o.programs, corpus), LoadRun(o.programs, corpus)},
      o.rounds);
  NoteErrors(tools);
  // Both tools are set against the same FTS5 load, the third sample.
  for (size_t i : {0, 1}) {
    Row row;
    row.name = i == 0 ? "qxdb generate / FTS5 load" : "qxdb build / FTS5 load";
    row.slug = i == 0 ? "generate" : "build";
    row.tool = true;
    row.qx = tools[i];
    row.fts = tools[2];
    report.rows.push_back(row);
  }
  return true;
}

}  // namespace
}  // namespace qxbench

int main(int argc, char** argv) {
  using namespace qxbench;
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr, "usage: qxcompare [--work DIR] [--rounds N] [--sizes N,N...]\n");
    return 2;
  }
  // The monotonic clock is not moved when the system time is set, so the difference is true
  // elapsed time.
  const double start = [] {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
  }();
  std::vector<SizeReport> reports;
  for (size_t n : o.sizes) {
    SizeReport r;
    // A size that could not be measured is left out of the tables, and the remaining sizes still
    // run.
    if (MeasureSize(o, n, r)) reports.push_back(r);
  }
  for (const SizeReport& r : reports) PrintTable(r, o.rounds);
  // PrintTargets needs at least one report.
  if (!reports.empty()) PrintTargets(reports);
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  std::printf("\nqxcompare took %.1f s\n", t.tv_sec + t.tv_nsec * 1e-9 - start);
  if (failed) std::printf("qxcompare: some runs failed or the results differ (see above)\n");
  return failed ? 1 : 0;
}
