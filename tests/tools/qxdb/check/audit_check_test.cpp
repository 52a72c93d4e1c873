// qxdb check against faults seeded into a sound database, qxdb dump and check
// on garbage, and qxdb generate: the same seed gives the same bytes, at the
// format's limits.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "tools/qxdb/qxdb_process.h"
#include "tools/qxdb/scratch_directory.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::RunQxdb;
using testing::ScratchDirectory;
using testing::Shown;
using testing::WriteBytes;
using testing::WriteText;

// A database with a continuation chain, inner blocks between leaves, synonym
// groups and documents of one and of two records.
void BuildSample(const ScratchDirectory& tmp) {
  std::string s;
  for (int i = 0; i < 30; ++i) {
    s += "TITEL: Dokument " + std::to_string(i) + "\n";
    // Twelve lines of 20 characters plus line end make 264 bytes, more than the 247 of a record,
    // so documents 0, 5, 10 and so on take two records. Five documents use six records, and all 30
    // fill records 5 to 40.
    for (int l = 0; l < (i % 5 == 0 ? 12 : 1); ++l) s += "Zeile mit etwas Text\n";
    // Haus is in all 30 documents: its list of 60 bytes exceeds a 50-byte leaf and must go on in a
    // continuation block. Wort0 and Wort1 get 8 documents each, Wort2 and Wort3 get 7.
    s += "STICHWORTE: Haus\nSTICHWORTE: Wort" + std::to_string(i % 4) + "\n";
  }
  WriteText(tmp / "a.qxt", s);
  // Heim occurs in no document, yet receives an index entry through its group; the faults below
  // rely on that entry.
  WriteText(tmp / "s.txt", "Haus Heim Gebäude Obdach Bleibe Unterkunft\nWort1 Wort2\n");
  ASSERT_EQ(RunQxdb("build a.qxt --synonyms s.txt --leaf-bytes 50 --index-entries 2 "
                    "--inner-between-leaves --out db",
                    tmp),
            0);
  std::string out;
  // The sample must pass the check untouched, otherwise a later status of 1 would not prove that a
  // seeded fault was found.
  ASSERT_EQ(RunQxdb("check db", tmp, &out, Shown::kAll), 0) << out;
}

// The files that faults are seeded into, held in memory so that each fault can start from a fresh
// copy.
struct Files {
  std::vector<uint8_t> inv, doc, access, sys;
};

// Keyword entry of a leaf or continuation block: block and data position.
struct Spot {
  // pos counts from byte 11 of the block and points at the length byte of the entry; the first
  // entry is at 1. k is the key length, so the kind is at pos + k + 1 and the data begins at pos +
  // k + 8.
  size_t block = 0, pos = 0, k = 0;
};

// Returns the first entry with this key and kind in blocks of blockKind, 2 for leaves and 3 for
// continuations. The kind matters because one key can have several entries: HAUS has one of kind 0
// for its documents and one of kind 2 for its group.
Spot FindEntry(const std::vector<uint8_t>& inv, const std::string& key, uint8_t kind,
               uint8_t blockKind = 2) {
  for (size_t b = 1; b < inv.size() / 512; ++b) {
    const uint8_t* blk = &inv[b * 512];
    if (blk[4] != blockKind) continue;
    const size_t used = blk[2] | (blk[3] << 8);
    // The used length bounds the walk, and the limit of 500 keeps it inside the block even if that
    // length is wrong.
    for (size_t p = 1; p <= used && p < 500;) {
      const size_t k = blk[11 + p];
      if (std::string(reinterpret_cast<const char*>(blk + 12 + p), k) == key &&
          blk[11 + p + k + 1] == kind) {
        return {b, p, k};
      }
      // An entry is k + 8 bytes plus its data, whose length is stored high byte first. WORT0 with
      // 8 documents takes 5 + 8 + 16 = 29 bytes.
      p += k + 8 + ((blk[11 + p + k + 6] << 8) | blk[11 + p + k + 7]);
    }
  }
  // Records the failure but lets the test go on with block 0, which the search never returns as a
  // hit because it starts at block 1.
  ADD_FAILURE() << "no entry " << key << " of kind " << int(kind);
  return {};
}

