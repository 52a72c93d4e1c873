// The main menu driven by typed lines: what each answer runs, with which
// arguments, and what the menu says about it.
#include "qxsuite/main_menu.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/cp437.h"

namespace qxsuite {
namespace {

// Typed lines from a list; everything written is kept as UTF-8.
class ScriptedRunnerConsole : public RunnerConsole {
 public:
  explicit ScriptedRunnerConsole(std::deque<std::string> lines) : lines_(std::move(lines)) {}
  bool Write(std::string_view cp437) override {
    // A negative count lets each write through. A count of n lets n writes pass and refuses the
    // rest, so FailAfter(5) fails from the sixth write on. The count stays at 0 once reached, so
    // the output does not come back.
    if (failAfter_ == 0) return false;
    if (failAfter_ > 0) --failAfter_;
    // Converted so that the output can be compared with the umlauts in this file's string
    // literals.
    qx::AppendCp437AsUtf8(output_, cp437);
    return true;
  }
  Typed ReadLine(std::string& line) override {
    line.clear();
    // A list that has run out stands for the end of the input, so a script without a final "0"
    // still ends the menu.
    if (lines_.empty()) return Typed::kEnded;
    line = lines_.front();
    lines_.pop_front();
    // An overlong line is used up like any other, so the next question gets the line behind it. A
    // line of exactly kMaxTypedLine bytes still counts as a line; one byte more is too long.
    return line.size() > kMaxTypedLine ? Typed::kTooLong : Typed::kLine;
  }
  const std::string& Output() const { return output_; }
  size_t LinesLeft() const { return lines_.size(); }
  void FailAfter(int writes) { failAfter_ = writes; }

