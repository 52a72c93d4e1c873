// The corpus of one size in its own directory: the database `qxdb generate`
// makes (db/), its export (corpus.qxt, corpus.syn, corpus.tsv), the synonym
// groups as a table (syn.tsv) and the FTS5 database loaded from the export
// by one sqlite3 process (fts5.db, from load.sql).
#pragma once

#include <string>
#include <vector>

#include "compare/process_run.h"

namespace qxbench {

struct Programs {
  std::string qxsuche;
  std::string qxsucheFaults;
  std::string qxdb;
  std::string sqlite3 = "sqlite3";
  std::string cat = "cat";
};

struct Corpus {
  size_t documents = 0;
  std::string dir;
  std::string database() const { return dir + "/db"; }
  std::string fts5() const { return dir + "/fts5.db"; }
};

inline constexpr size_t kKeywords = 60000;
inline constexpr size_t kSynonymGroups = 1000;

// The options of `qxdb generate` for this many documents.
std::vector<std::string> GenerateOptions(size_t documents);

// The SQL that loads the export into the FTS5 table docs, the synonym table
// syn and the vocabulary table terms.
std::string LoadSql();

// Runs: qxdb generate to DIR/db with the export, then the FTS5 load. False
// with a message when one of them fails.
bool PrepareCorpus(const Programs& programs, const Spawner& spawner, Corpus& corpus,
                   std::string& error);

ProcessSetup Run(std::vector<std::string> argv, const std::string& directory);

// The timed forms of the three: generate into gen/, build of the export into
// built/, the load into load.db (each removed before its run).
ProcessSetup GenerateRun(const Programs& programs, const Corpus& corpus);
ProcessSetup BuildRun(const Programs& programs, const Corpus& corpus);
ProcessSetup LoadRun(const Programs& programs, const Corpus& corpus);

std::string ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace qxbench
