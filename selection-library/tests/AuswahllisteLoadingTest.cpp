// AuswahllisteLoadingTest.cpp - loading motor, controller, supply and braking-resistor data.
#include "selection-library/interface/Auswahlliste.h"

#include "platform/automation/ErrorInfo.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

HRESULT PutLoadedCode(HRESULT (CAuswahlliste::*setter)(BSTR*), CAuswahlliste& selection,
                      std::u16string_view code) {
  CBstr value(code);
  BSTR raw = value.Get();
  return (selection.*setter)(&raw);
}

std::string LoadedCodeOf(HRESULT (CAuswahlliste::*getter)(BSTR*), CAuswahlliste& selection) {
  CBstr text;
  EXPECT_EQ(S_OK, (selection.*getter)(text.Receive()));
  return text.ToUtf8();
}

std::string TakeLoadingError() {
  CErrorInformation info;
  if (!GetErrorInfo(info)) return "<none>";
  return info.source + "|" + info.description;
}

constexpr HRESULT kLoadingError = static_cast<HRESULT>(0x8004052Cu);

class AuswahllisteLoadingTest : public ::testing::Test {
protected:
  CTechDatabaseCopy m_database;
};

TEST_F(AuswahllisteLoadingTest, SupplyVoltagesAndMainsByGroup) {
  struct SCase {
    const char16_t* code;
    double spannung;
    double toleranz;
    int16_t phases;
    double udcAct;
    double udcNenn;
    const char16_t* mains;
  };
  const SCase cases[] = {
      // 1.4151 * 400 * 0.95 and 1.4151 * 400.
      {u"DQV120-1", 400.0, -5.0, 0, 537.738, 566.04, u"3xAC400V"},
      // The widest tolerance still loads: 1.4151 * 400 * 1.2.
      {u"DQV120-1", 400.0, 20.0, 0, 679.248, 566.04, u"3xAC400V"},
      // Group S1 feeds 750 V whatever the mains.
      {u"HMV01.1R-W0130", 230.0, 10.0, 0, 750.0, 750.0, u"3xAC400...480V"},
      // A foreign supply names its DC bus in its data.
      {u"FVX050-1", 400.0, -5.0, 0, 560.0, 560.0, u"3xAC400V"},
      // A small converter on one phase: 1.4151 * 230.
      {u"KCS01.1-008-N", 230.0, 0.0, 1, 325.473, 325.473, u"1xAC230V"},
      {u"KCS01.1-008-N", 230.0, 0.0, 3, 325.473, 325.473, u"3xAC230V"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.code) + " " + std::to_string(testCase.toleranz));
    CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
    CAuswahllisteTestAccess access(*selection.Get());
    access.SetPhasenzahl(testCase.phases);
    ASSERT_EQ(S_OK, selection->put_Spannung(testCase.spannung));
    ASSERT_EQ(S_OK, selection->put_SpannungsToleranz(testCase.toleranz));
    ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_Versorgung, *selection.Get(), testCase.code))
        << TakeLoadingError();
    EXPECT_NEAR(testCase.udcAct, access.UdcAct(), 1e-9);
    EXPECT_NEAR(testCase.udcNenn, access.UdcNenn(), 1e-9);
    EXPECT_EQ(std::u16string(testCase.mains), access.Netzbezeichnung());
    EXPECT_EQ(Utf16ToUtf8(testCase.code), LoadedCodeOf(&CAuswahlliste::get_Versorgung, *selection.Get()));
  }
}

TEST_F(AuswahllisteLoadingTest, AFailedSupplyLeavesCodeDataAndDerivedValuesAsTheyWere) {
  struct SCase {
    const char* name;
    double spannung;
    double toleranz;
    const char16_t* code;
    const char* error;
  };
  const SCase cases[] = {
      {"no mains voltage", 0.0, -5.0, u"TVM100-1", "Versorgung-Daten:|Die Netzspannung ist nicht angegeben"},
      {"tolerance above", 400.0, 20.5, u"TVM100-1",
       "Versorgung-Daten:|Die Spannungstoleranz liegt nicht zwischen -20 % und 20 %"},
      {"tolerance below", 400.0, -20.5, u"TVM100-1",
       "Versorgung-Daten:|Die Spannungstoleranz liegt nicht zwischen -20 % und 20 %"},
      // Passes both checks and derives new voltages before its data read fails.
      {"data read fails", 480.0, 0.0, u"DQV999-1", "Versorgung-Daten:|Keine Daten gefunden für 'DQV999-1'"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
    CAuswahllisteTestAccess access(*selection.Get());
    ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_Versorgung, *selection.Get(), u"DQV120-1"));
    _Daten* data = access.VersorgungDaten();
    ASSERT_NE(nullptr, data);

    ASSERT_EQ(S_OK, selection->put_Spannung(testCase.spannung));
    ASSERT_EQ(S_OK, selection->put_SpannungsToleranz(testCase.toleranz));
    EXPECT_EQ(kLoadingError, PutLoadedCode(&CAuswahlliste::put_Versorgung, *selection.Get(), testCase.code));
    EXPECT_EQ(testCase.error, TakeLoadingError());
    EXPECT_EQ("DQV120-1", LoadedCodeOf(&CAuswahlliste::get_Versorgung, *selection.Get()));
    EXPECT_EQ(data, access.VersorgungDaten());
    EXPECT_NEAR(537.738, access.UdcAct(), 1e-9);
    EXPECT_NEAR(566.04, access.UdcNenn(), 1e-9);
    EXPECT_EQ(u"3xAC400V", access.Netzbezeichnung());
  }
}

