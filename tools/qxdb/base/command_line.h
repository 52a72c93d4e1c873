// Options of the qxdb subcommands: "--name value" pairs, "--flag" switches
// and positional arguments.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qxdb/base/status.h"

namespace qxdb {

// An option a subcommand knows, named with its "--".
struct Option {
  std::string_view name;
  bool takesValue = false;  // "--name value"; otherwise a flag
};

// The options of a and then those of b, for subcommands that share a group.
template <size_t A, size_t B>
constexpr std::array<Option, A + B> JoinOptions(const std::array<Option, A>& a,
                                                const std::array<Option, B>& b) {
  std::array<Option, A + B> joined{};
  for (size_t i = 0; i < A; ++i) joined[i] = a[i];
  for (size_t i = 0; i < B; ++i) joined[A + i] = b[i];
  return joined;
}

struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;
  std::set<std::string> flags;

  bool Has(const std::string& name) const { return values.count(name) != 0; }
};

// Every argument that begins with "--" must be one of options.
Status ParseArguments(const std::vector<std::string>& args, std::span<const Option> options,
                      Arguments& out);

Status ParseNumber(const Arguments& a, const std::string& name, size_t max, size_t& value);

}  // namespace qxdb
