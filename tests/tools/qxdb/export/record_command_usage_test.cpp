// export and convert take exactly one record format and refuse contradictory
// separator options before they read or write anything.
#include <gtest/gtest.h>

#include <sstream>

#include "qxdb/commands.h"

namespace qxdb {
namespace {

// The paths named in the cases are never created, so a run that touched them first would report a
// file error. Expecting the usage message instead shows that the options are judged before the
// paths.
TEST(RecordCommandUsage, OneFormatAndOneSeparatorRuleOrNothingRuns) {
  const std::string kExportNeeds =
      "qxdb: export needs DIR and one of --ris, --bibtex, --csl-json\n";
  const std::string kConvertNeeds =
      "qxdb: convert needs SAVEFILE and one of --text, --ris, --bibtex, --csl-json\n";
  // The format cases cover none, two in either order, a missing path and a path too many. The
  // separator cases with --ris name a valid file and format, which leaves the separator as the
  // only fault: "hex:1" has half a byte, while "hex:" decodes to no bytes and so gets the message
  // of the empty string.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"export", "no-such-dir"}, kExportNeeds},
      {{"export", "no-such-dir", "--ris", "--bibtex"}, kExportNeeds},
      {{"export", "no-such-dir", "--csl-json", "--ris"}, kExportNeeds},
      {{"export", "--bibtex"}, kExportNeeds},
      {{"export", "a", "b", "--csl-json"}, kExportNeeds},
      {{"export", "no-such-dir", "--text"}, "qxdb: unknown option --text\n"},
      {{"convert", "no-such-file"}, kConvertNeeds},
      {{"convert", "no-such-file", "--text", "--ris"}, kConvertNeeds},
      {{"convert", "no-such-file", "--bibtex", "--csl-json"}, kConvertNeeds},
      {{"convert", "--text"}, kConvertNeeds},
      {{"convert", "no-such-file", "--text", "--separator", "-", "--not-separated"},
       "qxdb: --separator and --not-separated exclude each other\n"},
      {{"convert", "no-such-file", "--ris", "--separator", ""},
       "qxdb: --separator needs at least one byte\n"},
      {{"convert", "no-such-file", "--ris", "--separator", "hex:1"},
       "qxdb: --separator: odd number of hex digits\n"},
      {{"convert", "no-such-file", "--ris", "--separator", "hex:"},
       "qxdb: --separator needs at least one byte\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    std::string line;
    // The joined arguments only label a failure, as the cases have no names.
    for (const std::string& a : c.args) line += " " + a;
    EXPECT_EQ(RunQxdb(c.args, out, err), kBadUsage) << line;
    EXPECT_EQ(err.str(), c.err) << line;
    EXPECT_EQ(out.str(), "") << line;
  }
}

}  // namespace
}  // namespace qxdb
