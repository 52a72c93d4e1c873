// One hand-over in the user's editor: the work file as a UTF-8 copy with LF
// lines in a scratch directory of its own, the editor on the copy, and the
// edited copy back in place of the work file in one step (written anew as
// NAME~ beside it, then renamed).
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace qxsuite {

// The largest work file, and the largest edited copy, the runner takes in.
inline constexpr size_t kMaxEditBytes = 64u << 20;

// workFile is relative to the database directory ("B/WORK0.TXT"); editor
// holds the editor's command words, the copy goes behind them. True when
// the edited text is in place of the work file. False, with a message on
// err, otherwise: the work file then stays as it was, so that the document
// stays handed over, and an edit the runner could not put back is kept in
// the scratch directory that the message names.
bool EditWorkFile(const std::string& directory, const std::vector<std::string>& editor,
                  const std::string& workFile, std::ostream& err);

}  // namespace qxsuite
