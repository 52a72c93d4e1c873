// The work a database holds that a rebuild from sources would lose: the save
// files of searches, the change register's entries (deletions, edited texts,
// added documents), replacement texts in TERM.QX0, a document handed over to
// the editor, and a search history kept for the next run.
#pragma once

#include <string>
#include <vector>

namespace qxdb {

// What dir holds of that work, one phrase each ("2 save files (B/SAVE0001.QX0,
// B/SAVE0002.QX0)", "3 change-register entries", ...); empty when dir is no
// database or holds none. Files are read without following a link.
std::vector<std::string> HeldWork(const std::string& dir);

// "DIR: the database holds work a rebuild would lose: A, B and C; nothing
// changed"
std::string HeldWorkMessage(const std::string& dir, const std::vector<std::string>& work);

// The refusal of a build over such a database: the message and the two ways
// on (qxdb add, --replace).
std::string HeldWorkRefusal(const std::string& dir, const std::vector<std::string>& work);

}  // namespace qxdb
