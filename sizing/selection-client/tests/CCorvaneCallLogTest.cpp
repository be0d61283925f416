// CCorvaneCallLogTest.cpp - the call log's rotation and line formats, the wrapper's controller rule.
#include "selection-client/corvane/CCorvaneCallLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "selection-client/corvane/CCorvaneDLLWrapper.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/tests/CorvaneTestEnvironment.h"

namespace {

// Binary mode keeps the size exactly at the given count, and truncation replaces what an earlier
// turn left in the file.
void WriteBytes(const std::string& path, uintmax_t count, char fill) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << std::string(count, fill);
}

// What one scope writes with the given action, read back from a fresh log file.
template <class Action>
std::string LoggedText(const CTempFolder& folder, Action&& action) {
  const std::string path = folder.PathOf("call.txt");
  // Removes the text of the previous call, since the log appends to an existing file. A file that
  // is not there yet is no error.
  std::filesystem::remove(path);
  {
    // The inner block ends the log before the file is read; false leaves out the separator, so the
    // text consists of the action's lines alone.
    CCorvaneCallLog log(path, false);
    action(log);
  }
  return ReadTextFile(path);
}

}  // namespace

TEST(CCorvaneCallLogTest, RotatesOnlyAFileStrictlyAboveTheLimit) {
  CTempFolder folder("corvane-log");
  const std::string path = folder.PathOf("Corvane_logfile.txt");
  const std::string older = path + "_";
  // The limit itself and one byte more, the two sizes between which the behaviour changes.
  for (const uintmax_t size : {CCorvaneCallLog::kRotationBytes, CCorvaneCallLog::kRotationBytes + 1}) {
    SCOPED_TRACE(size);
    WriteBytes(path, size, 'x');
    // Three bytes mark the older generation. Its size afterwards tells whether it was replaced.
    WriteBytes(older, 3, 'o');
    {
      CCorvaneCallLog log(path, false);
      log.Write("%s", "next");
    }
    if (size > CCorvaneCallLog::kRotationBytes) {
      EXPECT_EQ(size, std::filesystem::file_size(older)) << "the full file replaces the older generation";
      EXPECT_EQ("next", ReadTextFile(path));
    } else {
      EXPECT_EQ(3u, std::filesystem::file_size(older));
      // At exactly the limit the file is kept and the four characters of "next" are added behind
      // its contents.
      EXPECT_EQ(size + 4, std::filesystem::file_size(path));
    }
  }
}

TEST(CCorvaneCallLogTest, InactiveScopeWritesNothingAndSeparatorClosesTheScope) {
  CTempFolder folder("corvane-log");
  const std::string path = folder.PathOf("call.txt");
  {
    // An empty path switches the scope off, even with the separator requested.
    CCorvaneCallLog off("", true);
    off.Write("lost\n");
  }
  {
    CCorvaneCallLog log(path, true);
    log.Write("x");
  }
  // The text was written without a line break, yet the dashes start on a line of their own. The
  // end of the scope adds the break, 153 dashes and an empty line, so the file is complete only
  // after the block.
  EXPECT_EQ("x\n" + std::string(153, '-') + "\n\n", ReadTextFile(path));
}

TEST(CCorvaneCallLogTest, DurationsInBothForms) {
  CTempFolder folder("corvane-log");
  // 3725004 ms are 1 h, 2 min, 5 s and 4 ms; the hour form drops the 4 ms. Exactly 3600000 ms
  // already takes that form, while one millisecond less gives 59:59:999. In the short form 65004
  // ms become 01:05:004, with minutes and seconds padded to two digits and milliseconds to three.
  const struct {
    uint32_t milliseconds;
    const char* line;
  } cases[] = {
      {3725004, "\tbenötigte Zeit für Aufruf (HH:mm:ss): 1:02:05\n"},
      {3600000, "\tbenötigte Zeit für Aufruf (HH:mm:ss): 1:00:00\n"},
      {3599999, "\tbenötigte Zeit für Aufruf (mm:ss:msec): 59:59:999\n"},
      {65004, "\tbenötigte Zeit für Aufruf (mm:ss:msec): 01:05:004\n"},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(testCase.line, LoggedText(folder, [&](CCorvaneCallLog& log) {
                CCorvaneDLLWrapper::LogDuration(testCase.milliseconds, log);
              }));
  }
}

TEST(CCorvaneCallLogTest, ParameterLinesShowWhatIsPut) {
  CTempFolder folder("corvane-log");
  // Just these three settings are changed; the remaining values in the expected text are the
  // defaults of the parameters.
  CCorvaneParameters parameters;
  parameters.cooling = CCorvaneParameters::kCoolingLiquid;
  parameters.withAdditionalComponent = true;
  parameters.SetBrakingUnit("QB-1");
  // The over-temperature class selects at most one flag: 1 sets the first, 2 the second, 0
  // neither. The blank behind the dT_100K value belongs to the line.
  const struct {
    int32_t overTemperature;
    const char* lines;
  } cases[] = {
      {0, "\t\tdT_60K_getriebe: false\n\t\tdT_100K: false \n"},
      {1, "\t\tdT_60K_getriebe: true\n\t\tdT_100K: false \n"},
      {2, "\t\tdT_60K_getriebe: false\n\t\tdT_100K: true \n"},
      // A class outside 0-2 puts neither flag, and the log says so.
      {3, "\t\tdT_60K_getriebe: false\n\t\tdT_100K: false \n"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.overTemperature);
    parameters.overTemperature = testCase.overTemperature;
    const std::string text =
        LoggedText(folder, [&](CCorvaneCallLog& log) { CCorvaneDLLWrapper::LogParameters(parameters, log); });
    // The complete text is compared, so the order of the lines, the tabs and the number formats
    // are fixed as well. The component name stays "---" although the component flag is true; the
    // log shows the two independently.
    EXPECT_EQ(
        std::string("\t\tPWMFrequenz: 4\n\t\tfUmgeb: 100.000000\n\t\tBetriebsdrehzahl: 1000\n"
                    "\t\tSpannung: 400.000000\n\t\tSpannungsToleranz: -5.000000\n\t\tZusatzkomponente: ---\n"
                    "\t\tMitZusatz: true\n\t\tCoolingType: ctliquid\n\t\tBeschleunigungszeit: 400\n"
                    "\t\tRVJAnordnung: false\n") +
            testCase.lines +
            "\t\tQRT_auswahl: QB-1\n\t\tZeilenNummer: 1\n\t\tSprache: 0\n\t\tDirektAntriebsauswahl: false\n"
            "\t\tMotormontage: A\n",
        text);
  }
}

TEST(CCorvaneCallLogTest, ControllerRuleForMotorsWithIntegratedDrive) {
  // A controller that begins with TXB is cut to TXB, so TXB01 becomes TXB, but RTXB stays because
  // the letters are not at its start. An empty controller becomes TXB when the motor name contains
  // it and stays empty otherwise. A different controller such as RC-20 wins over the motor name.
  const struct {
    const char* motor;
    const char* controller;
    const char* sent;
  } cases[] = {
      {"MX-4", "TXB01", "TXB"}, {"MX-4", "TXB", "TXB"},         {"MX-TXB-4", "", "TXB"},
      {"MX-4", "", ""},         {"MX-TXB-4", "RC-20", "RC-20"}, {"MX-4", "RTXB", "RTXB"},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(testCase.sent, CCorvaneDLLWrapper::LibraryControllerCode(testCase.motor, testCase.controller))
        << testCase.motor << " / " << testCase.controller;
  }
}