TEST_F(AuswahllisteLoadingTest, SettersReadOnlyWhatChanged) {
  CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
  CAuswahllisteTestAccess access(*selection.Get());
  EXPECT_EQ("N/A", LoadedCodeOf(&CAuswahlliste::get_Zusatzkomponente, *selection.Get()));

  ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_motor, *selection.Get(), u"SMQ071B-3000-0"));
  const int32_t afterMotor = selection->TechDataReadCount();
  EXPECT_EQ(1, afterMotor);
  EXPECT_DOUBLE_EQ(4.0, DataItemNumber(*access.MotorDaten(), u"M_0"));
  ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_motor, *selection.Get(), u"SMQ071B-3000-0"));
  EXPECT_EQ(afterMotor, selection->TechDataReadCount());

  // The choke of the compact converter is a component of its own: its data come only with it.
  ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_Versorgung, *selection.Get(), u"KCS01.1-008-N"));
  EXPECT_EQ(afterMotor + 1, selection->TechDataReadCount());
  EXPECT_THROW(DataItemText(*access.VersorgungDaten(), u"L_Netzdrossel"), CBasicError);
  ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_Zusatzkomponente, *selection.Get(), u"DRK01-012"));
  EXPECT_EQ(afterMotor + 2, selection->TechDataReadCount());
  EXPECT_DOUBLE_EQ(2.5, DataItemNumber(*access.VersorgungDaten(), u"L_Netzdrossel"));
  EXPECT_EQ("KCS01.1-008-N", LoadedCodeOf(&CAuswahlliste::get_Versorgung, *selection.Get()));
  EXPECT_EQ("DRK01-012", LoadedCodeOf(&CAuswahlliste::get_Zusatzkomponente, *selection.Get()));
  ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_Zusatzkomponente, *selection.Get(), u"DRK01-012"));
  EXPECT_EQ(afterMotor + 2, selection->TechDataReadCount());

  ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_Zusatz_BW, *selection.Get(), u"BWR050-1"));
  EXPECT_EQ(afterMotor + 3, selection->TechDataReadCount());
  EXPECT_DOUBLE_EQ(50.0, DataItemNumber(*access.BremswiderstandDaten(), u"R_BW"));
}

TEST_F(AuswahllisteLoadingTest, ARequestReadsEachProductOnce) {
  CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
  CAuswahllisteTestAccess access(*selection.Get());
  auto request = access.OpenRequest();
  struct SStep {
    HRESULT (CAuswahlliste::*setter)(BSTR*);
    const char16_t* code;
    int32_t readsAfter;
  };
  // Motors and supplies read once are handed out again; a supply under another component is a
  // read of its own, and its data are those of that component.
  const SStep steps[] = {
      {&CAuswahlliste::put_motor, u"SMQ071B-3000-0", 1},
      {&CAuswahlliste::put_motor, u"SMQ071B-6000-0", 2},
      {&CAuswahlliste::put_motor, u"SMQ071B-3000-0", 2},
      {&CAuswahlliste::put_Versorgung, u"KCS01.1-008-N", 3},
      {&CAuswahlliste::put_Zusatzkomponente, u"DRK01-012", 4},
      {&CAuswahlliste::put_Zusatzkomponente, u"---", 5},
      {&CAuswahlliste::put_Zusatzkomponente, u"DRK01-012", 5},
  };
  for (const SStep& step : steps) {
    SCOPED_TRACE(Utf16ToUtf8(step.code));
    ASSERT_EQ(S_OK, PutLoadedCode(step.setter, *selection.Get(), step.code)) << TakeLoadingError();
    EXPECT_EQ(step.readsAfter, selection->TechDataReadCount());
  }
  EXPECT_DOUBLE_EQ(4.0, DataItemNumber(*access.MotorDaten(), u"M_0"));
  EXPECT_DOUBLE_EQ(2.5, DataItemNumber(*access.VersorgungDaten(), u"L_Netzdrossel"));
  ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_Zusatzkomponente, *selection.Get(), u"---"));
  EXPECT_THROW(DataItemText(*access.VersorgungDaten(), u"L_Netzdrossel"), CBasicError);

  // After the request every product is read afresh.
  request.reset();
  ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_motor, *selection.Get(), u"SMQ071B-6000-0"));
  EXPECT_EQ(6, selection->TechDataReadCount());
  ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_motor, *selection.Get(), u"SMQ071B-3000-0"));
  EXPECT_EQ(7, selection->TechDataReadCount());
}

