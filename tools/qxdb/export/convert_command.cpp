/*
 * Carries out the convert subcommand: it checks the arguments, fills a ConvertOptions, lets
 * ConvertSaveFileAt do the reading and writing, and reports the result. Bad usage returns before
 * the save file is touched. The summary filled by the conversion supplies both the warnings and
 * the closing line. The table at the end ties the handler to its name, options and help text.
 */
#include "qxdb/export/convert_command.h"

#include "qxdb/build/setting_options.h"
#include "qxdb/export/record_format_flags.h"
#include "qxdb/export/save_file_convert.h"

namespace qxdb {
namespace {

int RunConvert(const Arguments& a, std::ostream& out, std::ostream& err) {
  ConvertOptions options;
  // An unset options.format stands for plain text, which is why the report further down counts
  // lines instead of documents in that case.
  if (a.positional.size() != 1 || !FormatOfFlags(a, true, options.format)) {
    return Fail(err, "convert needs SAVEFILE and one of --text, --ris, --bibtex, --csl-json",
                kBadUsage);
  }
  if (a.Has("--separator") && a.flags.count("--not-separated") != 0) {
    return Fail(err, "--separator and --not-separated exclude each other", kBadUsage);
  }
  if (a.Has("--separator")) {
    const Status st = BytesOfOption("--separator", a.values.at("--separator"), options.separator);
    if (!st.ok) return Fail(err, st.message, kBadUsage);
    // An empty separator already means "not separated" in ConvertOptions, so an empty value for
    // --separator is refused instead of silently switching the separation off.
    if (options.separator.empty()) {
      return Fail(err, "--separator needs at least one byte", kBadUsage);
    }
  }
  // Clearing is needed because the options may start out with a separator of their own; the report
  // below tests for the empty string again.
  if (a.flags.count("--not-separated") != 0) options.separator.clear();
  options.titlesOnly = a.flags.count("--titles") != 0;
  const std::string& input = a.positional[0];
  // Points into the parsed arguments, so it is valid only while they live; null selects standard
  // output.
  const std::string* outPath = a.Has("--out") ? &a.values.at("--out") : nullptr;
  ConvertSummary summary;
  const Status st = ConvertSaveFileAt(input, options, outPath, out, summary);
  // Warnings come out before the status is tested, so those gathered up to a failure are still
  // shown.
  for (const std::string& w : summary.warnings) {
    err << "qxdb: warning: " << input << ": " << w << '\n';
  }
  if (!st.ok) return Fail(err, st.message, kFailed);
  // Without --out the converted file is the standard output, and the report
  // goes to stderr.
  std::ostream& report = outPath != nullptr ? out : err;
  report << (outPath != nullptr ? *outPath : std::string("qxdb")) << ": ";
  if (options.format) {
    report << summary.records << " documents";
  } else {
    report << summary.lines << " lines";
  }
  // The order of the tests matters: a separator that was found wins, then an empty one shows that
  // none was looked for, and what remains is a separator that was looked for but did not occur.
  report << " from " << input
         << (summary.separated           ? " (separated)"
             : options.separator.empty() ? " (read as not separated)"
                                         : " (no separator found)")
         << '\n';
  return kSucceeded;
}

// The bool tells whether the option takes a value. It has to agree with RunConvert, which reads
// --out and --separator from a.values and the others from a.flags.
constexpr auto kConvertOptions = JoinOptions(
    JoinOptions(std::array<Option, 2>{{{"--out", true}, {"--text", false}}}, kRecordFormatOptions),
    std::array<Option, 3>{
        {{"--separator", true}, {"--not-separated", false}, {"--titles", false}}});

}  // namespace

// A constexpr variable at namespace scope would have internal linkage; the extern declaration in
// the included header makes it visible to other translation units.
constexpr Subcommand kConvertCommand = {
    .name = "convert",
    .handler = RunConvert,
    .options = kConvertOptions,
    .usage =
        "qxdb convert SAVEFILE --text|--ris|--bibtex|--csl-json [--out FILE]\n"
        "                    [--separator S|--not-separated] [--titles]\n",
    .synopsis = "qxdb convert SAVEFILE --text",
    .summary = "a save file of ABSP as text or records",
    .help =
        "usage: qxdb convert SAVEFILE --text|--ris|--bibtex|--csl-json [--out FILE]\n"
        "                    [--separator S|--not-separated] [--titles]\n"
        "\n"
        "Reads a save file of ABSP (SAVE0042.QX0 in the database's drive directory:\n"
        "code page 437, filled up with 0x1A) and writes to FILE, or to stdout:\n"
        "  --text      its text in UTF-8, each line ended by LF\n"
        "  --ris, --bibtex, --csl-json\n"
        "              its documents as records, as qxdb export writes them; a\n"
        "              document in the labelled layout gives its fields\n"
        "The documents are told apart by the separator ABSP puts between them when\n"
        "asked to separate them (QXSYS.COM's, a form feed unless built with another\n"
        "--separator S; S as for build). Without one each document is taken to begin\n"
        "at a line that a labelled line (Verfasser:, Jahr:, ...) follows;\n"
        "--not-separated says so even when a separator byte shows, and --titles takes\n"
        "each line as a document's title (a save of titles alone). A FILE that is the\n"
        "save file or lies inside a database directory is refused.\n"
        "\n"
        "Exit status: 0 written, 1 failed (nothing written), 2 bad usage.\n",
};
static_assert(WellFormed(kConvertCommand));

}  // namespace qxdb
