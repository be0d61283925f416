// FileDialogPage.h - the desktop's file dialog as a page of the browser.
//
// An operation asks for a file in the middle of a page event, and a page cannot answer inside
// that call: the server runs one catalogue request at a time, so no request may wait for
// another. The dialog therefore takes two requests:
//  1. The installed handler keeps the request the event makes and answers "cancel" at once: the
//     operation ends as a cancelled dialog does (no file, nothing changed), and the catalogue
//     shows the dialog page for the kept request.
//  2. The page's own "Save"/"Open" or "Cancel" arms the answer, and the catalogue runs the event
//     of step 1 again; this time the handler hands out the armed answer (the chosen path with
//     kFileDialogOk, or kFileDialogCancel) instead of keeping a request.
// The page offers the files of one folder, the program folder's "projects"; a name typed there
// stays inside that folder (CheckDialogFileName). Everything runs on the catalogue thread; the
// lock only keeps the handler sound should another thread ever ask.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop/FileDialog.h"

// Makes the page the program's file dialog (SetFileDialogHandler).
void InstallFileDialogPage();

// The handler itself: the armed answer when there is one (it is used up), else the request is
// kept (the first one since the last take) and the answer is kFileDialogCancel with an empty path.
int AnswerFileDialogFromPage(const SFileDialogRequest& request, std::string& path);

// The request kept since the last take, if any; taking it forgets it.
[[nodiscard]] bool TakeFileDialogRequest(SFileDialogRequest& request);

// The answer the next dialog gets (code kFileDialogOk with the full path, or kFileDialogCancel).
void ArmFileDialogAnswer(int code, const std::string& path);
// Drops an armed answer no dialog used and a kept request nobody took.
void ResetFileDialogPage();

// Why a name typed into the dialog is refused; None for a usable name.
enum class EDialogFileNameRefusal {
  None,
  Empty,             // nothing but blanks
  Separator,         // "/" or "\": the name would lead into another folder
  ParentFolder,      // "..": the name would lead out of the folder
  ControlCharacter,  // below U+0020 or U+007F
  NotUtf8,           // bytes that are no text
  TooLong,           // longer than kMaxDialogFileNameBytes
};
[[nodiscard]] EDialogFileNameRefusal CheckDialogFileName(const std::string& name);

// The name with "." and the extension appended unless it ends in them already (letter case
// counts). The extension may be given with or without its dot; an empty one leaves the name.
std::string WithDialogExtension(const std::string& name, const std::string& extension);

// The names of the regular files in the folder whose names end in "." and the extension (letter
// case counts), sorted; names a choice list cannot carry ("|", control characters) are left out.
// At most kMaxDialogFolderEntries names; an unreadable folder gives none and a log line.
std::vector<std::string> ListDialogFolder(const std::string& folder, const std::string& extension);
