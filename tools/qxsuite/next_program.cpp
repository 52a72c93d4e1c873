/*
 * Turns the first line of a batch text into either the menu flag or a program with its work file,
 * and refuses whatever does not match exactly. ReadNextProgram cuts the line at its first blank,
 * looks the left part up in kHandOverPrograms and hands the right part to ReadWorkFile, which
 * checks it and builds the relative path. Each refusal sets error, and text quoted from the batch
 * goes through Shown first.
 */
#include "qxsuite/next_program.h"

#include <strings.h>

#include <cctype>
#include <cstdio>

namespace qxsuite {
namespace {

constexpr const char* kMenu = "QXMENY";

// The names a configuration gives its editing program.
constexpr const char* kHandOverPrograms[] = {"QXEDIT"};

bool IsNameCharacter(unsigned char c) {
  return std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '$' || c == '~';
}

// A name from QX1.BAT as a message may show it: in quotes, at most 40
// characters, every byte that is not printable ASCII (a terminal's control
// sequences among them) and the quote itself written as \xNN.
std::string Shown(const std::string& text) {
  constexpr size_t kMostShown = 40;
  std::string shown = "\"";
  for (size_t i = 0; i < text.size() && i < kMostShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The backslash is escaped as well, so that a \xNN in the message always stands for one byte.
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      // Room for the backslash, the x, two digits and the closing zero.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    }
  }
  if (text.size() > kMostShown) shown += "...";
  return shown + "\"";
}

bool ReadWorkFile(const std::string& argument, std::string& workFile, std::string& error) {
  const auto bad = [&](const std::string& why) {
    error = "work file " + Shown(argument) + " " + why;
    return false;
  };
  if (argument.size() < 3 || argument[1] != ':' ||
      !std::isalpha(static_cast<unsigned char>(argument[0]))) {
    return bad("is not of the form X:NAME");
  }
  const std::string name = argument.substr(2);
  for (const char c : name) {
    if (!IsNameCharacter(static_cast<unsigned char>(c)))
      return bad("holds a character not allowed");
  }
  // The character check has already refused separators. Two dots are refused anywhere, so "B:A..B"
  // fails too.
  if (name.find("..") != std::string::npos || name == ".") return bad("is no plain file name");
  // Only the drive letter is upper-cased: "b:work0.txt" becomes "B/work0.txt".
  workFile =
      std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(argument[0])))) +
      "/" + name;
  return true;
}

}  // namespace

bool IsKnownHandOverProgram(const std::string& name) {
  for (const char* known : kHandOverPrograms) {
    if (::strcasecmp(known, name.c_str()) == 0) return true;
  }
  return false;
}

bool ReadNextProgram(const std::string& batch, NextProgram& next, std::string& error) {
  next = {};
  // Without a newline, find gives npos and the whole text is the line; an empty text ends as a
  // missing program name.
  std::string line = batch.substr(0, batch.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line == kMenu) {
    next.menu = true;
    return true;
  }
  const size_t blank = line.find(' ');
  const std::string program = line.substr(0, blank);
  if (program.empty()) {
    error = "QX1.BAT names no program";
    return false;
  }
  if (!IsKnownHandOverProgram(program)) {
    error = "QX1.BAT names an unknown program " + Shown(program) + " (known: QXEDIT)";
    return false;
  }
  if (blank == std::string::npos) {
    error = "QX1.BAT names no work file";
    return false;
  }
  const std::string argument = line.substr(blank + 1);
  if (argument.find(' ') != std::string::npos) {
    error = "QX1.BAT has more than a program and a work file";
    return false;
  }
  if (!ReadWorkFile(argument, next.workFile, error)) return false;
  next.program = program;
  return true;
}

}  // namespace qxsuite
