// qxdb build: reads the sources, builds the database and reports.
//
// stdout gets a line per file ("savedrecs.bib: 377 read, 0 skipped", with the
// lines skipped outside its records but blank ones; "no reference read from
// x.ris: no TY line; is it RIS? ..." for a file that gave none), the totals
// ("4,285 references from 7 files, 3 skipped, 126 without keywords"), the
// database's documents and keys, with --verbose the index's shape, and where
// the database is and how to open it; stderr the warnings, kind by kind, the
// first few of each with file and line and then how many more. When no
// source gave a reference, the build says so and writes nothing.
#pragma once

#include <ostream>
#include <string>

#include "qxdb/base/command_line.h"
#include "qxdb/base/subcommand.h"
#include "qxdb/build/database_builder.h"
#include "qxdb/sources/source_files.h"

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

// The reading options of a command line: --strict, --title-keys,
// --encoding, --format, --layout, --fields, --keys; an error is bad usage.
Status SourceOptionsOf(const Arguments& a, SourceOptions& options);

// "a.ris: 212 read, 3 skipped; ..." or why the file gave no reference.
void PrintFileLine(const FileReport& f, std::ostream& out);

// The line of each file, then "4,285 references from 7 files, 3 skipped, 126
// without keywords".
void PrintSummary(size_t references, const SourceReport& report, const LoadTotals& totals,
                  bool titleKeys, std::ostream& out);

// Why the references from firstLeftOver on do not fit DOC.QX0, and what to do.
std::string CapacityMessage(const Origin& firstLeftOver, size_t fit, size_t references,
                            const TextFields& inUse);

}  // namespace qxdb
