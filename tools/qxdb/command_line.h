// Options of the qxdb sub-commands: "--name value" pairs, "--flag" switches
// and positional arguments.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "qxdb/build/database_input.h"
#include "qxdb/status.h"

namespace qxdb {

struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;
  std::set<std::string> flags;

  bool Has(const std::string& name) const { return values.count(name) != 0; }
};

// valueOptions and flagOptions list the names (with "--") the command knows.
Status ParseArguments(const std::vector<std::string>& args,
                      const std::set<std::string>& valueOptions,
                      const std::set<std::string>& flagOptions, Arguments& out);

Status ParseNumber(const Arguments& a, const std::string& name, size_t max, size_t& value);

// Options shared by build and generate: the settings of QXSYS.COM and the
// shape of the index.
extern const std::set<std::string> kSettingOptions;
extern const std::set<std::string> kSettingFlags;
Status ApplySettingOptions(const Arguments& a, SystemSettings& system, IndexShape& index);

// "hex:1B5B324A" gives those bytes; any other value is UTF-8 text converted
// to code page 437.
Status BytesOfOption(const std::string& name, const std::string& value, std::string& bytes);

}  // namespace qxdb
