// CProgressManagerTest.cpp - the progress manager: cancel while the dialog runs, refresh, stop and
// the bounded message pumping.
#include "shell/windows/CProgressManager.h"

#include <gtest/gtest.h>

namespace {

CProgressDialogView ViewOfDialog() {
  CProgressDialogView view;
  EXPECT_TRUE(GetProgressDialogView(view));
  return view;
}

TEST(CProgressManager, CancelIsSeenOnlyWhileTheDialogRuns) {
  CProgressManager manager;
  manager.Init(nullptr);
  EXPECT_FALSE(manager.IsCancelled());
  EXPECT_FALSE(CancelProgressDialog());  // no dialog to cancel
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    manager.Start();
    EXPECT_TRUE(manager.IsRunning());
    EXPECT_FALSE(manager.IsCancelled());
    EXPECT_TRUE(CancelProgressDialog());
    EXPECT_TRUE(manager.IsCancelled());
    manager.Stop();
    EXPECT_FALSE(manager.IsRunning());
    EXPECT_FALSE(manager.IsCancelled());
  }
  CProgressDialogView view;
  EXPECT_FALSE(GetProgressDialogView(view));
}

TEST(CProgressManager, RefreshShowsTheSettingsUntilCancelled) {
  CProgressManager manager;
  manager.Init(nullptr);
  manager.Start();
  EXPECT_FALSE(ViewOfDialog().visible);  // the record's visible flag was off at Init
  manager.SetTitle("Motor search");
  manager.SetText("1FK7");
  manager.SetRange(40);
  manager.SetPos(10);
  manager.SetAbortText("Stopping...");
  manager.Show();
  CProgressDialogView view = ViewOfDialog();
  EXPECT_TRUE(view.visible);
  EXPECT_EQ(view.title, "Motor search");
  EXPECT_EQ(view.text1, "1FK7");
  EXPECT_EQ(view.rangeUpper, 40);
  EXPECT_EQ(view.position, 10);
  EXPECT_TRUE(view.cancelButtonShown);
  EXPECT_TRUE(view.barShown);

  // After the cancel the dialog shows the abort text and ignores every refresh.
  ASSERT_TRUE(CancelProgressDialog());
  const int repaints = ViewOfDialog().repaints;
  manager.SetText("1FT7");
  manager.SetPos(20);
  view = ViewOfDialog();
  EXPECT_TRUE(view.cancelled);
  EXPECT_EQ(view.text1, "Stopping...");
  EXPECT_FALSE(view.cancelButtonShown);
  EXPECT_FALSE(view.barShown);
  EXPECT_EQ(view.position, 0);
  EXPECT_EQ(view.repaints, repaints);
  manager.Stop();
}

// A refresh that changes nothing does not repaint; every stop puts the record back to its
// defaults, so the next run shows the default title.
TEST(CProgressManager, StopResetsTheSettings) {
  CProgressManager manager;
  manager.Init(nullptr);
  manager.Start();
  manager.SetTitle("Direct selection");
  const int repaints = ViewOfDialog().repaints;
  manager.SetTitle("Direct selection");
  EXPECT_EQ(ViewOfDialog().repaints, repaints);
  manager.Start();  // stops the running dialog first
  EXPECT_EQ(ViewOfDialog().title, "Progress Dialog");
  manager.Finish();
  EXPECT_FALSE(manager.IsRunning());
}

// A clock the test moves by hand, counting the pumps.
class CCountingProgressManager final : public CProgressManager {
public:
  uint32_t offset = 0;
  int pumps = 0;

protected:
  uint32_t GetTickCount() const override { return m_start + offset; }
  void DispatchWaitingMessages() override { ++pumps; }

private:
  uint32_t m_start = CProgressManager::GetTickCount();
};

TEST(CProgressManager, MessagesArePumpedAtMostOnceInTwoSeconds) {
  CCountingProgressManager manager;
  struct Step {
    uint32_t offset;
    int pumps;
  };
  const Step steps[] = {{0, 0}, {1990, 0}, {2100, 1}, {2200, 1}, {4099, 1}, {4100, 2}, {4100, 2}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.offset);
    manager.offset = step.offset;
    manager.SetPos(1);
    EXPECT_EQ(manager.pumps, step.pumps);
  }
  manager.offset = 7000;
  // Called for its pumping; the count is checked.
  (void)manager.IsCancelled();
  EXPECT_EQ(manager.pumps, 3);
}

}  // namespace
