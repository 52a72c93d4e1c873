// qxdb build: reads the sources, builds the database and reports.
//
// stdout gets the summary ("4,285 references from 7 files, 3 skipped, 126
// without keywords"), a line per file naming the lines skipped outside its
// records, the database's documents and keys, with --verbose the index's
// shape, and where the database is and how to open it; stderr the warnings,
// kind by kind, the first few of each with file and line and then how many
// more.
#pragma once

#include <ostream>
#include <string>

#include "qxdb/base/subcommand.h"
#include "qxdb/build/database_builder.h"

namespace qxdb {

inline constexpr int kBuiltWithSkips = 3;  // the database is written, records were skipped

extern const Subcommand kBuildCommand;

// "68 documents, 204 keys", with verbose the highest document number and the
// index blocks, then "database in DIR; open it with: qxsuche DIR" (DIR quoted
// for a shell where it needs it).
void SummarizeDatabase(const BuildResult& r, const std::string& dir, std::ostream& out,
                       bool verbose = false);

// The text as one word of a POSIX shell that names a path: unchanged when it
// holds only characters that need no quoting (with "./" before a leading
// "-"), else in single quotes.
std::string ShellWord(const std::string& text);

}  // namespace qxdb
