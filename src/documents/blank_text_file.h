// A blank file of text records, as a database without DUMMY1.QX0 gets one.
#pragma once

#include <string>

#include "storage/record_file.h"
#include "storage/storage.h"

namespace qx {

// Creates the file with zero TextRecords in front of the first document's
// record (records 0 to 4), checking every write; the file stays open.
void CreateBlankFile(Storage& st, RecordFile& file, const std::string& name);

}  // namespace qx
