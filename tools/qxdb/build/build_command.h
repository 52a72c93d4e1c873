// qxdb build: reads the sources, builds the database and reports.
//
// stdout gets the summary ("4,285 references from 7 files, 3 skipped, 126
// without keywords"), a line per file naming the lines skipped outside its
// records, and the database's shape; stderr the warnings, kind by kind, the
// first few of each with file and line and then how many more.
#pragma once

#include <ostream>
#include <string>

#include "qxdb/base/subcommand.h"
#include "qxdb/build/database_builder.h"

namespace qxdb {

inline constexpr int kBuiltWithSkips = 3;  // the database is written, records were skipped

extern const Subcommand kBuildCommand;

// The database's shape, the last line of build and generate.
void SummarizeDatabase(const BuildResult& r, const std::string& dir, std::ostream& out);

}  // namespace qxdb