 private:
  std::deque<std::string> lines_;
  std::string output_;
  int failAfter_ = -1;
};

// What a run leaves to check, copied out because the console is gone when RunMenu returns.
struct Session {
  bool ended = false;
  std::vector<Arguments> toolRuns;
  int searches = 0;
  std::string output;
  size_t linesLeft = 0;
};

// Runs the menu on database "db" with these lines; the tool ends with the
// statuses given in turn (0 once they are used up).
Session RunMenu(std::deque<std::string> lines, std::deque<ProgramEnd> ends = {}) {
  ScriptedRunnerConsole console(std::move(lines));
  Session s;
  MenuPrograms programs;
  // Both callbacks write into this function's locals by reference, so they must not be called
  // after it returns.
  programs.search = [&] {
    ++s.searches;
    return std::string("fehlerfrei beendet");
  };
  programs.tool = [&](const Arguments& arguments) {
    s.toolRuns.push_back(arguments);
    // Started, then ended by itself with status 0. The outcome test below sets the same fields for
    // other statuses, for a signal and for a failed start.
    ProgramEnd end{true, 0, true, 0, 0};
    if (!ends.empty()) {
      end = ends.front();
      ends.pop_front();
    }
    return end;
  };
  s.ended = RunMainMenu(console, "db", programs);
  s.output = console.Output();
  s.linesLeft = console.LinesLeft();
  return s;
}

constexpr const char* kPrompt = "Nummer des gewünschten Programms (0-5) eingeben: ";

// The search goes on one byte behind each hit, so overlapping hits count too. The part must not be
// empty, as an empty text is found at every position.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(MainMenu, ShowsTheProgramsInTheDialoguesColumns) {
  // The exact comparison also shows that nothing is written behind the prompt once 0 is typed.
  const Session s = RunMenu({"0"});
  EXPECT_TRUE(s.ended);
  EXPECT_EQ(s.output,
            "\n"
            "Rodedovureridud HBX     Hauptverteiler\n"
            "\n"
            "Die folgenden Programme stehen zur Verfügung:\n"
            "\n"
            "Nummer Programm                 Funktion\n"
            "\n"
            "  1    Informationssuche        Suchen, Zeigen, Speichern, Bearbeiten\n"
            "  2    Literatur aufnehmen      Dokumente aus einer Datei hinzufügen\n"
            "  3    Suchindex überarbeiten   Löschungen und geänderte Texte übernehmen\n"
            "  4    Datenbank prüfen         Alle Dateien der Datenbank prüfen\n"
            "  5    Literatur ausgeben       Alle Dokumente in eine RIS-Datei schreiben\n"
            "  0    Ende                     Sitzung beenden\n"
            "\n" +
                std::string(kPrompt));
}

TEST(MainMenu, EachEntryRunsItsProgramAndTellsTheOutcome) {
  struct Case {
    std::deque<std::string> typed;
    std::vector<Arguments> toolRuns;
    int searches;
    std::string outcome;  // the line after the program ran; "" for none
  };
  const std::vector<Case> cases = {
      {{"1"}, {}, 1, "Informationssuche: fehlerfrei beendet\n"},
      {{"2", "neu.ris"},
       {{"add", "db", "neu.ris"}},
       0,
       "Literatur aufnehmen: fehlerfrei beendet\n"},
      {{"3"}, {{"revise", "db"}}, 0, "Suchindex überarbeiten: fehlerfrei beendet\n"},
      {{"4"}, {{"check", "db"}}, 0, "Datenbank prüfen: fehlerfrei beendet\n"},
      {{"5", "alle.ris"},
       {{"export", "db", "--ris", "--out", "alle.ris"}},
       0,
       "Literatur ausgeben: fehlerfrei beendet\n"},
      // A name goes over as one argument, as typed but for the blanks around
      // it; one that begins with "-" cannot be taken for an option.
      {{" 2 ", "  Meine Liste; rm -rf $HOME.ris \t"},
       {{"add", "db", "Meine Liste; rm -rf $HOME.ris"}},
       0,
       "Literatur aufnehmen: fehlerfrei beendet\n"},
      {{"5", "--replace"},
       {{"export", "db", "--ris", "--out", "./--replace"}},
       0,
       "Literatur ausgeben: fehlerfrei beendet\n"},
      {{"2", "bücher.ris"},
       {{"add", "db", "bücher.ris"}},
       0,
       "Literatur aufnehmen: fehlerfrei beendet\n"},
      // An empty name, or one of blanks only, goes back to the menu.
      {{"2", ""}, {}, 0, ""},
      {{"5", "   "}, {}, 0, ""},
      {{"2", std::string(kMaxTypedLine + 1, 'a')}, {}, 0, "Der Name ist zu lang\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.front() + (c.typed.size() > 1 ? " / " + c.typed.back() : ""));
    // No "0" is typed: after the entry the list is empty, and the second menu meets the end of the
    // input at its prompt.
    const Session s = RunMenu(c.typed);
    EXPECT_TRUE(s.ended);
    EXPECT_EQ(s.toolRuns, c.toolRuns);
    EXPECT_EQ(s.searches, c.searches);
    EXPECT_EQ(s.linesLeft, 0u);
    // A case without an outcome line has nothing to look for, and Count would find an empty text
    // everywhere.
    if (!c.outcome.empty()) {
      EXPECT_EQ(Count(s.output, c.outcome), 1u) << s.output;
    }
    EXPECT_EQ(Count(s.output, "Hauptverteiler"), 2u) << "the menu again after the entry";
    // The end of the input ends the session at the prompt.
    EXPECT_EQ(s.output.substr(s.output.size() - std::string(kPrompt).size()), kPrompt);
  }
}

TEST(MainMenu, TheOutcomeLineTurnsTheExitStatusIntoWords) {
  struct Case {
    ProgramEnd end;
    std::string line;
  };
  for (const Case& c : {
           Case{{true, 0, true, 1, 0}, "Datenbank prüfen: mit Fehlern beendet (Status 1)\n"},
           Case{{true, 0, true, 2, 0}, "Datenbank prüfen: falsch aufgerufen (Status 2)\n"},
           Case{{true, 0, true, 3, 0},
                "Datenbank prüfen: beendet, Datensätze wurden übersprungen (Status 3)\n"},
           Case{{true, 0, true, 9, 0}, "Datenbank prüfen: beendet (Status 9)\n"},
           Case{{true, 0, false, 0, 9}, "Datenbank prüfen: durch Signal 9 abgebrochen\n"},
           Case{{false, 2, false, 0, 0}, "Datenbank prüfen: konnte nicht gestartet werden\n"},
       }) {
    SCOPED_TRACE(c.line);
    // Entry 4 asks no further question, so one typed line gives one run, which takes the one end
    // listed.
    const Session s = RunMenu({"4"}, {c.end});
    EXPECT_EQ(Count(s.output, c.line), 1u) << s.output;
  }
}

TEST(MainMenu, AnUnknownChoiceSaysSoAndShowsTheMenuAgain) {
  // The answer has to match as a whole: "01" and "1 2" are refused although a number read from
  // their start would be 1.
  for (const std::string typed : {"6", "9", "x", "12", "01", "-1", "1 2", "ENDE"}) {
    SCOPED_TRACE(typed);
    const Session s = RunMenu({typed, "4"});
    EXPECT_TRUE(s.ended);
    EXPECT_EQ(s.searches, 0);
    EXPECT_EQ(s.toolRuns, (std::vector<Arguments>{{"check", "db"}})) << "the next answer counts";
    // Both searches must stop at the same place: the first prompt, with the refusal directly
    // behind it and then a new menu.
    EXPECT_EQ(s.output.find(std::string(kPrompt) + "Falsche Nummer\n\nRodedovureridud HBX"),
              s.output.find(kPrompt))
        << s.output;
    // Shown at the start, after the refusal and after the run of entry 4.
    EXPECT_EQ(Count(s.output, "Hauptverteiler"), 3u);
  }
  // An empty line only asks again.
  const Session s = RunMenu({"", " ", "0", "4"});
  EXPECT_EQ(Count(s.output, "Hauptverteiler"), 1u);
  // Asked at the start and once more after each of the two blank lines, all under the one menu.
  EXPECT_EQ(Count(s.output, kPrompt), 3u);
  EXPECT_EQ(s.output.find("Falsche Nummer"), std::string::npos);
  EXPECT_TRUE(s.toolRuns.empty()) << "0 ended the session before 4";
  EXPECT_EQ(s.linesLeft, 1u) << "nothing is read behind the 0";
}

TEST(MainMenu, TheEndOfTheInputEndsTheSessionWhereverItComes) {
  // Entries 2 and 5 ask for a file name, so their lists run out at that second question; the empty
  // list runs out at the menu itself.
  for (const std::deque<std::string>& typed :
       {std::deque<std::string>{}, std::deque<std::string>{"2"}, std::deque<std::string>{"5"}}) {
    SCOPED_TRACE(typed.empty() ? "at the menu" : "at the question of " + typed.front());
    const Session s = RunMenu(typed);
    EXPECT_TRUE(s.ended);
    EXPECT_TRUE(s.toolRuns.empty());
    EXPECT_EQ(s.output.back(), ' ') << "the question stands, nothing behind it";
  }
}

TEST(MainMenu, StopsAsSoonAsTheOutputFails) {
  // With 0 the very first write fails; the larger counts let some output through before it breaks
  // off.
  for (const int writes : {0, 5, 40}) {
    SCOPED_TRACE(writes);
    // Built here and not through RunMenu, which has no way to set the failing write.
    ScriptedRunnerConsole console({"4", "4", "4"});
    int runs = 0;
    MenuPrograms programs;
    programs.search = [] { return std::string(); };
    programs.tool = [&](const Arguments&) {
      ++runs;
      return ProgramEnd{true, 0, true, 0, 0};
    };
    console.FailAfter(writes);
    // False sets this apart from a normal end: input that merely runs out gives true, as in the
    // tests above.
    EXPECT_FALSE(RunMainMenu(console, "db", programs));
    EXPECT_LE(runs, 1) << "nothing more is run once nobody sees the menu";
  }
}

}  // namespace
}  // namespace qxsuite
