// ProgressLine.h - the terminal's view of a headless progress window.
//
// Private to the shell. Without a desktop the progress dialog and the pop-up are records; when
// stderr is a terminal, each shown change rewrites one line there, so a user who started the
// program from a shell sees the progress. Nothing is written when stderr is a file or a pipe.
#pragma once

#include "foundation/text/CLunexString.h"

// Rewrites the line as "<title>: <text> [<position - lower>/<upper - lower>]" (no brackets for an
// empty range).
void WriteProgressLine(const CLunexString& title, const CLunexString& text, int lower, int upper,
                       int position);
// Ends the line of a window that was hidden.
void EndProgressLine();
