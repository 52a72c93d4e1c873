/*
 * Shows the main menu, reads a choice and runs the program behind it, until the user picks 0, the
 * input ends or a write fails. The table kMenuEntries drives it: an entry with an arguments
 * function goes to programs.tool, after a file name is asked for if it has a question, and the
 * others are told apart by their number. Texts are in code page 437, one byte a character, so byte
 * counts serve as columns.
 */
#include "qxsuite/main_menu.h"

#include <string_view>

#include "qxsuite/program_outcome.h"

namespace qxsuite {

// Names begin in column 8 and descriptions in column 33, as the search
// program's help screen sets its columns; no line is wider than 80.
const MenuEntry kMenuEntries[6] = {
    {'1', "Informationssuche", "Suchen, Zeigen, Speichern, Bearbeiten", nullptr, nullptr},
    {'2', "Literatur aufnehmen", "Dokumente aus einer Datei hinzuf\x81gen",
     "Name der Literaturdatei eingeben: ",
     [](const std::string& dir, const std::string& file) {
       return Arguments{"add", dir, file};
     }},
    {'3',
     "Suchindex \x81"
     "berarbeiten",
     "L\x94schungen und ge\x84nderte Texte \x81"
     "bernehmen",
     nullptr,
     [](const std::string& dir, const std::string&) {
       // This entry asks no question, so the name RunMainMenu passes is empty and is left out
       // here.
       return Arguments{"revise", dir};
     }},
    {'4',
     "Datenbank pr\x81"
     "fen",
     "Alle Dateien der Datenbank pr\x81"
     "fen",
     nullptr,
     [](const std::string& dir, const std::string&) {
       return Arguments{"check", dir};
     }},
    {'5', "Literatur ausgeben", "Alle Dokumente in eine RIS-Datei schreiben",
     "Name der Ausgabedatei eingeben: ",
     [](const std::string& dir, const std::string& file) {
       return Arguments{"export", dir, "--ris", "--out", file};
     }},
    {'0', "Ende", "Sitzung beenden", nullptr, nullptr},
};

namespace {

constexpr std::string_view kTitle = "Rodedovureridud HBX     Hauptverteiler";
// A hex escape takes in every hex digit that follows it. The n here ends it, but before a b or an
// f the literal has to be split, as in the table above.
constexpr std::string_view kPrompt = "Nummer des gew\x81nschten Programms (0-5) eingeben: ";

// The entry of a typed choice; nullptr for anything but one of the numbers.
const MenuEntry* EntryOf(std::string_view choice) {
  // Only a single character can match, so "01" and "12" are refused.
  if (choice.size() != 1) return nullptr;
  for (const MenuEntry& e : kMenuEntries) {
    if (e.number == choice[0]) return &e;
  }
  return nullptr;
}

// A line of the menu's three columns.
std::string Columns(std::string_view number, std::string_view name, std::string_view what) {
  std::string line(number);
  // Padding to 7 and then to 32 puts the next text in column 8 and column 33. "Literatur
  // aufnehmen" has 19 characters and ends in column 26, so six blanks follow it.
  line.resize(7, ' ');
  line += name;
  line.resize(32, ' ');
  return line += what;
}

bool ShowMenu(RunnerConsole& console) {
  if (!console.WriteLine("") || !console.WriteLine(kTitle) || !console.WriteLine("") ||
      !console.WriteLine("Die folgenden Programme stehen zur Verf\x81gung:") ||
      !console.WriteLine("") || !console.WriteLine(Columns("Nummer", "Programm", "Funktion")) ||
      !console.WriteLine("")) {
    return false;
  }
  for (const MenuEntry& e : kMenuEntries) {
    if (!console.WriteLine(Columns(std::string("  ") + e.number, e.name, e.what))) return false;
  }
  return console.WriteLine("");
}

std::string_view WithoutBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// kEnded stands both for the end of the input and for a failed write of the question; written
// tells the two apart.
enum class Asked { kName, kNone, kEnded };

// Asks for a file name: kNone for an empty answer or one too long to be a
// name, which go back to the menu.
Asked AskFileName(RunnerConsole& console, std::string_view question, std::string& name,
                  bool& written) {
  written = console.Write(question);
  if (!written) return Asked::kEnded;
  std::string typed;
  switch (console.ReadLine(typed)) {
    case Typed::kEnded:
      return Asked::kEnded;
    case Typed::kTooLong:
      // A failed write here still returns kNone, so the caller has to look at written before the
      // result.
      written = console.WriteLine("Der Name ist zu lang");
      return Asked::kNone;
    case Typed::kLine:
      break;
  }
  name = FileArgument(typed);
  return name.empty() ? Asked::kNone : Asked::kName;
}

}  // namespace

// A leading "-" gets "./" before it, so that the tool sees a path and not an option: " -neu.ris"
// becomes "./-neu.ris". Blanks alone give an empty name, which AskFileName takes as no answer.
std::string FileArgument(const std::string& typed) {
  const std::string name(WithoutBlanks(typed));
  return !name.empty() && name[0] == '-' ? "./" + name : name;
}

// Returns true when the session ends by 0 or by the end of the input, false when the console could
// not be written to.
bool RunMainMenu(RunnerConsole& console, const std::string& directory,
                 const MenuPrograms& programs) {
  bool showMenu = true;
  for (;;) {
    if (showMenu && !ShowMenu(console)) return false;
    showMenu = true;
    if (!console.Write(kPrompt)) return false;
    std::string typed;
    const Typed got = console.ReadLine(typed);
    if (got == Typed::kEnded) return true;
    // choice is a view into typed, which therefore has to live until the entry is found.
    const std::string_view choice = WithoutBlanks(typed);
    if (got == Typed::kLine && choice.empty()) {
      showMenu = false;  // an empty line asks again
      continue;
    }
    // A line that was too long is a wrong number whatever typed holds, and the menu is shown
    // again.
    const MenuEntry* entry = got == Typed::kLine ? EntryOf(choice) : nullptr;
    if (entry == nullptr) {
      if (!console.WriteLine("Falsche Nummer")) return false;
      continue;
    }
    std::string words;
    if (entry->arguments != nullptr) {
      std::string name;
      if (entry->question != nullptr) {
        bool written = true;
        const Asked asked = AskFileName(console, entry->question, name, written);
        // Checked before asked, since a failed write also comes back as kEnded and would otherwise
        // end the menu with true.
        if (!written) return false;
        if (asked == Asked::kEnded) return true;
        if (asked == Asked::kNone) continue;
      }
      words = DescribeProgramEnd(programs.tool(entry->arguments(directory, name)));
    } else if (entry->number == '1') {
      words = programs.search();
    } else {
      return true;  // 0
    }
    // The outcome stands above the menu that the next round shows, whether the program succeeded
    // or not.
    if (!console.WriteLine(std::string(entry->name) + ": " + words)) return false;
  }
}

}  // namespace qxsuite