// A list request hands its products to the next list request, which reads none of them again
// while the file, the technical data's settings and the decimal separator stay as they were; a
// change of any of them between two requests makes the next one read afresh, and what it hands
// out is then what a twin selection that keeps nothing between its requests reads.
TEST_F(AuswahllisteLoadingTest, AListRequestHandsItsProductsToTheNextWhileNothingTheyDependOnChanged) {
  CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
  CInterfacePtr<CAuswahlliste> twin = m_database.OpenSelection();
  const char16_t* const motors[] = {u"SMQ071B-3000-0", u"SMQ071B-6000-0"};
  // One request that loads both motors, the first one last: the reads it made and the first
  // motor's standstill torque as number and text.
  struct SLoaded {
    int32_t reads;
    double torque;
    std::u16string text;
  };
  auto load = [&](CAuswahlliste& on, bool listRequest) {
    CAuswahllisteTestAccess access(on);
    auto request = listRequest ? access.OpenListRequest() : access.OpenRequest();
    const int32_t before = on.TechDataReadCount();
    for (const char16_t* motor : {motors[1], motors[0]}) {
      EXPECT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_motor, on, motor)) << TakeLoadingError();
    }
    return SLoaded{on.TechDataReadCount() - before, DataItemNumber(*access.MotorDaten(), u"M_0"),
                   DataItemText(*access.MotorDaten(), u"M_0")};
  };
  auto listRequest = [&] { return load(*selection.Get(), true); };
  auto changeFile = [&](const char* statement) {
    sqlite3* database = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open((GetApplicationFolder() + "/" + m_database.Name()).c_str(), &database));
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(database, statement, nullptr, nullptr, nullptr));
    sqlite3_close(database);
  };

  EXPECT_EQ(2, listRequest().reads);
  const SLoaded kept = listRequest();
  EXPECT_EQ(0, kept.reads) << "nothing changed: the products of the last request serve";
  EXPECT_DOUBLE_EQ(4.0, kept.torque);

  struct SChange {
    const char* what;
    std::function<void(CAuswahlliste&)> change;
    std::function<void(CAuswahlliste&)> undo;
  };
  const char separator = GetDecimalSeparator();
  const SChange changes[] = {
      {"a value of the file",
       [&](CAuswahlliste&) {
         changeFile(
             "UPDATE TECHNISCHEDATEN SET WERT = '4.5' WHERE TYPENSCHLUESSEL = 'SMQ071B-____-_' "
             "AND TDID = 1 AND LFDNR = 1");
       },
       nullptr},
      {"the decimal separator",
       [&](CAuswahlliste&) { SetDecimalSeparator(OtherDecimalSeparator(separator)); },
       [&](CAuswahlliste&) { SetDecimalSeparator(separator); }},
      {"the English descriptions",
       [](CAuswahlliste& on) { EXPECT_EQ(S_OK, on.TechData()->put_Englisch(VARIANT_TRUE)); },
       [](CAuswahlliste& on) { EXPECT_EQ(S_OK, on.TechData()->put_Englisch(VARIANT_FALSE)); }},
  };
  for (const SChange& change : changes) {
    SCOPED_TRACE(change.what);
    ASSERT_EQ(0, listRequest().reads);
    change.change(*selection.Get());
    change.change(*twin.Get());
    const SLoaded after = listRequest();
    EXPECT_EQ(2, after.reads);
    const SLoaded own = load(*twin.Get(), false);
    EXPECT_DOUBLE_EQ(own.torque, after.torque);
    EXPECT_EQ(own.text, after.text);
    EXPECT_EQ(0, listRequest().reads) << "kept again under what changed";
    if (change.undo) {
      change.undo(*selection.Get());
      change.undo(*twin.Get());
      EXPECT_EQ(2, listRequest().reads) << "changed back: read again";
    }
  }
  EXPECT_DOUBLE_EQ(4.5, listRequest().torque);

  // A request of single reads (no read transaction) between two list requests reads for itself
  // and leaves what the first kept to the second; a change of the file while it runs is seen.
  EXPECT_EQ(2, load(*selection.Get(), false).reads);
  EXPECT_EQ(0, listRequest().reads);
  {
    CAuswahllisteTestAccess access(*selection.Get());
    auto request = access.OpenRequest();
    changeFile(
        "UPDATE TECHNISCHEDATEN SET WERT = '4.3' WHERE TYPENSCHLUESSEL = 'SMQ071B-____-_' "
        "AND TDID = 1 AND LFDNR = 1");
  }
  const SLoaded changed = listRequest();
  EXPECT_EQ(2, changed.reads);
  EXPECT_DOUBLE_EQ(4.3, changed.torque);
}

