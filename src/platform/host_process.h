// How the program meets its process: the three standard descriptors and the
// signals that would end it where a report belongs.
#pragma once

namespace qx {

// A standard descriptor that is closed gets /dev/null in its place, so that
// no file the program opens later takes its number (and with it the
// console's output). Standard output is opened for reading only, so that
// writing to it still fails as writing to a closed one does.
void KeepStandardDescriptors();

// A write past the process's file-size limit fails with an error instead of
// ending the process (SIGXFSZ), and so does a write to a pipe that nobody
// reads any more (SIGPIPE): both take the ordinary report of a failed write.
void IgnoreLimitSignals();

}  // namespace qx
