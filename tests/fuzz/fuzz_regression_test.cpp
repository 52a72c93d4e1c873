// Every input kept under fuzz/regressions/<target>/ (each one a crash, hang
// or sanitizer report that fuzzing found and that was fixed) runs through its
// target again, under the sanitizer build too. The targets' seeds run as well,
// so that each target is exercised even before it has regressions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_run.h"
#include "fuzz_targets.h"

namespace qxfuzz {
namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FuzzRegressions, KeptInputsEndTheirRunsNormally) {
  const std::filesystem::path root = std::filesystem::path(QX_SOURCE_DIR) / "fuzz/regressions";
  for (const Target& target : kTargets) {
    const std::filesystem::path dir = root / target.name;
    if (!std::filesystem::exists(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      SCOPED_TRACE(entry.path().string());
      const std::string input = Read(entry.path());
      EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
    }
  }
}

TEST(FuzzRegressions, TargetsRunOnTheirBaseInputs) {
  const std::string system = BaseDatabase().at("QXSYS.COM");
  EXPECT_EQ(FuzzSystemFile(reinterpret_cast<const uint8_t*>(system.data()), system.size()), 0);
  const std::string typed = "FINDEN HAUS\nZEIGEN\nN\nBEENDEN\n";
  EXPECT_EQ(FuzzConsoleInput(reinterpret_cast<const uint8_t*>(typed.data()), typed.size()), 0);
  const std::string& index = BaseDatabase().at("B/INV.QX0");
  EXPECT_EQ(FuzzIndexFile(reinterpret_cast<const uint8_t*>(index.data()), index.size()), 0);
  const std::string documents = BaseDatabase().at("B/DOC.QX0");
  EXPECT_EQ(FuzzDocumentFiles(reinterpret_cast<const uint8_t*>(documents.data()), documents.size()),
            0);
  EXPECT_EQ(FuzzHistoryFile(reinterpret_cast<const uint8_t*>(documents.data()), 600), 0);
  // A run on the base database ends with BEENDEN and exit status 0.
  EXPECT_EQ(RunProgramOn(BaseDatabase(), {"HILFE", "BEENDEN"}), 0);
}

}  // namespace
}  // namespace qxfuzz
