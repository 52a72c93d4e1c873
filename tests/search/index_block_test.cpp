#include "search/index_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/database_fixture.h"

namespace qx {
namespace {

using qxtest::BE16;
using qxtest::IndexBlock;
using qxtest::KeywordEntry;
using qxtest::KeywordEntryBytes;

// A block in a buffer of exactly 512 bytes, so that a read past it is caught
// by the address sanitizer.
std::vector<uint8_t> Bytes(const std::string& block) {
  return std::vector<uint8_t>(block.begin(), block.end());
}

std::string WithUsed(std::string block, uint16_t used) {
  qxtest::PutLE16At(block, 2, used);
  return block;
}

// Entry bytes with a list length and data given as they stand.
std::string RawEntry(const std::string& key, uint8_t kind, uint16_t listLength,
                     const std::string& data) {
  return std::string(1, static_cast<char>(key.size())) + key + static_cast<char>(kind) + BE16(1) +
         BE16(0) + BE16(listLength) + data;
}

const std::string kGood = KeywordEntryBytes({"HAUS", 0, {5, 9}});  // 16 bytes
// One entry up to position 484, of 236 numbers.
const std::string kFull = KeywordEntryBytes({"HAUS", 0, std::vector<uint16_t>(236, 5)});

struct Refusal {
  const char* name;
  std::string block;
  IndexFaultKind kind;
  uint16_t position;
  uint16_t value;
  size_t entriesBefore;
};

TEST(DecodeKeywordBlock, RefusesWhatLeavesTheDataAreaOrBreaksTheFormat) {
  const Refusal cases[] = {
      {"used length 501", WithUsed(IndexBlock(2, kGood), 501), IndexFaultKind::kUsedLength, 0, 501,
       0},
      {"used length 65535", WithUsed(IndexBlock(2, kGood), 65535), IndexFaultKind::kUsedLength, 0,
       65535, 0},
      {"fixed fields past the used length", IndexBlock(2, kGood + kGood.substr(0, 11)),
       IndexFaultKind::kEntryPastUsed, 17, 0, 1},
      {"key past the used length",
       IndexBlock(2, kGood + "\x14"
                             "ABC"),
       IndexFaultKind::kEntryPastUsed, 17, 0, 1},
      {"key past a used length of 500", IndexBlock(2, kFull + "\xFF" + std::string(15, 'K')),
       IndexFaultKind::kEntryPastUsed, 485, 0, 1},
      {"key length 0", IndexBlock(2, kGood + RawEntry("", 0, 2, BE16(5))),
       IndexFaultKind::kKeyLength, 17, 0, 1},
      {"key length 21", IndexBlock(2, RawEntry(std::string(21, 'K'), 0, 2, BE16(5))),
       IndexFaultKind::kKeyLength, 1, 21, 0},
      {"list past the used length", IndexBlock(2, kGood + RawEntry("HOF", 0, 6, BE16(5) + BE16(6))),
       IndexFaultKind::kListPastUsed, 17, 6, 1},
      {"empty document list", IndexBlock(2, RawEntry("HOF", 0, 0, "")), IndexFaultKind::kListLength,
       1, 0, 0},
      {"document list of one byte", IndexBlock(2, RawEntry("HOF", 0, 1, "\x05")),
       IndexFaultKind::kListLength, 1, 1, 0},
      {"odd document list", IndexBlock(2, RawEntry("HOF", 0, 3, BE16(5) + "\x06")),
       IndexFaultKind::kListLength, 1, 3, 0},
      {"document 0", IndexBlock(2, kGood + RawEntry("HOF", 0, 4, BE16(5) + BE16(0))),
       IndexFaultKind::kDocumentNumber, 17, 0, 1},
      {"document 32768", IndexBlock(2, RawEntry("HOF", 0, 2, BE16(32768))),
       IndexFaultKind::kDocumentNumber, 1, 32768, 0},
      {"name of length 0", IndexBlock(2, RawEntry("HAUS", 2, 5, std::string("\x03HOF\x00", 5))),
       IndexFaultKind::kNameLength, 1, 0, 0},
      {"name of length 21", IndexBlock(2, RawEntry("HAUS", 3, 22, "\x15" + std::string(21, 'N'))),
       IndexFaultKind::kNameLength, 1, 21, 0},
      {"name past its list", IndexBlock(2, RawEntry("HAUS", 2, 5, "\x03HOF\x02Z") + kGood),
       IndexFaultKind::kNamePastList, 1, 2, 0},
      {"name past the list of a synonym entry", IndexBlock(2, RawEntry("HEIM", 3, 3, "\x04HAU")),
       IndexFaultKind::kNamePastList, 1, 4, 0},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> block = Bytes(c.block);
    std::vector<KeywordEntryView> entries;
    IndexFault fault;
    EXPECT_FALSE(DecodeKeywordBlock(block.data(), entries, fault));
    EXPECT_EQ(fault.kind, c.kind);
    EXPECT_EQ(fault.position, c.position);
    EXPECT_EQ(fault.value, c.value);
    EXPECT_EQ(entries.size(), c.entriesBefore);
  }
}

TEST(DecodeKeywordBlock, AcceptsWhatTheFormatAllows) {
  const std::string area =
      kGood + RawEntry("HAUS", 2, 7, "\x03HOF\x02UB") +        // names, odd list length
      RawEntry("HEIM", 3, 5, "\x04HAUS") +                     // names its main synonym
      RawEntry("HOF", 7, 3, std::string("\x00\xFF\x09", 3)) +  // kind 7: data not read
      RawEntry("HORT", 3, 0, "") +                             // no name: not the decoder's matter
      RawEntry(std::string(20, 'Z'), 0, 2, BE16(32767));
  const std::vector<uint8_t> block = Bytes(IndexBlock(2, area));
  std::vector<KeywordEntryView> entries;
  IndexFault fault;
  ASSERT_TRUE(DecodeKeywordBlock(block.data(), entries, fault)) << int(fault.kind);
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(KeyOf(block.data(), entries[0]), "HAUS");
  EXPECT_EQ(entries[0].documentCount, 2);
  EXPECT_EQ(entries[0].dataPosition, 1 + 4 + 8);
  EXPECT_EQ(entries[0].next, 17);
  EXPECT_EQ(entries[1].kind, 2);
  EXPECT_EQ(entries[3].kind, 7);
  EXPECT_EQ(entries[5].next, area.size() + 1);
  NameView name;
  ASSERT_TRUE(DecodeName(block.data(), entries[1], entries[1].dataPosition, name, fault));
  EXPECT_EQ(NameOf(block.data(), name), "HOF");
  ASSERT_TRUE(DecodeName(block.data(), entries[1], name.next, name, fault));
  EXPECT_EQ(NameOf(block.data(), name), "UB");
  EXPECT_EQ(name.next, entries[1].next);
  // Past the last name, and a document word past the list, are refused.
  EXPECT_FALSE(DecodeName(block.data(), entries[1], name.next, name, fault));
  EXPECT_EQ(fault.kind, IndexFaultKind::kNamePastList);
  uint16_t document = 0;
  EXPECT_TRUE(
      DecodeDocument(block.data(), entries[0], entries[0].dataPosition + 2, document, fault));
  EXPECT_EQ(document, 9);
  EXPECT_FALSE(DecodeDocument(block.data(), entries[0], entries[0].next, document, fault));
  EXPECT_FALSE(DecodeDocument(block.data(), entries[0], entries[0].next - 1, document, fault));
}

TEST(DecodeKeywordEntry, AViewFromElsewhereCannotLeadOutOfTheBlock) {
  const std::vector<uint8_t> block = Bytes(IndexBlock(2, kGood));
  KeywordEntryView forged;
  forged.position = 1;
  forged.dataPosition = 499;
  forged.listLength = 60000;
  forged.next = 0;
  uint16_t document = 0;
  NameView name;
  IndexFault fault;
  EXPECT_FALSE(DecodeDocument(block.data(), forged, 499, document, fault));
  EXPECT_FALSE(DecodeName(block.data(), forged, 499, name, fault));
  KeywordEntryView entry;
  EXPECT_FALSE(DecodeKeywordEntry(block.data(), 60000, 490, entry, fault));
  EXPECT_EQ(fault.kind, IndexFaultKind::kUsedLength);
  EXPECT_FALSE(DecodeKeywordEntry(block.data(), 16, 17, entry, fault));
  EXPECT_EQ(fault.kind, IndexFaultKind::kEntryPastUsed);
  EXPECT_FALSE(DecodeKeywordEntry(block.data(), 16, 0, entry, fault));
}

// A part's list is checked whole, several numbers at a time: the numbers
// before the first refused one count as valid, wherever it stands, and the
// largest and smallest numbers, and those with a zero byte, pass.
TEST(CheckListDocuments, CountsTheNumbersBeforeTheFirstRefusedOne) {
  const std::vector<uint16_t> passing = {1, 127, 128, 255, 256, 0x7F00, 0x00FF, 32767, 0x0180};
  for (size_t length = 1; length <= 13; ++length) {
    for (size_t at = 0; at <= length; ++at) {  // at == length: nothing refused
      for (uint16_t refused : {uint16_t{0}, uint16_t{32768}, uint16_t{0x8001}, uint16_t{65535}}) {
        std::vector<uint16_t> numbers;
        for (size_t i = 0; i < length; ++i) numbers.push_back(passing[i % passing.size()]);
        if (at < length) numbers[at] = refused;
        std::string data;
        for (uint16_t n : numbers) data += BE16(n);
        const std::vector<uint8_t> block =
            Bytes(IndexBlock(2, RawEntry("HOF", 0, static_cast<uint16_t>(data.size()), data)));
        KeywordEntryView entry;
        IndexFault fault;
        ASSERT_TRUE(DecodeKeywordEntry(block.data(), static_cast<uint16_t>(12 + data.size()), 1,
                                       entry, fault));
        size_t valid = 99;
        const bool whole = CheckListDocuments(block.data(), entry, valid, fault);
        SCOPED_TRACE(std::to_string(length) + " numbers, refused at " + std::to_string(at));
        EXPECT_EQ(whole, at == length);
        EXPECT_EQ(valid, at);
        if (at < length) {
          EXPECT_EQ(fault.kind, IndexFaultKind::kDocumentNumber);
          EXPECT_EQ(fault.value, refused);
          EXPECT_EQ(fault.dataOffset, 2 * at);
        }
        const uint8_t* words = ListWords(block.data(), entry);
        for (size_t i = 0; i < valid; ++i) {
          EXPECT_EQ((words[2 * i] << 8) | words[2 * i + 1], numbers[i]);
        }
        // One to four numbers that all pass are also given as one word: its
        // lanes from the lowest up hold the last number to the first, and
        // the lanes above them the last again. The bytes in front of the
        // list (zero continuation mark, list length) must not count.
        uint64_t four = 0;
        const bool shortList = CheckShortList(block.data(), entry, four);
        EXPECT_EQ(shortList, whole && length <= 4);
        for (size_t lane = 0; shortList && lane < 4; ++lane) {
          const size_t i = lane < 4 - length ? length - 1 : lane - (4 - length);
          EXPECT_EQ(static_cast<uint16_t>(four >> (16 * (3 - lane))), numbers[i]) << lane;
        }
      }
    }
  }
}

// A short list that ends the data area is read up to the block's last byte
// and no further (the block lies in a buffer of exactly 512 bytes).
TEST(CheckShortList, AListAtTheEndOfTheDataAreaStaysInTheBlock) {
  // 484 bytes, then an entry of 16 bytes up to position 500.
  const std::vector<uint8_t> block = Bytes(IndexBlock(2, kFull + kGood));
  KeywordEntryView entry;
  IndexFault fault;
  ASSERT_TRUE(DecodeKeywordEntry(block.data(), 500, kFull.size() + 1, entry, fault));
  ASSERT_EQ(entry.next, 501);
  uint64_t four = 0;
  ASSERT_TRUE(CheckShortList(block.data(), entry, four));
  EXPECT_EQ(four, 0x0009000900050009u);
}

TEST(DecodeIndexBlock, EntriesFillTheUsedLength) {
  const std::string root =
      "\x01"
      "A" +
      BE16(1) +
      "\x04"
      "HAUS" +
      BE16(7);
  std::vector<IndexEntryView> entries;
  IndexFault fault;
  std::vector<uint8_t> block = Bytes(IndexBlock(0, root));
  ASSERT_TRUE(DecodeIndexBlock(block.data(), entries, fault));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(KeyOf(block.data(), entries[1]), "HAUS");
  EXPECT_EQ(entries[1].child, 7);
  EXPECT_EQ(entries[1].next, root.size() + 1);

  block = Bytes(IndexBlock(1, root.substr(0, root.size() - 1)));  // child word cut in half
  EXPECT_FALSE(DecodeIndexBlock(block.data(), entries, fault));
  EXPECT_EQ(fault.kind, IndexFaultKind::kIndexEntryPastUsed);
  EXPECT_EQ(fault.position, 5);
  EXPECT_EQ(entries.size(), 1u);

  block = Bytes(IndexBlock(1,
                           "\xF0"
                           "AB"));  // key length 240 in a block of 3 bytes
  EXPECT_FALSE(DecodeIndexBlock(block.data(), entries, fault));
  EXPECT_EQ(fault.kind, IndexFaultKind::kIndexEntryPastUsed);

  block = Bytes(WithUsed(IndexBlock(0, root), 501));
  EXPECT_FALSE(DecodeIndexBlock(block.data(), entries, fault));
  EXPECT_EQ(fault.kind, IndexFaultKind::kUsedLength);

  block = Bytes(IndexBlock(0, ""));  // no entry: a whole block may be empty
  EXPECT_TRUE(DecodeIndexBlock(block.data(), entries, fault));
  EXPECT_TRUE(entries.empty());
}

}  // namespace
}  // namespace qx
