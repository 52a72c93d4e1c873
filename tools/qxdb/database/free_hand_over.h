// qxdb free-hand-over DIR: frees hand-over slot 0 of the change register when
// nothing will bring the document's text back (the run that handed it over
// was killed before it kept BOOL.QX0, or the work file is gone), so that the
// document can be handed over again. The document keeps the text it had
// before the hand-over.
//
// It takes the same lock as a run of qxsuche, the one on B/BOOL.QX0 (and the
// change register's as well), and refuses while a run holds the database.
// Without a BOOL.QX0 it creates one exclusively to hold the lock, and deletes
// it again while it still holds it. A slot that a kept BOOL.QX0 and its work
// file will free at the next start is left to that start.
#pragma once

#include <string>

#include "qxdb/base/status.h"

namespace qxdb {

// report: what was done, one line ("db: hand-over slot 0 freed (document 59)").
Status FreeHandOver(const std::string& dir, std::string& report);

}  // namespace qxdb
