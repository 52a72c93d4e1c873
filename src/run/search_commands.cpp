// The handlers of the search commands: FINDEN, UND, NICHT, ODER, INDEX, SYN.
#include "run/command_handlers.h"
#include "run/keyword_match.h"
#include "search/index_listing.h"
#include "search/search_step.h"
#include "search/synonym_switch.h"

namespace qx {

void HandleSearchStep(Run& run) {
  RunSearchStep(run.storage, run.index, run.history, run.command.commandCode, run.command.value);
}

void HandleIndexListing(Run& run) {
  ListIndex(run.storage, run.index, run.system, run.command.value);
}

void HandleSynonymSwitch(Run& run) {
  SwitchSynonyms(run.console(), run.history.control,
                 MatchKeyword(run.command.value.Text(), kSynonymKeywords));
}

}  // namespace qx
