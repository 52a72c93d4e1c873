// Readable listings of the structures of a database, in UTF-8. Every listing
// reads only inside the file's bytes and follows a chain at most as many
// steps as the file has records, whatever the file holds.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace qxdb {

enum class DumpPart { kAll, kIndex, kDocuments, kAccess, kHistory };

void DumpIndex(const std::vector<uint8_t>& index, std::ostream& out);
// highestDocument 0: every document of the file.
void DumpDocuments(const std::vector<uint8_t>& doc, uint16_t highestDocument, std::ostream& out);
void DumpAccess(const std::vector<uint8_t>& access, std::ostream& out);
void DumpHistory(const std::vector<uint8_t>& history, std::ostream& out);

// false when the directory holds no readable QXSYS.COM or drive directory;
// *why then names a file refused on the way (a link, not a regular file).
// A data file refused is listed with its reason. *complete tells whether
// every file asked for was there to list (INV.QX0, DOC.QX0 and ACCESS.QX0 for
// the whole dump; BOOL.QX0 only when its part alone is asked for).
bool DumpDatabase(const std::string& dir, DumpPart part, std::ostream& out,
                  std::string* why = nullptr, bool* complete = nullptr);

}  // namespace qxdb
