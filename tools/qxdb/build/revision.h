// qxdb revise: makes the keyword index match the documents as they now are,
// by the change register's journal. Every entry the search program (or qxdb
// add) wrote with the mark "U" is worked off:
//   "D", "I"  the document is taken out of every keyword list, its first
//             DOC.QX0 record's chunk becomes 0 (so that no display finds it)
//             and its entry is retired;
//   "A", "C"  the current text (the replacement text the entry names, else
//             DOC.QX0's) gives the document's keys by the key rule the
//             database was built with (revision_header.h) when it has the
//             labelled layout, replacing all its old keys; a text without
//             the layout keeps its keys. The entry's mark becomes a blank,
//             and an "A" entry without a replacement text is retired.
// An entry whose document stands in a hand-over slot is left as it is. Every
// other document keeps its keys: the new index is the old one's leaf
// sequence with the worked-off documents dropped and the new keys merged in;
// synonym entries stay as they are.
//
// Everything is worked out before the first write. The writes, each put on
// the disk before the next:
//   1. DOC.QX0 header: revisionState 1
//   2. INV.QX0 written as INV.QXN (exclusively), then renamed over INV.QX0
//   3. DOC.QX0: chunk 0 in the first record of each deleted document
//   4. ACCESS.QX0 written as ACCESS.QXN, entries compacted and renumbered,
//      then renamed over ACCESS.QX0
//   5. DOC.QX0 header: indexState 1, revisionState 4
// The new index is a function of the old one, the register and the texts, so
// a revision killed anywhere is completed by running it again; until then
// qxsuche refuses to start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/build/held_database.h"

namespace qxdb {

struct ReviseOptions {
  bool verbose = false;  // a line per document worked off
  HoldOptions hold;      // for tests: a fault plan under every file operation
};

struct ReviseSummary {
  size_t deleted = 0;
  size_t edited = 0;                 // "C", and "A" with a replacement text
  size_t added = 0;                  // "A" without a replacement text
  size_t keptKeys = 0;               // of the edited and added: texts without the layout
  std::vector<uint16_t> handedOver;  // documents left in a hand-over slot
  size_t keys = 0;                   // keyword entries of the new index
  bool changed = false;              // anything was written
  std::vector<std::string> details;  // with verbose: "document 7: deleted"
};

// The summary as the command prints it: "DIR: 3 deleted, 1 edited, 3 added;
// index 480 keys", a line naming documents left in a hand-over slot, and the
// details.
std::string SummaryLines(const std::string& dir, const ReviseSummary& summary);

// Holds the database (held_database.h) and revises it.
Status ReviseDatabase(const std::string& dir, const ReviseOptions& options, ReviseSummary& summary);

// The same on a database whose locks the caller holds already (document
// input revises under its own lock).
Status ReviseHeldDatabase(HeldDatabase& db, const ReviseOptions& options, ReviseSummary& summary);

}  // namespace qxdb
