#include "qxdb/export/export_command.h"

#include "qxdb/export/ris_export.h"

namespace qxdb {
namespace {

int RunExport(const Arguments& a, std::ostream& out, std::ostream& err) {
  if (a.positional.size() != 1 || a.flags.count("--ris") == 0) {
    return Fail(err, "export needs DIR and --ris", kBadUsage);
  }
  const std::string& dir = a.positional[0];
  ExportSummary summary;
  // Without --out the records are the standard output, and the report goes
  // to stderr.
  std::ostream& report = a.Has("--out") ? out : err;
  const Status st = a.Has("--out") ? ExportRisFile(dir, a.values.at("--out"), summary)
                                   : ExportRis(dir, out, summary);
  for (const std::string& w : summary.warnings) err << "qxdb: warning: " << w << '\n';
  if (!st.ok) return Fail(err, st.message, kFailed);
  report << (a.Has("--out") ? a.values.at("--out") : std::string("qxdb")) << ": "
         << summary.documents << " documents from " << dir << " (" << summary.deleted
         << " deleted, " << summary.replaced << " with a replacement text";
  if (summary.skipped != 0) report << ", " << summary.skipped << " skipped";
  report << ")\n";
  return summary.skipped != 0 ? kExportedWithSkips : kSucceeded;
}

constexpr std::array<Option, 2> kExportOptions = {{
    {"--out", true},
    {"--ris", false},
}};

}  // namespace

constexpr Subcommand kExportCommand = {
    .name = "export",
    .handler = RunExport,
    .options = kExportOptions,
    .usage = "qxdb export DIR --ris [--out FILE]\n",
    .synopsis = "qxdb export DIR --ris",
    .summary = "writes a database's documents as RIS",
    .help =
        "usage: qxdb export DIR --ris [--out FILE]\n"
        "\n"
        "Writes the database's current documents as RIS (UTF-8) to FILE, or to stdout:\n"
        "each document's text as qxsuche shows it (the replacement text of an edited\n"
        "document), its keys from INV.QX0, and its deletion. A record per document:\n"
        "  TY  - GEN\n"
        "  ID  - the document's number\n"
        "  TI  - the first line of the text\n"
        "  U1  - each further line of the text, as it stands\n"
        "  KW  - each key of the document\n"
        "  N1  - deleted (status D)       when the change register marks it deleted\n"
        "  ER  - \n"
        "qxdb build reads it back into the same titles, texts and keys. The database\n"
        "is only read: a FILE inside the database directory is refused.\n"
        "\n"
        "Exit status: 0 written, 3 written with documents skipped whose text cannot be\n"
        "read (each named on stderr), 1 failed (nothing written), 2 bad usage.\n",
};
static_assert(WellFormed(kExportCommand));

}  // namespace qxdb
