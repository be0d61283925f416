// RtfTempFileBuiltins.h - the script built-ins Utf8toRTF, ClearAllTempFiles and ClearTempFiles.
//
// Utf8toRTF(text) answers the text with every character from U+0080 written as an RTF Unicode
// escape (Utf8ToRtfEscapes). The runtime's RTF built-ins register "utf8tortf" first with the
// same conversion, so script calls reach theirs and the executer logs the second registration
// as "already known". ClearAllTempFiles() removes every registered temporary file and folder of
// the application's registry; ClearTempFiles(age) the registered files older than age seconds
// (truncated towards zero), every registered file but no folder for an age of 0 or less.
// Without a registry both do nothing.
#pragma once

// Registers the three built-ins once (the first call, so after the runtime's own) and keeps
// them in the program; the number of built-ins.
int LinkRtfTempFileBuiltins();
