// FileDialog.cpp - the headless file dialog and the hook for a real one.
#include "platform/desktop/FileDialog.h"

#include <atomic>

namespace {

std::atomic<FileDialogHandler> g_fileDialogHandler{nullptr};

}  // namespace

int ShowFileDialog(const SFileDialogRequest& request, std::string& path) {
  if (FileDialogHandler handler = g_fileDialogHandler.load()) return handler(request, path);
  path.clear();
  return kFileDialogCancel;
}

void SetFileDialogHandler(FileDialogHandler handler) { g_fileDialogHandler.store(handler); }
