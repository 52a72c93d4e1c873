/*
 * Checks the helpers that classify, read, create and remove files, above all that they act on the
 * name itself and do not follow a link. Two tests run through the same table of things planted
 * under the name "entry", each in a fresh directory, and derive what they expect from the planted
 * kind. The last one removes a whole directory tree.
 */
#include "qxsuite/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "support/temp_dir.h"

namespace qxsuite {
namespace {

// What may lie under a name in a directory of the test's own.
struct Planted {
  std::string name;
  // The path is that of "entry" in dir: the system calls need it in full, while TempDir's own
  // methods take names relative to the directory.
  std::function<void(const qxtest::TempDir& dir, const std::string& path)> plant;
  FileKind kind;
};

std::vector<Planted> Entries() {
  return {
      {"nothing", [](const qxtest::TempDir&, const std::string&) {}, FileKind::kMissing},
      {"a file",
       [](const qxtest::TempDir& dir, const std::string&) { dir.Write("entry", "twelve bytes"); },
       FileKind::kRegular},
      {"a link to a file",
       [](const qxtest::TempDir& dir, const std::string& path) {
         dir.Write("target", "private");
         // A failed ASSERT leaves only this lambda, not the test that called it.
         ASSERT_EQ(::symlink("target", path.c_str()), 0);
       },
       FileKind::kLink},
      {"a dangling link",
       [](const qxtest::TempDir&, const std::string& path) {
         // The target is not created, yet the entry must count as a link and not as missing.
         ASSERT_EQ(::symlink("target", path.c_str()), 0);
       },
       FileKind::kLink},
      {"a directory",
       [](const qxtest::TempDir& dir, const std::string&) { dir.MakeDirectory("entry"); },
       FileKind::kDirectory},
      {"a FIFO",
       [](const qxtest::TempDir&, const std::string& path) {
         // Opening a FIFO for reading normally waits for a writer, so a reader that did not check
         // the kind could hang here.
         ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
       },
       FileKind::kOther},
  };
}

TEST(RegularFile, ReadsOnlyARegularFileWithinTheLimitAndNeverThroughALink) {
  for (const Planted& p : Entries()) {
    SCOPED_TRACE(p.name);
    const qxtest::TempDir dir;
    const std::string path = dir.PathOf("entry");
    p.plant(dir, path);
    EXPECT_EQ(KindOfFile(path), p.kind);
    // Filled beforehand to show that a refused read empties the text.
    std::string bytes = "stale";
    int error = -1;
    const ReadOutcome expected = p.kind == FileKind::kMissing   ? ReadOutcome::kMissing
                                 : p.kind == FileKind::kRegular ? ReadOutcome::kRead
                                                                : ReadOutcome::kNotRegular;
    // "twelve bytes" is exactly 12 bytes long, so the limit itself is still allowed; 11 below is
    // one too few.
    EXPECT_EQ(ReadRegularFile(path, 12, bytes, error), expected);
    EXPECT_EQ(bytes, expected == ReadOutcome::kRead ? "twelve bytes" : "");
    if (p.kind == FileKind::kRegular) {
      EXPECT_EQ(ReadRegularFile(path, 11, bytes, error), ReadOutcome::kTooLarge);
      EXPECT_EQ(bytes, "");
    }
    // The beginning of a file under the same rules, whatever its size.
    EXPECT_EQ(ReadRegularFileStart(path, 6, bytes, error), expected);
    EXPECT_EQ(bytes, expected == ReadOutcome::kRead ? "twelve" : "");
    // A length beyond the end of the file is no error and gives all 12 bytes.
    EXPECT_EQ(ReadRegularFileStart(path, 100, bytes, error), expected);
    EXPECT_EQ(bytes, expected == ReadOutcome::kRead ? "twelve bytes" : "");
  }
}

TEST(RegularFile, CreatesOnlyUnderAFreeNameAndLeavesWhatLiesThere) {
  for (const Planted& p : Entries()) {
    SCOPED_TRACE(p.name);
    const qxtest::TempDir dir;
    const std::string path = dir.PathOf("entry");
    p.plant(dir, path);
    int error = 0;
    const bool free = p.kind == FileKind::kMissing;
    EXPECT_EQ(CreateNewFile(path, "new text", 0600, error), free);
    // A dangling link also counts as taken: the name exists even though its target does not.
    EXPECT_EQ(error, free ? 0 : EEXIST);
    EXPECT_EQ(KindOfFile(path), free ? FileKind::kRegular : p.kind);
    if (free || p.kind == FileKind::kRegular) {
      EXPECT_EQ(dir.Read("entry"), free ? "new text" : "twelve bytes");
    }
    EXPECT_EQ(dir.Read("target"), p.name == "a link to a file" ? "private" : "");
    // Creating through the dangling link would have made this file. The read above gives "" for a
    // missing file too, so only this check tells the two apart.
    EXPECT_EQ(dir.Exists("target"), p.name == "a link to a file");
  }
}

TEST(RegularFile, RemovesAScratchDirectoryButNothingALinkInItPointsTo) {
  const qxtest::TempDir dir;
  dir.Write("outside/kept", "kept");
  dir.Write("scratch/copy", "copy");
  dir.Write("scratch/deeper/backup~", "backup");
  // The link's target is relative to scratch, so it leads to the directory outside with the kept
  // file.
  ASSERT_EQ(::symlink("../outside", dir.PathOf("scratch/link").c_str()), 0);
  RemoveScratchDirectory(dir.PathOf("scratch"));
  EXPECT_EQ(KindOfFile(dir.PathOf("scratch")), FileKind::kMissing);
  EXPECT_EQ(dir.Read("outside/kept"), "kept");
}

}  // namespace
}  // namespace qxsuite
