#include "search/index_check.h"

#include <gtest/gtest.h>

#include "support/run_bench.h"

namespace qxtest {
namespace {

TEST(CheckIndexFile, RootBlockKindDecidesTheWarning) {
  struct Case {
    std::string index;  // "-": no INV.QX0
    std::string output;
    bool open;
  };
  const std::string good = IndexFile({{"HAUS", 0, {5}}});
  std::string leafRoot = good;
  leafRoot[4] = 2;
  std::string innerRoot = good;
  innerRoot[4] = 1;
  const Case cases[] = {
      {"-", "", false},
      {good, "", true},
      {leafRoot, "\nSuchindex fehlerhaft\n", true},
      {innerRoot, "\nSuchindex fehlerhaft\n", true},
      {good.substr(0, 511), "Schreib/Lesefehler auf Datei: B:INV.QX0   1\n" + kWait, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    RunBench b({"x"});
    b.dir.MakeDirectory("B");
    if (c.index != "-") b.dir.Write("B/INV.QX0", c.index);
    qx::CheckIndexFile(b.run.storage, b.run.index, b.run.DataFile(qx::kIndexFileName));
    EXPECT_EQ(b.console.Output(), c.output);
    EXPECT_EQ(b.run.index.file.open, c.open);
    EXPECT_EQ(b.run.fatal(), c.output.starts_with("Schreib"));
  }
}

TEST(CheckIndexFile, OpenFailureIsReported) {
  RunBench b({"x"});
  b.dir.Write("B/INV.QX0", IndexFile({{"HAUS", 0, {5}}}));
  b.InjectFaults("fail open B:INV.QX0");
  qx::CheckIndexFile(b.run.storage, b.run.index, b.run.DataFile(qx::kIndexFileName));
  EXPECT_EQ(b.console.Output(),
            "Fehler beim \x99"
            "ffnen der Datei: B:INV.QX0 255\n" +
                kWait);
  EXPECT_TRUE(b.run.fatal());
  EXPECT_EQ(b.Operations(), (std::vector<std::string>{"exists B:INV.QX0", "open B:INV.QX0"}));
}

}  // namespace
}  // namespace qxtest
