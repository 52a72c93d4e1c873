// qxdb add: new references appended to a database as new documents, each
// existing document left as it is (number, text, replacement text, register
// entry, keys), the synonym groups kept.
//
// The new documents go behind the last record in use of DOC.QX0 (the end of
// the highest document's chain; what lies behind it is what an add killed
// before its commit left), numbered by their first record as a build numbers
// them. Each gets a change-register entry: status "A", no replacement text,
// mark "U", which tells the revision to index its text. Capacity (record
// 32767, the register's 65,535 entries) is checked before anything is
// written. The files change in this order, each step made durable before the
// next:
//
//   1. DOC.QX0 record 1: revisionState 1 (a revision under way), indexState 0
//   2. DOC.QX0: cut back to the records in use, the new records behind them
//   3. ACCESS.QX0: written anew under a name of its own (ACCESS.ADD, created
//      exclusively), then renamed into place: the commit of the documents
//   4. with noRevise, DOC.QX0 record 1: revisionState 4, indexState 0; else
//      the revision, under the same lock, which ends the same way with
//      indexState 1.
//
// A kill before step 3's rename leaves garbage behind the last record in
// use and revisionState 1: qxsuche refuses to start, and qxdb revise (or the
// next add) cuts the garbage away. A kill after it leaves the documents
// added and their entries marked for the revision, which qxdb revise
// completes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/build/database_builder.h"
#include "qxdb/database/database_lock.h"
#include "qxdb/sources/source_files.h"

namespace qxdb {

struct DocumentInputOptions {
  SourceOptions sources;  // keys, titleKeys: taken from the database
  bool capitalKeys = false;
  IndexShape index;
  // Called with the name of each file operation before it is made (a
  // progress line, or a test that stops the program there).
  std::function<void(const std::string& operation)> beforeFileOperation;
};

struct DocumentInputResult {
  SourceReport report;
  LoadTotals totals;
  size_t references = 0;
  std::vector<uint16_t> numbers;  // of the new documents, in order
  std::vector<std::string> warnings;
  std::vector<std::string> warningKinds;
  uint16_t highestBefore = 0;
};

// Appends the documents of the sources to the database in dir, which lock
// holds (DatabaseLock::Take). An error leaves the database as it was unless
// it names a file that could not be written after step 1: then qxdb revise
// puts it right.
Status AddDocuments(const std::string& dir, const std::vector<std::string>& sources,
                    const DocumentInputOptions& options, DatabaseLock& lock,
                    DocumentInputResult& result);

// Step 4 without the revision: the header says that the documents are in and
// the index is to be revised.
Status EndWithoutRevision(DatabaseLock& lock, const DocumentInputOptions& options);

}  // namespace qxdb
