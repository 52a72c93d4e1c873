/*
 * Checks that EditorCommand takes the visual value first, passes over a null, empty or blank one
 * to the editor value, ends at vi, and splits the choice at runs of blanks into program and
 * arguments.
 */
#include <gtest/gtest.h>

#include "qxsuite/suite_runner.h"

namespace qxsuite {
namespace {

using Words = std::vector<std::string>;

TEST(EditorCommand, VisualThenEditorThenVi) {
  struct Case {
    const char* visual;
    const char* editor;
    Words words;
  };
  for (const Case& c :
       {Case{nullptr, nullptr, {"vi"}}, Case{"", "", {"vi"}}, Case{"  ", nullptr, {"vi"}},
        Case{nullptr, "nano", {"nano"}}, Case{"", "emacs -nw", {"emacs", "-nw"}},
        Case{"code  --wait", "nano", {"code", "--wait"}}}) {
    SCOPED_TRACE(c.visual ? c.visual : "(unset)");
    EXPECT_EQ(EditorCommand(c.visual, c.editor), c.words);
  }
}

}  // namespace
}  // namespace qxsuite