// Takes positions as Spot counts them. The access is bounds-checked, so a fault aimed outside the
// file throws instead of writing past the vector.
uint8_t& At(std::vector<uint8_t>& inv, size_t block, size_t pos) {
  return inv.at(block * 512 + 11 + pos);
}
// For numbers inside entries, which are stored high byte first: 900 becomes 03 84. The value must
// fit 16 bits.
void PutBE(std::vector<uint8_t>& inv, size_t block, size_t pos, size_t v) {
  At(inv, block, pos) = v >> 8;
  At(inv, block, pos + 1) = v & 0xFF;
}
// For block headers, DOC.QX0 and ACCESS.QX0, which store the low byte first: 501 becomes F5 01.
// Unlike PutBE it takes an absolute offset into the file.
void PutLE(std::vector<uint8_t>& b, size_t at, size_t v) {
  b.at(at) = v & 0xFF;
  b.at(at + 1) = v >> 8;
}

// One kind of damage: seed changes a copy of the sound files, and the output of the check must
// then contain where.
struct Fault {
  const char* name;
  std::function<void(Files&)> seed;
  std::string where;  // the message must name this, e.g. "INV.QX0 block 2"
};

std::string Block(size_t b) { return "INV.QX0 block " + std::to_string(b); }

// Positions are looked up once in the sound index and captured by value, since the returned
// functions outlive these locals.
std::vector<Fault> Faults(const Files& sound) {
  const Spot haus = FindEntry(sound.inv, "HAUS", 0);
  const Spot wort0 = FindEntry(sound.inv, "WORT0", 0);
  const Spot wort3 = FindEntry(sound.inv, "WORT3", 0);
  const Spot heim = FindEntry(sound.inv, "HEIM", 3);
  const size_t blocks = sound.inv.size() / 512;
  // The numbers follow from the sample. WORT0 takes 29 bytes, so a used length of 28 cuts it by
  // one. Records end at 40, so document 41 is the first beyond. Record 6 is the second of document
  // 5: as a document number it points into a chain, and with its next pointer set to 5 it closes a
  // loop. Record 7 begins the second document, so a chain from 5 to 7 enters a foreign text.
  return {
      {"used length beyond 500", [=](Files& f) { PutLE(f.inv, wort0.block * 512 + 2, 501); },
       Block(wort0.block)},
      {"an entry runs past the used length",
       [=](Files& f) { PutLE(f.inv, wort0.block * 512 + 2, 28); }, Block(wort0.block)},
      {"leaves out of order",
       [=](Files& f) {
         // Swaps the entries from position 1 on and leaves the block headers in place, so that
         // each block is still well-formed and only the order of the keys is wrong.
         std::swap_ranges(f.inv.begin() + wort0.block * 512 + 12,
                          f.inv.begin() + wort0.block * 512 + 512,
                          f.inv.begin() + wort3.block * 512 + 12);
         // The used lengths have to move with the entries, or the fault would be one of length and
         // not of order. Both are below 256, so swapping the low byte is enough.
         std::swap(f.inv[wort0.block * 512 + 2], f.inv[wort3.block * 512 + 2]);
       },
       "INV.QX0 block"},
      {"continuation block missing: the next block is a leaf",
       [=](Files& f) { f.inv.at((haus.block + 1) * 512 + 4) = 2; }, "INV.QX0 block"},
      {"a kind-3 entry names a missing main synonym",
       [=](Files& f) { At(f.inv, heim.block, heim.pos + heim.k + 8 + 4) = 'X'; },
       Block(heim.block)},
      {"key length 0",
       [=](Files& f) {
         At(f.inv, wort3.block, 1) = 0;
         // With the used length at 0 as well, a walk bounded by it meets no entry at all, so the
         // check has to object to the emptied block itself.
         PutLE(f.inv, wort3.block * 512 + 2, 0);
       },
       Block(wort3.block)},
      {"document number into the middle of a chain",
       [=](Files& f) { PutBE(f.inv, wort0.block, wort0.pos + wort0.k + 8, 6); },
       Block(wort0.block)},
      {"document number beyond highestDocument",
       [=](Files& f) { PutBE(f.inv, wort3.block, wort3.pos + wort3.k + 8 + 2, 41); },
       Block(wort3.block)},
      {"root child beyond the file",
       [=](Files& f) { PutBE(f.inv, 0, 1 + At(f.inv, 0, 1) + 1, 900); }, Block(0)},
      {"root of kind 2", [](Files& f) { f.inv.at(4) = 2; }, Block(0)},
      {"end block missing",
       [=](Files& f) { f.inv.resize((FindEntry(f.inv, "WORT3", 0).block + 1) * 512); }, "INV.QX0"},
      {"INV.QX0 cut in a block", [=](Files& f) { f.inv.resize(blocks * 512 - 100); }, "INV.QX0"},
      {"INV.QX0 of one block", [=](Files& f) { f.inv.resize(512); }, "INV.QX0"},
      {"document chain loop", [](Files& f) { PutLE(f.doc, 6 * 256 + 3, 5); }, "DOC.QX0 record"},
      {"document chain into another document", [](Files& f) { PutLE(f.doc, 5 * 256 + 3, 7); },
       "DOC.QX0 record"},
      {"next pointer beyond the file", [](Files& f) { PutLE(f.doc, 5 * 256 + 3, 30000); },
       "DOC.QX0 record"},
      {"chunk 2 at a document's first record", [](Files& f) { PutLE(f.doc, 17 * 256, 2); },
       "document 17"},
      {"highestDocument beyond the file", [](Files& f) { PutLE(f.access, 4, 30000); },
       "highestDocument 30000"},
      {"revision ended abnormally", [](Files& f) { f.doc.at(256 + 8) = 1; }, "DOC.QX0"},
      {"index not built", [](Files& f) { PutLE(f.doc, 256, 0); }, "DOC.QX0"},
      {"QXSYS.COM too short", [](Files& f) { f.sys.resize(1279); }, "QXSYS.COM"},
      {"terminal text without its end byte",
       [](Files& f) { std::fill_n(f.sys.begin() + 0x440, 16, 'x'); }, "QXSYS.COM"},
  };
}

