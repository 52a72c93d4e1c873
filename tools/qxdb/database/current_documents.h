// The documents of a database as the search program reads them: for each
// number from 5 to the change register's highestDocument, the current text,
// taken from TERM.QX0 when the register names a replacement text for it and
// from DOC.QX0 otherwise, through the program's own chain walk
// (documents/text_chain.h). Nothing is written to the database.
//
// The register is read once, entry 1 to entryCount, and the first entry of a
// document stands for it, as FindAccessEntry finds it. A number whose first
// record does not begin a text (its chunk is not 1) is no document and is
// passed over, as "z" would say "Dokument nicht gefunden". A text the program
// would stop at with a file error (a chain that leaves its file or comes back
// to a record it passed, a record not wholly in the file) is skipped with
// that error; the next number is read as if it had not happened.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "documents/access_register.h"
#include "documents/document_files.h"
#include "platform/host_file_system.h"
#include "platform/scripted_console.h"
#include "qxdb/base/status.h"
#include "storage/storage.h"
#include "storage/system_record.h"

namespace qxdb {

struct CurrentDocument {
  uint16_t number = 0;
  std::string text;                // code page 437, as the chain holds it
  uint16_t replacementRecord = 0;  // first TERM.QX0 record of the text; 0: DOC.QX0's
  uint8_t status = 0;              // of its change-register entry; 0 without one
};

class CurrentDocuments {
 public:
  CurrentDocuments() = default;
  CurrentDocuments(const CurrentDocuments&) = delete;
  CurrentDocuments& operator=(const CurrentDocuments&) = delete;

  // Reads dir/QXSYS.COM for the data drive, opens DOC.QX0, ACCESS.QX0 and
  // TERM.QX0 there, reads both headers and the change register. An error
  // names the file and the program's report.
  Status Open(const std::string& dir);

  // The next document in number order; false after the last. For a
  // document that cannot be read it returns true with `skipped` naming it
  // and the report (document is left as it was); the next call goes on
  // behind it.
  bool Next(CurrentDocument& document, std::string& skipped);

  // What the program's reports wrote since the last call, first line only,
  // in UTF-8; "" when nothing.
  std::string TakeReport();

  char drive() const { return system_.dataDrive; }
  const qx::DocumentHeader& documentHeader() const { return files_.documentHeader; }
  const qx::AccessHeader& accessHeader() const { return files_.accessHeader; }
  // Numbers up to highestDocument that lie behind the end of DOC.QX0 and
  // have no replacement text, so that no text can be read for them.
  size_t numbersPastDocFile() const { return numbersPastDocFile_; }
  qx::Storage& storage() { return st_; }
  std::string DataFile(const std::string& name) const;

 private:
  Status Fail(const std::string& what);
  bool ReadRegister();

  std::unique_ptr<qx::HostFileSystem> fs_;
  qx::ScriptedConsole console_;
  qx::Storage st_;
  qx::SystemRecord system_;
  qx::DocumentFiles files_;
  std::map<uint16_t, qx::AccessEntry> entries_;  // the first entry of each document
  uint32_t nextNumber_ = 0;
  uint16_t highest_ = 0;
  uint64_t docRecords_ = 0;
  size_t numbersPastDocFile_ = 0;
};

}  // namespace qxdb