TEST_F(AuswahllisteLoadingTest, ARequestKeepsTheTextsOfKeysUntilItEnds) {
  CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
  CAuswahllisteTestAccess access(*selection.Get());
  CTechData& techData = *selection->TechData();
  auto request = access.OpenRequest();
  EXPECT_EQ(u"Netz", techData.TranslateKey(u"0", u"Netz"));
  EXPECT_EQ(u"Mains", techData.TranslateKey(u"EN", u"Netz"));
  EXPECT_EQ(u"-1", techData.TranslateKey(u"0", u"KeinSolcherSchluessel"));

  sqlite3* database = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open((GetApplicationFolder() + "/" + m_database.Name()).c_str(), &database));
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(database,
                                    "UPDATE translation SET GERMAN = 'Versorgungsnetz', ENGLISH = 'Grid' "
                                    "WHERE SCHLUESSEL = 'Netz'",
                                    nullptr, nullptr, nullptr));
  sqlite3_close(database);
  // The request answers from what it read, the German and the English text alike.
  EXPECT_EQ(u"Netz", techData.TranslateKey(u"de", u"Netz"));
  EXPECT_EQ(u"Mains", techData.TranslateKey(u"1", u"Netz"));
  request.reset();
  EXPECT_EQ(u"Versorgungsnetz", techData.TranslateKey(u"0", u"Netz"));
  EXPECT_EQ(u"Grid", techData.TranslateKey(u"EN", u"Netz"));
}

TEST_F(AuswahllisteLoadingTest, ControllerCurrentRatioBoundAndFailures) {
  CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
  CAuswahllisteTestAccess access(*selection.Get());
  ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_Regler, *selection.Get(), u"DQC010-1-NN"));
  EXPECT_EQ(4.3, access.FaktorIReglerMax());
  EXPECT_DOUBLE_EQ(30.0, DataItemNumber(*access.ReglerDaten(), u"I_max"));
  // A family of no group keeps the bound of the controller before it, 0 at the start.
  ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_Regler, *selection.Get(), u"DQN010-1-NN"));
  EXPECT_EQ(4.3, access.FaktorIReglerMax());
  CInterfacePtr<CAuswahlliste> fresh = m_database.OpenSelection();
  ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_Regler, *fresh.Get(), u"DQN010-1-NN"));
  EXPECT_EQ(0.0, CAuswahllisteTestAccess(*fresh.Get()).FaktorIReglerMax());

  // Failed loads keep code and data.
  _Daten* controllerData = access.ReglerDaten();
  EXPECT_EQ(kLoadingError, PutLoadedCode(&CAuswahlliste::put_Regler, *selection.Get(), u"DQX010-1-NN"));
  EXPECT_EQ("Regler-Daten:|Keine Daten gefunden für 'DQX010-1-NN'", TakeLoadingError());
  EXPECT_EQ("DQN010-1-NN", LoadedCodeOf(&CAuswahlliste::get_Regler, *selection.Get()));
  EXPECT_EQ(controllerData, access.ReglerDaten());
  EXPECT_EQ(kLoadingError, PutLoadedCode(&CAuswahlliste::put_motor, *selection.Get(), u"SMX071B-3000-0"));
  EXPECT_EQ("Motor-Daten:|Keine Daten gefunden für 'SMX071B-3000-0'", TakeLoadingError());
  EXPECT_EQ("", LoadedCodeOf(&CAuswahlliste::get_motor, *selection.Get()));
  EXPECT_EQ(nullptr, access.MotorDaten());
}

