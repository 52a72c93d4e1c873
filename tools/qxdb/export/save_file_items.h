// The content of a save file that ABSP wrote: code page 437 bytes in records
// of 128, the content ended by 0x1A bytes to the end of its last record (a
// content that ends at a record's end has none). Readers stop at the first
// 0x1A.
//
// The content is items one behind the other: the text typed before the
// documents, when the user gave one, and the documents' texts. When the user
// had them separated, each item but the first of the file begins with the
// separator of QXSYS.COM (a form feed unless configured otherwise) at the
// start of a line: at the start of the content or behind a CR or an LF.
// Nothing else marks an item. Lines end with CR LF, CR alone (line-end style
// 3) or LF alone; the documents keep their own CR LF.
#pragma once

#include <string>
#include <vector>

#include "qxdb/base/status.h"

namespace qxdb {

// Save files of ABSP hold at most the texts DOC.QX0 can hold and what was
// typed; anything larger is no save file.
inline constexpr size_t kMostSaveFileBytes = size_t{64} << 20;

struct SaveFileContent {
  std::string text;  // the bytes before the first 0x1A
  // The items: each a text in code page 437, its separator left out; items
  // that hold nothing but line ends are left out.
  std::vector<std::string> items;
  bool separated = false;  // a separator was found
  std::vector<std::string> warnings;
};

// bytes: the whole file; separator: code page 437 bytes, empty when the
// documents were not separated.
SaveFileContent ReadSaveFileContent(const std::string& bytes, const std::string& separator);

// The items of a file whose documents were not separated, taken apart at the
// labelled layout: a document begins at each line, not a label or a
// continuation, that a label line follows. lines: UTF-8.
std::vector<std::vector<std::string>> DocumentsByLayout(const std::vector<std::string>& lines);

}  // namespace qxdb
