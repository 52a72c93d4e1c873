// The command handlers: thin adapters that pick the parts a command works on
// out of the run and call the subsystem that carries it out.
#pragma once

#include "run/run.h"

namespace qx {

void HandleHelp(Run& run);
// FINDEN, UND, NICHT and ODER.
void HandleSearchStep(Run& run);
void HandleIndexListing(Run& run);
// SYN and the second s, which no typed word gives.
void HandleSynonymSwitch(Run& run);

// z, ZEIGEN and TITEL; löschen and l.
void HandleShowDocuments(Run& run);
void HandleDeleteDocuments(Run& run);

// ENT and GESCH.
void HandleStepBack(Run& run);
void HandleShowHistory(Run& run);

// ver and v; ABSP and s.
void HandleHandOver(Run& run);
void HandleSave(Run& run);

}  // namespace qx
