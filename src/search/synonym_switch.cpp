/*
 * Answers each keyword number with one console line, written before the control record is changed;
 * 0, an empty value, gets a blank line.
 */
#include "search/synonym_switch.h"

namespace qx {

void SwitchSynonyms(Console& console, ControlRecord& control, int keyword) {
  if (keyword == kSynonymOn) {
    console.WriteLine("Synonym-Suche ist nun aktiv");
    SetSynonymSearch(control, true);
  } else if (keyword == kSynonymOff) {
    console.WriteLine("Synonym-Suche ist ausgeschaltet");
    SetSynonymSearch(control, false);
  } else if (keyword < 0) {
    console.WriteLine("Unbekannter Wert");
  } else {
    console.WriteLine("");
  }
}

}  // namespace qx