TEST(AuditCheck, FindsEverySeededFaultAndNamesWhere) {
  ScratchDirectory tmp;
  BuildSample(tmp);
  const Files sound{ReadBytes(tmp / "db/B/INV.QX0"), ReadBytes(tmp / "db/B/DOC.QX0"),
                    ReadBytes(tmp / "db/B/ACCESS.QX0"), ReadBytes(tmp / "db/QXSYS.COM")};
  // Every fifth document has two records: document 5 is records 5 and 6, and
  // record 17 begins the eleventh document.
  ASSERT_EQ(sound.doc[6 * 256], 2) << "record 6 continues document 5";
  // Guards the record numbers written into the fault list: a change to BuildSample that shifts the
  // records stops here instead of seeding some other damage.
  ASSERT_EQ(sound.doc[17 * 256], 1) << "record 17 begins a document";
  for (const Fault& fault : Faults(sound)) {
    // Starts from the sound files again, so faults do not add up.
    Files f = sound;
    fault.seed(f);
    // All four files are written each time, because the fault before may have changed any of them.
    WriteBytes(tmp / "db/B/INV.QX0", f.inv);
    WriteBytes(tmp / "db/B/DOC.QX0", f.doc);
    WriteBytes(tmp / "db/B/ACCESS.QX0", f.access);
    WriteBytes(tmp / "db/QXSYS.COM", f.sys);
    std::string out;
    EXPECT_EQ(RunQxdb("check db", tmp, &out, Shown::kAll), 1) << fault.name << ":\n" << out;
    EXPECT_NE(out.find(fault.where), std::string::npos) << fault.name << ":\n" << out;
    // dump reports what it finds without judging it, so it must end with 0 on the same files the
    // check rejects.
    EXPECT_EQ(RunQxdb("dump db", tmp), 0) << fault.name << ": dump must survive it";
  }
}

