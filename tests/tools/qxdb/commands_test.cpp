// The table of subcommands as the dispatch uses it: help, usage, version and
// the refusals that come before a subcommand runs.
#include "qxdb/commands.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <sstream>

namespace qxdb {
namespace {

// What one call of the tool left behind. The status starts at -1, which is none of the codes
// expected here, so a status never set cannot pass for a result.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the dispatch inside the test process with string streams in place of the standard ones, so
// stdout and stderr can be compared separately.
Outcome RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Outcome o;
  o.status = RunQxdb(args, out, err);
  o.out = out.str();
  o.err = err.str();
  return o;
}

TEST(Commands, EveryRowHasItsNameItsHelpAndItsUsage) {
  std::set<std::string_view> names;
  const std::string usage = Usage();
  size_t usageAt = 0;
  for (const Subcommand* row : Subcommands()) {
    const std::string name(row->name);
    EXPECT_TRUE(names.insert(row->name).second) << name << " has two rows";
    // Compares pointers, not contents: the lookup must return the table's own row. A second row of
    // the same name would fail here as well.
    EXPECT_EQ(SubcommandNamed(row->name), row) << name;
    EXPECT_NE(row->handler, nullptr) << name;
    // Three ways to ask for the same text. DIR is no real directory, so the second form also shows
    // that -h is answered before the subcommand runs.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{name, "--help"}, {name, "DIR", "-h"}, {"help", name}}) {
      const Outcome o = RunTool(args);
      EXPECT_EQ(o.status, 0) << args[0] << " " << args[1];
      EXPECT_EQ(o.out, row->help) << args[0] << " " << args[1];
      EXPECT_EQ(o.err, "");
    }
    // The rows' usages stand in the table's order.
    const size_t at = usage.find(std::string(row->usage));
    ASSERT_NE(at, std::string::npos) << name;
    // Each usage must be found no earlier than the one before it, which ties the order of the text
    // to the order of the table.
    EXPECT_GE(at, usageAt) << name;
    usageAt = at;
  }
  EXPECT_EQ(SubcommandNamed("nothing"), nullptr);
}

TEST(Commands, OverviewVersionAndUsage) {
  const Outcome help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.substr(0, 5), "qxdb ");
  for (const Subcommand* row : Subcommands()) {
    // The synopsis and, in the same line, the summary.
    const size_t at = help.out.find("  " + std::string(row->synopsis) + " ");
    ASSERT_NE(at, std::string::npos) << row->name;
    // The first character after the synopsis that is not a space must begin the summary. Only
    // spaces are skipped, so a summary on the next line fails: the search would stop at the
    // newline. The summary must not occur earlier in the help either, as find returns its first
    // place.
    EXPECT_EQ(help.out.find(std::string(row->summary)),
              help.out.find_first_not_of(' ', at + 2 + row->synopsis.size()))
        << row->name;
  }
  EXPECT_NE(help.out.find(Usage()), std::string::npos);

  const Outcome version = RunTool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "qxdb 1.0\n");
  EXPECT_EQ(version.err, "");

  const Outcome none = RunTool({});
  // A call without arguments is a usage error with status 2 and its text on stderr, unlike --help,
  // which gives 0 and writes to stdout.
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, Usage());

  const Outcome unknown = RunTool({"rebuild", "db"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "qxdb: unknown command rebuild\n" + Usage());
}

TEST(Commands, OptionsARowDoesNotKnowAreRefusedBeforeItRuns) {
  for (const Subcommand* row : Subcommands()) {
    const std::string name(row->name);
    // Nothing is read or written: the refusal comes first.
    const Outcome o = RunTool({name, "no-such-dir", "--no-such-option"});
    // The directory does not exist, so a handler that ran first would complain about that instead
    // of the option.
    EXPECT_EQ(o.status, 2) << name;
    EXPECT_EQ(o.err, "qxdb: unknown option --no-such-option\n") << name;
    EXPECT_EQ(o.out, "") << name;
    for (const Option& option : row->options) {
      // Flags take no value and cannot lack one.
      if (!option.takesValue) continue;
      // The option is the last argument, so nothing is left to serve as its value. The missing
      // directory must not be reported in its place.
      const Outcome last = RunTool({name, std::string(option.name)});
      EXPECT_EQ(last.status, 2) << name << " " << option.name;
      EXPECT_EQ(last.err, "qxdb: " + std::string(option.name) + " needs a value\n")
          << name << " " << option.name;
    }
  }
  // A flag of one row is no option of another.
  EXPECT_EQ(RunTool({"check", "db", "--ris"}).err, "qxdb: unknown option --ris\n");
}

// Gives the rows below a handler that is not null. The tests check the rows and do not call it.
int Nothing(const Arguments&, std::ostream&, std::ostream&) { return 0; }

TEST(Commands, TheRowRuleRefusesBrokenRows) {
  // The two entries differ in takesValue, so the rule must compare option names alone. The arrays
  // are static so that the lambdas below can name them without a capture.
  static constexpr std::array<Option, 2> kTwice = {{{"--out", true}, {"--out", false}}};
  static constexpr std::array<Option, 1> kBare = {{{"out", true}}};
  constexpr Subcommand kGood = {.name = "free-slot",
                                .handler = Nothing,
                                .usage = "qxdb free-slot DIR\n",
                                .synopsis = "qxdb free-slot DIR",
                                .summary = "frees a slot",
                                .help = "usage: qxdb free-slot DIR\n"};
  // The unchanged row must pass, or every broken row could be refused for a reason other than its
  // own change. As a static_assert this also shows that the rule works at compile time.
  static_assert(WellFormed(kGood));
  // Copies the good row and applies one change, which leaves each case a single reason to be
  // refused.
  const auto with = [&](auto change) {
    Subcommand row = kGood;
    change(row);
    return row;
  };
  // "qxdb free-slots" begins with "qxdb free-slot", so comparing the beginning alone would accept
  // the longer name; the rule has to see where the name ends.
  const struct {
    const char* name;
    Subcommand row;
  } broken[] = {
      {"no name", with([](Subcommand& r) { r.name = ""; })},
      {"capitals", with([](Subcommand& r) { r.name = "Free-slot"; })},
      {"leading hyphen", with([](Subcommand& r) { r.name = "-free"; })},
      {"an option twice", with([](Subcommand& r) { r.options = kTwice; })},
      {"an option without --", with([](Subcommand& r) { r.options = kBare; })},
      {"usage of another name", with([](Subcommand& r) { r.usage = "qxdb free DIR\n"; })},
      {"usage of a longer name", with([](Subcommand& r) { r.usage = "qxdb free-slots DIR\n"; })},
      {"usage without its line end", with([](Subcommand& r) { r.usage = "qxdb free-slot DIR"; })},
      {"synopsis of another name", with([](Subcommand& r) { r.synopsis = "qxdb free DIR"; })},
      {"no summary", with([](Subcommand& r) { r.summary = ""; })},
      {"help without usage:", with([](Subcommand& r) { r.help = "qxdb free-slot DIR\n"; })},
      {"help of another name", with([](Subcommand& r) { r.help = "usage: qxdb free DIR\n"; })},
  };
  for (const auto& b : broken) EXPECT_FALSE(WellFormed(b.row)) << b.name;
}

}  // namespace
}  // namespace qxdb
