/*
 * Builds the configuration file and the four database files as byte strings from option structs.
 * Small helpers place numbers, length-prefixed strings and terminal texts at fixed offsets, and
 * the file writers put records and blocks together from them. TermFile and AccessFile both take
 * the start records of the replacement texts from ReplacementStarts, so entries and chains agree.
 * Input that is too long for its place is reported as a test failure and cut, so the sizes around
 * it stay right. Text, access and block header numbers are stored low byte first, but those in
 * index entries high byte first.
 */
#include "support/database_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "documents/document_format.h"
#include "storage/record_file.h"

namespace qxtest {
namespace {

constexpr size_t kSystemSize = 1280;
constexpr size_t kTextRecordSize = 256;
// A text record has 9 bytes in front of its text: chunk, blank, next, length and document number.
// 9 + 247 gives the 256 bytes.
constexpr size_t kTextBytes = 247;
constexpr size_t kAccessRecordSize = 512;
constexpr size_t kBlockSize = 512;
// An index block keeps 12 bytes for its header: 12 + 500 = 512.
constexpr size_t kDataAreaSize = 500;

// The capacity does not count the length byte. "QXEDIT" at 0x478 stores 6 there and its letters at
// 0x479 to 0x47E; the rest of the field keeps its zeros.
void PutString(std::string& image, size_t offset, size_t capacity, const std::string& text) {
  if (text.size() > capacity) ADD_FAILURE() << "string too long for its field: " << text;
  const size_t n = std::min(text.size(), capacity);
  image[offset] = static_cast<char>(n);
  image.replace(offset + 1, n, text.substr(0, n));
}

void PutTerminalText(std::string& image, size_t offset, const std::string& text) {
  if (text.size() > 16) ADD_FAILURE() << "terminal text longer than its field";
  const size_t n = std::min<size_t>(text.size(), 16);
  image.replace(offset, n, text.substr(0, n));
  // A text of 16 bytes fills the field and gets no end byte, since that byte would land in the
  // next field.
  if (n < 16) image[offset + n] = '\xFF';
}

void SetClass(std::string& image, uint8_t c, ClassEntry entry) {
  // Each character has two bytes from 0x100 on, class first. For 'a' (0x61) these are 0x1C2 and
  // 0x1C3.
  image[0x100 + 2 * c] = static_cast<char>(entry.cls);
  image[0x100 + 2 * c + 1] = static_cast<char>(entry.replacement);
}

std::string ZeroRecord(size_t size) { return std::string(size, '\0'); }

// Splits a text into record-sized pieces; an empty text still fills one record.
std::vector<std::string> Pieces(const std::string& text) {
  // 500 characters give pieces of 247, 247 and 6.
  std::vector<std::string> pieces;
  for (size_t at = 0; at < text.size(); at += kTextBytes)
    pieces.push_back(text.substr(at, kTextBytes));
  if (pieces.empty()) pieces.push_back("");
  return pieces;
}

// Writes a chain whose first record is `first`; further records are taken
// from *nextFree on. Records are addressed by number in `file`.
void PutChain(std::string& file, uint16_t first, uint16_t document, const std::string& text,
              uint16_t* nextFree) {
  const std::vector<std::string> pieces = Pieces(text);
  std::vector<uint16_t> numbers{first};
  // The counter is advanced for the caller too, so the next chain starts its further records
  // behind this one.
  for (size_t i = 1; i < pieces.size(); ++i) numbers.push_back((*nextFree)++);
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Record number 0 ends the chain, which works because no chain uses record 0.
    const uint16_t next = i + 1 < pieces.size() ? numbers[i + 1] : 0;
    const size_t offset = size_t{numbers[i]} * kTextRecordSize;
    // Records may lie beyond the current end. The gap is filled with zeros, and records already
    // written stay as they are.
    if (file.size() < offset + kTextRecordSize) file.resize(offset + kTextRecordSize, '\0');
    file.replace(offset, kTextRecordSize,
                 TextRecord(static_cast<uint16_t>(i + 1), next, document, pieces[i]));
  }
}

uint16_t HighestDocument(const DatabaseOptions& options) {
  // A value given by the test wins, even 0 or one that does not match the documents, so a header
  // that contradicts the file can be made.
  if (options.highestDocument >= 0) return static_cast<uint16_t>(options.highestDocument);
  uint16_t highest = 0;
  for (const DocumentText& d : options.documents) highest = std::max(highest, d.number);
  return highest;
}

// The TERM.QX0 record where each replacement text starts, and the last record used.
std::vector<uint16_t> ReplacementStarts(const DatabaseOptions& options, uint16_t* lastRecord) {
  // Each text takes as many records in a row as it has pieces. Texts of 300 and 10 characters
  // start at records 1 and 3, and the last record used is 3. Without texts the last record is 0.
  std::vector<uint16_t> starts;
  uint16_t next = 1;
  for (const DocumentText& r : options.replacements) {
    starts.push_back(next);
    next = static_cast<uint16_t>(next + Pieces(r.text).size());
  }
  *lastRecord = static_cast<uint16_t>(next - 1);
  return starts;
}

}  // namespace

