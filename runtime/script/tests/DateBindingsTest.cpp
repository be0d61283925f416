// DateBindingsTest.cpp - the Date script class: its setters' replacing rules, setTime, the UTC
// functions across a daylight-saving change, and its texts, in zones set per test and with the
// clock fixed.
#include "script/bindings/DateClass.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#include "platform/tests/support/ScopedEnvironment.h"
#include "script/engine/values/ValueRuntime.h"
#include "script/tests/BuiltinsRunFixture.h"

namespace {

int64_t g_testSeconds = 0;
int g_testMilliseconds = 0;

void DateTestClock(int64_t& seconds, int& milliseconds) {
  seconds = g_testSeconds;
  milliseconds = g_testMilliseconds;
}

class DateClassTest : public CBuiltinsRunFixture<testing::Test> {
protected:
  void SetUp() override {
    CBuiltinsRunFixture<testing::Test>::SetUp();
    QNB::SetDateClock(&DateTestClock);
    // Sat Mar 10 12:00:00.250 2001 UTC.
    SetNow(984225600, 250);
    SetZone("UTC");
  }
  void TearDown() override {
    QNB::SetDateClock(nullptr);
    m_zone.reset();
    tzset();
    CBuiltinsRunFixture<testing::Test>::TearDown();
  }
  static void SetNow(int64_t seconds, int milliseconds) {
    g_testSeconds = seconds;
    g_testMilliseconds = milliseconds;
  }
  // The zone of this test; the machine's own comes back with TearDown.
  void SetZone(const char* zone) {
    m_zone.reset();
    m_zone.emplace("TZ", zone);
    tzset();
  }

  std::optional<CScopedEnvironment> m_zone;
};

TEST_F(DateClassTest, SettersReplaceFieldsOutOfRangeInsteadOfCarrying) {
  const struct {
    const char* script;
    const char* echo;
  } cases[] = {
      {"d.setMonth(12); echo d.getFullYear(), \"-\", d.getMonth(), \"-\", d.getDate();", "2001-0-10"},
      {"d.setFullYear(1965); echo d.getFullYear(), \"-\", d.getMonth();", "1970-2"},
      {"d.setMonth(5, 20); echo d.getMonth(), \"-\", d.getDate(), \"-\", d.getHours();", "5-20-12"},
      {"d.setHours(1, 2, 3, 4); echo d.getHours(), \":\", d.getMinutes(), \":\", d.getSeconds(), \".\", "
       "d.getMilliseconds();",
       "1:2:3.4"},
      {"d.setDate(40); d.setMinutes(60); echo d.getDate(), \" \", d.getMinutes();", "1 0"},
      // 31 February is the C library's: the matching day of March.
      {"d.setMonth(1, 31); echo d.getMonth(), \"-\", d.getDate();", "2-3"},
      {"d.Date(2002, 3, 4, 5, 6, 7, 8); echo d.getFullYear(), d.getMonth(), d.getDate(), d.getHours(), "
       "d.getMilliseconds();",
       "2002345"
       "8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run(std::string("d = new Date(); ") + c.script), c.echo);
  }
}

TEST_F(DateClassTest, SetTimeTakesSecondsUpTo32BitsAndMillisecondsBeyond) {
  const struct {
    const char* script;
    const char* echo;
  } cases[] = {
      {"d.setTime(1000); echo d.getTime(), \" \", d.getMilliseconds();", "1000000 0"},
      {"d.setTime(2147483648); echo d.getTime(), \" \", d.getMilliseconds(), \" \", d.getUTCSeconds();",
       "2147483648 648 23"},
      {"d.setTime(1.5); echo d.getTime();", "984225600250"},
      {"echo d.valueOf(), \" \", Date.getTime();", "984225600250 984225600250"},
      {"d.Date(86400); echo d.getUTCDate(), \" \", d.getTime();", "2 86400000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run(std::string("d = new Date(); ") + c.script), c.echo);
  }
}

TEST_F(DateClassTest, UtcFunctionsGiveTheInstantAndLeaveTheDate) {
  EXPECT_EQ(Run("d = new Date(); echo d.UTC(2000, 0, 1, 0, 0, 0, 0), \" \", d.getTime(), \" \", "
                "Date.UTC(2000, 0, 1, 0, 0, 0, 0);"),
            "946684800 984225600250 946684800000");
  // Missing fields come from the date's own (and the current) UTC time: 12:00:00.
  EXPECT_EQ(Run("d = new Date(); echo d.UTC(2000, 0, 1), \" \", Date.UTC(2000, 0, 1);"),
            "946728000 946728000250");
}

TEST_F(DateClassTest, UtcFieldsAreExactOnBothSidesOfDaylightSaving) {
  SetZone("Europe/Berlin");
  // Made in winter and in summer: the UTC fields never depend on the moment of making.
  for (const int64_t now : {int64_t{947894400}, int64_t{963619200}}) {
    SCOPED_TRACE(now);
    SetNow(now, 0);
    EXPECT_EQ(Run("d = new Date(); echo d.UTC(2000, 6, 1, 0, 0, 0, 0), \" \", d.UTC(2000, 0, 1, 0, 0, 0, 0), "
                  "\" \", Date.UTC(2000, 6, 1, 0, 0, 0, 0), \" \", d.getTimezoneOffset();"),
              "962409600 946684800 962409600000 -60");
    EXPECT_EQ(
        Run("d = new Date(); d.setUTCFullYear(2000, 6, 1); d.setUTCHours(22, 30); echo d.getUTCHours(), "
            "\":\", d.getUTCMinutes(), \" \", d.getHours(), \" \", d.getUTCDate();"),
        "22:30 0 1");
  }
}

TEST_F(DateClassTest, TimezoneOffsetAndTextsFollowTheZone) {
  SetZone("Etc/GMT-1");
  EXPECT_EQ(
      Run("d = new Date(); echo d.getTimezoneOffset(), \"|\", d.toString(), \"|\", d.toUTCString(), \"|\", "
          "d.toDateString(), \"|\", d.toTimeString(), \"|\", d.format(\"%Y-%m-%d %H:%M\", false, true);"),
      "-60|Sat Mar 10 13:00:00 2001|Sat Mar 10 12:00:00 2001|03/10/01|13:00:00|2001-03-10 12:00");
}

TEST_F(DateClassTest, FormatGivesEmptyForLongTextsAndKeepsTheUserLocaleForms) {
  // 256 characters do not fit: "".
  EXPECT_EQ(
      Run("d = new Date(); s = \"\"; for (i = 0; i < 64; i++) s += \"%Y\"; echo d.format(s, false, false) "
          "== \"\", \"|\", d.format(\"%Y%%#c\", true, false);"),
      "1|2001%#c");
  // The user locale's forms are the plain conversions in that locale (the fixture's user locale
  // is the environment's, "C" here unless set).
  EXPECT_TRUE(QNB::SetUserLocale("C"));
  EXPECT_EQ(Run("d = new Date(); echo d.toLocaleString() == d.toString(), d.toLocaleDateString(), \" \", "
                "d.toLocaleTimeString();"),
            "103/10/01 12:00:00");
}

}  // namespace
