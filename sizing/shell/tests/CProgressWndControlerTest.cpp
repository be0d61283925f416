// CProgressWndControlerTest.cpp - the progress window's controller: stepping, cancel, deletion on
// hide, wrapping, and its place as the foundation's progress window.
#include "shell/windows/CProgressWndControler.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/app/IProgressWindow.h"
#include "shell/windows/CProgressWnd.h"

namespace {

// Two steps of 2 in a range of 3 would reach 4: the controller hides the window and holds the
// position at 3. Show then starts from 0 again.
TEST(CProgressWndControler, SteppingPastTheMaximumHidesAndTheNextShowStartsAgain) {
  CProgressWndControler controler;
  controler.SetRange(3);
  controler.SetTitleText("Loading");
  controler.SetMainText("CAM table");
  EXPECT_FALSE(controler.IsVisible());
  ASSERT_TRUE(controler.Show(nullptr));
  CProgressWnd* window = controler.GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(controler.IsVisible());
  EXPECT_EQ(window->GetTitle(), "Loading");
  EXPECT_EQ(window->GetText(), "CAM table");
  controler.StepIt(2);
  EXPECT_TRUE(controler.IsVisible());
  EXPECT_EQ(window->GetBarPosition(), 2);
  controler.StepIt(2);
  EXPECT_FALSE(controler.IsVisible());
  EXPECT_EQ(controler.GetPosition(), 3);
  ASSERT_TRUE(controler.Show(nullptr));
  // The hide keeps the window object, so the pointer taken after the first Show may still be used.
  // With DELETE_WINDOW_ON_HIDE set it could not.
  EXPECT_EQ(controler.GetWindow(), window);  // kept across the hide
  EXPECT_TRUE(controler.IsVisible());
  EXPECT_EQ(controler.GetPosition(), 0);
  EXPECT_EQ(window->GetBarPosition(), 0);
  // Complete goes straight to the end of the range, so the position is 3 without any step.
  controler.Complete();
  EXPECT_FALSE(controler.IsVisible());
  EXPECT_EQ(controler.GetPosition(), 3);
}

TEST(CProgressWndControler, CheckCancelNeedsCanCancel) {
  struct Row {
    bool canCancelAtShow;
    bool canCancelAtCheck;
    bool pressed;
    bool expected;
  };
  // A cancel counts only if the flag was on at Show, which makes the button, is still on at the
  // check, and the button was pressed. Each of these is switched off in at least one row.
  const Row rows[] = {
      {true, true, true, true},    {true, true, false, false}, {true, false, true, false},
      {false, false, true, false}, {false, true, true, false},  // no button was made to press
  };
  for (const Row& row : rows) {
    // The label joins the three flags as digits, so the second row is traced as 110.
    SCOPED_TRACE(std::to_string(row.canCancelAtShow) + std::to_string(row.canCancelAtCheck) +
                 std::to_string(row.pressed));
    CProgressWndControler controler;
    controler.SetRange(10);
    controler.SetCanCancel(row.canCancelAtShow);
    ASSERT_TRUE(controler.Show(nullptr));
    if (row.pressed) controler.GetWindow()->PressCancel();
    controler.SetCanCancel(row.canCancelAtCheck);
    EXPECT_EQ(controler.CheckCancel(), row.expected);
  }
}

// The cancel button is fixed by the first creation; a later Show clears an earlier press.
TEST(CProgressWndControler, CancelButtonFlagAfterTheFirstCreationChangesNothing) {
  CProgressWndControler controler;
  controler.SetCanCancel(false);
  ASSERT_TRUE(controler.Show(nullptr));
  EXPECT_FALSE(controler.GetWindow()->HasCancelButton());
  // Complete only hides the window, so the next Show reuses it with the button state it was made
  // with, whatever SetCanCancel says by then.
  controler.Complete();
  controler.SetCanCancel(true);
  ASSERT_TRUE(controler.Show(nullptr));
  EXPECT_FALSE(controler.GetWindow()->HasCancelButton());
  controler.GetWindow()->PressCancel();
  EXPECT_FALSE(controler.CheckCancel());

  CProgressWndControler withButton;
  withButton.SetCanCancel(true);
  ASSERT_TRUE(withButton.Show(nullptr));
  withButton.GetWindow()->PressCancel();
  EXPECT_TRUE(withButton.CheckCancel());
  // This Show comes while the window is still visible, and even so it clears the press.
  ASSERT_TRUE(withButton.Show(nullptr));
  EXPECT_FALSE(withButton.CheckCancel());
}

TEST(CProgressWndControler, DeleteWindowOnHide) {
  CProgressWndControler controler;
  controler.SetFlag("DELETE_WINDOW_ON_HIDE", true);
  controler.SetRange(1);
  ASSERT_TRUE(controler.Show(nullptr));
  // A step of 5 passes the range of 1 and so triggers the hide, which deletes the window here.
  // CheckCancel must therefore cope with having no window.
  controler.StepIt(5);
  EXPECT_EQ(controler.GetWindow(), nullptr);
  EXPECT_FALSE(controler.CheckCancel());
}

// A long text wraps when the window is made and takes one line when it changes later.
TEST(CProgressWndControler, LongTextWrapsAtCreation) {
  CProgressWndControler controler;
  // The text has no blanks, so wrapping has to break inside the word.
  controler.SetMainText(std::string(200, 'x'));
  ASSERT_TRUE(controler.Show(nullptr));
  const CProgressWnd& window = *controler.GetWindow();
  EXPECT_GT(window.GetTextLines(), 1);
  const int wrappedHeight = window.GetWindowHeight();
  // The new text is as long as the old one, so the drop to one line comes from the way it is set
  // and not from its length.
  controler.UpdateMainText(std::string(200, 'y'));
  EXPECT_EQ(window.GetTextLines(), 1);
  EXPECT_LT(window.GetWindowHeight(), wrappedHeight);
  EXPECT_EQ(window.GetWidth(), CProgressWnd::DefaultWidth());
  controler.SetUpdateInterval();
  // SetUpdateInterval, called with its defaults, is what widens the window from the default width
  // to 500.
  EXPECT_EQ(window.GetWidth(), 500);
}

TEST(CProgressWndControler, InstalledAsTheFoundationsProgressWindow) {
  InstallProgressWindowFactory();
  std::unique_ptr<IProgressWindow> window = CreateProgressWindow();
  auto* popup = dynamic_cast<CProgressPopupWindow*>(window.get());
  ASSERT_NE(popup, nullptr);
  window->SetRange(2);
  window->SetTitleText("Trace");
  window->Show();
  EXPECT_TRUE(popup->GetControler().IsVisible());
  window->StepIt(3);
  EXPECT_FALSE(popup->GetControler().IsVisible());
  // The factory is shared by the whole process, so it is removed before later tests can get a
  // popup from it. The window already made stays with its unique_ptr.
  RemoveProgressWindowFactory();
  EXPECT_EQ(dynamic_cast<CProgressPopupWindow*>(CreateProgressWindow().get()), nullptr);
}

}  // namespace