std::string LE16(uint16_t value) {
  // The braces build a string of exactly two characters, so a zero byte does not end it. 0x1234
  // becomes 0x34, 0x12.
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string BE16(uint16_t value) {
  return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

void PutLE16At(std::string& bytes, size_t offset, uint16_t value) {
  // Overwrites two bytes in place. The offset must leave room for both, or the string would grow
  // or the call would throw.
  bytes.replace(offset, 2, LE16(value));
}

std::string SystemFile(const SystemOptions& o) {
  // Starting from zeros gives class 0 to every character that is not set below.
  std::string image(kSystemSize, '\0');
  for (int c = 0; c < 256; ++c) image[c] = static_cast<char>(c);  // display table
  const auto letter = [&](uint8_t upper, uint8_t lower) {
    SetClass(image, upper, {1, upper});
    // With keepLowerCase a small letter is its own replacement; otherwise it is replaced by the
    // capital. The class is 1 in both cases.
    SetClass(image, lower, {1, o.keepLowerCase ? lower : upper});
  };
  for (int c = 'A'; c <= 'Z'; ++c) letter(static_cast<uint8_t>(c), static_cast<uint8_t>(c + 32));
  letter(0x8E, 0x84);  // Ä ä
  letter(0x99, 0x94);  // Ö ö
  letter(0x9A, 0x81);  // Ü ü
  for (uint8_t c : {'.', '-', ','}) SetClass(image, c, {2, c});
  // Comes after all defaults, so an override also wins over a letter or punctuation entry.
  for (const auto& [c, entry] : o.classOverrides) SetClass(image, c, entry);

  PutTerminalText(image, 0x420, o.screenClearText);
  PutTerminalText(image, 0x430, o.handOverText);
  PutTerminalText(image, 0x440, o.startText);
  image[0x46F] = o.dataDrive;
  image[0x477] = static_cast<char>(o.lineEndStyle);
  PutString(image, 0x478, 8, o.handOverProgram);
  PutString(image, 0x481, 7, o.workFileExtension);
  PutString(image, 0x489, 6, o.documentSeparator);
  PutString(image, 0x490, 6, o.separatorName);
  PutLE16At(image, 0x497, o.titleSkipCount);
  return image;
}

std::string TextRecord(uint16_t chunk, uint16_t next, uint16_t document, const std::string& text) {
  if (text.size() > kTextBytes) ADD_FAILURE() << "text record holds at most 247 bytes";
  // The length field holds 247 even for a shorter text; the end of the text can be seen just by
  // the fill behind it.
  std::string record = LE16(chunk) + " " + LE16(next) + LE16(kTextBytes) + LE16(document);
  record += text.substr(0, kTextBytes);
  // A text of the full 247 bytes leaves no room for an end mark.
  record.resize(kTextRecordSize, static_cast<char>(qx::docfmt::kEndOfText));
  return record;
}

std::string DocumentFile(const DatabaseOptions& options) {
  // Records 0 to 4 exist even without documents. The header then replaces record 1, at byte 256.
  std::string file = ZeroRecord(5 * kTextRecordSize);
  std::string header = ZeroRecord(kTextRecordSize);
  PutLE16At(header, 0, options.indexState);
  header[8] = static_cast<char>(options.revisionState);
  file.replace(kTextRecordSize, kTextRecordSize, header);

  uint16_t nextFree = 5;
  // All first records have to be known before a chain is written. With a 300-character document 5
  // and a document 7, the second piece of 5 goes to record 8; taking record 6 or 7 in passing
  // could hit another document's first record.
  for (const DocumentText& d : options.documents)
    nextFree = std::max<uint16_t>(nextFree, d.number + 1);
  for (const DocumentText& d : options.documents) {
    if (d.number < 5) ADD_FAILURE() << "documents start at record 5";
    PutChain(file, d.number, d.number, d.text, &nextFree);
  }
  return file;
}

std::string TermFile(const DatabaseOptions& options) {
  std::string file = ZeroRecord(kTextRecordSize);
  uint16_t last = 0;
  const std::vector<uint16_t> starts = ReplacementStarts(options, &last);
  uint16_t nextFree = 0;
  for (size_t i = 0; i < starts.size(); ++i) {
    // The further pieces follow directly behind the first, exactly as ReplacementStarts counted
    // them.
    nextFree = static_cast<uint16_t>(starts[i] + 1);
    PutChain(file, starts[i], options.replacements[i].number, options.replacements[i].text,
             &nextFree);
  }
  return file;
}

std::string AccessFile(const DatabaseOptions& options) {
  uint16_t lastTerm = 0;
  const std::vector<uint16_t> starts = ReplacementStarts(options, &lastTerm);
  std::vector<AccessEntryBytes> entries;
  for (size_t i = 0; i < starts.size(); ++i) {
    // The entry ties the document number to the record in TERM.QX0 where its replacement text
    // starts.
    entries.push_back({options.replacements[i].number, starts[i], 'C', 'U'});
  }
  entries.insert(entries.end(), options.extraEntries.begin(), options.extraEntries.end());

  std::string header = ZeroRecord(kAccessRecordSize);
  PutLE16At(header, 0, static_cast<uint16_t>(entries.size()));
  PutLE16At(header, 2, lastTerm);
  PutLE16At(header, 4, HighestDocument(options));
  for (size_t s = 0; s < 8; ++s) {
    // The eight slots of 5 bytes take bytes 12 to 51 of the header.
    const size_t at = 12 + 5 * s;
    PutLE16At(header, at, options.slots[s].document);
    PutLE16At(header, at + 2, options.slots[s].word);
    header[at + 4] = static_cast<char>(options.slots[s].byte);
  }

  std::string records;
  for (size_t k = 0; k < entries.size(); ++k) {
    // 64 entries of 8 bytes fill one record, so a new zeroed one is added at entries 0, 64, 128
    // and so on. Without entries the file is just the header.
    if (k % 64 == 0) records += ZeroRecord(kAccessRecordSize);
    const AccessEntryBytes& e = entries[k];
    // The third number is the entry's own position, counted from 1.
    const std::string bytes = LE16(e.document) + LE16(e.replacementRecord) +
                              LE16(static_cast<uint16_t>(k + 1)) +
                              std::string{static_cast<char>(e.status), static_cast<char>(e.mark)};
    // For k = 70 the offset is 1 * 512 + 6 * 8 = 560, which is byte 1072 of the file because the
    // header comes first.
    records.replace((k / 64) * kAccessRecordSize + (k % 64) * 8, 8, bytes);
  }
  return header + records;
}

std::string IndexBlock(uint8_t kind, const std::string& dataArea) {
  if (dataArea.size() > kDataAreaSize) ADD_FAILURE() << "index block data area over 500 bytes";
  std::string block = ZeroRecord(kBlockSize);
  // Bytes 0 and 1, the block's own number, stay zero here; a caller that needs them sets them
  // afterwards.
  PutLE16At(block, 2, static_cast<uint16_t>(std::min(dataArea.size(), kDataAreaSize)));
  block[4] = static_cast<char>(kind);
  block.replace(12, std::min(dataArea.size(), kDataAreaSize), dataArea.substr(0, kDataAreaSize));
  return block;
}

std::string KeywordEntryBytes(const KeywordEntry& entry, uint16_t continuation) {
  std::string data = entry.data;
  // The list is built from the document numbers just when no data is given, so a test can also
  // supply a damaged list for kind 0.
  if (entry.kind == 0 && data.empty()) {
    for (uint16_t d : entry.documents) data += BE16(d);
  }
  // The count may differ from the list on purpose; the list length below is still taken from the
  // real data.
  const int count = entry.count >= 0 ? entry.count : static_cast<int>(entry.documents.size());
  // Key "A" with documents 5 and 6 gives 13 bytes: 1 for the length, 1 for the key, 1 for the
  // kind, three numbers of 2 bytes and a 4-byte list.
  return std::string(1, static_cast<char>(entry.key.size())) + entry.key +
         static_cast<char>(entry.kind) + BE16(static_cast<uint16_t>(count)) + BE16(continuation) +
         BE16(static_cast<uint16_t>(data.size())) + data;
}

std::string IndexFile(const std::vector<KeywordEntry>& keywords) {
  // The root entry needs some key even when there are no keywords; the leaf is then empty.
  const std::string firstKey = keywords.empty() ? "A" : keywords.front().key;
  const std::string rootEntry =
      std::string(1, static_cast<char>(firstKey.size())) + firstKey + BE16(1);
  std::string leaf;
  // The entries are stored in the order given, so the caller has to sort them. Together they must
  // fit into the 500 bytes of one leaf.
  for (const KeywordEntry& k : keywords) leaf += KeywordEntryBytes(k);
  std::string file = IndexBlock(0, rootEntry) + IndexBlock(2, leaf) + IndexBlock(0, "");
  // Block 0 needs no such line, as its number is already there as zero.
  PutLE16At(file, 1 * kBlockSize, 1);  // each block's own number, as the indexer writes it
  PutLE16At(file, 2 * kBlockSize, 2);
  return file;
}

std::map<std::string, std::string> MinimalDatabase(const DatabaseOptions& options) {
  // The drive letter stored in QXSYS.COM also names the directory of the data files, so the two
  // cannot drift apart.
  const std::string drive(1, options.system.dataDrive);
  return {
      {"QXSYS.COM", SystemFile(options.system)},
      {drive + "/DOC.QX0", DocumentFile(options)},
      {drive + "/TERM.QX0", TermFile(options)},
      {drive + "/ACCESS.QX0", AccessFile(options)},
      {drive + "/INV.QX0", IndexFile(options.keywords)},
  };
}

std::string OtherKindsIndex() {
  auto entry = [](const std::string& key, uint16_t child) {
    return std::string(1, static_cast<char>(key.size())) + key + BE16(child);
  };
  // A block's number is its place in this sum, so inserting one shifts the child and continuation
  // numbers of those behind it. B shows a count of 99 with one document in the leaf, while its
  // continuation shows 3, which fits 7, 8 and 9 together. The data of D is given with its length
  // because it starts with a zero byte.
  return IndexBlock(0, entry("A", 3) + entry("M", 6)) +
         IndexBlock(
             2, KeywordEntryBytes({"A", 0, {5, 6}}) + KeywordEntryBytes({"B", 0, {7}, "", 99}, 1)) +
         IndexBlock(255, KeywordEntryBytes({"B", 0, {8, 9}, "", 3})) +
         IndexBlock(9, entry("A", 1) + entry("C", 4)) +
         IndexBlock(2, KeywordEntryBytes({"C", 0, {10}}) +
                           KeywordEntryBytes({"D", 5, {}, std::string("\x00\xFF\x07", 3), 4})) +
         IndexBlock(200, std::string(40, '\xFF')) + IndexBlock(1, entry("M", 7)) +
         IndexBlock(2, KeywordEntryBytes({"M", 0, {11}}) + KeywordEntryBytes({"Z", 0, {12}})) +
         IndexBlock(0, "");
}

std::string FilledRecords(const std::string& content) {
  constexpr size_t kRecord = qx::kStreamRecordSize;
  // The outer remainder turns a full record's worth of padding into none. With 128-byte records,
  // 130 bytes get 126 marks, while 128 bytes and an empty text get none.
  return content + EndMarks((kRecord - content.size() % kRecord) % kRecord);
}

std::string EndMarks(size_t n) { return std::string(n, static_cast<char>(qx::docfmt::kEndOfText)); }

}  // namespace qxtest
