// The keyword table against a plain model of what it must give: every key
// once, in unsigned byte order, with its documents ascending and without
// repeats, whether its keys came one at a time or a document's at once, and
// however many keys made its table grow.
#include "qxdb/build/keyword_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "search/index_format.h"
#include "storage/byte_order.h"

namespace qxdb {
namespace {

namespace ix = qx::indexfmt;

// Keys that share long beginnings, end in bytes past 0x7F, are longer than
// the bytes a slot holds, or are a beginning of another key.
std::string KeyOf(std::mt19937& random, size_t n) {
  static const char* const kStems[] = {"A", "ABCDEFGH", "ABCDEFGHIJKLMNOPQRS", "\x8E\x99", "Z"};
  std::string key = kStems[n % 5];
  const size_t extra = random() % 6;
  for (size_t i = 0; i < extra; ++i)
    key += static_cast<char>(n % 3 == 0 ? 0x80 + random() % 64 : 'A' + random() % 4);
  return key.substr(0, ix::kMaxKeyLength);
}

std::vector<uint8_t> DocumentData(const std::vector<uint16_t>& documents) {
  std::vector<uint8_t> data;
  for (uint16_t d : documents) qx::AppendBE16(data, d);
  return data;
}

TEST(KeywordTable, EntriesAreTheKeysInByteOrderWithTheirDocuments) {
  for (const bool together : {false, true}) {
    std::mt19937 random(7);
    KeywordTable table;
    std::map<std::string, std::vector<uint16_t>> model;  // std::string orders bytes unsigned
    size_t bytes = 0;
    for (uint16_t document = 5; document < 3000; ++document) {
      std::vector<std::string> keys;
      for (size_t k = random() % 12; k > 0; --k) keys.push_back(KeyOf(random, random() % 2500));
      if (!keys.empty() && document % 3 == 0) keys.push_back(keys.front());  // given twice
      EXPECT_EQ(table.BytesIfAdded(keys) > 0, !keys.empty());
      if (together) {
        table.AddKeys(keys, document);
      } else {
        for (const std::string& key : keys) table.AddKey(key, document);
      }
      for (const std::string& key : keys) {
        std::vector<uint16_t>& documents = model[key];
        if (documents.empty()) bytes += ix::kKeywordEntryOverhead + key.size();
        if (documents.empty() || documents.back() != document) {
          documents.push_back(document);
          bytes += ix::kDocumentNumberSize;
        }
      }
    }
    ASSERT_GT(model.size(), 2000u);
    EXPECT_EQ(table.EntryBytes(), bytes);
    const std::vector<KeywordEntry> entries = table.Entries();
    ASSERT_EQ(entries.size(), model.size());
    auto expected = model.begin();
    for (const KeywordEntry& e : entries) {
      EXPECT_EQ(e.key, expected->first);
      EXPECT_EQ(e.kind, ix::kEntryDocuments);
      EXPECT_TRUE(e.data == DocumentData(expected->second)) << e.key;
      ++expected;
    }
    // A key listed already adds its document number alone, a new one its entry too.
    const std::string known = model.begin()->first;
    EXPECT_EQ(table.BytesIfAdded({known}), ix::kDocumentNumberSize);
    EXPECT_EQ(table.BytesIfAdded({"QQQQQQQQQQQQQQQQQQQQ"}),
              ix::kKeywordEntryOverhead + 20 + ix::kDocumentNumberSize);
  }
}

TEST(KeywordTable, GroupsNameTheirMainSynonymAndItTheOthers) {
  KeywordTable table;
  const std::string longName = "ABCDEFGHIJKLMNOPQRST";  // past the bytes a slot holds
  table.AddKey("HAUS", 5);
  table.AddKey(longName, 6);
  ASSERT_TRUE(table.AddGroup({"HAUS", "GEBAEUDE", longName}, {"s.syn", 1}).ok);
  const Status again = table.AddGroup({"HEIM", longName.substr(0, 19) + "T"}, {"s.syn", 2});
  EXPECT_FALSE(again.ok);
  EXPECT_NE(again.message.find("already belongs to the group of s.syn:1"), std::string::npos)
      << again.message;
  EXPECT_TRUE(table.AddGroup({"HEIM", longName.substr(0, 19) + "U"}, {"s.syn", 3}).ok);

  const std::vector<KeywordEntry> entries = table.Entries();
  std::vector<std::pair<std::string, int>> kinds;
  for (const KeywordEntry& e : entries) kinds.push_back({e.key, e.kind});
  const std::vector<std::pair<std::string, int>> expected = {
      {longName, ix::kEntryDocuments},
      {longName, ix::kEntrySynonym},
      {longName.substr(0, 19) + "U", ix::kEntrySynonym},
      {"GEBAEUDE", ix::kEntrySynonym},
      {"HAUS", ix::kEntryDocuments},
      {"HAUS", ix::kEntryMainSynonym},
      {"HEIM", ix::kEntryMainSynonym}};
  EXPECT_EQ(kinds, expected);
  const std::vector<uint8_t> others = {8, 'G', 'E', 'B', 'A', 'E', 'U', 'D', 'E', 20};
  std::vector<uint8_t> expectedOthers = others;
  expectedOthers.insert(expectedOthers.end(), longName.begin(), longName.end());
  EXPECT_TRUE(entries[5].data == expectedOthers);
  EXPECT_TRUE(entries[1].data == std::vector<uint8_t>({4, 'H', 'A', 'U', 'S'}));
}

}  // namespace
}  // namespace qxdb
