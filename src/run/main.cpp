// Entry point of the search program.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--version") == 0)) {
    std::puts("qxsuche 0.1");
    return 0;
  }
  return 0;
}
