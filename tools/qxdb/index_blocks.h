// Reading the blocks of INV.QX0 without trusting them: every length and
// position is checked against the block's used length and the data area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qxdb {

struct IndexBlocks {
  const std::vector<uint8_t>& bytes;

  size_t Count() const;
  uint16_t Used(size_t block) const;
  uint8_t Kind(size_t block) const;
  uint16_t OwnNumber(size_t block) const;
  // Byte at data-area position 1..500 of a block.
  uint8_t At(size_t block, size_t position) const;
  uint16_t WordAt(size_t block, size_t position) const;  // big-endian
  std::string KeyAt(size_t block, size_t position, size_t length) const;
};

struct KeywordEntryView {
  size_t position = 0;
  std::string key;
  uint8_t kind = 0;
  uint16_t count = 0;
  uint16_t mark = 0;
  uint16_t listLength = 0;
  size_t dataPosition = 0;  // first entry data byte
};

struct IndexEntryView {
  size_t position = 0;
  std::string key;
  uint16_t child = 0;
};

// The entries of a block, which must fill positions 1 to the used length
// exactly; false with a description of the first fault.
bool ReadKeywordEntries(const IndexBlocks& index, size_t block,
                        std::vector<KeywordEntryView>& entries, std::string& fault);
bool ReadIndexEntries(const IndexBlocks& index, size_t block, std::vector<IndexEntryView>& entries,
                      std::string& fault);

// Printable form of a code page 437 key, in UTF-8.
std::string ShowKey(const std::string& key);

}  // namespace qxdb