TEST_F(AuswahllisteLoadingTest, KitMotorLoadsItsPartsAndServesAsItsOwnController) {
  CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
  CAuswahllisteTestAccess access(*selection.Get());
  ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_motor, *selection.Get(), u"TXB080-0000"))
      << TakeLoadingError();
  // The kit's own data, then those of its motor part.
  EXPECT_EQ(2, selection->TechDataReadCount());
  EXPECT_EQ("TXB080-0000", LoadedCodeOf(&CAuswahlliste::get_motor, *selection.Get()));
  EXPECT_DOUBLE_EQ(28.0, DataItemNumber(*access.MotorDaten(), u"M_max"));
  struct SCase {
    const char16_t* controller;
    double factor;
  };
  // "----" belongs to no current-ratio group; the kit family to the group of 10.
  const SCase cases[] = {{u"----", 0.0}, {u"TXB", 10.0}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.controller));
    ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_Regler, *selection.Get(), testCase.controller))
        << TakeLoadingError();
    EXPECT_DOUBLE_EQ(30.0, DataItemNumber(*access.ReglerDaten(), u"Ipeak1_8kHz"));
    EXPECT_EQ(testCase.factor, access.FaktorIReglerMax());
  }
}

TEST_F(AuswahllisteLoadingTest, AMotorWhoseDataNameNoKitPartsFailsSayingWhy) {
  // Every code that holds the kit family code loads as a kit motor: a spindle motor whose option
  // field happens to read "TXB0" has data of its own but none naming a motor part or
  // electronics, and a kit whose data lack its motor part cannot load either. Both keep the
  // motor loaded before.
  struct SCase {
    const char* statements;
    const char16_t* code;
    const char* error;
  };
  const SCase cases[] = {
      {nullptr, u"SPQ160B-TXB0-0",
       "Motor-Daten:|SPQ160B-TXB0-0: Der Typcode nennt einen Bausatzmotor, seine Daten nennen aber die Typen "
       "seiner Teile nicht: Parameter 'Typ_Elektronik' nicht gefunden!"},
      {"DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'TXB080-____' AND LFDNR = 37", u"TXB080-0000",
       "Motor-Daten:|TXB080-0000: Der Typcode nennt einen Bausatzmotor, seine Daten nennen aber die Typen "
       "seiner Teile nicht: Parameter 'Typ_Motorteil' nicht gefunden!"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.code));
    CTechDatabaseCopy database(testCase.statements);
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    CAuswahllisteTestAccess access(*selection.Get());
    ASSERT_EQ(S_OK, PutLoadedCode(&CAuswahlliste::put_motor, *selection.Get(), u"SPQ160B-1500-0"));
    _Daten* loaded = access.MotorDaten();
    EXPECT_EQ(kLoadingError, PutLoadedCode(&CAuswahlliste::put_motor, *selection.Get(), testCase.code));
    EXPECT_EQ(testCase.error, TakeLoadingError());
    EXPECT_EQ("SPQ160B-1500-0", LoadedCodeOf(&CAuswahlliste::get_motor, *selection.Get()));
    EXPECT_EQ(loaded, access.MotorDaten());
  }
}

TEST(AuswahllisteLoadingWithoutDatabaseTest, SettersBeforeTheSetUpFailWithTheirSource) {
  CInterfacePtr<CAuswahlliste> selection = CInterfacePtr<CAuswahlliste>::Adopt(new CAuswahlliste());
  ASSERT_EQ(S_OK, selection->put_Spannung(400.0));
  struct SCase {
    HRESULT (CAuswahlliste::*setter)(BSTR*);
    HRESULT hr;
    const char* source;
  };
  const SCase cases[] = {
      {&CAuswahlliste::put_motor, kLoadingError, "Motor-Daten:"},
      {&CAuswahlliste::put_Regler, kLoadingError, "Regler-Daten:"},
      {&CAuswahlliste::put_Versorgung, kLoadingError, "Versorgung-Daten:"},
      // No handler: the runtime's object-not-set error as it came.
      {&CAuswahlliste::put_Zusatz_BW, static_cast<HRESULT>(0x800A005Bu), "Corvane.Auswahlliste"}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.source);
    EXPECT_EQ(testCase.hr, PutLoadedCode(testCase.setter, *selection.Get(), u"DQV120-1"));
    EXPECT_EQ(std::string(testCase.source) + "|Object variable or With block variable not set",
              TakeLoadingError());
  }
}

}  // namespace
