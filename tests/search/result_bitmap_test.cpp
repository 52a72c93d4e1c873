/*
 * Checks a bitmap of document numbers 0 to 32767 by adding, removing and clearing ranges, then
 * reading the members back in ascending order and comparing them with a list or a std::set.
 * Numbers fall into groups of 256, and highestGroup is an upper bound for the groups in use:
 * additions raise it, removals leave it alone, and ClearBitmap sets it back to 0.
 */
#include "search/result_bitmap.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace qx {
namespace {

// NextMember advances the cursor and stores each number in d, so the loop needs no step of its
// own; it ends when no member is left.
std::vector<uint16_t> Members(const ResultBitmap& bitmap) {
  std::vector<uint16_t> members;
  BitmapCursor cursor;
  for (uint16_t d = 0; NextMember(bitmap, cursor, d);) members.push_back(d);
  return members;
}

TEST(ResultBitmap, AddRaisesTheHighestGroupAndRemoveLeavesIt) {
  ResultBitmap b;
  AddDocument(b, 900);  // group 3
  AddDocument(b, 5);
  EXPECT_EQ(b.highestGroup, 3);
  RemoveDocument(b, 900);
  EXPECT_EQ(b.highestGroup, 3);
  EXPECT_FALSE(HasDocument(b, 900));
  AddDocument(b, 32767);
  EXPECT_EQ(b.highestGroup, 127);
  EXPECT_EQ(Members(b), (std::vector<uint16_t>{5, 32767}));
  // Set by hand, so that the check below shows ClearBitmap resetting the flag along with the
  // members.
  b.found = true;
  ClearBitmap(b);
  EXPECT_EQ(b.highestGroup, 0);
  EXPECT_FALSE(b.found);
  EXPECT_TRUE(Members(b).empty());
}

TEST(ResultBitmap, NumbersAboveTheLastDocumentArePassedOver) {
  ResultBitmap b;
  // 32768 / 256 would be group 128, one past the last group 127, so both numbers must leave the
  // bitmap and highestGroup as they were.
  AddDocument(b, 32768);
  AddDocument(b, 65535);
  EXPECT_EQ(b.highestGroup, 0);
  EXPECT_TRUE(Members(b).empty());
  EXPECT_FALSE(HasDocument(b, 32768));
  AddDocument(b, 32767);
  RemoveRange(b, 32760, 65535);  // the end of the range is cut to 32767
  EXPECT_TRUE(Members(b).empty());
}

TEST(ResultBitmap, RemoveRangeClearsExactlyTheRange) {
  struct Case {
    uint16_t first, last;
  };
  // Both ends belong to the range, and a range with last below first, such as 10 to 9, removes
  // nothing. 250 to 1030 cuts into groups 0 and 4 and empties groups 1 to 3 between them.
  const Case cases[] = {
      {10, 9},    {0, 0},         {7, 7},         {0, 255},    {255, 256},
      {100, 700}, {1, 32767},     {256, 511},     {250, 1030}, {63, 64},
      {64, 127},  {32512, 32767}, {32767, 32767}, {511, 512},  {300, 299},
  };
  std::vector<uint16_t> all;
  for (uint32_t d = 0; d <= 32767; d += 3) all.push_back(static_cast<uint16_t>(d));
  // Adds the numbers beside word and group borders that the step of 3 misses; the set below drops
  // those it had already.
  for (uint16_t d : {0, 7, 63, 64, 127, 255, 256, 511, 512, 32767}) all.push_back(d);
  const std::set<uint16_t> full(all.begin(), all.end());
  for (const Case& c : cases) {
    ResultBitmap b;
    for (uint16_t d : full) AddDocument(b, d);
    RemoveRange(b, c.first, c.last);
    std::vector<uint16_t> expected;
    for (uint16_t d : full) {
      if (c.last < c.first || d < c.first || d > c.last) expected.push_back(d);
    }
    EXPECT_EQ(Members(b), expected) << c.first << ".." << c.last;
    EXPECT_EQ(b.highestGroup, 127);
  }
}

// The intersection of a step: the selection 5, 700 and a word carried by 5,
// 300 and 900 leave 5 alone.
TEST(ResultBitmap, RangeClearsBetweenSelectedNumbersIntersect) {
  ResultBitmap b;
  for (uint16_t d : {5, 300, 900}) AddDocument(b, d);
  uint16_t previous = 0;
  for (uint16_t d : {5, 700}) {
    // Clears the gap before each selected number: 1 to 4, then 6 to 699, which removes 300. The
    // call after the loop clears 701 to 3 * 256 + 255 = 1023, which removes 900.
    RemoveRange(b, previous + 1, d - 1);
    previous = d;
  }
  RemoveRange(b, previous + 1, b.highestGroup * 256 + 255);
  EXPECT_EQ(Members(b), std::vector<uint16_t>{5});
}

TEST(ResultBitmap, AgreesWithASetUnderRandomOperations) {
  std::mt19937 random(7);
  ResultBitmap b;
  std::set<uint16_t> model;
  uint8_t highest = 0;
  for (int step = 0; step < 20000; ++step) {
    // Numbers bunch in a few groups so that removals meet members.
    const uint16_t d = static_cast<uint16_t>((random() % 5) * 6000 + random() % 700);
    switch (random() % 4) {
      case 0:
      case 1:
        AddDocument(b, d);
        model.insert(d);
        // The model's highest group is never lowered on removal, just as in the bitmap.
        highest = std::max<uint8_t>(highest, d >> 8);
        break;
      case 2:
        RemoveDocument(b, d);
        model.erase(d);
        break;
      default: {
        const uint16_t last = static_cast<uint16_t>(d + random() % 900);
        RemoveRange(b, d, last);
        // upper_bound makes the erased range include last, as RemoveRange does.
        model.erase(model.lower_bound(d), model.upper_bound(last));
      }
    }
  }
  EXPECT_EQ(b.highestGroup, highest);
  EXPECT_EQ(Members(b), std::vector<uint16_t>(model.begin(), model.end()));
  for (uint16_t d = 0; d < 32768; d += 97) EXPECT_EQ(HasDocument(b, d), model.count(d) == 1) << d;
}

TEST(ResultBitmap, EmptyGroupsBetweenMembersArePassedOver) {
  ResultBitmap b;
  AddDocument(b, 3);
  AddDocument(b, 256 * 9 + 200);
  EXPECT_EQ(Members(b), (std::vector<uint16_t>{3, 256 * 9 + 200}));
  // 4096 bytes are 32768 bits, one for each number from 0 to 32767.
  EXPECT_EQ(sizeof(b.words), 4096u);
}

}  // namespace
}  // namespace qx
