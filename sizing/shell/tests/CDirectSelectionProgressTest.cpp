// CDirectSelectionProgressTest.cpp - the direct search's progress over the shell's progress dialog.
#include "shell/windows/CDirectSelectionProgress.h"

#include <gtest/gtest.h>

namespace {

// The dialog is found without a handle, so this reads whichever one is current. The view is a copy
// and must be fetched again after a change. EXPECT is used because ASSERT cannot return from a
// function with a result.
CProgressDialogView ViewOfDialog() {
  CProgressDialogView view;
  EXPECT_TRUE(GetProgressDialogView(view));
  return view;
}

}  // namespace

TEST(CDirectSelectionProgress, PreparesHiddenWithoutCancelUntilAskedAndStops) {
  CDirectSelectionProgress progress;
  progress.Prepare("Search", "first", "Cancel search");
  progress.SetPosition(1);
  progress.SetText("second");
  progress.Prepare("Direct search", "Motor 1", "Stop");  // the first one is finished first
  CProgressDialogView view = ViewOfDialog();
  EXPECT_FALSE(view.visible);
  EXPECT_EQ(view.title, "Direct search");
  EXPECT_EQ(view.text1, "Motor 1");
  EXPECT_EQ(view.rangeUpper, 1);
  EXPECT_EQ(view.position, 0);
  EXPECT_FALSE(view.cancelButtonShown);

  // The range is widened first, since position 3 lies beyond the upper end of 1 that Prepare left.
  progress.SetRange(12);
  progress.SetPosition(3);
  progress.EnableCancel(true);
  progress.Show();
  view = ViewOfDialog();
  EXPECT_TRUE(view.visible);
  EXPECT_EQ(view.rangeUpper, 12);
  EXPECT_EQ(view.position, 3);
  EXPECT_TRUE(view.cancelButtonShown);
  EXPECT_EQ(view.cancelCaption, "Stop");

  EXPECT_FALSE(progress.IsCancelled());
  // The cancel comes from the dialog's side and is only seen through IsCancelled. Stop then clears
  // it and takes the dialog away, so no view is left to read.
  ASSERT_TRUE(CancelProgressDialog());
  EXPECT_TRUE(progress.IsCancelled());
  progress.Stop();
  EXPECT_FALSE(progress.IsCancelled());
  EXPECT_FALSE(GetProgressDialogView(view));
}
