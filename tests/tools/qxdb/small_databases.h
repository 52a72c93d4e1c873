// Inputs of the small databases the tool's tests build.
#pragma once

#include <string>
#include <vector>

#include "qxdb/build/database_input.h"

namespace qxdb::testing {

// 45 one-record documents (numbers 5 to 49), all with the keyword A; a group
// with the main synonym M and four members of ten letters. With 50-byte
// leaves, two entries per index block and inner blocks between leaves:
//   block 0 root -> 6, 10     block 6 inner -> 1, 4     block 10 inner -> 7, 8
//   block 1 leaf A (docs 5-24), continuations 2 (25-44) and 3 (45-49)
//   block 4 leaf M kind 2 (3 names), continuation 5 (1 name)
//   block 7 leaf PAAAAAAAAA, PBBBBBBBBB    block 8 leaf PCCCCCCCCC, PDDDDDDDDD
//   block 9 end
inline DatabaseInput ThreeLevelInput() {
  DatabaseInput in;
  for (int i = 0; i < 45; ++i) {
    SourceDocument d;
    d.title = "Dokument " + std::to_string(i + 1);
    d.keywords = {{"A", {"three.qxt", i + 1}}};
    in.documents.push_back(d);
  }
  in.synonyms.push_back(
      {{"M", "PAAAAAAAAA", "PBBBBBBBBB", "PCCCCCCCCC", "PDDDDDDDDD"}, {"syn.txt", 1}});
  in.index.leafBytes = 50;
  in.index.indexEntries = 2;
  in.index.innerBetweenLeaves = true;
  return in;
}

// A few documents with keywords of every kind, one of them three records long.
inline DatabaseInput MixedInput() {
  DatabaseInput in;
  SourceDocument a;
  a.title = "Häuser und Höfe";
  for (int i = 0; i < 11; ++i) a.lines.push_back(std::string(60, static_cast<char>('a' + i)));
  a.keywords = {{"Haus", {"m.qxt", 2}}, {"Bahn-Hof", {"m.qxt", 2}}};
  SourceDocument b;
  b.title = "Brücken";
  b.keywords = {{"Brücke Haus", {"m.qxt", 9}}, {"Hausbau", {"m.qxt", 9}}};
  SourceDocument c;
  c.title = "Gebäude";
  c.keywords = {{"Gebäude", {"m.qxt", 12}}, {"Haus", {"m.qxt", 12}}, {"Haus", {"m.qxt", 13}}};
  in.documents = {a, b, c};
  in.synonyms.push_back({{"HAUS", "GEBÄUDE", "HEIM"}, {"s.txt", 1}});
  in.index.leafBytes = 60;
  return in;
}

}  // namespace qxdb::testing
