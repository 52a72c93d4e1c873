/*
 * Maps record numbers to byte offsets and passes each operation on to the file system in Storage.
 * The open functions share one helper that resets both sequential positions, and reads and writes
 * then go through a common check that refuses a closed file or a negative number before the file
 * system is asked. The two positions are independent: record writes move one, byte reads and text
 * writes the other, and both advance only when the operation succeeded.
 */
#include "storage/record_file.h"

#include <algorithm>

namespace qx {
namespace {

void Open(Storage& st, RecordFile& file, const std::string& name, uint16_t recordSize,
          OpenMode mode) {
  // The old file must be closed first, or its handle would be overwritten and lost. The status of
  // that close gives way to that of the open below.
  if (file.open) CloseRecordFile(st, file);
  file.name = name;
  file.recordSize = recordSize;
  file.nextRecord = 0;
  file.nextByte = 0;
  st.ioStatus = st.fs->Open(name, mode, file.handle);
  file.open = st.ioStatus == kStatusOk;
}

// Sets the status itself when it refuses, so callers simply return. A record size of 0 is refused
// because every record would fall on offset 0.
bool Usable(Storage& st, const RecordFile& file, int32_t n) {
  if (!file.open) {
    st.ioStatus = kStatusNotOpen;
    return false;
  }
  if (n < 0 || file.recordSize == 0) {
    st.ioStatus = kStatusPastEnd;
    return false;
  }
  return true;
}

uint64_t OffsetOf(const RecordFile& file, int32_t n) {
  // Widening before the multiplication keeps large products from overflowing; record 3 of a
  // 128-byte file starts at byte 384. The caller must have ruled out a negative n.
  return static_cast<uint64_t>(n) * file.recordSize;
}

}  // namespace

void OpenRecordFile(Storage& st, RecordFile& file, const std::string& name, uint16_t recordSize) {
  Open(st, file, name, recordSize, OpenMode::kExisting);
}

void CreateRecordFile(Storage& st, RecordFile& file, const std::string& name, uint16_t recordSize) {
  Open(st, file, name, recordSize, OpenMode::kCreate);
}

void CreateNewRecordFile(Storage& st, RecordFile& file, const std::string& name,
                         uint16_t recordSize) {
  Open(st, file, name, recordSize, OpenMode::kCreateNew);
}

void ReadRecord(Storage& st, RecordFile& file, int32_t n, uint8_t* buffer) {
  if (!Usable(st, file, n)) return;
  st.ioStatus = st.fs->Read(file.handle, OffsetOf(file, n), buffer, file.recordSize);
}

void ReadRecordPart(Storage& st, RecordFile& file, int32_t n, uint8_t* buffer, size_t length) {
  if (!Usable(st, file, n)) return;
  // The cap keeps a read out of the following record: length 200 with record size 128 reads 128
  // bytes.
  st.ioStatus = st.fs->Read(file.handle, OffsetOf(file, n), buffer,
                            std::min<size_t>(length, file.recordSize));
}

void WriteRecord(Storage& st, RecordFile& file, int32_t n, const uint8_t* buffer) {
  if (!Usable(st, file, n)) return;
  st.ioStatus = st.fs->Write(file.handle, OffsetOf(file, n), buffer, file.recordSize);
}

void WriteRecordRun(Storage& st, RecordFile& file, int32_t first, const uint8_t* buffer,
                    size_t count, size_t& written) {
  // Cleared before the check, so a refused run also reports 0 written.
  written = 0;
  if (!Usable(st, file, first)) return;
  st.ioStatus =
      st.fs->WriteRun(file.handle, OffsetOf(file, first), buffer, file.recordSize, count, written);
}

const uint8_t* PeekRecord(Storage& st, const RecordFile& file, int32_t n, uint64_t& stamp) {
  // Repeats the conditions of Usable without calling it, because a peek must leave ioStatus alone.
  if (!file.open || n < 0 || file.recordSize == 0) return nullptr;
  return st.fs->PeekAhead(file.handle, OffsetOf(file, n), file.recordSize, stamp);
}

bool StillPeeked(Storage& st, const RecordFile& file, uint64_t stamp) {
  return file.open && st.fs->StillAhead(file.handle, stamp);
}

void WriteNextRecord(Storage& st, RecordFile& file, const uint8_t* buffer) {
  WriteRecord(st, file, file.nextRecord, buffer);
  // After a failure the number stays, so the next call aims at the same record.
  if (st.ioStatus == kStatusOk) ++file.nextRecord;
}

uint8_t ReadNextByte(Storage& st, RecordFile& file) {
  uint8_t byte = 0;
  // Record 0 is passed only to get the open and size checks; the position is a byte offset.
  if (!Usable(st, file, 0)) return 0;
  st.ioStatus = st.fs->Read(file.handle, file.nextByte, &byte, 1);
  if (st.ioStatus == kStatusOk) ++file.nextByte;
  return byte;
}

void WriteText(Storage& st, RecordFile& file, const std::string& bytes) {
  if (!Usable(st, file, 0)) return;
  // Every open sets the position to 0, so text written to an existing file starts at its
  // beginning.
  st.ioStatus = st.fs->Write(file.handle, file.nextByte,
                             reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (st.ioStatus == kStatusOk) file.nextByte += bytes.size();
}

void AllowReadAhead(Storage& st, RecordFile& file, size_t pieceBytes) {
  if (file.open) st.fs->AllowReadAhead(file.handle, pieceBytes);
}

void LockRecordFile(Storage& st, RecordFile& file) {
  if (!Usable(st, file, 0)) return;
  st.ioStatus = st.fs->Lock(file.handle);
}

void SyncRecordFile(Storage& st, RecordFile& file) {
  if (!Usable(st, file, 0)) return;
  st.ioStatus = st.fs->Sync(file.handle);
}

void RenameFile(Storage& st, const std::string& from, const std::string& to) {
  st.ioStatus = st.fs->Rename(from, to);
}

void RemoveFile(Storage& st, const std::string& name) { st.ioStatus = st.fs->Remove(name); }

void CloseRecordFile(Storage& st, RecordFile& file) {
  if (!file.open) {
    st.ioStatus = kStatusOk;
    return;
  }
  st.ioStatus = st.fs->Close(file.handle);
  // The file counts as closed whatever the close returned, so the old handle is not used again.
  file.open = false;
  file.handle = -1;
}

void CloseAndDeleteRecordFile(Storage& st, RecordFile& file) {
  if (!file.open) {
    st.ioStatus = kStatusOk;
    return;
  }
  st.ioStatus = st.fs->CloseAndDelete(file.handle);
  file.open = false;
  file.handle = -1;
}

}  // namespace qx
