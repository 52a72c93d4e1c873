// The blocks of INV.QX0 held whole in memory, read through the search's
// checked decoders (search/index_block.h), with the faults they refuse
// described for the check and the dump.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/index_block.h"

namespace qxdb {

struct IndexBlocks {
  const std::vector<uint8_t>& bytes;

  size_t Count() const;
  const uint8_t* Block(size_t block) const;
  uint8_t Kind(size_t block) const;
  uint16_t Used(size_t block) const;  // as it stands in the frame
  uint16_t OwnNumber(size_t block) const;
};

// The entries of a block, which must fill positions 1 to the used length
// exactly, keyword entries with their entry data checked; false with a
// description of the first fault (entries holds those before it).
bool ReadKeywordEntries(const IndexBlocks& index, size_t block,
                        std::vector<qx::KeywordEntryView>& entries, std::string& fault);
bool ReadIndexEntries(const IndexBlocks& index, size_t block,
                      std::vector<qx::IndexEntryView>& entries, std::string& fault);

std::string DescribeFault(const uint8_t* block, const qx::IndexFault& fault);

template <typename View>
std::string KeyOf(const IndexBlocks& index, size_t block, const View& view) {
  return std::string(qx::KeyOf(index.Block(block), view));
}

// Printable form of a code page 437 key, in UTF-8.
std::string ShowKey(const std::string& key);

}  // namespace qxdb
