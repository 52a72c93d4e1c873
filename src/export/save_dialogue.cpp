/*
 * Asks the questions that precede a save and leaves the answers in the SaveWriter through which
 * the documents are written later. The file is chosen and opened first, because a leading text
 * goes straight into it. A name that does not exist yet is created at once; an existing file is
 * extended, emptied or given up for another number. Failures in between show in the storage's
 * fatal flag, which turns the result into false.
 */
#include "export/save_dialogue.h"

#include "storage/file_checks.h"
#include "storage/line_input.h"

namespace qx {
namespace {

// "B:SAVE0000.QX0": the four digits stand at 6 to 9.
constexpr size_t kLastDigit = 9;
constexpr size_t kDigits = 4;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Chooses and opens the file. False when the command ends.
bool ChooseSaveFile(Storage& st, const SystemRecord& config, char dataDrive, char stationSuffix,
                    SaveWriter& w) {
  Console& console = *st.console;
  for (;;) {
    // Built anew in each round, since a refused answer may have changed digits already: "12a4"
    // puts 4, 2 and 1 into the name before it is turned down.
    std::string name = SaveFileName(dataDrive, stationSuffix);
    console.WriteLine("");
    console.Write("Nummer der gew\x81nschten Speicherdatei (0-9999) eingeben: ");
    const std::string answer = ReadNormalizedLine(console, config);
    if (console.InputEnded()) return false;
    const bool numberOk = PutSaveFileNumber(answer, name);
    if (st.fatalFlag) return false;
    if (!numberOk) {
      console.WriteLine("Falsche Nummer");
      continue;
    }
    if (!FileExists(st, name)) {
      CreateSaveFile(st, w, name);
      return !st.fatalFlag;
    }
    console.WriteLine("");
    console.WriteLine(name + " existiert. Soll sie erweitert werden?");
    if (AskYesNo(console, config)) {
      OpenSaveFileForExtension(st, w, name);
      return !st.fatalFlag;
    }
    console.WriteLine("");
    console.WriteLine(name + " enth\x84lt alte Daten. Soll sie gel\x94scht werden?");
    if (AskYesNo(console, config)) {
      CreateSaveFile(st, w, name);
      return !st.fatalFlag;
    }
    console.WriteLine("");
    console.WriteLine("Andere Nummer w\x84hlen");
  }
}

bool Ask(Console& console, const SystemRecord& config, const std::string& question) {
  console.WriteLine("");
  console.WriteLine(question);
  return AskYesNo(console, config);
}

// Lines typed up to one that begins with "..." (or the end of the input),
// each put with its line end.
void PutLeadingText(Storage& st, const SystemRecord& config, SaveWriter& w) {
  Console& console = *st.console;
  w.stop = false;
  while (!w.stop && !st.fatalFlag) {
    const std::string line = ReadNormalizedLine(console, config);
    // A line of fewer than three characters never matches, so ".." is still text. The line at
    // which the input ends is dropped, whatever it holds.
    if (console.InputEnded() || line.compare(0, 3, "...") == 0) {
      w.stop = true;
      continue;
    }
    for (const char c : line) PutByte(st, w, static_cast<uint8_t>(c));
    PutLineEnd(st, w);
  }
}

}  // namespace

std::string SaveFileName(char dataDrive, char stationSuffix) {
  return std::string(1, dataDrive) + ":SAVE0000.QX" + stationSuffix;
}

bool PutSaveFileNumber(const std::string& answer, std::string& name) {
  bool ok = true;
  size_t digits = 0;
  for (auto c = answer.rbegin(); c != answer.rend(); ++c) {
    if (!IsDigit(*c)) {
      ok = false;
    } else if (digits < kDigits) {
      // The last character goes to index 9 and earlier ones to its left; places not reached keep
      // their 0. "407" gives 0407, an empty answer gives 0000, "00012" gives 0012, and "12345"
      // fails at the 1.
      name[kLastDigit - digits++] = *c;
    } else if (*c != '0') {
      ok = false;
    }
  }
  return ok;
}

bool RunSaveDialogue(Storage& st, const SystemRecord& config, char dataDrive, char stationSuffix,
                     SaveWriter& w) {
  if (!ChooseSaveFile(st, config, dataDrive, stationSuffix, w)) return false;
  Console& console = *st.console;
  w.separate = Ask(console, config,
                   "Sollen die Dokumente durch " + config.separatorName + " getrennt werden?");
  w.skipTitles = Ask(console, config,
                     "Sollen die Dokumententitel \x81"
                     "bersprungen werden?");
  w.onlyTitles = false;
  if (!w.skipTitles) {
    w.onlyTitles = Ask(console, config, "Sollen nur die Dokumententitel gespeichert werden?");
  }
  // An extended file can already end in a line feed that last and beforeLast know nothing of;
  // without this the first separator would get a needless line end in front of it.
  MarkLineEnded(w);
  console.WriteLine("");
  console.WriteLine("");
  console.WriteLine("Wollen Sie einen Text eingeben, der vor den anderen in der");
  console.WriteLine("Speicherdatei als weiteres Dokument angelegt wird?");
  if (!AskYesNo(console, config)) return true;
  if (w.separate) {
    // In a new file this puts no bytes but clears firstItem, so that the first document after the
    // leading text gets its separator.
    PutSeparator(st, w);
    if (st.fatalFlag) return false;
  }
  console.WriteLine("");
  console.WriteLine("Gew\x81nschten Text eingeben. Verwenden Sie beliebig viele Zeilen.");
  console.WriteLine("Eine Zeile, die mit drei Punkten beginnt, wird als Ende betrachtet");
  PutLeadingText(st, config, w);
  return !st.fatalFlag;
}

}  // namespace qx
