// CMotionProfileControllerTest.cpp - the report-section dispatch, the typed value lookup and
// the requirement text of a controller without an axis.
#include <gtest/gtest.h>

#include <vector>

#include "mechanics/framework/CReportContext.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/controller/CMotionProfileController.h"

namespace {

// Records which report operation each title reached.
class CRecordingProfileController : public CMotionProfileController {
public:
  CBaseController* Clone() const override { return new CRecordingProfileController(*this); }
  bool Load(const CLunexString& node) override { return ReadData(node); }
  bool Save(const CLunexString& node) override { return WriteData(node); }
  CLunexString GetApplicationKey() const override { return "COMMON"; }
  bool OnDialogEvent(bool&, const CLunexString&, const CLunexString&, const CLunexString&) override {
    return false;
  }
  void InitDialog(const CLunexString&) override {}
  // The three report operations all succeed through Record(), so a false from WriteReportSection()
  // in the tests means that none of them supplied the result.
  bool WriteReportTotals(CReportContext&, const CLunexString& title) override {
    return Record("totals", title);
  }
  bool WriteReportRows(CReportContext&, const CLunexString& title) override { return Record("rows", title); }
  bool WriteReportTitles(CReportContext&, const CLunexString& title) override {
    return Record("titles", title);
  }
  // This path shows up again in the values text test, between the node name and VALUES_TEXT.
  CLunexString GetDialogVarsPath() const override { return "DLGDATA.DLGVARS.IDD_MOTION_PROFILE"; }
  CLunexString GetProfileKind() const override { return "LINEAR"; }
  bool HasMotionProfile() const override { return false; }

  // One entry per call, in call order, as operation and title joined by a colon, for example
  // "rows:Motion Profile".
  std::vector<CLunexString> m_calls;

private:
  bool Record(const char* operation, const CLunexString& title) {
    m_calls.push_back(CLunexString(operation) + ":" + title);
    return true;
  }
};

}  // namespace

using CMotionProfileControllerTest = CMechanicsUnitTablesTest;

// Titles match as a whole and by case: "Motion Profile" reaches the rows, "Motion Profile Total"
// the totals and "Title Motion Profile" the titles, while a lower-case title or one with a
// trailing space reaches nothing.
TEST_F(CMotionProfileControllerTest, ReportTitlesReachTheirOperationExactly) {
  const struct {
    const char* title;
    const char* call;  // null: no operation, false
  } cases[] = {
      {"Feed Table Total", "totals"},      {"Motion Profile Total", "totals"},
      {"Motion Profile Winder", "totals"}, {"Feed Table Data", "rows"},
      {"Motion Profile", "rows"},          {"Rotary Knife Minimal Formatlength", "rows"},
      {"Title Feed Table", "titles"},      {"Title Motion Profile", "titles"},
      {"feed table total", nullptr},       {"Motion Profile ", nullptr},
  };
  CReportContext context;
  for (const auto& c : cases) {
    // A fresh controller for each title starts with no recorded calls, so the count of one below
    // belongs to this title alone.
    CRecordingProfileController controller;
    EXPECT_EQ(controller.WriteReportSection(context, c.title), c.call != nullptr) << c.title;
    if (c.call == nullptr) {
      EXPECT_TRUE(controller.m_calls.empty()) << c.title;
    } else {
      // Stops the test here when the count is wrong, since the next line reads the first entry.
      ASSERT_EQ(controller.m_calls.size(), 1u) << c.title;
      // The title must arrive unchanged, so that an operation serving several titles can still
      // tell them apart.
      EXPECT_EQ(controller.m_calls[0], CLunexString(c.call) + ":" + c.title);
    }
  }
}

// The second argument is the unit wanted for the result. A stored 3 asked for in "20" comes back
// as 3 in "20", with no conversion of the number.
TEST_F(CMotionProfileControllerTest, TechvaluesComeInTheAskedUnit) {
  CRecordingProfileController controller;
  controller.SetDouble("V_MAX", 3);
  const CQNTechvalue stored = controller.GetTechvalue("V_MAX", "20");
  EXPECT_EQ(stored.GetUnit(), "20");
  EXPECT_DOUBLE_EQ(stored.GetValue("20"), 3);
  // A name that was never set still gives a usable value: zero, carrying the unit that was asked
  // for.
  const CQNTechvalue missing = controller.GetTechvalue("NOT_THERE", "20");
  EXPECT_EQ(missing.GetUnit(), "20");
  EXPECT_EQ(missing.GetValue("20"), 0);
}

TEST_F(CMotionProfileControllerTest, RequirementsAndValuesText) {
  CRecordingProfileController controller;
  // Starts with text in it, so the empty result proves that the call clears its argument and does
  // not merely leave it alone.
  CLunexString text = "old";
  controller.GetRequirementsText(text);
  EXPECT_EQ(text, "");
  controller.WriteValuesText("SN0", "v max 3");
  // The text lands under the given node, then the path from GetDialogVarsPath(), then VALUES_TEXT.
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.VALUES_TEXT"), "v max 3");
  // The recording class does not override the name, so the base class's own name is expected here.
  EXPECT_EQ(controller.GetClassName(), "CMotionProfileController");
}
