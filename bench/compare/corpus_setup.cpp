/*
 * Sets up the benchmark corpus with external programs and describes the runs to be timed on it.
 * PrepareCorpus comes first: it empties the directory, has qxdb write the database and its export,
 * turns the synonym groups into a table, writes the SQL script and has sqlite3 load the result.
 * The build and load runs read files left behind by it, so they need it to have succeeded. File
 * names in the arguments and the SQL are relative to the run's directory, while paths to remove or
 * redirect carry that directory themselves.
 */
#include "compare/corpus_setup.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace qxbench {
namespace {

namespace fs = std::filesystem;

// corpus.syn holds a group a line, names separated by blanks, after a
// comment line; syn.tsv numbers the groups.
std::string SynonymTable(const std::string& syn) {
  std::istringstream in(syn);
  std::string out;
  size_t group = 0;
  for (std::string line; std::getline(in, line);) {
    // Skipped lines do not advance the number: "# x", "a b", an empty line and "c d" put a and b
    // into group 1, c and d into group 2.
    if (line.empty() || line[0] == '#') continue;
    ++group;
    std::istringstream names(line);
    for (std::string name; names >> name;) out += std::to_string(group) + "\t" + name + "\n";
  }
  return out;
}

}  // namespace

std::vector<std::string> GenerateOptions(size_t documents) {
  return {"--documents",      std::to_string(documents),
          "--keywords",       std::to_string(kKeywords),
          "--seed",           "1",
          "--synonym-groups", std::to_string(kSynonymGroups)};
}

std::string LoadSql() {
  // Both tables exist before .import, so the first line of each TSV file is loaded as data, its
  // fields going to the columns in the order declared here. The indexes come after the import and
  // are built once over the filled table.
  return "CREATE VIRTUAL TABLE docs USING fts5(number UNINDEXED, title, text, keywords);\n"
         "CREATE TABLE syn(grp INTEGER, name TEXT);\n"
         ".mode tabs\n"
         ".import corpus.tsv docs\n"
         ".import syn.tsv syn\n"
         "CREATE INDEX syn_name ON syn(name);\n"
         "CREATE INDEX syn_grp ON syn(grp);\n"
         "CREATE VIRTUAL TABLE terms USING fts5vocab(docs, 'col');\n";
}

// A file that cannot be opened gives the same empty string as an empty file.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

ProcessSetup Run(std::vector<std::string> argv, const std::string& directory) {
  ProcessSetup s;
  s.argv = std::move(argv);
  s.directory = directory;
  return s;
}

ProcessSetup GenerateRun(const Programs& programs, const Corpus& corpus) {
  ProcessSetup s = Run({programs.qxdb, "generate"}, corpus.dir);
  // PrepareCorpus passes the same options, fixed seed included; the timed run differs in its
  // output directory and in leaving out the export.
  for (const std::string& o : GenerateOptions(corpus.documents)) s.argv.push_back(o);
  s.argv.insert(s.argv.end(), {"--out", "gen"});
  s.removeBefore = {corpus.dir + "/gen"};
  return s;
}

ProcessSetup BuildRun(const Programs& programs, const Corpus& corpus) {
  ProcessSetup s = Run({programs.qxdb, "build", "corpus.qxt", "--synonyms", "corpus.syn", "--keys",
                        "keywords", "--layout", "plain", "--out", "built"},
                       corpus.dir);
  s.removeBefore = {corpus.dir + "/built"};
  return s;
}

ProcessSetup LoadRun(const Programs& programs, const Corpus& corpus) {
  ProcessSetup s = Run({programs.sqlite3, "load.db"}, corpus.dir);
  s.input = corpus.dir + "/load.sql";
  s.removeBefore = {corpus.dir + "/load.db"};
  return s;
}

bool PrepareCorpus(const Programs& programs, const Spawner& spawner, Corpus& corpus,
                   std::string& error) {
  std::error_code ec;
  fs::remove_all(corpus.dir, ec);
  fs::create_directories(corpus.dir, ec);
  if (ec) {
    error = corpus.dir + ": " + ec.message();
    return false;
  }
  ProcessSetup generate = Run({programs.qxdb, "generate"}, corpus.dir);
  for (const std::string& o : GenerateOptions(corpus.documents)) generate.argv.push_back(o);
  generate.argv.insert(generate.argv.end(), {"--out", "db", "--export", "corpus.qxt"});
  ProcessResult r = RunProcess(spawner, generate);
  if (r.exitStatus != 0) {
    error = CommandLine(generate) + ": " + (r.error.empty() ? "failed" : r.error);
    return false;
  }
  if (!WriteWholeFile(corpus.dir + "/syn.tsv",
                      SynonymTable(ReadWholeFile(corpus.dir + "/corpus.syn"))) ||
      !WriteWholeFile(corpus.dir + "/load.sql", LoadSql())) {
    error = corpus.dir + ": cannot write syn.tsv or load.sql";
    return false;
  }
  ProcessSetup load = LoadRun(programs, corpus);
  // LoadRun gives {sqlite3, "load.db"}; the next lines make it {sqlite3, "-bail", "fts5.db"}, so
  // that later timed loads into load.db leave this database alone. With -bail sqlite3 stops at the
  // first error.
  load.argv.back() = "fts5.db";
  load.removeBefore = {corpus.fts5()};
  load.argv.insert(load.argv.begin() + 1, "-bail");
  load.output = corpus.dir + "/load.out";
  load.errorOutput = corpus.dir + "/load.err";
  r = RunProcess(spawner, load);
  // Exit status 0 is not enough: anything sqlite3 wrote to its error output counts as a failed
  // load.
  if (r.exitStatus != 0 || !ReadWholeFile(load.errorOutput).empty()) {
    error = CommandLine(load) + ": " + (r.error.empty() ? "failed or complained" : r.error);
    return false;
  }
  return true;
}

}  // namespace qxbench
