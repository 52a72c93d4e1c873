// The keys of each document: INV.QX0 inverted. Every keyword entry of kind 0
// gives its key to each document its list names, in the order the search
// walks the leaf sequence (ascending keys), through the search's own reader
// (search/index_reader.h) and its checked decoders. Synonym entries (kinds 2
// and 3) name no documents and give no keys.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "storage/storage.h"

namespace qxdb {

// Code page 437 keys by document number.
using DocumentKeys = std::map<uint16_t, std::vector<std::string>>;

// Reads the named index file (a DOS name on st's file system, "B:INV.QX0")
// from its first key to its last. Anything the search would report as a
// file error fails the whole reading: the error names the file, and the
// report went to st's console.
Status ReadDocumentKeys(qx::Storage& st, const std::string& indexName, DocumentKeys& keys);

}  // namespace qxdb
