// Entry point of the database tool: runs the subcommand the first argument
// names (commands.h).
#include <iostream>
#include <string>
#include <vector>

#include "qxdb/commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return qxdb::RunQxdb(args, std::cout, std::cerr);
}
