/*
 * Sorts raw arguments into positionals, flags and values by a subcommand's option table, and later
 * turns a stored value into a checked number. Parsing stops at the first bad argument, with
 * whatever came before it already in the result.
 */
#include "qxdb/base/command_line.h"

#include <cctype>

namespace qxdb {
namespace {

const Option* OptionNamed(std::span<const Option> options, const std::string& name) {
  for (const Option& o : options) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

}  // namespace

Status ParseArguments(const std::vector<std::string>& args, std::span<const Option> options,
                      Arguments& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const Option* option = arg.rfind("--", 0) == 0 ? OptionNamed(options, arg) : nullptr;
    if (arg.rfind("--", 0) != 0) {
      out.positional.push_back(arg);
    } else if (option == nullptr) {
      return Error("unknown option " + arg);
    } else if (!option->takesValue) {
      out.flags.insert(arg);
    } else {
      if (i + 1 >= args.size()) return Error(arg + " needs a value");
      // The next argument is taken as it stands, even if it begins with "--"; a repeated option
      // keeps its last value.
      out.values[arg] = args[++i];
    }
  }
  return Ok();
}

Status ParseNumber(const Arguments& a, const std::string& name, size_t max, size_t& value) {
  auto it = a.values.find(name);
  // An absent option leaves value alone, so the caller's default survives.
  if (it == a.values.end()) return Ok();
  const std::string& s = it->second;
  // Ten digits reach at most 9,999,999,999, which a 64-bit size_t holds without overflow.
  if (s.empty() || s.size() > 10) return Error(name + " needs a number, not '" + s + "'");
  size_t v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) {
      return Error(name + " needs a number, not '" + s + "'");
    }
    v = v * 10 + static_cast<size_t>(c - '0');
  }
  if (v > max) return Error(name + " must be at most " + std::to_string(max));
  value = v;
  return Ok();
}

}  // namespace qxdb
