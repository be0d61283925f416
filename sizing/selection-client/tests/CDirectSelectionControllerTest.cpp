// CDirectSelectionControllerTest.cpp - the direct selection's controller: the list the page shows,
// its four saved lists, creation by name and the installed progress.
#include "selection-client/direct-selection/CDirectSelectionController.h"

#include <gtest/gtest.h>

#include <memory>

#include "mechanics/axis/ControllerRegistries.h"
#include "selection-client/tests/DirectSelectionTestSupport.h"

namespace {

using CDirectSelectionControllerTest = CDirectSelectionTest;

}  // namespace

TEST_F(CDirectSelectionControllerTest, ControllerForwardsToTheListThePageShows) {
  CDirectSelectionController controller;
  // Without "SEARCH_LIST" the page shows the rotary list.
  EXPECT_EQ("ROTATIVE", CDirectSelectionController::GetListNameFromPage(kSession));
  bool handled = false;
  ASSERT_TRUE(controller.OnDialogEvent(handled, kSession, "IDC_ZURUECK_BUTTON", "IDD_DIRECT_SELECTION"));
  EXPECT_EQ("ROTATIVE", controller.GetListName());

  // The S1 list's search button searches the list the page shows: the rotary one here, whose
  // speed check refuses the point.
  CDirectSelectionController::WriteListNameToPage(kSession, "ROTATIVE");
  SetPageValue("N1", "100000.5");
  ASSERT_TRUE(controller.OnDialogEvent(handled, kSession, "INIT", "IDD_DIRECT_SELECTION"));
  SetPageValue("N1", "100000.5");
  ASSERT_TRUE(
      controller.OnDialogEvent(handled, kSession, "IDC_S1_ANTRIEB_SUCHEN_BUTTON", "IDD_DIRECT_SELECTION"));
  EXPECT_EQ("Speed too big", Served("DLGDATA.DLGVARS.ERROR_MESSAGE"));
  EXPECT_EQ("100000.5", controller.GetSafeServoRotativeHandler()->GetWorkingPoints()[0].xValue);
  EXPECT_EQ("0", controller.GetSafeS1Handler()->GetWorkingPoints()[0].xValue);

  // An unknown list swallows the event.
  CDirectSelectionController::WriteListNameToPage(kSession, "NONE");
  (void)CQNSStore::Remove("SN0");
  ASSERT_TRUE(controller.OnDialogEvent(handled, kSession, "REFRESH", "IDD_DIRECT_SELECTION"));
  EXPECT_EQ("DO_NOTHING", Served("QNSUBMITEVENT"));
}

TEST_F(CDirectSelectionControllerTest, ControllerSavesAllFourListsAndIsMadeByName) {
  ControllerRegistry registry;
  RegisterControllerClass(registry, CDirectSelectionController::kRuntimeClass);
  const auto found = registry.find("CDirectSelectionController");
  ASSERT_NE(registry.end(), found);
  std::unique_ptr<CObject> made = found->second->create();
  auto* controller = dynamic_cast<CDirectSelectionController*>(made.get());
  ASSERT_NE(nullptr, controller);
  EXPECT_EQ("CDirectSelectionController", controller->GetClassName());

  const CLunexString node = CLunexString(kSession) + ".AXIS";
  ASSERT_TRUE(controller->Save(node));
  for (const char* list : {"ROTATIVE", "LINEAR", "S1", "MAIN_SPINDLE"}) {
    SCOPED_TRACE(list);
    EXPECT_EQ("0", ClientStoreText(node + "." + list + ".WORKING_POINT_COUNT"));
    EXPECT_TRUE(CQNSStore::Exists(node + "." + list + ".__VERSION__"));
  }
  CDirectSelectionController loaded;
  EXPECT_TRUE(loaded.Load(node));
  // A rotary list older than version 5 fails and leaves the others as they were.
  loaded.GetSafeS1Handler()->GetWorkingPoints().assign(2, WorkingPoint());
  ASSERT_TRUE(CQNSStore::SetDouble(node + ".ROTATIVE.__VERSION__", 4.0));
  EXPECT_FALSE(loaded.Load(node));
  EXPECT_EQ(2u, loaded.GetSafeS1Handler()->GetWorkingPoints().size());

  // A node below a leaf takes nothing: the save says so.
  ASSERT_TRUE(CQNSStore::SetInt(CLunexString(kSession) + ".LEAF", 1));
  EXPECT_FALSE(controller->Save(CLunexString(kSession) + ".LEAF.AXIS"));
}

// Every list's handler reports to the progress installed when it is asked for, none without one.
TEST_F(CDirectSelectionControllerTest, HandlersReportToTheInstalledProgress) {
  class CSilentProgress : public IDirectSelectionProgress {
  public:
    void Prepare(const CLunexString&, const CLunexString&, const CLunexString&) override {}
    void SetRange(int32_t) override {}
    void SetPosition(int32_t) override {}
    void SetText(const CLunexString&) override {}
    void EnableCancel(bool) override {}
    void Show() override {}
    bool IsCancelled() override { return false; }
    void Stop() override {}
  } progress;
  CDirectSelectionController controller;
  EXPECT_EQ(nullptr, controller.GetSafeServoRotativeHandler()->GetProgress());
  SetDirectSelectionProgress(&progress);
  for (ADirectSelectionHandler* handler :
       {controller.GetSafeServoRotativeHandler(), controller.GetSafeServoLinearHandler(),
        controller.GetSafeS1Handler(), controller.GetSafeMainSpindleHandler()}) {
    EXPECT_EQ(&progress, handler->GetProgress());
  }
  SetDirectSelectionProgress(nullptr);
  EXPECT_EQ(nullptr, controller.GetSafeS1Handler()->GetProgress());
}