// Faults that leave every entry well-formed but make the search read the
// database wrongly:
// - the leaf part of a continued list marked as the last part: the count and
//   the list agree, but the continuation block behind it belongs to no entry,
//   and the forward walk skips its documents;
// - a main synonym's group naming a key the index does not hold: the
//   expansion passes the name over silently.
TEST(AuditCheck, FindsFaultsOfTheSearchPath) {
  ScratchDirectory tmp;
  BuildSample(tmp);
  const Files sound{ReadBytes(tmp / "db/B/INV.QX0"), ReadBytes(tmp / "db/B/DOC.QX0"),
                    ReadBytes(tmp / "db/B/ACCESS.QX0"), ReadBytes(tmp / "db/QXSYS.COM")};
  // The same key at two places: the kind-0 entry lists the documents of HAUS, the kind-2 entry the
  // members of its group.
  const Spot haus = FindEntry(sound.inv, "HAUS", 0);
  const Spot group = FindEntry(sound.inv, "HAUS", 2);
  // The first fault clears the two bytes after the kind that link the leaf part to its
  // continuation. The second changes one letter in the group data, so that the name there no
  // longer matches a key.
  const std::vector<Fault> faults = {
      {"continuation chain cut short",
       [=](Files& f) { PutBE(f.inv, haus.block, haus.pos + haus.k + 4, 0); }, "INV.QX0 block"},
      {"a main synonym's group names a missing entry",
       [=](Files& f) { At(f.inv, group.block, group.pos + group.k + 8 + 1) = 'Q'; },
       Block(group.block)},
  };
  for (const Fault& fault : faults) {
    Files f = sound;
    fault.seed(f);
    // Both faults touch the index alone, so the other files can stay as built.
    WriteBytes(tmp / "db/B/INV.QX0", f.inv);
    std::string out;
    EXPECT_EQ(RunQxdb("check db", tmp, &out, Shown::kAll), 1) << fault.name << ":\n" << out;
    EXPECT_NE(out.find(fault.where), std::string::npos) << fault.name << ":\n" << out;
  }
}

TEST(AuditCheck, DumpAndCheckSurviveGarbage) {
  // The seed is fixed and the output of mt19937 is laid down by the standard, so a failing round
  // can be repeated.
  std::mt19937 random(20240601);
  // Captures the generator by reference: each call continues the sequence, and the four rounds of
  // a case get different bytes.
  auto garbage = [&](size_t n) {
    std::vector<uint8_t> b(n);
    for (uint8_t& c : b) c = random() & 0xFF;
    return b;
  };
  ScratchDirectory tmp;
  BuildSample(tmp);
  const std::vector<uint8_t> inv = ReadBytes(tmp / "db/B/INV.QX0");
  struct Case {
    const char* file;
    size_t size;  // garbage of this size; 0: an empty file
  };
  // Sizes cover whole units (7 blocks of 512, 9 records of 256), files shorter than one unit (300
  // and 100 bytes) and an empty one, so both the parsing and the size checks meet bad input.
  const Case cases[] = {{"B/INV.QX0", 512 * 7}, {"B/INV.QX0", 0},    {"B/INV.QX0", 300},
                        {"B/DOC.QX0", 256 * 9}, {"B/DOC.QX0", 100},  {"B/ACCESS.QX0", 512},
                        {"B/ACCESS.QX0", 7},    {"QXSYS.COM", 1280}, {"B/TERM.QX0", 1000}};
  for (const Case& c : cases) {
    for (int round = 0; round < 4; ++round) {
      // A new copy for each round keeps the damage to the one file under test.
      ScratchDirectory run;
      fs::copy(tmp / "db", run / "db", fs::copy_options::recursive);
      WriteBytes(run / ("db/" + std::string(c.file)), garbage(c.size));
      std::string out;
      const int checked = RunQxdb("check db", run, &out, Shown::kAll);
      // Either verdict is accepted, as this part asks only that the program ends in an orderly
      // way; any other status counts as a failure.
      EXPECT_TRUE(checked == 0 || checked == 1) << c.file << " " << c.size << ": " << checked;
      for (const char* part : {"", "--index", "--documents", "--access", "--history"}) {
        const int dumped = RunQxdb(std::string("dump db ") + part, run);
        EXPECT_TRUE(dumped == 0 || dumped == 1) << c.file << " " << part << ": " << dumped;
      }
    }
  }
  // Every block of the index in turn filled with garbage.
  for (size_t b = 0; b < inv.size() / 512; ++b) {
    // Only block b is damaged, the rest of the index stays sound. Here the check must answer 1: no
    // block, the root included, may be garbage unnoticed.
    std::vector<uint8_t> bad = inv;
    const std::vector<uint8_t> g = garbage(512);
    std::copy(g.begin(), g.end(), bad.begin() + b * 512);
    WriteBytes(tmp / "db/B/INV.QX0", bad);
    EXPECT_EQ(RunQxdb("check db", tmp), 1) << "block " << b;
    EXPECT_EQ(RunQxdb("dump db --index", tmp), 0) << "block " << b;
  }
}

