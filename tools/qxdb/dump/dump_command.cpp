/*
 * Connects the dump listings to the command line: the handler checks the arguments, turns a flag
 * into a DumpPart and maps the outcome to an exit code. The table entry at the end makes the
 * handler, its options and its help known to the subcommand code.
 */
#include "qxdb/dump/dump_command.h"

#include "qxdb/dump/database_dump.h"

namespace qxdb {
namespace {

int RunDump(const Arguments& a, std::ostream& out, std::ostream& err) {
  if (a.positional.size() != 1 || a.flags.size() > 1) {
    return Fail(err, "dump needs DIR and at most one of --index, --documents, --access, --history",
                kBadUsage);
  }
  DumpPart part = DumpPart::kAll;
  // At most one flag got past the check above, so the order of these tests does not matter.
  if (a.flags.count("--index")) part = DumpPart::kIndex;
  if (a.flags.count("--documents")) part = DumpPart::kDocuments;
  if (a.flags.count("--access")) part = DumpPart::kAccess;
  if (a.flags.count("--history")) part = DumpPart::kHistory;
  std::string why;
  bool complete = true;
  if (!DumpDatabase(a.positional[0], part, out, &why, &complete)) {
    return Fail(err,
                a.positional[0] + ": no QXSYS.COM with its drive directory" +
                    (why.empty() ? "" : " (" + why + ")"),
                kFailed);
  }
  // The listing of the files that could be read is already on out by now; the failure code lets a
  // script tell a partial dump from a full one.
  if (!complete) {
    return Fail(err, a.positional[0] + ": a file to list is missing or was refused", kFailed);
  }
  return kSucceeded;
}

// RunDump looks flags up by these same spellings, and the usage and help texts repeat them, so a
// renamed option must change in each place.
constexpr std::array<Option, 4> kDumpOptions = {{
    {"--index", false},
    {"--documents", false},
    {"--access", false},
    {"--history", false},
}};

}  // namespace

constexpr Subcommand kDumpCommand = {
    .name = "dump",
    .handler = RunDump,
    .options = kDumpOptions,
    .usage = "qxdb dump DIR [--index|--documents|--access|--history]\n",
    .synopsis = "qxdb dump DIR",
    .summary = "lists a database's files",
    .help =
        "usage: qxdb dump DIR [--index|--documents|--access|--history]\n"
        "\n"
        "Lists QXSYS.COM's drive, the index blocks with their entries, the documents\n"
        "with their record chains and text lines, the change register and BOOL.QX0;\n"
        "or only the part named.\n",
};
static_assert(WellFormed(kDumpCommand));

}  // namespace qxdb
