// The handlers of the search commands: FINDEN, UND, NICHT, ODER, INDEX, SYN.
#include "run/command_handlers.h"
#include "run/keyword_match.h"
#include "search/index_listing.h"
#include "search/search_step.h"
#include "search/synonym_switch.h"

namespace qx {

// The command code goes along with the value so that the step can tell the search commands apart.
HandlerOutcome HandleSearchStep(Run& run) {
  RunSearchStep(run.storage, run.index, run.history, run.command.commandCode, run.command.value);
  return HandlerOutcome::kDone;
}

HandlerOutcome HandleIndexListing(Run& run) {
  ListIndex(run.storage, run.index, run.system, run.command.value);
  return HandlerOutcome::kDone;
}

// The match result is passed on as it is, so SwitchSynonyms also receives 0 for an ambiguous word
// and -1 for an unknown one.
HandlerOutcome HandleSynonymSwitch(Run& run) {
  SwitchSynonyms(run.console(), run.history.control,
                 MatchKeyword(run.command.value.Text(), kSynonymKeywords));
  return HandlerOutcome::kDone;
}

}  // namespace qx
