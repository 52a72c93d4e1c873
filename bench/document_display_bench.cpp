// ZEIGEN and TITEL over a selection of all 32763 documents of a generated
// database whose change register holds 5000 entries, 500 of them with a
// replacement text in TERM.QX0; output goes to a console that keeps nothing.
// Counters: records read per document from each file, and the peak memory of
// the process (which includes generating the database).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "documents/access_register.h"
#include "documents/document_display.h"
#include "documents/header_records.h"
#include "documents/text_record.h"
#include "history/step_list_writer.h"
#include "history/step_stack.h"
#include "platform/forwarding_file_system.h"
#include "platform/host_file_system.h"
#include "qxdb/build/database_builder.h"
#include "qxdb/generate/corpus_generator.h"
#include "storage/file_checks.h"

namespace {

// Times whole display commands over a database that is generated once per process and shared by
// the rows. GeneratedDatabase makes the image in memory, has AddChangeRegister extend its register
// and texts, and writes four files to a temporary directory. Each row then sets up its own
// DisplayBench, which opens those files through the counting file system and stores a selection
// step; Display times ShowDocuments on it and turns the counts into counters. A failed generation
// reaches Display as a document list of the wrong size.
constexpr size_t kDocuments = 32763;
constexpr size_t kEntries = 5000;
// Must not exceed kEntries, since AddChangeRegister takes a remainder by kEntries / kReplacements:
// here 5000 / 500 = 10, so entries 10, 20, 30 and so on get a text.
constexpr size_t kReplacements = 500;

class NullConsole : public qx::Console {
 public:
  void Write(std::string_view) override {}
  void WriteRaw(std::string_view) override {}
  bool ReadLine(std::string& line) override {
    line.clear();
    return false;  // every paging question is answered no
  }
  bool InputEnded() const override { return true; }
};

// Counts the records read from each file.
class CountingFileSystem : public qx::ForwardingFileSystem {
 public:
  explicit CountingFileSystem(qx::FileSystem& inner) : ForwardingFileSystem(inner) {}
  uint16_t Open(const std::string& name, qx::OpenMode mode, qx::FileHandle& handle) override {
    const uint16_t status = inner_.Open(name, mode, handle);
    // Read is given just the handle, so the name is kept here; a handle number given out again
    // takes the name of the newer file.
    names_[handle] = name;
    return status;
  }
  uint16_t Read(qx::FileHandle h, uint64_t offset, uint8_t* data, size_t size) override {
    // One call counts as one read whatever its size, and it is counted before it is forwarded, so
    // a failed read counts too.
    ++reads[names_[h]];
    return inner_.Read(h, offset, data, size);
  }
  std::map<std::string, uint64_t> reads;

