// CObjectCalculatorAssistentTest.cpp - the body formulas, the calculation list and what the
// mass and inertia-sum calculators deliver.
#include "mechanics/calculators/CObjectCalculatorAssistent.h"

#include <gtest/gtest.h>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/calculators/CCalculatorList.h"
#include "mechanics/calculators/CInertiaSumCalculators.h"
#include "mechanics/calculators/CMassCalculatorAssistent.h"
#include "mechanics/tests/CalculatorTestSupport.h"

namespace {

class CObjectCalculatorAssistentTest : public CCalculatorTest {
protected:
  // Lengths are posted in mm, the dialog's unit after "INIT"; densities stay 7.86 kg/dm³.
  // The cylinder tab shown, D 100 mm and L 1000 mm calculated.
  static void CalculateCylinder(CBaseCalculatorAssistent& calculator) {
    SetDialog("CALCULATOR_TAB", "ZYLINDER");
    SetDialog("ZYLINDER_DIAMETER", "100");
    SetDialog("ZYLINDER_LENGTH", "1000");
    ASSERT_TRUE(Event(calculator, "IDC_ZYLINDER_CALCULATE_BUTTON"));
  }
  static void Select(const char* row) { SetDialog("CALCULATION_SELECTED", row); }
  static double TotalMass(const CObjectCalculatorAssistent& calculator) {
    return calculator.GetCalculation().back().mass;
  }
};

TEST_F(CObjectCalculatorAssistentTest, EachBodysFormulas) {
  struct Case {
    const char* label;
    std::vector<std::pair<const char*, const char*>> fields;  // in mm
    const char* button;
    const char* body;  // id prefix
    double volume;     // m³
    double mass;       // kg
    double own;        // kg·m²
  };
  const Case cases[] = {
      // 1 m³ · 7860 kg/m³; (1 + 1) · 7860 / 12.
      {"unit cube",
       {{"QUADER_WIDTH", "1000"}, {"QUADER_LENGTH", "1000"}, {"QUADER_HEIGHT", "1000"}},
       "IDC_QUADER_CALCULATE_BUTTON",
       "ID_CUBE",
       1.0,
       7860.0,
       1310.0},
      // (0.2² · π · 0.3) / 12 = 3.1415927e-3 m³; 0.1⁴ · 7860 · π · 0.3 / 10 = 7.4078755e-2.
      {"full cone",
       {{"KEGEL_DIAMETER1", "0"}, {"KEGEL_DIAMETER2", "200"}, {"KEGEL_LENGTH", "300"}},
       "IDC_KEGEL_CALCULATE_BUTTON",
       "ID_CONE",
       0.003141592653589794,
       24.69291825721578,
       0.07407875477164735},
      // 0.05² · π · 1 = 7.853982e-3 m³ · 7860 = 61.73230 kg; 0.05² · 61.73230 / 2 = 7.716537e-2.
      {"cylinder",
       {{"ZYLINDER_DIAMETER", "100"}, {"ZYLINDER_LENGTH", "1000"}},
       "IDC_ZYLINDER_CALCULATE_BUTTON",
       "ID_CYLINDER",
       0.007853981633974485,
       61.73229564303947,
       0.07716536955379935},
      // π · 0.2³ / 6 = 4.1887902e-3 m³ · 7860 = 32.92389 kg; 0.1² · 2 · 32.92389 / 5 = 0.1316956.
      {"sphere",
       {{"KUGEL_DIAMETER", "200"}},
       "IDC_KUGEL_CALCULATE_BUTTON",
       "ID_SPHERE",
       0.004188790204786392,
       32.92389100962104,
       0.13169556403848423},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CInertiaTableCalculatorAssistent calculator;
    ASSERT_TRUE(Event(calculator, "INIT"));
    for (const auto& [field, text] : c.fields) SetDialog(field, text);
    ASSERT_TRUE(Event(calculator, c.button));
    const CLunexString body = c.body;
    EXPECT_DOUBLE_EQ(Number(calculator, (body + "_VOLUME").c_str(), "10"), c.volume);
    EXPECT_DOUBLE_EQ(Number(calculator, (body + "_MASS").c_str(), "28"), c.mass);
    EXPECT_DOUBLE_EQ(Number(calculator, (body + "_INERTIA_OBJECT").c_str(), "69"), c.own);
    // Distance 0: about the axis is about its own axis.
    EXPECT_DOUBLE_EQ(Number(calculator, (body + "_INERTIA").c_str(), "69"), c.own);
  }
}

TEST_F(CObjectCalculatorAssistentTest, TheCompoundBodyTakesItsEntriesWithTheirUnits) {
  CInertiaTableCalculatorAssistent calculator;
  ASSERT_TRUE(Event(calculator, "INIT"));
  SetDialog("MASSE_INPUT_MASS", "5");
  SetDialog("MASSE_INPUT_INERTIA", "2");
  SetDialog("MASSE_INPUT_INERTIA_UNIT", "169");
  SetDialog("MASSE_DISTANCE", "100");
  SetDialog("MASSE_VOLUME", "7");
  ASSERT_TRUE(Event(calculator, "IDC_MASSE_CALCULATE_BUTTON"));
  EXPECT_EQ(calculator.GetTechvalue("ID_COMPOUND_INERTIA_OBJECT")->GetUnit(), "169");
  // 2 typed beside kg·cm² (chosen with it): 0.0002 kg·m².
  EXPECT_DOUBLE_EQ(Number(calculator, "ID_COMPOUND_INERTIA_OBJECT", "69"), 0.0002);
  EXPECT_DOUBLE_EQ(Number(calculator, "ID_COMPOUND_MASS", "28"), 5.0);
  EXPECT_EQ(calculator.GetTechvalue("ID_COMPOUND_VOLUME")->GetUnit(), "10");
  EXPECT_EQ(Number(calculator, "ID_COMPOUND_VOLUME", "10"), 0.0);
  // 0.0002 + 0.1² · 5 kg·m².
  EXPECT_DOUBLE_EQ(Number(calculator, "ID_COMPOUND_INERTIA", "69"), 0.0502);
}

TEST_F(CObjectCalculatorAssistentTest, TheCalculationList) {
  CMassCalculatorAssistent calculator;
  ASSERT_TRUE(Event(calculator, "INIT"));
  ASSERT_EQ(calculator.GetCalculation().size(), 1u);
  EXPECT_EQ(Dialog("CALCULATION[0].OPERATION"), "=");
  EXPECT_EQ(Dialog("CALCULATION[0].MASS"), "0.000");

  // Without a selection the list buttons do nothing.
  CalculateCylinder(calculator);
  ASSERT_TRUE(Event(calculator, "IDC_PLUS_BUTTON"));
  EXPECT_EQ(calculator.GetCalculation().size(), 1u);
  // With the total row selected: plus inserts above it, the waste bin never takes it.
  Select("0");
  ASSERT_TRUE(Event(calculator, "IDC_MUELL_BUTTON"));
  EXPECT_EQ(calculator.GetCalculation().size(), 1u);
  ASSERT_TRUE(Event(calculator, "IDC_PLUS_BUTTON"));
  ASSERT_EQ(calculator.GetCalculation().size(), 2u);
  EXPECT_EQ(calculator.GetCalculation().front().operation, "+");
  // The mass as the dialog showed it (kg with three decimals) and sent it back.
  EXPECT_DOUBLE_EQ(TotalMass(calculator), 61.732);
  ASSERT_TRUE(Event(calculator, "IDC_MINUS_IMAGE"));
  EXPECT_EQ(TotalMass(calculator), 0.0);

  // Saved and loaded: rows and total row.
  ASSERT_TRUE(calculator.Save("SN0.SAVED"));
  EXPECT_EQ(Text("SN0.SAVED.TABLE_LINE_COUNT"), "3");
  CMassCalculatorAssistent loaded;
  ASSERT_TRUE(loaded.Load("SN0.SAVED"));
  ASSERT_EQ(loaded.GetCalculation().size(), 3u);
  EXPECT_EQ(loaded.GetCalculation()[0].operation, "-");
  EXPECT_DOUBLE_EQ(loaded.GetCalculation()[1].mass, 61.732);
  EXPECT_EQ(loaded.GetCalculation()[2].operation, "=");

  ASSERT_TRUE(Event(calculator, "IDC_DOPPEL_MUELL_IMAGE"));
  ASSERT_EQ(calculator.GetCalculation().size(), 1u);
  EXPECT_EQ(TotalMass(calculator), 0.0);

  // Rows the store cannot take (the list's node is a leaf) fail the save, though the values land.
  ASSERT_TRUE(CQNSStore::SetInt("SN0.REFUSED.TABLE_LINE", 1));
  EXPECT_FALSE(calculator.Save("SN0.REFUSED"));
  EXPECT_TRUE(CQNSStore::Exists("SN0.REFUSED.DATA"));
}

TEST_F(CObjectCalculatorAssistentTest, AStoredFirstRowThatMultipliesKeepsTheTotalsZero) {
  SetStoreText("SN0.SAVED.TABLE_LINE_COUNT", "1000000");
  ASSERT_TRUE(CQNSStore::SetDouble("SN0.SAVED.TABLE_LINE[0].MASS", 5.0));
  SetStoreText("SN0.SAVED.TABLE_LINE[0].OPERATION", "*");
  ASSERT_TRUE(CQNSStore::SetDouble("SN0.SAVED.TABLE_LINE[1].MASS", 3.0));
  SetStoreText("SN0.SAVED.TABLE_LINE[1].OPERATION", "=");
  CMassCalculatorAssistent calculator;
  (void)calculator.Load("SN0.SAVED");
  ASSERT_EQ(calculator.GetCalculation().size(), 2u);  // the rows stored, not the count
  ASSERT_TRUE(Event(calculator, "INIT"));
  EXPECT_EQ(TotalMass(calculator), 0.0);
}

TEST_F(CObjectCalculatorAssistentTest, MassDeliveredOnAcceptFromTheTabOrTheTotal) {
  CCalculatorList list(nullptr);
  MechanicsDataLines lines;
  MechanicsDataLine line;
  line.m_kind = kLineValueWithUnit;
  line.m_id = "MID_SHIFTED_MASS";
  line.m_value = "1";
  line.m_displayUnit = "28";
  lines.AddLine(line);
  const auto send = [&](const char* event) {
    bool handled = false;
    ASSERT_TRUE(list.OnEvent("IDD_CALCULATION_MASS", kPrefix, event, lines, handled));
    ASSERT_TRUE(lines.GetLine("MID_SHIFTED_MASS", line));
  };
  send("INIT");
  CalculateCylinder(*list.Find(kCalculationMass));
  // The mass as the dialog shows it: kg with three decimals.
  send("IDC_UEBERNEHMEN_BUTTON");
  EXPECT_EQ(line.m_value, "61.732");

  // The total after the accept arrow: twice the cylinder.
  Select("0");
  send("IDC_PLUS_BUTTON");
  send("IDC_PLUS_BUTTON");
  send("IDC_APPLY_PFEIL");
  EXPECT_EQ(line.m_value, "123.464");
  // A new opening delivers the tab's body again.
  send("INIT");
  send("IDC_UEBERNEHMEN_BUTTON");
  EXPECT_EQ(line.m_value, "61.732");
}

TEST_F(CObjectCalculatorAssistentTest, AnInertiaSumOpensOnTheCylinderAndSumsNothingToZero) {
  CInertiaTableCalculatorAssistent calculator;
  ASSERT_TRUE(Event(calculator, "INIT"));
  EXPECT_EQ(Dialog("CALCULATOR_TAB"), "ZYLINDER");
  CalculateCylinder(calculator);
  double value = -1.0;
  CLunexString unit;
  ASSERT_TRUE(calculator.Calculate(kPrefix, value, unit));
  EXPECT_DOUBLE_EQ(value, 0.07716536955379935);
  EXPECT_EQ(unit, "69");

  ASSERT_TRUE(Event(calculator, "IDC_APPLY_PFEIL"));
  ASSERT_TRUE(calculator.Calculate(kPrefix, value, unit));
  EXPECT_EQ(value, 0.0);
}

}  // namespace
