// qxdb add: new references appended to a database as new documents, each
// existing document left as it is (number, text, replacement text, register
// entry, keys), the synonym groups kept.
//
// The new documents go behind the last record in use of DOC.QX0 (behind the
// highest document and every record a chain of the documents reaches; what
// lies further on is what an add stopped before its commit left), numbered
// by their first record as a build numbers them. Each gets a change-register
// entry: status "A", no replacement text, mark "U", which tells the revision
// to index its text. Capacity (record 32767, the register's 65,535 entries,
// the index blocks) is checked before anything is written. The files change
// in this order:
//
//   1. DOC.QX0 record 1: revisionState 1 (a revision under way), indexState 0
//   2. DOC.QX0: the new records behind the last record in use; one sync puts
//      1 and 2 on the disk
//   3. ACCESS.QX0: written anew as ACCESS.QXN (created exclusively, the name
//      the revision stages the register under), synced, then renamed into
//      place: the commit of the documents
//   4. with noRevise, DOC.QX0 record 1: revisionState 4, indexState 0, synced;
//      else the revision, under the same lock, which ends the same way with
//      indexState 1.
//
// A stop before step 3's rename leaves, at most, records behind the last one
// in use that no document owns and revisionState 1: qxsuche refuses to start,
// qxdb revise ends the revision, and the next add writes over those records.
// A stop after it leaves the documents added and their entries marked for
// the revision, which qxdb revise completes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/build/database_builder.h"
#include "qxdb/build/held_database.h"
#include "qxdb/build/revision.h"
#include "qxdb/sources/source_files.h"

namespace qxdb {

struct DocumentInputOptions {
  // How the sources are read; the key rule (keys, titleKeys) is the one the
  // database was built with, kept in DOC.QX0's header (revision_header.h).
  SourceOptions sources;
  // false (neither --fields nor --layout named): the texts show the fields
  // the database's header records, the ones build was given.
  bool fieldsGiven = false;
};

struct DocumentInputResult {
  SourceReport report;
  LoadTotals totals;
  size_t references = 0;
  std::vector<uint16_t> numbers;  // of the new documents, in order
  std::vector<std::string> warnings;
  std::vector<std::string> warningKinds;
  uint16_t highestBefore = 0;
  bool changed = false;  // a file was written
};

// Steps 1 to 3 on a held database (held_database.h). An error before step 1
// leaves the database as it was (result.changed false); one after it leaves
// revisionState 1, and qxdb revise puts the database right.
Status AddDocuments(HeldDatabase& db, const std::vector<std::string>& sources,
                    const DocumentInputOptions& options, DocumentInputResult& result);

// Step 4 without the revision: the header says that the documents are in and
// the index is to be revised.
Status EndWithoutRevision(HeldDatabase& db);

// The whole of qxdb add: holds the database (hold: a fault plan for tests),
// adds the documents, then revises under the same lock (revise) or ends
// without the revision.
Status AddToDatabase(const std::string& dir, const std::vector<std::string>& sources,
                     const DocumentInputOptions& options, bool revise, const HoldOptions& hold,
                     DocumentInputResult& result, ReviseSummary& summary);

}  // namespace qxdb
