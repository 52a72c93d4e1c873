// What a build may replace. A build's DIR that exists is replaced whole, so
// it must hold nothing but a database's own files:
//   DIR/QXSYS.COM, DIR/QX1.BAT and the drive directory DIR/<L>/ that QXSYS.COM
//   names, with DOC.QX0, ACCESS.QX0, TERM.QX0, INV.QX0, DUMMY1.QX0, BOOL.QX0,
//   the work files WORK0.* and the save files SAVEnnnn.QX0,
// names in any case, each a regular file (a directory for the drive), none a
// symbolic link. And no file the build reads (a source, the synonym file) or
// writes beside the database may lie inside DIR, under any name or link.
#pragma once

#include <string>
#include <vector>

#include "qxdb/base/status.h"

namespace qxdb {

// A save file's name, SAVEnnnn.QX0 in any case.
bool IsSaveFileName(const std::string& name);

// dir as given; kept: the paths that must survive the build.
Status CheckReplaceableDirectory(const std::string& dir, const std::vector<std::string>& kept);

}  // namespace qxdb
