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

// Runs the program to its end; returns its exit status. A run that writes
// more than a bound no dialogue comes near aborts, so that a display or
// listing going round in circles shows as a crash.
int RunProgramOn(const Files& files, const std::vector<std::string>& typed);
// The same with the host's console reading these bytes as standard input
// (UTF-8 decoding, long lines, a last line without its line end).
int RunProgramOnInput(const Files& files, const std::string& input);

// The input cut at each occurrence of the four bytes FF FE FD FC, into at
// most `parts` pieces (the last one takes the rest).
std::vector<std::string> SplitInput(const uint8_t* data, size_t size, size_t parts);

}  // namespace qxfuzz
