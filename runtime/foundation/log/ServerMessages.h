// ServerMessages.h - categorised diagnostic messages that scripts switch on per category.
//
// A process-wide map from category ("CFG", "CFG1", "CFG_RULES", "CFG_SCRIPT", "SQL", "XML", keys
// compared byte for byte) to flags, empty at start: only enabled categories produce anything.
// Flag 1 shows a message box; the program is headless, so the box's text goes to stderr and to
// the process log. Flag 2 appends the text and "\n" to the debug file ".\logfile.txt" and
// flushes it, whether the process log is on or off. The debug file is the process log's file,
// so it is written through the log's own writer under the log's lock (QNLogTrace, design note 3):
// never through a second unsynchronised stream. Enabling and emitting are serialised by one lock.
// The map exists from process start until ServerMessagesShutdown; after that nothing is shown.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

inline constexpr int32_t kServerMessageBox = 1;
inline constexpr int32_t kServerMessageDebugFile = 2;

// Flags other than 0 enable the category with these flags (replacing earlier ones); 0 removes it.
// Does nothing after ServerMessagesShutdown.
void EnableServerMessage(const CLunexString& category, int32_t flags);

// Formats the message printf-style (formats written in the program only) and emits it as the
// category's flags say; nothing when the category is not enabled. A message longer than 2,047
// bytes is cut there, at a UTF-8 character boundary.
void ServerMessage(const char* category, const char* format, ...) __attribute__((format(printf, 2, 3)));

// At process exit: frees the category map and closes the debug file when it is open.
void ServerMessagesShutdown();
