// Builds a complete database from documents, keywords and synonym groups.
//
// Usage from C++ (tests, tools):
//
//   qxdb::DatabaseInput in;
//   in.system.profile = qxdb::Profile::kEditor;   // character table of QXSYS.COM
//   qxdb::SourceDocument d;
//   d.title = "Häuser am See";                     // UTF-8
//   d.lines = {"Müller, A.", "1999"};
//   d.keywords = {{"Haus", {}}, {"Bahn-Hof See", {}}};  // one field, two words
//   in.documents.push_back(d);                     // first document is number 5
//   in.synonyms.push_back({{"HAUS", "GEBÄUDE"}, {}});  // main synonym first
//   qxdb::BuildResult r;
//   qxdb::Status st = qxdb::BuildDatabase(in, "/tmp/db", r);
//   // /tmp/db/QXSYS.COM and /tmp/db/B/{DOC,ACCESS,TERM,INV}.QX0; run qxsuche in /tmp/db.
//
// Each keyword field is normalised the way typed input is (see
// keyword_normalizer.h): with the reader profile "Bahn-Hof" gives the key
// BAHNHOF, "See" gives SEE. Synonym names are normalised the same way and must
// give one key each. MakeDatabaseImage does the same in memory without writing
// anything (database_assembler.h builds from documents given one at a time,
// as qxdb build and generate do). BuildDatabase writes into a temporary directory beside dir and
// renames it at the end, replacing an existing dir only if it is empty or
// holds a QXSYS.COM; on an error nothing is left behind.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/build/database_input.h"
#include "qxdb/build/index_writer.h"

namespace qxdb {

struct DatabaseImage {
  std::vector<uint8_t> system;            // QXSYS.COM
  std::vector<uint8_t> documents;         // DOC.QX0, unless it was streamed to its file
  std::vector<uint8_t> access;            // ACCESS.QX0
  std::vector<uint8_t> term;              // TERM.QX0
  IndexFile index;                        // INV.QX0 and its shape
  std::vector<uint16_t> documentNumbers;  // of input.documents, in order
  uint16_t highestDocument = 0;
  size_t keywordEntries = 0;
  size_t documentsWithoutKeys = 0;        // documents under no key: no search finds them
  std::vector<std::string> warnings;      // "FILE:LINE: ..." for dropped characters
  std::vector<std::string> warningKinds;  // what warnings[i] is about, for summaries
  // When DOC.QX0 cannot hold them all: how many documents, from the first,
  // fit (0 otherwise), and where the first that does not fit came from.
  size_t documentsThatFit = 0;
  Origin firstLeftOver;
};

Status MakeDatabaseImage(const DatabaseInput& input, DatabaseImage& image);

// The image as files by their path in a database directory: "QXSYS.COM",
// "B/DOC.QX0", "B/ACCESS.QX0", "B/TERM.QX0", "B/INV.QX0" (the drive's letter).
std::map<std::string, std::string> ImageFiles(const DatabaseImage& image, char drive = 'B');

// Writes dir/QXSYS.COM and dir/<DRIVE>/ with the four data files.
Status WriteDatabaseImage(const DatabaseImage& image, char drive, const std::string& dir);

using BuildResult = DatabaseImage;

Status BuildDatabase(const DatabaseInput& input, const std::string& dir, BuildResult& result);

}  // namespace qxdb
