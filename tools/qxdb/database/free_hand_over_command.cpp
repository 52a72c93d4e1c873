/*
 * Connects the command line to FreeHandOver: the handler checks the arguments and turns the
 * returned Status into output and an exit status, and the table entry below carries the handler
 * with its help texts.
 */
#include "qxdb/database/free_hand_over_command.h"

#include "qxdb/database/free_hand_over.h"

namespace qxdb {
namespace {

int RunFreeHandOver(const Arguments& a, std::ostream& out, std::ostream& err) {
  if (a.positional.size() != 1) return Fail(err, "free-hand-over needs DIR", kBadUsage);
  std::string report;
  // A slot that was already free comes back as Ok with its own report line, so it ends as a
  // success too.
  if (Status st = FreeHandOver(a.positional[0], report); !st.ok) {
    return Fail(err, st.message, kFailed);
  }
  out << report << '\n';
  return kSucceeded;
}

}  // namespace

// A constexpr object would normally be local to its source file; the extern declaration in the
// included header gives this one external linkage, so other sources can refer to it.
constexpr Subcommand kFreeHandOverCommand = {
    .name = "free-hand-over",
    .handler = RunFreeHandOver,
    .options = {},
    .usage = "qxdb free-hand-over DIR\n",
    .synopsis = "qxdb free-hand-over DIR",
    .summary = "frees a hand-over whose text cannot come back",
    .help =
        "usage: qxdb free-hand-over DIR\n"
        "\n"
        "Frees hand-over slot 0 of the change register when nothing brings the\n"
        "document's text back (the run that handed it over ended before it kept\n"
        "BOOL.QX0, or the work file is gone), which qxdb check reports; every ver\n"
        "refuses the document until then. The document keeps the text it had\n"
        "before the hand-over. A slot that the next run will free (BOOL.QX0 kept\n"
        "with its work file) is left alone. Takes the lock of a qxsuche run and\n"
        "refuses while a run holds the database.\n"
        "\n"
        "Exit status: 0 freed (or already free), 1 refused or failed, 2 bad usage.\n",
};
// Checked while compiling, so a malformed entry stops the build and not a user's call.
static_assert(WellFormed(kFreeHandOverCommand));

}  // namespace qxdb
