// SpecialMechanicsTestSupport.h - the fixture of the rotary-drive, roller-feed, winder and
// rotary-knife tests: the invented unit tables and an application database with the pictures,
// typical values and rotary-knife combinations, the metric default units (mm, g/cm³, kg·m²), and
// a few helpers over the session's page variables.
#pragma once

#include <map>
#include <memory>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/axis/CApplicationShellStandIn.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/tests/MechanicsLinesTestSupport.h"
#include "mechanics/tests/MechanicsTestSupport.h"

class SpecialMechanicsTest : public CMechanicsUnitTablesTest {
protected:
  static constexpr const char* kPage = "SN0";

  void SetUp() override {
    CMechanicsUnitTablesTest::SetUp();
    const std::string file = m_folder.PathOf("application.db");
    for (const char* statements : {kMechanicsTestApplicationDatabase, kMechanicsTestRotaryKnifeCombinations,
                                   kMechanicsTestPictureInfo, kMechanicsTestTypicalValues}) {
      WriteMechanicsTestDatabase(file, statements);
    }
    m_shell =
        std::make_unique<CApplicationShellStandIn>(file, std::map<CLunexString, CLunexString>{{"1", "1"},
                                                                                              {"2", "4"},
                                                                                              {"7", "29"},
                                                                                              {"8", "33"},
                                                                                              {"9", "37"},
                                                                                              {"13", "36"},
                                                                                              {"21", "69"},
                                                                                              {"23", "77"},
                                                                                              {"29", "36"},
                                                                                              {"30", "36"}});
    SetApplicationShell(m_shell.get());
  }
  void TearDown() override {
    SetApplicationShell(nullptr);
    m_shell.reset();
    CMechanicsUnitTablesTest::TearDown();
  }

  // The page variable below the mechanics variables of the session's page.
  static CLunexString Variable(const char* name) { return Text(MechanicsVariableKey(kPage, name)); }
  static void SetVariable(const char* name, const CLunexString& text) {
    SetStoreText(MechanicsVariableKey(kPage, name), text);
  }
  static CLunexString ErrorMessage() { return Text("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE"); }

  std::unique_ptr<CApplicationShellStandIn> m_shell;
};
