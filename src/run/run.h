// The state of one run of the program: one member per subsystem. Only the
// program's top layer and the thin command handlers take it; they hand each
// subsystem its own part. Tests build one with a scripted console and a file
// system of their choice.
#pragma once

#include <string>

#include "documents/document_files.h"
#include "history/history_file.h"
#include "history/selection_cursor.h"
#include "platform/console.h"
#include "search/index_file.h"
#include "storage/command_state.h"
#include "storage/data_file_name.h"
#include "storage/station.h"
#include "storage/storage.h"
#include "storage/system_record.h"

namespace qx {

struct Run {
  Run(FileSystem& fs, Console& console) {
    storage.fs = &fs;
    storage.console = &console;
  }

  Console& console() { return *storage.console; }
  bool fatal() const { return storage.fatalFlag; }
  // A file on the data drive: "B:DOC.QX0".
  std::string DataFile(const std::string& name) const {
    return DataFileName(station.dataDrive, name);
  }

  Storage storage;  // platform, ioStatus, fatalFlag
  SystemRecord system;
  CommandState command;
  bool indexReworkNeeded = false;
  Station station;
  HistoryFile history;
  SelectionCursor cursor;
  DocumentFiles documents;
  IndexFile index;
};

}  // namespace qx
