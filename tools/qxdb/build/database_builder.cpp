/*
 * Builds a database in memory and passes it on to be written. Data runs one way: each document
 * goes into an assembler, the synonym groups follow, Finish fills the image, and BuildDatabase
 * hands that image to the directory writer. The disk is touched only once the whole image stands,
 * so an input error leaves dir as it was.
 */
#include "qxdb/build/database_builder.h"

#include "qxdb/build/database_assembler.h"
#include "qxdb/build/database_directory.h"

namespace qxdb {

Status MakeDatabaseImage(const DatabaseInput& input, DatabaseImage& image) {
  // Cleared first, so that a reused image carries nothing over from an earlier build.
  image = DatabaseImage{};
  DatabaseAssembler assembler(input.system, input.index, input.capitalKeys, input.strict, nullptr,
                              input.keys, input.titleKeys, qx::docfmt::kFirstDocument,
                              input.textFields);
  for (const SourceDocument& d : input.documents) {
    if (Status st = assembler.AddDocument(d); !st.ok) return st;
  }
  for (const SynonymGroup& g : input.synonyms) assembler.AddSynonymGroup(g);
  return assembler.Finish(image);
}

// The drive letter goes into these paths as given; only the directory writer turns it into a
// capital.
std::map<std::string, std::string> ImageFiles(const DatabaseImage& image, char drive) {
  const auto bytes = [](const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); };
  const std::string d(1, drive);
  return {{"QXSYS.COM", bytes(image.system)},
          {d + "/DOC.QX0", bytes(image.documents)},
          {d + "/ACCESS.QX0", bytes(image.access)},
          {d + "/TERM.QX0", bytes(image.term)},
          {d + "/INV.QX0", bytes(image.index.bytes)}};
}

Status WriteDatabaseImage(const DatabaseImage& image, char drive, const std::string& dir) {
  return WriteDatabaseDirectory(dir, drive,
                                {{"QXSYS.COM", false, &image.system},
                                 {"DOC.QX0", true, &image.documents},
                                 {"ACCESS.QX0", true, &image.access},
                                 {"TERM.QX0", true, &image.term},
                                 {"INV.QX0", true, &image.index.bytes}});
}

Status BuildDatabase(const DatabaseInput& input, const std::string& dir, BuildResult& result) {
  if (Status st = MakeDatabaseImage(input, result); !st.ok) return st;
  return WriteDatabaseImage(result, input.system.drive, dir);
}

}  // namespace qxdb
