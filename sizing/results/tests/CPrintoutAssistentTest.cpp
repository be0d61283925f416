// CPrintoutAssistentTest.cpp - the printout assistant's context.
#include "results/report/CPrintoutAssistent.h"

#include <gtest/gtest.h>

#include "mechanics/tests/TestControllers.h"

namespace {

// Records what the printing operations were called with.
class CRecordingPrintout : public CPrintoutAssistent {
public:
  bool PrintTo(void* target) override {
    printedTo = target;
    ++printRuns;
    // Succeeds only with a controller, so the result of Print shows whether the context was taken.
    return m_controller != nullptr;
  }
  bool PrintCopies(int /*copies*/) override { return false; }
  bool PrintWith(void* /*options*/) override { return false; }
  int Preview(void* /*window*/) override { return -1; }
  bool IsPrinting() const override { return false; }
  bool IsPreviewing() const override { return false; }
  CBaseController* Controller() const { return m_controller; }
  void* DriveRecord() const { return m_driveRecord; }

  // Starts at an address that is not null, so a null found later proves that PrintTo was called
  // with it.
  void* printedTo = &printRuns;
  int printRuns = 0;
};

TEST(CPrintoutAssistentTest, ContextNeedsAController) {
  CRecordingPrintout printout;
  int drive = 0;
  EXPECT_FALSE(printout.SetContext(nullptr, &drive, nullptr, nullptr));
  // A refused context must not keep the drive record either.
  EXPECT_EQ(printout.DriveRecord(), nullptr);
  EXPECT_FALSE(printout.Print());

  CTestController controller(nullptr);
  ASSERT_TRUE(printout.SetContext(&controller, &drive, nullptr, nullptr));
  EXPECT_EQ(printout.Controller(), &controller);
  EXPECT_EQ(printout.DriveRecord(), &drive);
  EXPECT_TRUE(printout.Print());
  EXPECT_EQ(printout.printedTo, nullptr);
  // The print without a controller counts too: Print calls PrintTo both times and leaves the
  // refusal to it.
  EXPECT_EQ(printout.printRuns, 2);
}

}  // namespace
