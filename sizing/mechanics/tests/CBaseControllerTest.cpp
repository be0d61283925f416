// CBaseControllerTest.cpp - named values, typed access and the store round trip of controllers.
#include "mechanics/framework/CBaseController.h"

#include <gtest/gtest.h>

#include <clocale>

#include "mechanics/tests/MechanicsTestSupport.h"
#include "mechanics/tests/TestControllers.h"

namespace {

// The calling thread's number locale switched to one with a decimal comma, when the system has
// one; the process locale stays.
class CCommaLocale {
public:
  // Tries the three spellings of the locale name in turn and stops at the first the system knows.
  // uselocale switches the calling thread alone. If no name is found, m_locale stays null and the
  // thread keeps the locale it had.
  CCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
      m_locale = newlocale(LC_NUMERIC_MASK, name, nullptr);
      if (m_locale != nullptr) break;
    }
    if (m_locale != nullptr) m_previous = uselocale(m_locale);
  }
  // The previous locale goes back before the new one is freed, because freeing a locale that a
  // thread still uses is undefined. Without a locale there was no switch, so there is nothing to
  // undo.
  ~CCommaLocale() {
    if (m_locale == nullptr) return;
    uselocale(m_previous);
    freelocale(m_locale);
  }
  bool IsActive() const { return m_locale != nullptr; }

private:
  locale_t m_locale = nullptr;
  locale_t m_previous = nullptr;
};

using CBaseControllerTest = CMechanicsUnitTablesTest;

}  // namespace

TEST_F(CBaseControllerTest, TextNumbersReadWithAPointUnderACommaLocale) {
  CTestController controller(&kTestMechanicsA);
  controller.SetString("TEXT_NUMBER", "1.5");
  controller.SetString("NO_NUMBER", "abc");
  controller.SetDouble("FRACTION", 2.5);
  // The values are stored before the switch, so only the reading and the formatting below run
  // under the comma. The guard restores the locale at the end of the scope, also when the test
  // skips.
  CCommaLocale comma;
  if (!comma.IsActive()) GTEST_SKIP() << "no locale with a decimal comma";
  double value = -1;
  EXPECT_TRUE(controller.GetDouble("TEXT_NUMBER", value));
  EXPECT_EQ(value, 1.5);
  // The return value tells that the name exists, not that its text is a number: "abc" still
  // succeeds and overwrites the -1 with 0.
  EXPECT_TRUE(controller.GetDouble("NO_NUMBER", value));
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(controller.GetText("FRACTION"), "2.5");
}

TEST_F(CBaseControllerTest, TypedGettersConvertTheHeldValue) {
  CTestController controller(&kTestMechanicsA);
  controller.SetDouble("FRACTION", 2.9);
  controller.SetDouble("WHOLE", 3.0);
  controller.SetInt("COUNT", 7);
  controller.SetString("DIGITS", "42 mm");
  int count = -1;
  // A fraction is cut, not rounded: 2.9 gives 2. From text the leading digits count, so "42 mm"
  // gives 42.
  EXPECT_TRUE(controller.GetInt("FRACTION", count));
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(controller.GetInt("DIGITS", count));
  EXPECT_EQ(count, 42);
  // A double without a fraction is written without a decimal point, so 3.0 reads "3" like an
  // integer would.
  EXPECT_EQ(controller.GetText("WHOLE"), "3");
  EXPECT_EQ(controller.GetText("COUNT"), "7");
}

TEST_F(CBaseControllerTest, AbsentNamesLeaveTheOutputsAlone) {
  CTestController controller(&kTestMechanicsA);
  CLunexString text = "kept";
  double value = 4.5;
  int count = 9;
  // Each output starts with a value no getter would produce by default, so a getter that cleared
  // its output before the lookup would show here.
  EXPECT_FALSE(controller.GetString("ABSENT", text));
  EXPECT_FALSE(controller.GetDouble("ABSENT", value));
  EXPECT_FALSE(controller.GetInt("ABSENT", count));
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(value, 4.5);
  EXPECT_EQ(count, 9);
  EXPECT_EQ(controller.GetText("ABSENT"), "");
  EXPECT_FALSE(controller.HasValue("ABSENT"));
}

TEST_F(CBaseControllerTest, EachSetterStoresItsOwnType) {
  CTestController controller(&kTestMechanicsA);
  controller.SetString("MID_MASS", "heavy");
  // The integer replaces the text under the same name, type included; read as a string it is
  // formatted anew as "12".
  controller.SetInt("MID_MASS", 12);
  CLunexString text;
  ASSERT_TRUE(controller.GetString("MID_MASS", text));
  EXPECT_EQ(text, "12");
  controller.SetDouble("MID_MASS", 0.25);
  EXPECT_EQ(controller.GetText("MID_MASS"), "0.25");
}

TEST_F(CBaseControllerTest, ReadDataRestoresWhatWriteDataStored) {
  CTestController controller(&kTestMechanicsA);
  controller.SetString("MID_NAME", "first");
  controller.SetDouble("MID_LENGTH", 1.25);
  ASSERT_TRUE(controller.WriteData("AXES.AXIS"));
  controller.SetString("MID_NAME", "changed");
  controller.SetInt("MID_EXTRA", 3);
  ASSERT_TRUE(controller.ReadData("AXES.AXIS"));
  EXPECT_EQ(controller.GetText("MID_NAME"), "first");
  EXPECT_EQ(controller.GetText("MID_LENGTH"), "1.25");
  EXPECT_FALSE(controller.HasValue("MID_EXTRA")) << "the values are replaced, not merged";
}

TEST_F(CBaseControllerTest, ReadDataWithoutAStoredContainerKeepsTheValues) {
  CTestController controller(&kTestMechanicsA);
  controller.SetString("MID_NAME", "mine");
  EXPECT_FALSE(controller.ReadData("AXES.NOWHERE"));
  // ReadData looks under the DATA key of its path. An entry that is there but is no container
  // fails just like a missing one, and neither clears the values.
  ASSERT_TRUE(CQNSStore::SetString("AXES.TEXT.DATA", "not a container"));
  EXPECT_FALSE(controller.ReadData("AXES.TEXT"));
  EXPECT_EQ(controller.GetText("MID_NAME"), "mine");
}

TEST_F(CBaseControllerTest, ACopyHasTheValuesAndNoOwner) {
  CTestController owner(&kTestMechanicsB);
  CTestController controller(&kTestMechanicsA);
  controller.SetOwner(&owner);
  controller.SetString("MID_NAME", "copied");
  std::unique_ptr<CBaseController> copy(controller.Clone());
  EXPECT_EQ(copy->GetText("MID_NAME"), "copied");
  // The owner stays behind although the original has one: whoever clones a controller has to set
  // the owner of the copy.
  EXPECT_EQ(copy->GetOwner(), nullptr);
  EXPECT_EQ(copy->GetClassName(), "A");
}
