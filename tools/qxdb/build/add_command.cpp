/*
 * Checks the arguments, has AddToDatabase do the work and then reports on it. The outcome of that
 * call is held back while warnings, the per-file summary and the numbers of the new documents are
 * printed, so a failure still shows what was read and what was added. The error itself comes next,
 * and the closing lines on the index appear on success alone.
 */
#include "qxdb/build/add_command.h"

#include <array>

#include "qxdb/build/build_command.h"
#include "qxdb/build/document_input.h"
#include "qxdb/build/progress_line.h"
#include "qxdb/sources/warning_log.h"

namespace qxdb {
namespace {

void PrintWarnings(const DocumentInputResult& r, std::ostream& err) {
  r.report.warnings.Print(err);
  WarningLog log;
  for (size_t i = 0; i < r.warnings.size(); ++i) {
    // warningKinds may be shorter than warnings; a warning without a kind is filed under the
    // general "warnings".
    log.Add(i < r.warningKinds.size() ? r.warningKinds[i] : "warnings", r.warnings[i]);
  }
  log.Print(err);
}

int RunAdd(const Arguments& a, std::ostream& out, std::ostream& err) {
  // The first positional is the database and at least one source must follow it.
  if (a.positional.size() < 2) return Fail(err, "add needs DIR and SOURCE files", kBadUsage);
  const std::string& dir = a.positional[0];
  const std::vector<std::string> sources(a.positional.begin() + 1, a.positional.end());
  DocumentInputOptions options;
  if (Status st = SourceOptionsOf(a, options.sources); !st.ok) {
    return Fail(err, st.message, kBadUsage);
  }
  // Tells defaults apart from a choice the user made, since options.sources holds a field set in
  // either case.
  options.fieldsGiven = a.Has("--fields") || a.Has("--layout");
  const bool revise = a.flags.count("--no-revise") == 0;
  DocumentInputResult result;
  ReviseSummary summary;
  const Status added = AddToDatabase(dir, sources, options, revise, HoldOptions{}, result, summary);
  PrintWarnings(result, err);
  // Nothing numbered and no reference read means there is nothing to sum up, as when the call was
  // refused early.
  if (!result.numbers.empty() || result.references > 0) {
    PrintSummary(result.references, result.report, result.totals, options.sources.titleKeys, out);
  }
  if (result.changed) {
    // Numbers 41, 42 and 43 give "3 documents added (number 41 to 43)"; a single document gives
    // "(number 41)".
    out << WithThousands(result.numbers.size())
        << (result.numbers.size() == 1 ? " document added" : " documents added") << " (number "
        << result.numbers.front();
    if (result.numbers.size() > 1) out << " to " << result.numbers.back();
    out << ")\n";
  }
  // Can follow the "added" line above, because a change to the database and a failed status are
  // tested separately.
  if (!added.ok) return Fail(err, added.message, kFailed);
  if (revise) {
    out << SummaryLines(dir, summary);
  } else {
    out << "the index is to be revised before the next search: qxdb revise " << ShellWord(dir)
        << '\n';
  }
  return result.report.skipped > 0 ? kBuiltWithSkips : kSucceeded;
}

// SourceOptionsOf also looks for --title-keys and --keys; with neither in this table, parsing
// refuses them as unknown options.
constexpr std::array<Option, 6> kAddOptions = {{
    {"--no-revise", false},
    {"--format", true},
    {"--encoding", true},
    {"--fields", true},
    {"--layout", true},
    {"--strict", false},
}};

}  // namespace

// The extern declaration in the header gives this constant external linkage, which a constexpr
// variable would not have by itself. The initializers must keep the order of Subcommand's members.
constexpr Subcommand kAddCommand = {
    .name = "add",
    .handler = RunAdd,
    .options = kAddOptions,
    .usage =
        "qxdb add DIR SOURCE... [--no-revise] [--format FORMAT]\n"
        "                [--encoding latin1|cp1252] [--fields LIST] [--layout labelled]\n"
        "                [--strict]\n",
    .synopsis = "qxdb add DIR SOURCE...",
    .summary = "new references into a database",
    .help =
        "usage: qxdb add DIR SOURCE... [--no-revise] [options]\n"
        "\n"
        "Appends the references of the sources (every format build reads) to the\n"
        "database in DIR as new documents, numbered above its highest document, and\n"
        "revises the index so that searches find them. Every document already there\n"
        "keeps its number, its text, its edited text, its change-register entry and\n"
        "its keys; the synonym groups stay. The new documents get their keys as the\n"
        "database's build gave keys. Whether they fit (DOC.QX0 ends at record\n"
        "32767) is checked before anything is written. Takes the lock of a qxsuche\n"
        "run and refuses while a run holds the database.\n"
        "\n"
        "options:\n"
        "  --no-revise            add the documents and leave the index to qxdb\n"
        "                         revise; until then qxsuche allows only HILFE and\n"
        "                         BEENDEN\n"
        "  --format FORMAT, --encoding latin1|cp1252, --fields LIST, --strict\n"
        "                         as for qxdb build; the texts are in the labelled\n"
        "                         layout (--layout plain is refused); without\n"
        "                         --fields the texts show the fields the database\n"
        "                         was built with, and --fields keeps the fields the\n"
        "                         database's keys come from\n"
        "\n"
        "Exit status: 0 added, 3 added with records skipped, 1 refused or failed\n"
        "(nothing added unless the message says to run qxdb revise), 2 bad usage.\n",
};
// Evaluated at compile time, so a usage or help text that loses its prefix or final line feed
// stops the build.
static_assert(WellFormed(kAddCommand));

}  // namespace qxdb
