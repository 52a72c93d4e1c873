// The save dialogue of ABSP and s: the number of the save file, whether an
// existing one is extended or emptied, the three options, and the leading
// text that goes into the file in front of the documents.
#pragma once

#include <string>

#include "export/save_writer.h"
#include "storage/storage.h"
#include "storage/system_record.h"

namespace qx {

// The name of save file 0 on the drive: "B:SAVE0000.QX0".
std::string SaveFileName(char dataDrive, char stationSuffix);

// Puts the number typed as answer into the four digits of the name, taking
// the answer's characters from the last: its last four digits are the
// number, with leading zeros. False for a character that is no digit, or a
// digit other than 0 in front of the last four.
bool PutSaveFileNumber(const std::string& answer, std::string& name);

// Runs the dialogue: true with the save file open and the options and the
// leading text in the writer. False when the command ends here: after a
// reported failure, or when the input has ended at the question for the
// number, which would otherwise ask again for ever.
[[nodiscard]] bool RunSaveDialogue(Storage& st, const SystemRecord& config, char dataDrive,
                                   char stationSuffix, SaveWriter& w);

}  // namespace qx
