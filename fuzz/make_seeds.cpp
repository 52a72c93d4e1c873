// Writes the seed corpus of every fuzz target into DIR/<target>/: the files
// and dialogues of the small fuzz database, so that fuzzing starts from
// inputs the program accepts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_run.h"

namespace {

void Write(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const qxfuzz::Files& db = qxfuzz::BaseDatabase();
  Write(root / "system_file", "base", db.at("QXSYS.COM"));
  const std::vector<std::string> dialogues = {
      "HILFE\nBEENDEN\n",
      "FINDEN HAUS\nUND GARTEN\nODER BUCH\nNICHT BACH\nGESCH\nENT 2\nBEENDEN\n",
      "SYN EIN\nFINDEN VILLA\nZEIGEN\nN\nTITEL 2\nINDEX\nN\nINDEX B*\nJ\n",
      "FINDEN B?CH\nl\xc3\xb6schen\nJ\nABSP\n7\nJ\nN\nN\nJ\nText\n...\n",
      "FINDEN *\nver\n",
      "z 5\nZEIGEN 17\nz ABC\nv 5\n",
      "   finden    haus  \n\n\xff\xfe\nFINDEN " + std::string(100, 'A') + "\n",
  };
  for (size_t i = 0; i < dialogues.size(); ++i) {
    Write(root / "console_input", "dialogue" + std::to_string(i), dialogues[i]);
  }
  return 0;
}
