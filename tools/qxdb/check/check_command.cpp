/*
 * Runs the database check on one directory and turns its report into text and an exit status.
 * Findings and the summary go to out; only a wrong argument count goes to err. The summary is
 * filled during the check but printed only when the report is empty.
 */
#include "qxdb/check/check_command.h"

#include "qxdb/check/database_check.h"

namespace qxdb {
namespace {

int RunCheck(const Arguments& a, std::ostream& out, std::ostream& err) {
  if (a.positional.size() != 1) return Fail(err, "check needs DIR", kBadUsage);
  CheckSummary summary;
  const CheckReport report = CheckDatabase(a.positional[0], summary);
  for (const std::string& p : report.problems) out << p << '\n';
  if (!report.Sound()) {
    out << a.positional[0] << ": " << report.problems.size() << " violation(s)\n";
    return kFailed;
  }
  out << a.positional[0] << ": sound: " << summary.documents << " documents, ";
  // The retired count is left out when it is zero, so the summary line does not always have the
  // same fields.
  if (summary.retired != 0) out << summary.retired << " retired, ";
  out << summary.keywordEntries << " keyword entries, " << summary.indexBlocks
      << " index blocks in " << summary.treeLevels << " levels, " << summary.accessEntries
      << " change-register entries\n";
  return kSucceeded;
}

}  // namespace

// The extern declaration in the header gives this constant external linkage; without it, a
// constexpr at namespace scope would be private to this translation unit.
constexpr Subcommand kCheckCommand = {
    .name = "check",
    .handler = RunCheck,
    .options = {},
    .usage = "qxdb check DIR\n",
    .synopsis = "qxdb check DIR",
    .summary = "verifies a database",
    .help =
        "usage: qxdb check DIR\n"
        "\n"
        "Verifies QXSYS.COM, the index, the document chains, the headers and the\n"
        "change register (a hand-over slot whose text cannot come back included) and\n"
        "BOOL.QX0. Prints one line per violation and exits 1, or a one-line summary\n"
        "and exits 0. Files that are links or not regular files are refused. A\n"
        "document qxdb revise retired (its first record's chunk 0) is counted as\n"
        "retired; no keyword list and no register entry may name it.\n",
};
static_assert(WellFormed(kCheckCommand));

}  // namespace qxdb
