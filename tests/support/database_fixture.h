// Byte-level writers for the configuration and database files, for tests that
// need a database (or a broken one) without the database tool. Offsets are
// written out here on purpose: the fixture is a second, independent reading
// of the file layouts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qxtest {

// Entry of the character class table: class and replacement character.
struct ClassEntry {
  uint8_t cls = 0;
  uint8_t replacement = 0;
};

struct SystemOptions {
  char dataDrive = 'B';
  bool keepLowerCase = false;                    // lower-case letters pass as they are typed
  std::map<uint8_t, ClassEntry> classOverrides;  // applied last
  std::string startText;  // raw bytes, at most 16 (0xFF follows when shorter)
  std::string screenClearText;
  std::string handOverText;
  uint8_t lineEndStyle = 0;
  std::string handOverProgram = "QXEDIT";  // length byte + characters
  std::string workFileExtension = "TXT";
  std::string documentSeparator = "-----";
  std::string separatorName = "STRICH";
  uint16_t titleSkipCount = 0;
};

// QXSYS.COM, 1280 bytes: identity display table; A-Z class 1, a-z class 1 as
// capitals (or kept), the umlauts likewise, ".", "-" and "," class 2, every
// other character class 0.
std::string SystemFile(const SystemOptions& options = {});

// One document's text in code page 437, lines ended by CR LF, title first.
struct DocumentText {
  uint16_t number = 0;
  std::string text;
};

// A 256-byte text record: chunk, blank, next, 247, document number, text
// (at most 247 bytes, the rest filled with 0x1A).
std::string TextRecord(uint16_t chunk, uint16_t next, uint16_t document, const std::string& text);

struct AccessEntryBytes {
  uint16_t document = 0;
  uint16_t replacementRecord = 0;
  uint8_t status = 'C';
  uint8_t mark = 'U';
};

struct HandOverSlotBytes {
  uint16_t document = 0;
  uint16_t word = 0;
  uint8_t byte = 0;
};

struct KeywordEntry {
  std::string key;  // 1 to 20 characters
  uint8_t kind = 0;
  std::vector<uint16_t> documents{};  // kind 0: the document numbers
  std::string data{};                 // other kinds: the entry data as it stands
  int count = -1;                     // shown count; -1: the number of documents
};

struct DatabaseOptions {
  SystemOptions system;
  uint16_t indexState = 1;
  uint8_t revisionState = 0;
  std::vector<DocumentText> documents{{5, "ERSTES DOKUMENT\r\nText\r\n"}};  // from 5 on
  std::vector<DocumentText> replacements;  // chains in TERM.QX0, one entry each
  std::vector<AccessEntryBytes> extraEntries;
  HandOverSlotBytes slots[8];
  int highestDocument = -1;  // -1: the highest document number given
  std::vector<KeywordEntry> keywords{{"DOKUMENT", 0, {5}},
                                     {"ERSTES", 0, {5}}};  // ascending; one leaf block
};

// DOC.QX0: header in record 1 (indexState, revisionState), records 0, 2-4 zero;
// document n from record n, its further records behind the highest document.
std::string DocumentFile(const DatabaseOptions& options);
// TERM.QX0: record 0 zero, the replacement texts' chains from record 1 on.
std::string TermFile(const DatabaseOptions& options);
// ACCESS.QX0: header (entryCount, lastTermRecord, highestDocument, slots) and
// the entries from record 1 (a replacement text's entry first, status "C").
std::string AccessFile(const DatabaseOptions& options);
// INV.QX0: root block 0 with one index entry to leaf block 1, leaf block 1 with
// the keyword entries, end block 2.
std::string IndexFile(const std::vector<KeywordEntry>& keywords);
// One 512-byte index block with the given kind and data area contents.
std::string IndexBlock(uint8_t kind, const std::string& dataArea);
// A keyword entry's bytes (key length, key, kind, count, continuation 0,
// list length, data).
std::string KeywordEntryBytes(const KeywordEntry& entry, uint16_t continuation = 0);

// Text as the save and work files hold it: followed by 0x1A up to the end of
// its last 128-byte record (nothing when it ends at a record's end).
std::string FilledRecords(const std::string& content);
// n bytes of the end mark 0x1A.
std::string EndMarks(size_t n);

// An index whose inner and continuation blocks carry other kinds than the
// database tool writes, with an inner block between leaves and a block that
// nothing points to:
//   0 root: A -> 3, M -> 6        3 inner (kind 9): A -> 1, C -> 4
//   1 leaf: A, B (continues)      2 continuation (kind 255): B
//   4 leaf: C, D (entry kind 5)   5 kind 200, read by nobody
//   6 inner (kind 1): M -> 7      7 leaf: M, Z      8 end
std::string OtherKindsIndex();

// QXSYS.COM and the drive's DOC, TERM, ACCESS and INV files (by default one
// document, 5, under the keywords DOKUMENT and ERSTES), keyed by the
// relative path a transcript case writes them to ("QXSYS.COM", "B/DOC.QX0").
std::map<std::string, std::string> MinimalDatabase(const DatabaseOptions& options = {});

// Helpers for byte strings.
std::string LE16(uint16_t value);
std::string BE16(uint16_t value);
void PutLE16At(std::string& bytes, size_t offset, uint16_t value);

}  // namespace qxtest
