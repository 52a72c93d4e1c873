// A file of fixed-size records addressed by record number. Every operation
// leaves its status in Storage::ioStatus; the checks of file_checks.h turn a
// bad status into the program's error report.
#pragma once

#include <cstdint>
#include <string>

#include "storage/storage.h"

namespace qx {

// Record numbers are 16-bit signed: no record of any file lies behind this one.
inline constexpr int32_t kMaxRecordNumber = 32767;

// Record sizes of the files: the work and save files, the text records of
// DOC.QX0, TERM.QX0 and DUMMY1.QX0, the index blocks, history and change
// register records, and QXSYS.COM; 1 reads a file byte by byte.
inline constexpr uint16_t kByteRecordSize = 1;
inline constexpr uint16_t kStreamRecordSize = 128;

struct RecordFile {
  std::string name;  // as the caller built it, e.g. "B:DOC.QX0"; shown in reports
  uint16_t recordSize = 0;
  bool open = false;
  FileHandle handle = -1;
  int32_t nextRecord = 0;  // sequential record writes
  uint64_t nextByte = 0;   // sequential byte reads and text writes
};

// Opens a file that must exist, for reading and writing.
void OpenRecordFile(Storage& st, RecordFile& file, const std::string& name, uint16_t recordSize);
// Makes a new empty file in place of one of the same name.
void CreateRecordFile(Storage& st, RecordFile& file, const std::string& name, uint16_t recordSize);
// Makes a new empty file where the name is free; status 255 when it is not.
void CreateNewRecordFile(Storage& st, RecordFile& file, const std::string& name,
                         uint16_t recordSize);
// Record n occupies bytes n*size .. n*size+size-1. A record that does not lie
// wholly inside the file reads with a non-zero status.
void ReadRecord(Storage& st, RecordFile& file, int32_t n, uint8_t* buffer);
// The first `length` bytes of record n (at most the record size), for a last
// record that the file holds only in part; the rest of the buffer is left.
void ReadRecordPart(Storage& st, RecordFile& file, int32_t n, uint8_t* buffer, size_t length);
// A write beyond the end extends the file.
void WriteRecord(Storage& st, RecordFile& file, int32_t n, const uint8_t* buffer);
// Records first to first + count - 1 from one buffer, as WriteRecord of each
// in order would: ioStatus that of the first one that failed, written the
// number written before it.
void WriteRecordRun(Storage& st, RecordFile& file, int32_t first, const uint8_t* buffer,
                    size_t count, size_t& written);
void WriteNextRecord(Storage& st, RecordFile& file, const uint8_t* buffer);
// Record n as a read of it would give it now, when the file system has it at
// hand without reading (FileSystem::PeekAhead); nullptr otherwise. Neither a
// read nor a status. StillPeeked: whether a read that succeeds still gives
// what the peek of that stamp gave.
const uint8_t* PeekRecord(Storage& st, const RecordFile& file, int32_t n, uint64_t& stamp);
bool StillPeeked(Storage& st, const RecordFile& file, uint64_t stamp);
// Record size 1: the next byte; a non-zero status at the end of the file.
uint8_t ReadNextByte(Storage& st, RecordFile& file);
// Text files: appends the bytes behind what was written before.
void WriteText(Storage& st, RecordFile& file, const std::string& bytes);
// The file may be read ahead of the records asked for within one command
// (files nobody else changes meanwhile: the index and the texts), pieceBytes
// at a time.
void AllowReadAhead(Storage& st, RecordFile& file, size_t pieceBytes);

// Takes the file's exclusive lock for as long as it stays open; status 255
// while another run holds it, or when the name no longer names the file.
void LockRecordFile(Storage& st, RecordFile& file);
// Puts what was written to the file on the disk (before a rename makes it
// the one in use); status 101 when the disk did not take it.
void SyncRecordFile(Storage& st, RecordFile& file);
// Directory changes by name, on files that are not open: `from` takes the
// name `to`, replacing a file of that name in one step; a file is removed.
// Status 0 or 255.
void RenameFile(Storage& st, const std::string& from, const std::string& to);
void RemoveFile(Storage& st, const std::string& name);
// Closing a file that is not open does nothing and succeeds.
void CloseRecordFile(Storage& st, RecordFile& file);
void CloseAndDeleteRecordFile(Storage& st, RecordFile& file);

}  // namespace qx
