// CorvaneModuleTest.cpp - libcorvane.so used as the sizing program uses it: by path and by ProgID.
//
// The library is opened by its absolute path, registers itself into a per-user registration file
// of a temporary folder, and its objects are created by ProgID and called through their
// interfaces only; failures are read back as HRESULTs with the thread's error information.
#include "selection-library/interface/CorvaneModule.h"

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ErrorInfo.h"
#include "platform/automation/RegistrationStore.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"
#include "selection-library/interface/CorvaneTypeLibrary.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

class CorvaneServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_configHome.emplace("XDG_CONFIG_HOME", m_folder);
    // The machine part is never written: registration goes to the user part, as for a user
    // without rights to the machine's class registry.
    SetMachineRegistrationFile(m_folder + "/machine/classes.ini");
    SetRegistrationRedirectedToUser(true);

    std::string error;
    ASSERT_TRUE(m_library.Open(CORVANE_LIBRARY_PATH, error)) << error;
    m_register = reinterpret_cast<DllRegisterServerFunction>(m_library.FindExport("DllRegisterServer"));
    m_unregister = reinterpret_cast<DllUnregisterServerFunction>(m_library.FindExport("DllUnregisterServer"));
    m_canUnload = reinterpret_cast<DllCanUnloadNowFunction>(m_library.FindExport("DllCanUnloadNow"));
    ASSERT_NE(nullptr, m_register);
    ASSERT_NE(nullptr, m_unregister);
    ASSERT_NE(nullptr, m_canUnload);
    ASSERT_NE(nullptr, m_library.FindExport("DllGetClassObject"));
    ASSERT_EQ(S_OK, m_register());
  }

  void TearDown() override {
    if (m_unregister != nullptr) {
      EXPECT_EQ(S_OK, m_unregister());
    }
    SetRegistrationRedirectedToUser(false);
    SetMachineRegistrationFile("");
    m_configHome.reset();
  }

  CInterfacePtr<_Auswahlliste> CreateSelection() {
    CInterfacePtr<_Auswahlliste> selection;
    EXPECT_EQ(S_OK, CreateInstanceByName(kProgIdAuswahlliste, selection.Receive()));
    return selection;
  }

  static std::string TakeErrorText() {
    CErrorInformation info;
    if (!GetErrorInfo(info)) return "<none>";
    return info.source + "|" + info.description;
  }

  CTempFolder m_tempFolder{"corvane-registration"};
  const std::string m_folder = m_tempFolder.Path();
  std::optional<CScopedEnvironment> m_configHome;
  CServerLibrary m_library;
  DllRegisterServerFunction m_register = nullptr;
  DllUnregisterServerFunction m_unregister = nullptr;
  DllCanUnloadNowFunction m_canUnload = nullptr;
};

TEST_F(CorvaneServerTest, RegistersPerUserAndCreatesByProgId) {
  CLSID classId;
  ASSERT_EQ(S_OK, FindClassIdOfProgId("Corvane.Auswahlliste", classId));
  EXPECT_EQ(kClassIdAuswahlliste, classId);
  ASSERT_EQ(S_OK, FindClassIdOfProgId("Corvane.FremdDaten", classId));
  EXPECT_EQ(kClassIdFremdDaten, classId);
  std::string server;
  ASSERT_EQ(S_OK, FindServerOfClass(kClassIdAuswahlliste, server));
  EXPECT_EQ(std::filesystem::canonical(CORVANE_LIBRARY_PATH), std::filesystem::canonical(server));

  EXPECT_NE(std::string::npos, ReadWholeFile(GetUserRegistrationFile()).find("Corvane.Auswahlliste"));
  EXPECT_FALSE(std::filesystem::exists(m_folder + "/machine/classes.ini"));

  CInterfacePtr<_Auswahlliste> selection = CreateSelection();
  ASSERT_TRUE(selection);
  CInterfacePtr<IDispatch> dispatch;
  EXPECT_EQ(S_OK, QueryInterfaceAs(selection.Get(), dispatch.Receive()));
  CInterfacePtr<_Zeilen> notOffered;
  EXPECT_EQ(E_NOINTERFACE, QueryInterfaceAs(selection.Get(), notOffered.Receive()));
  // The collections are made by the library only.
  CInterfacePtr<_Zeilen> rows;
  EXPECT_NE(S_OK, CreateInstance(kClassIdZeilen, _Zeilen::kInterfaceId, rows.ReceiveVoid()));
}

