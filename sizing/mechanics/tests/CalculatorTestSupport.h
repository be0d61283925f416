// CalculatorTestSupport.h - the fixture of the calculator tests: the invented unit tables, an
// application database with typical values, and a shell showing lengths in mm, densities in
// g/cm³, masses in kg, volumes in cm³ and inertias in kg·m².
#pragma once

#include <memory>

#include "mechanics/axis/CApplicationShellStandIn.h"
#include "mechanics/calculators/CBaseCalculatorAssistent.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/lines/MechanicsDataLines.h"
#include "mechanics/tests/MechanicsTestSupport.h"

class CCalculatorTest : public CMechanicsUnitTablesTest {
protected:
  static constexpr const char* kPrefix = "SN0";

  void SetUp() override {
    CMechanicsUnitTablesTest::SetUp();
    const std::string file = m_folder.PathOf("application.db");
    WriteMechanicsTestDatabase(file, kMechanicsTestApplicationDatabase);
    WriteMechanicsTestDatabase(file, kMechanicsTestTypicalValues);
    m_shell = std::make_unique<CApplicationShellStandIn>(
        file, std::map<CLunexString, CLunexString>{
                  {"1", "1"}, {"2", "4"}, {"3", "13"}, {"7", "28"}, {"21", "69"}, {"23", "77"}});
    SetApplicationShell(m_shell.get());
  }
  void TearDown() override {
    SetApplicationShell(nullptr);
    m_shell.reset();
    CMechanicsUnitTablesTest::TearDown();
  }

  // A variable of the calculator dialogs.
  static CLunexString Dialog(const char* var) {
    return Text(CLunexString("SN0.DLGDATA.DLGVARS.IDD_CALCULATORS.") + var);
  }
  static void SetDialog(const char* var, const char* text) {
    SetStoreText(CLunexString("SN0.DLGDATA.DLGVARS.IDD_CALCULATORS.") + var, text);
  }
  // A variable of the mechanics page.
  static CLunexString Page(const char* var) {
    return Text(CLunexString("SN0.DLGDATA.DLGVARS.IDD_MECHANICS.") + var);
  }
  static void SetPage(const char* var, const char* text) {
    SetStoreText(CLunexString("SN0.DLGDATA.DLGVARS.IDD_MECHANICS.") + var, text);
  }
  static CLunexString Message() { return Text("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE"); }
  // The technical value's number in the unit; -1 when the calculator holds none.
  static double Number(const CBaseCalculatorAssistent& calculator, const char* id, const char* unit) {
    const CQNTechvalue* value = calculator.GetTechvalue(id);
    return value != nullptr ? value->GetValue(unit) : -1.0;
  }
  static bool Event(CBaseCalculatorAssistent& calculator, const char* event,
                    const char* dialog = "IDD_CALCULATION") {
    return calculator.OnDialogEvent(kPrefix, event, dialog);
  }

  std::unique_ptr<CApplicationShellStandIn> m_shell;
};
