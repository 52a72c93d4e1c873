// What every fuzz target shares: a small database built once with the tool's
// builder, and a whole run of the program on a memory file system with a
// scripted console whose output is bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qxfuzz {

using Files = std::map<std::string, std::string>;  // relative path -> bytes

// Twelve documents under a few keywords and two synonym groups, the editor
// profile (lower-case commands can be typed), a tree of small leaves with
// continuation blocks.
const Files& BaseDatabase();

// How a run ended: its exit status and the reports of a fatal error it wrote
// (a file error's line followed by its wait, the unreadable configuration,
// the unfinished index revision found at start-up).
struct RunOutcome {
  int status = 0;
  int reports = 0;
};

// Runs the program to its end. A run that writes more than a bound no
// dialogue comes near aborts, so that a display or listing going round in
// circles shows as a crash.
RunOutcome RunProgramOn(const Files& files, const std::vector<std::string>& typed);
// The same with the host's console reading these bytes as standard input
// (UTF-8 decoding, long lines, a last line without its line end).
RunOutcome RunProgramOnInput(const Files& files, const std::string& input);

// Whatever its files hold, a run ends with status 0 and no report, or with
// status 1 and exactly one report. 0 when the outcome is one of these;
// otherwise says on stderr what the run did and returns 1.
int Verdict(const RunOutcome& outcome);

// The input cut at each occurrence of the four bytes FF FE FD FC, into at
// most `parts` pieces (the last one takes the rest).
std::vector<std::string> SplitInput(const uint8_t* data, size_t size, size_t parts);

}  // namespace qxfuzz
