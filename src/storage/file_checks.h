// The checks that follow every file operation, the uniform error report they
// give, and the wait for RETURN after it. Every report sets the fatal flag:
// a file error ends the run.
#pragma once

#include <cstdint>
#include <string>

#include "storage/record_file.h"

namespace qx {

inline constexpr const char* kOpenErrorMessage =
    "Fehler beim \x99"
    "ffnen der Datei: ";
inline constexpr const char* kCloseErrorMessage = "Fehler bei Dateiabschluss: ";
inline constexpr const char* kIoErrorMessage = "Schreib/Lesefehler auf Datei: ";

// After an open or create: reports status 255 alone. False when it reported.
bool CheckOpen(Storage& st, const std::string& name);
// After a close: reports status 255 alone.
void CheckClose(Storage& st, const std::string& name);
// After a record read or write: reports every non-zero status.
bool CheckIo(Storage& st, const std::string& name);
// One line: message, name, status right-aligned in four columns; then the wait.
void ReportFileError(Storage& st, const std::string& message, const std::string& name);
// "Notieren Sie die Fehlermeldung", "und drücken Sie RETURN", one typed line.
void WaitAfterError(Storage& st);

// The status shown when a record was read whole but holds a structure the
// file's format does not allow (a length, position, record number or chain
// that leaves its bounds): the run treats it as a failed read of that file.
inline constexpr uint16_t kStatusCorrupt = 30;
// The uniform read-failure report for a corrupt structure in the named file.
void ReportCorruptFile(Storage& st, const std::string& name);

// Takes the lock of an open file that one run at a time may hold (Lock
// RecordFile), checked like an open: a lock another run holds is reported as
// the failed open of the file (255), which is then closed. False when it
// reported.
[[nodiscard]] bool LockOrClose(Storage& st, RecordFile& file);

// Open an existing file and check the open.
void OpenExisting(Storage& st, RecordFile& file, const std::string& name, uint16_t recordSize);

// Directory services: they never report and never touch the fatal flag,
// except that a missing file makes LastRecordNumber write its own line.
bool FileExists(Storage& st, const std::string& name);
// Size in 128-byte records, a partial last one counting whole, minus one.
int16_t LastRecordNumber(Storage& st, const std::string& name);
// Size in bytes; when it cannot be computed writes the same line as
// LastRecordNumber and returns false.
bool FileSizeOf(Storage& st, const std::string& name, uint64_t& size);

}  // namespace qx
