// The dialogues the comparison runs: each a whole session of the search
// program on its standard input, with the SQL that makes one sqlite3 process
// do the equivalent work on the FTS5 table (bench/README.md lists the
// equivalences), the index operations whose least reads the walk counts, and
// how the two outputs are compared.
#pragma once

#include <string>
#include <vector>

#include "compare/corpus_words.h"
#include "compare/index_contents.h"

namespace qxbench {

struct IndexOperation {
  bool listing = false;  // INDEX; else a search step
  std::string value;
  bool synonyms = false;
};

// What the two outputs must agree on.
enum class ResultShape {
  kNone,     // nothing to compare (start-up)
  kCounts,   // the document count of every step
  kListing,  // the counts, and as many listed keywords as rows
  kTitles,   // the counts, and as many title lines as rows
  kSaved,    // the counts, and as many documents in both save files
  kHistory,  // the counts of every step and of every GESCH line
};

struct Scenario {
  std::string name;  // in the table
  std::string slug;  // in file names
  std::string dialogue;
  std::string sql;          // sqlite3's standard input
  std::string sqlArgument;  // instead: the SQL on sqlite3's command line
  std::vector<IndexOperation> index;
  bool fts5FromIndex = true;  // false: FTS5 scans rows or its vocabulary instead
  size_t fullScans = 0;       // walks of the whole index
  bool worstPattern = false;  // the wildcard pattern with the most stars
  ResultShape shape = ResultShape::kCounts;
  std::string qxSaveFile;   // left by the dialogue, relative to the database directory
  std::string ftsSaveFile;  // left by the SQL, relative to its directory
  size_t saved = 0;         // the documents the saved selection holds
};

inline constexpr char kWorstPattern[] = "*A*A*A*A*A*A*A*A*A*B";

// listingQuestions: the questions of a full INDEX listing, as the walk
// counted them.
std::vector<Scenario> MakeScenarios(const CorpusWords& words, const IndexContents& contents,
                                    size_t listingQuestions);

}  // namespace qxbench