TEST_F(CorvaneServerTest, SettingsAndTheirErrorsThroughTheInterface) {
  CInterfacePtr<_Auswahlliste> selection = CreateSelection();
  ASSERT_TRUE(selection);

  // Settings as the sizing program puts them before a calculation.
  CBstr database(u"corvane_2003_test.db3");
  ASSERT_EQ(S_OK, selection->put_Datenbankname(database.Get()));
  ASSERT_EQ(S_OK, selection->put_PWMFrequenz(8));
  ASSERT_EQ(S_OK, selection->put_Spannung(400.0));
  ASSERT_EQ(S_OK, selection->put_SpannungsToleranz(-5.0));
  ASSERT_EQ(S_OK, selection->put_CoolingType(ctliquid));
  ASSERT_EQ(S_OK, selection->put_Trace(VARIANT_TRUE));
  CBstr language(u"0");
  ASSERT_EQ(S_OK, selection->put_Sprache(language.Get()));

  int16_t pwm = 0;
  ASSERT_EQ(S_OK, selection->get_PWMFrequenz(&pwm));
  EXPECT_EQ(8, pwm);
  Coolingtypes cooling = ctnone;
  ASSERT_EQ(S_OK, selection->get_CoolingType(&cooling));
  EXPECT_EQ(ctliquid, cooling);
  CBstr text;
  ASSERT_EQ(S_OK, selection->get_Datenbankname(text.Receive()));
  EXPECT_EQ("corvane_2003_test.db3", text.ToUtf8());

  // The database is not beside the library: the initialisation fails with the database's error
  // and sets no defaults.
  EXPECT_EQ(E_FAIL, selection->Ini_Offline_SQLite());
  EXPECT_EQ(0U, TakeErrorText().rfind("Corvane.SQLite|", 0));
  VARIANT_BOOL trace = VARIANT_FALSE;
  ASSERT_EQ(S_OK, selection->get_Trace(&trace));
  EXPECT_EQ(VARIANT_TRUE, trace);

  CBstr accelerationTime(u"3000");
  BSTR raw = accelerationTime.Get();
  ASSERT_EQ(S_OK, selection->put_Beschleunigungszeit(&raw));
  ASSERT_EQ(S_OK, selection->get_Beschleunigungszeit(text.Receive()));
  EXPECT_EQ("1,5", text.ToUtf8());

  CBstr unknownClass(u"2000");
  raw = unknownClass.Get();
  EXPECT_EQ(static_cast<HRESULT>(0x800404D0u), selection->put_Beschleunigungszeit(&raw));
  EXPECT_EQ("ErzeugeListe|fehlerbeschleunigungszeit", TakeErrorText());
  ASSERT_EQ(S_OK, selection->get_Beschleunigungszeit(text.Receive()));
  EXPECT_EQ("1,5", text.ToUtf8());

  // A list run without a PWM frequency ends with its own error number and source.
  ASSERT_EQ(S_OK, selection->put_PWMFrequenz(0));
  CInterfacePtr<_Zeilen> rows;
  CBstr motor(u"QXZ");
  EXPECT_EQ(static_cast<HRESULT>(0x800403EAu), selection->ErzeugeListe(motor.Get(), motor.Get(), motor.Get(),
                                                                       alServosyn, nullptr, rows.Receive()));
  EXPECT_EQ("ErzeugeListe|fehlerpwm", TakeErrorText());
  EXPECT_FALSE(rows);

  // The search call reports through its result and ErrorString: the short type's drive family
  // needs the database.
  CBstr empty(u"");
  ASSERT_EQ(S_OK, selection->put_ErrorString(empty.Get()));
  SAFEARRAY* table = nullptr;
  VARIANT_BOOL found = VARIANT_TRUE;
  EXPECT_EQ(S_OK,
            selection->FindeKombinationen(&table, motor.Get(), motor.Get(), motor.Get(), alServosyn, &found));
  EXPECT_EQ(VARIANT_FALSE, found);
  ASSERT_EQ(S_OK, selection->get_ErrorString(text.Receive()));
  EXPECT_EQ("FindeKombinationen: database not open", text.ToUtf8());
}

