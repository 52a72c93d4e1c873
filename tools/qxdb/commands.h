// The sub-commands of qxdb. Each takes the arguments after its name, writes
// its report to out and its errors and warnings to err, and returns the exit
// status (0 success, 1 failure or violations found, 2 bad usage, 3 written
// with records skipped).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qxdb {

int RunBuild(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunDump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunFreeHandOver(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunGenerate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Dispatches on args[0]; the usage text for no or an unknown sub-command.
int RunQxdb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qxdb
