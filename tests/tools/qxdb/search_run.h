// A run of the search program in a database the tests built: the typed lines
// in, its output back, and the reply to each command behind its prompt.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/qxdb/qxdb_process.h"

namespace qxdb::testing {

inline constexpr char kDataDrivePrompt[] = "Datenplatte: B. Befehl eingeben: ";
// What a search step that finds nothing replies, as the console shows it.
inline constexpr char kNoneFound[] = "Kein Dokument erfüllte alle Bedingungen. Befehl ignoriert";

inline std::string ReadText(const std::string& path) {
  const std::vector<uint8_t> b = ReadBytes(path);
  return std::string(b.begin(), b.end());
}

// Runs qxsuche in tmp/db with the typed lines; its output.
inline std::string Search(const ScratchDirectory& tmp, const std::string& typed) {
  WriteText(tmp / "typed.txt", typed);
  EXPECT_NE(RunScript("cd db && $QXSUCHE <../typed.txt >../run.out\n", tmp), -1);
  return ReadText(tmp / "run.out");
}

// The reply to each command of a run, behind its prompt.
inline std::vector<std::string> Replies(const std::string& output) {
  std::vector<std::string> replies;
  for (size_t at = output.find(kDataDrivePrompt); at != std::string::npos;) {
    const size_t from = at + std::strlen(kDataDrivePrompt);
    at = output.find(kDataDrivePrompt, from);
    replies.push_back(output.substr(from, at == std::string::npos ? at : at - from));
  }
  return replies;
}

}  // namespace qxdb::testing
