// The command handlers: thin adapters that pick the parts a command works on
// out of the run and call the subsystem that carries it out.
#pragma once

#include "run/command_table.h"
#include "run/run.h"

namespace qx {

HandlerOutcome HandleHelp(Run& run);
// FINDEN, UND, NICHT and ODER.
HandlerOutcome HandleSearchStep(Run& run);
HandlerOutcome HandleIndexListing(Run& run);
// SYN and the second s, which no typed word gives.
HandlerOutcome HandleSynonymSwitch(Run& run);

// z, ZEIGEN and TITEL; löschen and l.
HandlerOutcome HandleShowDocuments(Run& run);
HandlerOutcome HandleDeleteDocuments(Run& run);

// ENT and GESCH.
HandlerOutcome HandleStepBack(Run& run);
HandlerOutcome HandleShowHistory(Run& run);

// ver and v; ABSP and s.
HandlerOutcome HandleHandOver(Run& run);
HandlerOutcome HandleSave(Run& run);

}  // namespace qx
