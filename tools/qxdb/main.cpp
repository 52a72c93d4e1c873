// Entry point of the database tool: qxdb build|generate|dump|check.
#include <iostream>
#include <string>
#include <vector>

#include "qxdb/commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return qxdb::RunQxdb(args, std::cout, std::cerr);
}