 private:
  std::map<qx::FileHandle, std::string> names_;
};

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The register: every sixth document an entry, each tenth of those with a
// two-record replacement text appended to TERM.QX0.
void AddChangeRegister(const std::vector<uint16_t>& documents, std::vector<uint8_t>& access,
                       std::vector<uint8_t>& term) {
  constexpr size_t kRecord = qx::docfmt::kAccessRecordSize;
  constexpr size_t kText = qx::docfmt::kTextRecordSize;
  // One header record, then 64 entries to a record, rounded up: (5000 + 63) / 64 = 79, so 80
  // records, with new bytes zero.
  access.resize(kRecord * (1 + (kEntries + 63) / 64), 0);
  // Number of the last record in TERM.QX0, counted from 0; it must keep step with term, because
  // the links below are computed from it.
  uint16_t lastTerm = static_cast<uint16_t>(term.size() / kText - 1);
  for (size_t k = 1; k <= kEntries; ++k) {
    // Entry 1 takes index 0, entry 2 index 6, entry 5000 index 29994; that is below 32763, so the
    // remainder never wraps and no index comes twice.
    const uint16_t document = documents[(k - 1) * 6 % documents.size()];
    qx::AccessEntry entry{document, 0, static_cast<uint16_t>(k),
                          static_cast<uint8_t>("ACDI"[k % 4]), 'U'};
    if (k % (kEntries / kReplacements) == 0) {
      entry.replacementRecord = static_cast<uint16_t>(lastTerm + 1);
      for (uint16_t chunk = 1; chunk <= 2; ++chunk) {
        std::vector<uint8_t> r(kText, qx::docfmt::kEndOfText);
        qx::SetChunk(r.data(), chunk);
        r[qx::docfmt::kBlankByte] = qx::docfmt::kBlank;
        // The record being built will be number lastTerm + 1, so its successor is lastTerm + 2.
        // From lastTerm 99, chunk 1 becomes record 100 and links to 101; lastTerm is then 100, and
        // chunk 2 becomes record 101 with 0 ending the chain.
        qx::SetNext(r.data(), chunk == 1 ? lastTerm + 2 : 0);
        qx::SetTextLength(r.data(), qx::docfmt::kTextSize);
        qx::SetTextDocument(r.data(), document);
        const std::string text =
            chunk == 1 ? "NEUER TITEL\r\n" + std::string(200, 'n') + "\r\n" : "Ende\r\n";
        std::copy(text.begin(), text.end(), qx::TextBytes(r.data()));
        term.insert(term.end(), r.begin(), r.end());
        ++lastTerm;
      }
    }
    const size_t record = qx::AccessEntryRecord(k);
    qx::PutAccessEntry(&access[record * kRecord], qx::AccessEntrySlot(k), entry);
  }
  // The header goes in last, when lastTerm has counted the appended records.
  qx::PutLE16(&access[qx::docfmt::kEntryCount], kEntries);
  qx::PutLE16(&access[qx::docfmt::kLastTermRecord], lastTerm);
}

struct Database {
  std::string dir;
  std::vector<uint16_t> documents;
};

const Database& GeneratedDatabase() {
  static const Database db = [] {
    Database d;
    d.dir = (std::filesystem::temp_directory_path() / "qxdisplay-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so d.dir holds the real name afterwards. Both early
    // returns leave documents empty.
    if (mkdtemp(d.dir.data()) == nullptr) return d;
    qxdb::DatabaseInput input;
    qxdb::GenerateCorpus({kDocuments, 5000, 7, 0, 8}, input);
    qxdb::DatabaseImage image;
    if (!qxdb::MakeDatabaseImage(input, image).ok) return d;
    d.documents = image.documentNumbers;
    // Has to come before the files are written, as it changes the access and term images in
    // memory.
    AddChangeRegister(d.documents, image.access, image.term);
    WriteFile(d.dir + "/QXSYS.COM", image.system);
    WriteFile(d.dir + "/B/DOC.QX0", image.documents);
    WriteFile(d.dir + "/B/ACCESS.QX0", image.access);
    WriteFile(d.dir + "/B/TERM.QX0", image.term);
    return d;
  }();
  return db;
}

// A run's parts with every document selected, ready for one display command.
struct DisplayBench {
  // The order matters: files are opened before the access header is read, and the control record
  // is reset before the step is written and pushed. Storage keeps pointers to the members counting
  // and console, so a copy of this object would still use the original's.
  explicit DisplayBench(const Database& db) : host(db.dir), counting(host) {
    st.fs = &counting;
    st.console = &console;
    std::ifstream in(db.dir + "/QXSYS.COM", std::ios::binary);
    std::vector<uint8_t> image(1280);
    in.read(reinterpret_cast<char*>(image.data()), 1280);
    qx::DecodeSystemRecord(image.data(), config);
    qx::OpenExisting(st, documents.doc, "B:DOC.QX0", qx::docfmt::kTextRecordSize);
    qx::OpenExisting(st, documents.access, "B:ACCESS.QX0", qx::docfmt::kAccessRecordSize);
    qx::OpenExisting(st, documents.term, "B:TERM.QX0", qx::docfmt::kTextRecordSize);
    qx::ReadAccessHeader(st, documents);
    qx::CreateRecordFile(st, history.file, "B:BOOL.QX0", 512);
    qx::ResetControlRecord(history.control);
    size_t at = 0;
    // The callback hands over one document number per call, in the order of the image, and returns
    // false once the list is used up.
    const qx::StepListWritten w =
        qx::WriteStepList(st, history, qx::kCmdFinden, {}, [&](uint16_t& document) {
          if (at == db.documents.size()) return false;
          document = db.documents[at++];
          return true;
        });
    qx::PushStep(history.control, qx::kCmdFinden, w.first, w.records);
    qx::ResetResume(history.control);
    // Drops the reads made during setup, so that the counters cover the display alone.
    counting.reads.clear();
  }
  ~DisplayBench() {
    qx::CloseAndDeleteRecordFile(st, history.file);
    qx::CloseRecordFile(st, documents.doc);
    qx::CloseRecordFile(st, documents.access);
    qx::CloseRecordFile(st, documents.term);
  }

  // Declared before counting, which is constructed from it.
  qx::HostFileSystem host;
  CountingFileSystem counting;
  NullConsole console;
  qx::Storage st;
  qx::SystemRecord config;
  qx::DocumentFiles documents;
  qx::HistoryFile history;
  qx::SelectionCursor cursor;
};

void Display(benchmark::State& state, uint8_t command, const std::string& value) {
  const Database& db = GeneratedDatabase();
  // Tested before DisplayBench is built, since its constructor relies on the database files.
  if (db.documents.size() != kDocuments) {
    state.SkipWithError("no generated database");
    return;
  }
  DisplayBench b(db);
  qx::CommandState c;
  c.commandCode = command;
  c.value = qx::SearchValueOf(value);
  for (auto _ : state) {
    if (!qx::ShowDocuments(b.st, b.documents, b.history, b.cursor, b.config, c)) {
      state.SkipWithError("the display was refused");
    }
    if (b.st.fatalFlag) state.SkipWithError("the display reported a failure");
  }
  // Documents shown over all iterations, the divisor for the read counts.
  const double shown = static_cast<double>(kDocuments) * static_cast<double>(state.iterations());
  for (const auto& [name, reads] : b.counting.reads) {
    // Cuts off the drive prefix: "B:DOC.QX0" gives reads_per_document_DOC.QX0.
    state.counters["reads_per_document_" + name.substr(2)] = static_cast<double>(reads) / shown;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports ru_maxrss in KiB. It is a high-water mark of the process, so a later row also
  // carries the peak of the rows before it.
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["display_state_bytes"] = sizeof(qx::DisplayState);
}

void BM_ZeigenAllDocuments(benchmark::State& state) { Display(state, qx::kCmdZeigen, ""); }
void BM_TitelAllDocuments(benchmark::State& state) { Display(state, qx::kCmdTitel, ""); }
void BM_Titel2AllDocuments(benchmark::State& state) { Display(state, qx::kCmdTitel, "2"); }

BENCHMARK(BM_ZeigenAllDocuments)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitelAllDocuments)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Titel2AllDocuments)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
