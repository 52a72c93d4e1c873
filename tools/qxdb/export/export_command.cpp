/*
 * Carries out the export subcommand: it checks the arguments, calls ExportDatabaseFile or
 * ExportDatabase depending on --out, and turns the summary into warnings, a report line and an
 * exit status. The records and the report never share a stream, so piped records stay free of
 * other text. The table at the end ties the handler to its name, options and help.
 */
#include "qxdb/export/export_command.h"

#include "qxdb/export/database_export.h"
#include "qxdb/export/record_format_flags.h"

namespace qxdb {
namespace {

int RunExport(const Arguments& a, std::ostream& out, std::ostream& err) {
  std::optional<RecordFormat> format;
  // The dereferences of format below rely on this test having passed. The false argument differs
  // from convert, which also accepts --text.
  if (a.positional.size() != 1 || !FormatOfFlags(a, false, format)) {
    return Fail(err, "export needs DIR and one of --ris, --bibtex, --csl-json", kBadUsage);
  }
  const std::string& dir = a.positional[0];
  ExportSummary summary;
  // Without --out the records are the standard output, and the report goes
  // to stderr.
  std::ostream& report = a.Has("--out") ? out : err;
  const Status st = a.Has("--out") ? ExportDatabaseFile(dir, *format, a.values.at("--out"), summary)
                                   : ExportDatabase(dir, *format, out, summary);
  // Printed before the status is looked at, so a failed export still shows what was noticed on the
  // way.
  for (const std::string& w : summary.warnings) err << "qxdb: warning: " << w << '\n';
  if (!st.ok) return Fail(err, st.message, kFailed);
  // Deleted and replaced documents are part of the total, and one document can count as both.
  // Skipped ones are not part of it: with 120 written and 1 skipped, the line says 120 documents
  // and adds "1 skipped".
  report << (a.Has("--out") ? a.values.at("--out") : std::string("qxdb")) << ": "
         << summary.documents << " documents from " << dir << " (" << summary.deleted
         << " deleted, " << summary.replaced << " with a replacement text";
  if (summary.skipped != 0) report << ", " << summary.skipped << " skipped";
  report << ")\n";
  // Skipped documents get a status of their own, so a script can tell a partial export from a full
  // one without reading stderr.
  return summary.skipped != 0 ? kExportedWithSkips : kSucceeded;
}

// True means that --out takes a value, which RunExport fetches from a.values. The format flags
// come from the list that convert uses too, so both commands accept the same names.
constexpr auto kExportOptions =
    JoinOptions(std::array<Option, 1>{{{"--out", true}}}, kRecordFormatOptions);

}  // namespace

// The header's extern declaration gives this constant external linkage, which constexpr alone
// would not. The usage line stands both in .usage and at the top of .help, so a new option has to
// be entered in both.
constexpr Subcommand kExportCommand = {
    .name = "export",
    .handler = RunExport,
    .options = kExportOptions,
    .usage = "qxdb export DIR --ris|--bibtex|--csl-json [--out FILE]\n",
    .synopsis = "qxdb export DIR --ris",
    .summary = "documents as RIS, BibTeX or CSL-JSON",
    .help =
        "usage: qxdb export DIR --ris|--bibtex|--csl-json [--out FILE]\n"
        "\n"
        "Writes the database's current documents (UTF-8) to FILE, or to stdout: each\n"
        "document's text as qxsuche shows it (the replacement text of an edited\n"
        "document), and its deletion. A text in the labelled layout (Verfasser:,\n"
        "Jahr:, Quelle:, ...) gives a record of its fields: type, authors, editors,\n"
        "year, title, journal or book with volume, issue and pages, publisher, place,\n"
        "ISBN/ISSN, DOI, URL, language, the keywords as given and the abstract. Any\n"
        "other text gives its title, its further lines as they stand and its keys\n"
        "from INV.QX0:\n"
        "  --ris       TY, ID, TI, AU, A2, PY, T2, VL, IS, SP, EP, PB, CY, SN, DO, UR,\n"
        "              LA, KW, AB; U1 a line as it stands; N1 deleted (status D)\n"
        "  --bibtex    @article, @book, ... @misc; the lines in note, the deletion in\n"
        "              annote\n"
        "  --csl-json  an array of items; the lines in note, the deletion in annote\n"
        "qxdb build reads RIS and BibTeX back into the same titles, texts and keys\n"
        "(built with the same options). The database is only read: a FILE inside the\n"
        "database directory is refused.\n"
        "\n"
        "Exit status: 0 written, 3 written with documents skipped whose text cannot be\n"
        "read (each named on stderr), 1 failed (nothing written), 2 bad usage.\n",
};
// Evaluated while compiling, so a table that breaks the rules of WellFormed stops the build
// instead of failing at run time.
static_assert(WellFormed(kExportCommand));

}  // namespace qxdb
