/*
 * Puts the revise subcommand on the command line: it takes exactly one directory, turns the flag
 * into options, has ReviseDatabase do the work and prints the summary only when that succeeded.
 * Every outcome becomes an exit status, with messages of failure going to err. The descriptor at
 * the end ties the handler, its options and the help texts together.
 */
#include "qxdb/build/revise_command.h"

#include <array>

#include "qxdb/build/revision.h"

namespace qxdb {
namespace {

// The statuses returned here are the ones the help text lists, so a change to one needs the other.
int RunRevise(const Arguments& a, std::ostream& out, std::ostream& err) {
  if (a.positional.size() != 1) return Fail(err, "revise needs DIR", kBadUsage);
  ReviseOptions options;
  options.verbose = a.flags.count("--verbose") != 0;
  ReviseSummary summary;
  const Status st = ReviseDatabase(a.positional[0], options, summary);
  if (!st.ok) return Fail(err, st.message, kFailed);
  out << SummaryLines(a.positional[0], summary);
  return kSucceeded;
}

constexpr std::array<Option, 1> kReviseOptions = {{{"--verbose", false}}};

}  // namespace

// A constexpr object would be local to its source file; the extern declaration in the included
// header is what makes it visible to others.
constexpr Subcommand kReviseCommand = {
    .name = "revise",
    .handler = RunRevise,
    .options = kReviseOptions,
    .usage = "qxdb revise DIR [--verbose]\n",
    .synopsis = "qxdb revise DIR",
    .summary = "makes the index match deletions, edited and added texts",
    .help =
        "usage: qxdb revise DIR [--verbose]\n"
        "\n"
        "Works off the change register's entries that qxsuche (löschen, a returned\n"
        "text) and qxdb add marked \"U\": a deleted document is taken out of the\n"
        "index and no display finds it any more; an edited or added text in the\n"
        "labelled layout gets the keys build would give it (with the key sources\n"
        "the database was built with) in place of its old ones; a text without the\n"
        "layout keeps its keys. Every other document keeps its keys, and the\n"
        "synonym groups stay. A document still handed over is left as it is and\n"
        "named. The new index is written under a new name and renamed into place;\n"
        "while the revision runs, and after it was stopped, qxsuche refuses to\n"
        "start until qxdb revise has run again. Takes the lock of a qxsuche run\n"
        "and refuses while a run holds the database.\n"
        "\n"
        "  --verbose   a line per document worked off\n"
        "\n"
        "Exit status: 0 revised (or nothing to revise), 1 refused or failed, 2 bad\n"
        "usage.\n",
};
// Checked while compiling, so a descriptor that breaks the rules of WellFormed stops the build.
static_assert(WellFormed(kReviseCommand));

}  // namespace qxdb