TEST_F(CorvaneServerTest, DataCollectionErrorsThroughTheInterface) {
  CInterfacePtr<_FremdDaten> data;
  ASSERT_EQ(S_OK, CreateInstanceByName(kProgIdFremdDaten, data.Receive()));
  CBstr field(u"iq_nenn"), value(u"12,5"), empty(u""), key(u"IQ_NENN");
  BSTR rawField = field.Get(), rawValue = value.Get(), rawEmpty = empty.Get(), rawKey = key.Get();
  CInterfacePtr<_Datenobjekt> item;
  ASSERT_EQ(S_OK, data->Add(&rawEmpty, &rawEmpty, &rawEmpty, &rawEmpty, &rawValue, &rawEmpty, &rawField,
                            &rawEmpty, &rawKey, item.Receive()));

  CVariantValue lookup = CVariantValue::FromUtf8("iq_nenn");
  ASSERT_EQ(S_OK, data->get_Item(lookup.Ptr(), item.Receive()));
  CBstr text;
  ASSERT_EQ(S_OK, item->get_Wert(text.Receive()));
  EXPECT_EQ("12,5", text.ToUtf8());

  CVariantValue missing = CVariantValue::FromUtf8("x");
  EXPECT_EQ(static_cast<HRESULT>(0x80040CA0u), data->get_Item(missing.Ptr(), item.Receive()));
  EXPECT_EQ("ActiveData|Parameter 'x' nicht gefunden!", TakeErrorText());
}

TEST_F(CorvaneServerTest, HighSpeedSpindleCurveArrayThroughTheInterface) {
  // The figures of a high-speed spindle drive worked out by hand: Mmax 40 Nm, the power-limit
  // line from 40 Nm at 3639.68 min-1 to 20 Nm at 3726.55 min-1, 18000 min-1, 180 / 150 / 120 kW.
  CInterfacePtr<_Auswahlliste> selection = CreateSelection();
  ASSERT_TRUE(selection);
  auto curveArray = [&](double maximumSpeed, SAFEARRAY** table) {
    return selection->ErzeugeArrayHSPQXZHS(40.0, 40.0, 3639.676561773, 20.0, 3726.554329, maximumSpeed, 180.0,
                                           27.29017998946, 150.0, 20.0, 3726.554329, 120.0, 0, table);
  };
  SAFEARRAY* table = nullptr;
  ASSERT_EQ(S_OK, curveArray(18000.0, &table));
  ASSERT_NE(nullptr, table);
  EXPECT_EQ(2u, SafeArrayGetDim(table));
  VARTYPE type = VT_EMPTY;
  EXPECT_EQ(S_OK, SafeArrayGetVartype(table, &type));
  EXPECT_EQ(VT_R8, type);
  int32_t bound = -1;
  EXPECT_EQ(S_OK, SafeArrayGetUBound(table, 1, &bound));
  EXPECT_EQ(200, bound);
  EXPECT_EQ(S_OK, SafeArrayGetUBound(table, 2, &bound));
  EXPECT_EQ(7, bound);
  auto cell = [&](int32_t point, int32_t column) {
    const int32_t indices[2] = {point, column};
    double value = 0.0;
    EXPECT_EQ(S_OK, SafeArrayGetElement(table, indices, &value));
    return value;
  };
  EXPECT_NEAR(18000.01, cell(200, 0), 1e-7);
  EXPECT_NEAR(5.811498675601, cell(200, 1), 1e-9);
  EXPECT_NEAR(40.0, cell(40, 2), 1e-9);
  EXPECT_EQ(S_OK, SafeArrayDestroy(table));

  // A maximum speed below 1 leaves a step of 0: the sweep runs past the table's 201 points.
  table = nullptr;
  EXPECT_EQ(static_cast<HRESULT>(0x800A0009u), curveArray(0.5, &table));
  EXPECT_EQ(nullptr, table);
}

TEST_F(CorvaneServerTest, UnloadsOnlyWithoutObjectsAndUnregisters) {
  {
    CInterfacePtr<_Auswahlliste> selection = CreateSelection();
    ASSERT_TRUE(selection);
    EXPECT_EQ(S_FALSE, m_canUnload());
  }
  EXPECT_EQ(S_OK, m_canUnload());

  ASSERT_EQ(S_OK, m_unregister());
  m_unregister = nullptr;
  CLSID classId;
  EXPECT_EQ(REGDB_E_CLASSNOTREG, FindClassIdOfProgId("Corvane.Auswahlliste", classId));
  EXPECT_EQ(REGDB_E_CLASSNOTREG, FindClassIdOfProgId("Corvane.FremdDaten", classId));
  CInterfacePtr<_Auswahlliste> selection;
  EXPECT_EQ(REGDB_E_CLASSNOTREG, CreateInstanceByName(kProgIdAuswahlliste, selection.Receive()));
}
