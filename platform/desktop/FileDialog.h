// FileDialog.h - the desktop's file-open and file-save dialog, headless by default.
//
// The program runs without a desktop: the headless dialog answers "cancel" at once with an empty
// path. A graphical shell may install a handler that shows a real dialog; whatever it does, it
// leaves the working folder as it found it, so callers need not put it back.
#pragma once

#include <string>

// The window a dialog belongs to; null for none. The headless desktop has no windows.
using WindowHandle = void*;

// The dialog's end codes.
inline constexpr int kFileDialogOk = 1;
inline constexpr int kFileDialogCancel = 2;

// What a caller asks of the dialog; empty texts are left out of the dialog.
struct SFileDialogRequest {
  WindowHandle owner = nullptr;
  bool open = true;  // an open dialog, else a save dialog
  std::string defaultExtension;
  std::string fileName;
  std::string filter;
  std::string title;
  unsigned flags = 0;  // the desktop's dialog flags, passed through
};

// Shows the dialog and answers its end code. With kFileDialogOk, path is the chosen full path;
// otherwise it is empty.
using FileDialogHandler = int (*)(const SFileDialogRequest& request, std::string& path);

// Through the installed handler; without one: path emptied, kFileDialogCancel.
int ShowFileDialog(const SFileDialogRequest& request, std::string& path);

// Installs the handler that shows dialogs (null restores the headless one).
void SetFileDialogHandler(FileDialogHandler handler);
