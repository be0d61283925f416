// SmallUtilities.h - text and path tests, the owner window of dialogs, the message pump and the
// start-up seeding of the random generator.
//
// This program runs headless: it has no windows and no window messages. The window functions
// keep their place for the code that calls them, and answer as a program without windows would:
// there is no owner window (null, which message boxes and dialogs take as "no owner") and no
// message to pump. A desktop front end that brings windows replaces these two functions.
#pragma once

#include <string>

#include "foundation/text/CLunexString.h"

class CLunexStringList;
// A window of a desktop front end; never defined in the headless program.
class CWindow;

// True when the pattern is empty or "*", the value is empty, or both are equal byte for byte
// (which is the case-sensitive comparison of UTF-8 texts); false otherwise.
bool MatchesFilter(const CLunexString& pattern, const CLunexString& value);

// The index of the first element equal to the text, or -1. With ignoreCase the comparison folds
// the case of every character, not only of ASCII letters ("Ä" equals "ä").
int FindInArray(const CLunexString& text, const CLunexStringList& array, bool ignoreCase);

// True when something exists at the path (a symbolic link counts when its target exists).
bool FileExists(const CLunexString& path);
// True when the path exists, its status can be read, its mode has at least one bit of the mask
// (0x4000 directory, 0x8000 regular file, 0x0100 readable, 0x0080 writable) and it is readable.
bool PathHasMode(const CLunexString& path, unsigned mask);
// PathHasMode with 0x4000: a readable folder.
bool IsDirectory(const CLunexString& path);

// The decimal text of n as a wide text; "0" for 0.
std::u16string IntToWideText(int n);

// The owner of message boxes and file dialogs. Headless there is neither a desktop window nor a
// window of the program's own, so the result is null whatever the catalogue's CD-mode setting
// ("CATALOG.INTERNETSERVERINCDMODE") says.
CWindow* GetOwnTopLevelWindow();

// Dispatches the thread's waiting window messages for the window; headless there are none, so
// it returns at once.
void PumpMessages(CWindow* window);

// Seeds the standard random generator (std::rand) with the current time in seconds; the program
// calls it once at start.
void SeedRandomGenerator();
