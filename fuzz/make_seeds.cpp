// Writes the seed corpus of every fuzz target into DIR/<target>/: the files
// and dialogues of the small fuzz database, so that fuzzing starts from
// inputs the program accepts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_run.h"
#include "history/control_record.h"
#include "history/history_file.h"
#include "history/step_list_writer.h"
#include "history/step_stack.h"
#include "platform/memory_file_system.h"
#include "platform/scripted_console.h"
#include "qxdb/build/database_builder.h"
#include "qxdb/generate/corpus_generator.h"
#include "storage/record_file.h"

namespace {

void Write(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

// A history file as a run that ended with "ver" leaves it: FINDEN, UND and
// ODER steps, the resume position in the current one.
std::string HistoryAfterHandOver() {
  qx::MemoryFileSystem fs;
  fs.MakeDirectory("B");
  qx::ScriptedConsole console;
  qx::Storage st{&fs, &console};
  qx::HistoryFile history;
  qx::OpenHistoryFile(st, history, "B:BOOL.QX0");
  const auto step = [&](uint8_t command, const char* word, std::vector<uint16_t> docs) {
    const qx::SearchValue value = qx::SearchValueOf(word);
    size_t at = 0;
    const qx::StepListWritten w = qx::WriteStepList(st, history, command, value, [&](uint16_t& d) {
      if (at == docs.size()) return false;
      d = docs[at++];
      return true;
    });
    qx::PushStep(history.control, command, w.first, w.records);
  };
  std::vector<uint16_t> many;
  for (uint16_t d = 5; d < 600; d += 2) many.push_back(d);
  step(1, "HAUS", many);
  step(2, "GARTEN*", {5, 7, 9});
  step(4, "B?CH", {5, 6, 7, 9, 11});
  qx::SetState(history.control, 5);
  qx::SetResumeRecord(history.control, qx::GetCurrentFirst(history.control));
  qx::SetResumeOffset(history.control, 2);
  qx::WriteRecord(st, history.file, 0, history.control.bytes.data());
  qx::CloseRecordFile(st, history.file);
  return fs.Files().at("B/BOOL.QX0");
}

std::string IndexOfGenerated() {
  qxdb::GenerateOptions settings;
  settings.documents = 400;
  settings.keywords = 300;
  settings.synonymGroups = 20;
  settings.seed = 7;
  qxdb::DatabaseInput in;
  qxdb::GenerateCorpus(settings, in);
  in.index.leafBytes = 120;
  qxdb::DatabaseImage image;
  qxdb::MakeDatabaseImage(in, image);
  return std::string(image.index.bytes.begin(), image.index.bytes.end());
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
  Write(root / "index_file", "base", db.at("B/INV.QX0"));
  Write(root / "index_file", "generated", IndexOfGenerated());
  const std::string sep = "\xFF\xFE\xFD\xFC";
  Write(root / "document_files", "base",
        db.at("B/DOC.QX0") + sep + db.at("B/TERM.QX0") + sep + db.at("B/ACCESS.QX0"));
  Write(root / "history_file", "after_ver", HistoryAfterHandOver());
  return 0;
}
