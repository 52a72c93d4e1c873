// Search dialogues of whole runs: databases built by the database tool or
// crafted byte by byte, the lines typed, and what the run wrote after each
// prompt. Expected texts are UTF-8, as the console shows them; keys of
// crafted indexes are code page 437.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/utf8_to_cp437.h"
#include "qxdb/build/database_builder.h"
#include "support/database_fixture.h"
#include "support/transcript.h"

namespace qxtest {

using Files = std::map<std::string, std::string>;

inline const std::string kPromptShown = "\nDatenplatte: B. Befehl eingeben: ";
inline const std::string kWaitShown = "Notieren Sie die Fehlermeldung\nund drücken Sie RETURN";
inline const std::string kNothingFound =
    "Kein Dokument erfüllte alle Bedingungen. Befehl ignoriert\n";
inline std::string Found(int count) {
  return std::to_string(count) + " Dokument(e) erfüllt(en) alle Bedingungen\n";
}
// The report of a failed read of a file on drive B, with its wait.
inline std::string ReadFailed(const std::string& file, int status) {
  const std::string number = std::to_string(status);
  return "Schreib/Lesefehler auf Datei: B:" + file + std::string(4 - number.size(), ' ') + number +
         "\n" + kWaitShown;
}

inline std::string Cp437(const std::string& utf8) { return qx::Utf8ToCp437(utf8); }

// Documents 5, 6, ... of one record each, document i under the keys
// keys[i] (UTF-8, taken as they are); synonym groups main synonym first. The
// character table keeps lower-case letters, so keys of any case can be typed.
inline Files BuiltSearchDatabase(const std::vector<std::vector<std::string>>& keys,
                                 const qxdb::IndexShape& shape = {},
                                 const std::vector<std::vector<std::string>>& groups = {}) {
  qxdb::DatabaseInput in;
  in.system.profile = qxdb::Profile::kEditor;
  in.index = shape;
  for (size_t i = 0; i < keys.size(); ++i) {
    qxdb::SourceDocument d;
    d.title = "Dokument " + std::to_string(i + 5);
    for (const std::string& key : keys[i]) d.exactKeys.push_back(Cp437(key));
    in.documents.push_back(d);
  }
  for (const auto& names : groups) in.synonyms.push_back({names, {}});
  qxdb::DatabaseImage image;
  const qxdb::Status st = qxdb::MakeDatabaseImage(in, image);
  EXPECT_TRUE(st.ok) << st.message;
  return qxdb::ImageFiles(image);
}

// The fixture's database of one document whose index holds these entries
// (ascending, one leaf block), or the index given byte by byte.
inline Files CraftedDatabase(const std::vector<KeywordEntry>& keywords) {
  DatabaseOptions o;
  o.system.keepLowerCase = true;
  o.keywords = keywords;
  return MinimalDatabase(o);
}
inline Files CraftedDatabase(const std::string& index) {
  Files files = CraftedDatabase(std::vector<KeywordEntry>{});
  files["B/INV.QX0"] = index;
  return files;
}

struct SearchDialogue {
  TranscriptResult run;
  // What each typed command brought: replies[i] follows the prompt of
  // command i; the last entry follows the prompt the ended input answers.
  std::vector<std::string> replies;
};

// Types the lines (UTF-8); the ended input then ends the run as BEENDEN.
inline SearchDialogue RunSearchDialogue(const Files& files, const std::vector<std::string>& lines) {
  TranscriptCase c;
  c.files = files;
  for (const std::string& line : lines) c.input += line + "\n";
  SearchDialogue d{RunTranscript(c), {}};
  const std::string& out = d.run.output;
  size_t at = out.find(kPromptShown);
  while (at != std::string::npos) {
    const size_t from = at + kPromptShown.size();
    at = out.find(kPromptShown, from);
    d.replies.push_back(out.substr(from, at == std::string::npos ? std::string::npos : at - from));
  }
  return d;
}

}  // namespace qxtest