TEST(AuditGenerate, SameSeedSameBytesAtTheLimits) {
  ScratchDirectory tmp;
  // Ends in the option --out, so each call below appends its directory name directly.
  const std::string args =
      "--documents 32767 --keywords 6000 --synonym-groups 300 --seed 11 --out ";
  std::string note;
  ASSERT_EQ(RunQxdb("generate " + args + "one", tmp, &note, Shown::kAll), 0);
  // Records 5 to 32767 give room for 32,763 documents, fewer than the 32,767 asked for, and the
  // output has to mention that number.
  EXPECT_NE(note.find("32763"), std::string::npos) << note;
  ASSERT_EQ(RunQxdb("generate " + args + "two", tmp), 0);
  // --seed now appears twice, and the comparison with the first database below holds only if the
  // later value, 12, takes effect.
  ASSERT_EQ(RunQxdb("generate " + args + "three --seed 12", tmp), 0);
  for (const char* file : {"QXSYS.COM", "B/INV.QX0", "B/DOC.QX0", "B/ACCESS.QX0", "B/TERM.QX0"}) {
    EXPECT_EQ(ReadBytes(tmp / ("one/" + std::string(file))),
              ReadBytes(tmp / ("two/" + std::string(file))))
        << file;
  }
  EXPECT_NE(ReadBytes(tmp / "one/B/INV.QX0"), ReadBytes(tmp / "three/B/INV.QX0"));
  const std::vector<uint8_t> access = ReadBytes(tmp / "one/B/ACCESS.QX0");
  // This field is the highest record number in use, not a count of documents, hence 32,767 and not
  // 32,763.
  EXPECT_EQ(access.at(4) | (access.at(5) << 8), 32767);
  // Records 0 to 32767 of 256 bytes each, 8,388,608 bytes: the file is at its full size.
  EXPECT_EQ(ReadBytes(tmp / "one/B/DOC.QX0").size(), 32768u * 256);
  std::string out;
  EXPECT_EQ(RunQxdb("check one", tmp, &out, Shown::kAll), 0) << out;
}

TEST(AuditGenerate, RefusesRequestsOutsideItsRange) {
  ScratchDirectory tmp;
  // The bad values lie just outside the range where there is one: 0 and 32,768 documents, the
  // latter one more than the request accepted above, then 0 keywords, 17 per document, and a word
  // in place of a number.
  for (const char* args :
       {"--documents 0 --keywords 10 --seed 1", "--documents 10 --keywords 0 --seed 1",
        "--documents 32768 --keywords 10 --seed 1",
        "--documents 10 --keywords 10 --seed 1 --keywords-per-document 17",
        "--documents ten --keywords 10 --seed 1"}) {
    // Any status other than 0 will do, so the test does not tie a malformed number and a value out
    // of range to the same status.
    EXPECT_NE(RunQxdb(std::string("generate ") + args + " --out db", tmp), 0) << args;
    EXPECT_FALSE(fs::exists(tmp / "db")) << args;
  }
}

}  // namespace
}  // namespace qxdb
