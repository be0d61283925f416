// FileDialogTest.cpp - the headless file dialog and an installed one.
#include "platform/desktop/FileDialog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/desktop/Windows.h"

namespace {

// Checks the file dialog without a desktop: with no handler it cancels and empties the path, and
// an installed handler, here ChooseFixedFile, answers instead until a null one is set.
int ChooseFixedFile(const SFileDialogRequest& request, std::string& path) {
  path = request.open ? "/data/" + request.fileName : "";
  return kFileDialogOk;
}

}  // namespace

TEST(FileDialogTest, HeadlessDialogCancelsWithAnEmptyPathAndKeepsTheWorkingFolder) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::string path = "left over";
  SFileDialogRequest request;
  request.fileName = "axis.mka";
  EXPECT_EQ(ShowFileDialog(request, path), kFileDialogCancel);
  EXPECT_EQ(path, "");
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(FileDialogTest, AnInstalledHandlerAnswersUntilItIsRemoved) {
  SetFileDialogHandler(&ChooseFixedFile);
  // Relies on open being true by default, since ChooseFixedFile gives a path only then: "/data/"
  // and "axis.mka" join to "/data/axis.mka".
  SFileDialogRequest request;
  request.fileName = "axis.mka";
  std::string path;
  EXPECT_EQ(ShowFileDialog(request, path), kFileDialogOk);
  EXPECT_EQ(path, "/data/axis.mka");
  // Also keeps the handler from answering in tests that run later.
  SetFileDialogHandler(FileDialogHandler{nullptr});
  EXPECT_EQ(ShowFileDialog(request, path), kFileDialogCancel);
  EXPECT_EQ(path, "");
}

TEST(FileDialogTest, NoProcessHasAWindowHeadless) {
  EXPECT_EQ(FindProcessWindow(getpid()), nullptr);
  EXPECT_EQ(GetDesktopWindow(), nullptr);
}
