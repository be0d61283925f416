// CCorvaneWorkerTest.cpp - the worker thread with libcorvane.so registered into a test's own store.
#include "selection-client/corvane/CCorvaneWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "host/curves/CCharacteristicCurveTable.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/RegistrationStore.h"
#include "platform/process/Process.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "selection-client/corvane/CCorvaneDLLWrapper.h"
#include "selection-client/corvane/CCorvaneModule.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/corvane/SelectionWorkerStartup.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/tests/CorvaneTestEnvironment.h"

namespace {

constexpr int32_t kListKindSpindle = 0;
constexpr int32_t kListKindServoAsync = 2;
constexpr int32_t kListKindServo = 5;
constexpr int32_t kListKindSpindleSyn = 3;
constexpr int32_t kListKindS1Syn = 4;
constexpr int32_t kListKindTorqueMain = 6;
constexpr int32_t kListKindTorqueS1 = 7;
constexpr int32_t kListKindTorqueServo = 8;
constexpr int32_t kListKindSpindleHighSpeed = 10;
constexpr int32_t kListKindServoHighSpeed = 12;
constexpr uint32_t kUntouched = std::numeric_limits<uint32_t>::max();

std::string g_shownMessage;

int RecordMessageBox(const std::string& text, const std::string&, unsigned) {
  g_shownMessage = text;
  return kAnswerOk;
}

// Each test's call log lies in its own folder, so tests running at once never share one.
std::string g_callLogFolder;

std::string CallLogPath() { return g_callLogFolder + "/" + CCorvaneDLLWrapper::kLogFileName; }

uintmax_t CallLogSize() {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(CallLogPath(), error);
  return error ? 0 : size;
}

class CCorvaneWorkerTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_callLogFolder = m_environment.Folder().Path();
    CCorvaneWorker::SetCallLogFolder(g_callLogFolder);
    ASSERT_TRUE(CCorvaneWorker::Start()) << LastError();
  }
  void TearDown() override {
    if (CCorvaneWorker::GetInstance().IsRunning()) {
      EXPECT_TRUE(CCorvaneWorker::Stop());
    }
    CCorvaneWorker::SetCallLogFolder("");
  }
  static std::string LastError() {
    CLunexString text;
    return CCorvaneWorker::GetLastError(text);
  }
  // The drives the search finds for the short types, asked from a thread of its own as the
  // sizing program asks.
  static void FindDrivesOf(const char* motorType, const char* controllerType, const char* supplyType,
                           int32_t listKind, CCorvaneParameters& settings, CDrives& drives) {
    uint32_t duration = kUntouched;
    CLunexString motor = motorType, controller = controllerType, supply = supplyType;
    std::thread poster([&] {
      EXPECT_TRUE(CCorvaneWorker::FindCombinations(&duration, &drives, &settings, &motor, &controller,
                                                   &supply, listKind))
          << LastError();
    });
    poster.join();
  }

  CCorvaneTestEnvironment m_environment;
  CCorvaneParameters m_parameters;
  CLunexString m_unknownMotor = "NO-SUCH-MOTOR";
  CLunexString m_controller = "TXB01";
  CLunexString m_supply = "";
};

TEST_F(CCorvaneWorkerTest, StartRegistersAndStopEndsTheThreadAndUnregisters) {
  EXPECT_EQ("", LastError()) << "request 10 succeeds with an empty text";
  EXPECT_NE(std::string::npos, ReadTextFile(m_environment.MachineFile()).find("Corvane.TechData"));

  ASSERT_TRUE(CCorvaneWorker::Stop());
  EXPECT_FALSE(CCorvaneWorker::GetInstance().IsRunning());
  EXPECT_FALSE(CCorvaneWorker::Stop()) << "no worker runs any more";
  EXPECT_EQ(std::string::npos, ReadTextFile(m_environment.MachineFile()).find("Corvane.TechData"));
  const std::string log = ReadTextFile(CallLogPath());
  const std::string ending = " DLL shutdown\n\n" + std::string(153, '-') + "\n\n";
  ASSERT_GE(log.size(), ending.size());
  EXPECT_EQ(ending, log.substr(log.size() - ending.size()));
}

TEST_F(CCorvaneWorkerTest, MissingArgumentCallsNothing) {
  uint32_t duration = kUntouched;
  CDrives drives;
  CWorkingPointsData points;
  CCharacteristicCurveTable curves;
  const CLunexString speeds = "1000;2000";
  const uintmax_t logSize = CallLogSize();
  EXPECT_FALSE(CCorvaneWorker::FindCombinations(&duration, nullptr, &m_parameters, &m_unknownMotor,
                                                &m_controller, &m_supply, kListKindServo));
  EXPECT_FALSE(CCorvaneWorker::FindCombinations(&duration, &drives, &m_parameters, &m_unknownMotor, nullptr,
                                                &m_supply, kListKindServo));
  EXPECT_FALSE(CCorvaneWorker::CalculateCharacteristicLines(&curves, nullptr, &m_unknownMotor, &m_controller,
                                                            &m_supply, kListKindServo));
  EXPECT_FALSE(CCorvaneWorker::GetWorkingPointData(&points, nullptr, &m_parameters, &m_unknownMotor,
                                                   &m_controller, &m_supply, kListKindServo));
  EXPECT_EQ(kUntouched, duration);
  EXPECT_EQ(logSize, CallLogSize());
  EXPECT_EQ("", LastError());
}

TEST_F(CCorvaneWorkerTest, LibraryFailureBecomesTheLastErrorAndIsLogged) {
  uint32_t duration = kUntouched;
  CDrives drives;
  EXPECT_FALSE(CCorvaneWorker::FindCombinations(&duration, &drives, &m_parameters, &m_unknownMotor,
                                                &m_controller, &m_supply, kListKindServo));
  EXPECT_NE(kUntouched, duration);
  const std::string message = LastError();
  EXPECT_FALSE(message.empty());
  const std::string log = ReadTextFile(CallLogPath());
  const size_t call = log.rfind(" Aufruf von FindeKombinationen\n\tProperties:\n");
  ASSERT_NE(std::string::npos, call);
  const std::string entry = log.substr(call);
  // The log shows the caller's controller code, not the one sent.
  EXPECT_NE(
      std::string::npos,
      entry.find(
          "\t\tMotor: NO-SUCH-MOTOR\n\t\tRegler: TXB01\n\t\tSpannungsversorgung: \n\t\tListentyp: 5\n"));
  EXPECT_NE(std::string::npos, entry.find("\tbenötigte Zeit für Aufruf (mm:ss:msec): "));
  EXPECT_NE(std::string::npos, entry.find(message + "\n"));
  EXPECT_EQ(std::string::npos, entry.find("\tAnzahl Resultate: "));
}

TEST_F(CCorvaneWorkerTest, LinearMotorWorkingPointsComeFromTheCurveCalculation) {
  CWorkingPointsData points;
  const CLunexString speeds = "100;200";
  const uintmax_t logSize = CallLogSize();
  EXPECT_FALSE(CCorvaneWorker::GetWorkingPointData(&points, &speeds, &m_parameters, &m_unknownMotor,
                                                   &m_controller, &m_supply,
                                                   CCorvaneDLLWrapper::kListKindLinear));
  const std::string entry = ReadTextFile(CallLogPath()).substr(logSize);
  const size_t note =
      entry.find(" Für ServoLinearmotoren werden die Arbeitspunte nicht durch BerechneArbeitspunkte");
  const size_t curves = entry.find(" Aufruf von BerechneKennlinie\n");
  ASSERT_NE(std::string::npos, note);
  ASSERT_NE(std::string::npos, curves);
  EXPECT_LT(note, curves);
  EXPECT_EQ(std::string::npos, entry.find(" Aufruf von BerechneArbeitspunkte"));
  EXPECT_NE(std::string::npos, entry.find("\t\tListentyp: 9\n"));
}

TEST_F(CCorvaneWorkerTest, RequestTotalsCountEachAnsweredRequestUnderItsType) {
  using Totals = CCorvaneWorker::CRequestTotals;
  auto totals = [] {
    return std::vector<Totals>{CCorvaneWorker::GetRequestTotals(CCorvaneWorker::kRequestWorkingPoints),
                               CCorvaneWorker::GetRequestTotals(CCorvaneWorker::kRequestFindCombinations),
                               CCorvaneWorker::GetRequestTotals(CCorvaneWorker::kRequestLastError)};
  };
  const std::vector<Totals> before = totals();
  CWorkingPointsData points;
  const CLunexString speeds = "1000;2000";
  for (int i = 0; i < 2; ++i) {
    // Unknown motors: answered with a failure, which costs the poster its wait all the same.
    EXPECT_FALSE(CCorvaneWorker::GetWorkingPointData(&points, &speeds, &m_parameters, &m_unknownMotor,
                                                     &m_controller, &m_supply, kListKindServo));
  }
  const std::vector<Totals> after = totals();
  EXPECT_EQ(2, after[0].count - before[0].count);
  EXPECT_GT(after[0].waited, before[0].waited);
  EXPECT_EQ(0, after[1].count - before[1].count) << "no combination request was posted";
  EXPECT_EQ(before[1].waited, after[1].waited);
  EXPECT_EQ(before[2].count, after[2].count);
  EXPECT_EQ(0, CCorvaneWorker::GetRequestTotals(CCorvaneWorker::kLastRequest + 1).count);
  EXPECT_EQ(0, CCorvaneWorker::GetRequestTotals(-1).count);
}

TEST_F(CCorvaneWorkerTest, ConcurrentPostersEachGetTheirOwnArguments) {
  // One poster's request lacks an argument, so the worker must never write its duration; the
  // other's is complete, so its duration is written every time.
  constexpr int kRounds = 20;
  int incompleteWritten = 0;
  int completeUnwritten = 0;
  std::thread incomplete([&] {
    CDrives drives;
    for (int round = 0; round < kRounds; ++round) {
      uint32_t duration = kUntouched;
      if (CCorvaneWorker::FindCombinations(&duration, &drives, nullptr, &m_unknownMotor, &m_controller,
                                           &m_supply, kListKindServo) ||
          duration != kUntouched)
        ++incompleteWritten;
    }
  });
  std::thread complete([&] {
    CDrives drives;
    for (int round = 0; round < kRounds; ++round) {
      uint32_t duration = kUntouched;
      if (CCorvaneWorker::FindCombinations(&duration, &drives, &m_parameters, &m_unknownMotor, &m_controller,
                                           &m_supply, kListKindServo) ||
          duration == kUntouched)
        ++completeUnwritten;
    }
  });
  incomplete.join();
  complete.join();
  EXPECT_EQ(0, incompleteWritten);
  EXPECT_EQ(0, completeUnwritten);
}

TEST_F(CCorvaneWorkerTest, FirstCompleteListRun) {
  // What the program does on its selection page, posted from a thread of its own: the servo
  // list of the invented short types with the default settings (4 kHz, 400 V, -5 %, class
  // "400"), then the working points and curves of one drive found.
  CDrives drives;
  bool found = false;
  uint32_t duration = kUntouched;
  const uintmax_t logSize = CallLogSize();
  CLunexString motor = "SMP080", controller = "DQS010", supply = "DQV120";
  std::thread poster([&] {
    found = CCorvaneWorker::FindCombinations(&duration, &drives, &m_parameters, &motor, &controller, &supply,
                                             kListKindServo);
  });
  poster.join();
  ASSERT_TRUE(found) << LastError();
  EXPECT_NE(kUntouched, duration);
  ASSERT_GT(drives.Headers().GetSize(), 0);
  EXPECT_EQ("ZeilenNummer", drives.Headers()[drives.Headers().GetSize() - 1]);
  // One row each of the main, component, alternative component and alternative runs.
  ASSERT_EQ(4, drives.GetRowCount());
  for (int index = 0; index < drives.GetRowCount(); ++index) {
    SCOPED_TRACE(index);
    const CDrive* drive = drives.GetDrive(index);
    ASSERT_NE(nullptr, drive);
    EXPECT_EQ("SMP080C-____-_", drive->GetMotor());
    EXPECT_EQ("DQS010-_-__", drive->GetRegulator());
    EXPECT_EQ("DQV120-1", drive->GetSupply());
  }
  // The worked combination at 4 kHz in class "400": the controller's peak 36 A below the
  // motor's 40 A, so Mmax = 16 + 0.6 x (36 - 20) Nm, SB 10 x 36 A, Mkb0 0.8 x Icont20 14 A; in
  // class "1,5" the peak is capped at 26 A.
  const CDrive& main = *drives.GetDrive(0);
  EXPECT_DOUBLE_EQ(8.0, main.GetAttribute("M0").ToDouble());
  EXPECT_DOUBLE_EQ(25.6, main.GetAttribute("Mmax").ToDouble());
  EXPECT_DOUBLE_EQ(360.0, main.GetAttribute("SB").ToDouble());
  EXPECT_DOUBLE_EQ(11.2, main.GetAttribute("Mkb0").ToDouble());
  EXPECT_DOUBLE_EQ(19.6, drives.GetDrive(3)->GetAttribute("Mmax").ToDouble());

  const std::string entry = ReadTextFile(CallLogPath()).substr(logSize);
  const size_t call = entry.find(" Aufruf von FindeKombinationen\n\tProperties:\n");
  ASSERT_NE(std::string::npos, call);
  const size_t arguments = entry.find("\tParameter für die Funktion:", call);
  ASSERT_NE(std::string::npos, arguments);
  const std::string properties = entry.substr(call, arguments - call);
  // The call's two heading lines and the 17 parameter lines.
  EXPECT_EQ(2 + 17, std::count(properties.begin(), properties.end(), '\n')) << properties;
  EXPECT_NE(std::string::npos, entry.find("\tAnzahl Resultate: 4\n"));

  CWorkingPointsData points;
  const CLunexString speeds = "1000;2000";
  CLunexString driveMotor = main.GetMotor(), driveController = main.GetRegulator(),
               driveSupply = main.GetSupply();
  CCorvaneParameters settings = m_parameters;
  settings.rowNumber = 1;
  EXPECT_TRUE(CCorvaneWorker::GetWorkingPointData(&points, &speeds, &settings, &driveMotor, &driveController,
                                                  &driveSupply, kListKindServo))
      << LastError();
  EXPECT_EQ(2, points.GetRowCount());
  CCharacteristicCurveTable curves;
  EXPECT_TRUE(CCorvaneWorker::CalculateCharacteristicLines(&curves, &settings, &driveMotor, &driveController,
                                                           &driveSupply, kListKindServo))
      << LastError();
  // The servo list's five named curves: the library's 201 points over the speed range, the first
  // at 0.01 min-1, and in front of them the table's point at standstill with the first values.
  EXPECT_EQ(5, curves.GetNames().GetSize());
  const std::vector<CharacteristicPoint>& curvePoints = curves.GetPoints();
  ASSERT_EQ(202u, curvePoints.size());
  EXPECT_EQ(0.0, curvePoints[0].values[0]);
  EXPECT_DOUBLE_EQ(0.01, curvePoints[1].values[0]);
  for (size_t column = 1; column < curvePoints[0].values.size(); ++column)
    EXPECT_EQ(curvePoints[1].values[column], curvePoints[0].values[column]) << column;

  ASSERT_TRUE(CCorvaneWorker::Stop());
  EXPECT_FALSE(CCorvaneWorker::GetInstance().IsRunning());
  EXPECT_EQ(std::string::npos, ReadTextFile(m_environment.MachineFile()).find("Corvane.Auswahlliste"));
}

TEST_F(CCorvaneWorkerTest, MainSpindleListOfTheSynchronousMotors) {
  // The spindle motor SPQ160, the controller DQC060 and the foreign supply FVS540 by short type
  // with the default settings (4 kHz, 400 V, -5 %): the main run and the run with the
  // controller's additional component give the same row, at the rated speed 5100.01 min-1 where
  // the thermal power meets the supply's 120 kW at its 540 V DC bus, which the tolerance leaves.
  CDrives drives;
  FindDrivesOf("SPQ160", "DQC060", "FVS540", kListKindSpindleSyn, m_parameters, drives);
  ASSERT_EQ(2, drives.GetRowCount());
  for (int index = 0; index < drives.GetRowCount(); ++index) {
    SCOPED_TRACE(index);
    const CDrive& found = *drives.GetDrive(index);
    EXPECT_EQ("SPQ160B-____-_", found.GetMotor());
    EXPECT_EQ("DQC060-_-__", found.GetRegulator());
    EXPECT_EQ("FVS540-1", found.GetSupply());
    EXPECT_EQ("3xAC400V (-5%)", found.GetAttribute("Netz").ToString());
    // The table's cells are rounded to the columns' digits.
    EXPECT_DOUBLE_EQ(41.3, found.GetAttribute("Pd").ToDouble());
    EXPECT_DOUBLE_EQ(77.4, found.GetAttribute("Md").ToDouble());
    EXPECT_DOUBLE_EQ(5100.0, found.GetAttribute("Nnenn").ToDouble());
    EXPECT_DOUBLE_EQ(250.0, found.GetAttribute("Mmax").ToDouble());
    EXPECT_DOUBLE_EQ(2000.0, found.GetAttribute("NMmax").ToDouble());
  }
  const CDrive& drive = *drives.GetDrive(0);

  // The curve of the row found: the library's 201 points and the table's point at standstill.
  CLunexString driveMotor = drive.GetMotor(), driveController = drive.GetRegulator(),
               driveSupply = drive.GetSupply();
  CCorvaneParameters settings = m_parameters;
  settings.rowNumber = 1;
  CCharacteristicCurveTable curves;
  EXPECT_TRUE(CCorvaneWorker::CalculateCharacteristicLines(&curves, &settings, &driveMotor, &driveController,
                                                           &driveSupply, kListKindSpindleSyn))
      << LastError();
  EXPECT_EQ(202u, curves.GetPoints().size());

  // The working points of the row found: at 7000 min-1, above the motor's maximum speed of
  // 6000 min-1, the combination has no torque, so a point there fails against the curves.
  CWorkingPointsData points;
  const CLunexString speeds = "3000;7000";
  ASSERT_TRUE(CCorvaneWorker::GetWorkingPointData(&points, &speeds, &settings, &driveMotor, &driveController,
                                                  &driveSupply, kListKindSpindleSyn))
      << LastError();
  EXPECT_EQ(2, points.GetRowCount());
  for (const char* curve : {"Mmax", "Mkb", "Md"}) {
    SCOPED_TRACE(curve);
    double below = 0.0, above = -1.0;
    ASSERT_TRUE(points.GetValueAtSpeed(below, "3000", curve));
    ASSERT_TRUE(points.GetValueAtSpeed(above, "7000", curve));
    EXPECT_LT(0.0, below);
    EXPECT_EQ(0.0, above);
  }
}

TEST_F(CCorvaneWorkerTest, AMotorHoldingTheKitCodeByChanceFailsSayingWhy) {
  // A spindle motor whose option field reads "TXB0" is taken for a kit motor, and its data name
  // no kit parts: the sizing program learns why the drive cannot be computed.
  CWorkingPointsData points;
  const CLunexString speeds = "3000";
  CLunexString motor = "SPQ160B-TXB0-0", controller = "DQC060-1-NN", supply = "FVS540-1";
  EXPECT_FALSE(CCorvaneWorker::GetWorkingPointData(&points, &speeds, &m_parameters, &motor, &controller,
                                                   &supply, kListKindSpindleSyn));
  EXPECT_NE(std::string::npos,
            LastError().find("SPQ160B-TXB0-0: Der Typcode nennt einen Bausatzmotor, seine Daten nennen aber "
                             "die Typen seiner Teile nicht: Parameter 'Typ_Elektronik' nicht gefunden!"))
      << LastError();
}

TEST_F(CCorvaneWorkerTest, MainSpindleListOfTheAsynchronousMotors) {
  // The asynchronous spindle motor ASM132, the controller DQC018 and the table supply TVS540 by
  // short type with the default settings (4 kHz, 400 V, -5 %): the DC bus at 537.738 V, the
  // controller's continuous chain 8.548 kW from 3390 min-1 on, the maximum chain's 80.11 Nm up
  // to 2715.5 min-1.
  CDrives drives;
  FindDrivesOf("ASM132", "DQC018", "TVS540", kListKindSpindle, m_parameters, drives);
  // The main run and the run with the controller's additional component give the same row.
  ASSERT_EQ(2, drives.GetRowCount());
  for (int index = 0; index < drives.GetRowCount(); ++index) {
    SCOPED_TRACE(index);
    const CDrive& found = *drives.GetDrive(index);
    EXPECT_EQ("ASM132B-____-_", found.GetMotor());
    EXPECT_EQ("DQC018-_-__", found.GetRegulator());
    EXPECT_EQ("TVS540-1", found.GetSupply());
    EXPECT_EQ("3xAC400V (-5%)", found.GetAttribute("Netz").ToString());
    // The table's cells are rounded to the columns' digits.
    EXPECT_DOUBLE_EQ(8.5, found.GetAttribute("Pd").ToDouble());
    EXPECT_DOUBLE_EQ(24.1, found.GetAttribute("Md").ToDouble());
    EXPECT_DOUBLE_EQ(3390.0, found.GetAttribute("Nnenn").ToDouble());
    EXPECT_DOUBLE_EQ(80.1, found.GetAttribute("Mmax").ToDouble());
    EXPECT_DOUBLE_EQ(2715.0, found.GetAttribute("NMmax").ToDouble());
  }
}

TEST_F(CCorvaneWorkerTest, ServoListOfTheAsynchronousMotors) {
  // The same combination in the servo list. The search runs the start class "400" only, the
  // combination's families having no other: the first row at the controller's uncapped peak
  // current 54 A (267.0 % of the rated torque-producing current, 80.1 Nm), the second at its
  // continuous 18 A (80.6 %, 24.2 Nm).
  CDrives drives;
  FindDrivesOf("ASM132", "DQC018", "TVS540", kListKindServoAsync, m_parameters, drives);
  // The main run and the run with the controller's additional component give both rows each.
  ASSERT_EQ(4, drives.GetRowCount());
  for (int index = 0; index < drives.GetRowCount(); ++index) {
    SCOPED_TRACE(index);
    const CDrive& found = *drives.GetDrive(index);
    EXPECT_EQ("ASM132B-____-_", found.GetMotor());
    EXPECT_EQ("DQC018-_-__", found.GetRegulator());
    EXPECT_EQ("TVS540-1", found.GetSupply());
    const bool first = index % 2 == 0;
    // The table's cells are rounded to the columns' digits.
    EXPECT_DOUBLE_EQ(first ? 267.0 : 81.0, found.GetAttribute("SB").ToDouble());
    EXPECT_DOUBLE_EQ(first ? 80.1 : 24.2, found.GetAttribute("Mmax").ToDouble());
    EXPECT_DOUBLE_EQ(24.2, found.GetAttribute("M0").ToDouble());
  }
}

TEST_F(CCorvaneWorkerTest, MainListOfTheTorqueMotors) {
  // The torque motor QRV150, the controller DQC020 and the foreign supply FVS540 by short type,
  // with the default settings: the combination's 100 Nm at the rated 500 min-1 (5.24 kW), the
  // short-time current's 144.25 Nm and the peak current's 200 Nm up to 200 min-1.
  CDrives drives;
  FindDrivesOf("QRV150", "DQC020", "FVS540", kListKindTorqueMain, m_parameters, drives);
  // The main run and the run with the controller's additional component give one row each.
  ASSERT_EQ(2, drives.GetRowCount());
  for (int index = 0; index < drives.GetRowCount(); ++index) {
    SCOPED_TRACE(index);
    const CDrive& found = *drives.GetDrive(index);
    EXPECT_EQ("QRV150B-____-_", found.GetMotor());
    EXPECT_EQ("DQC020-_-__", found.GetRegulator());
    EXPECT_EQ("FVS540-1", found.GetSupply());
    // The table's cells are rounded to the columns' digits.
    EXPECT_DOUBLE_EQ(5.2, found.GetAttribute("Pd").ToDouble());
    EXPECT_DOUBLE_EQ(100.0, found.GetAttribute("Md").ToDouble());
    EXPECT_DOUBLE_EQ(500.0, found.GetAttribute("Nnenn").ToDouble());
    EXPECT_DOUBLE_EQ(144.3, found.GetAttribute("Mkb").ToDouble());
    EXPECT_DOUBLE_EQ(200.0, found.GetAttribute("Mmax").ToDouble());
    EXPECT_DOUBLE_EQ(200.0, found.GetAttribute("NMmax").ToDouble());
  }
}

TEST_F(CCorvaneWorkerTest, ServoListOfTheTorqueMotors) {
  // The same combination in the servo list: the controller's two current sets give peak
  // currents of 250 % and 200 % of the rated current.
  m_parameters.SetAccelerationTime("1,5");
  CDrives drives;
  FindDrivesOf("QRV150", "DQC020", "FVS540", kListKindTorqueServo, m_parameters, drives);
  // The main run and the run with the controller's additional component give both sets each.
  ASSERT_EQ(4, drives.GetRowCount());
  std::vector<double> peaks;
  for (int index = 0; index < drives.GetRowCount(); ++index) {
    const CDrive& found = *drives.GetDrive(index);
    EXPECT_EQ("QRV150B-____-_", found.GetMotor());
    EXPECT_EQ("DQC020-_-__", found.GetRegulator());
    peaks.push_back(found.GetAttribute("SB").ToDouble());
  }
  EXPECT_EQ((std::vector<double>{250.0, 200.0, 250.0, 200.0}), peaks);
}

TEST_F(CCorvaneWorkerTest, S1ListOfTheTorqueMotorsNeedsAnOperatingSpeed) {
  // At 300 min-1 each run keeps the rows of the controller's class 2.0 (80 Nm continuous) and
  // of its continuous current alone (100 Nm). An operating speed of 0 is none given: the search
  // fails and says so instead of finding no combination.
  CCorvaneParameters settings = m_parameters;
  settings.operatingSpeed = 300;
  CDrives drives;
  FindDrivesOf("QRV150", "DQC020", "FVS540", kListKindTorqueS1, settings, drives);
  // The main run and the run with the controller's additional component give two rows each.
  ASSERT_EQ(4, drives.GetRowCount());
  for (int index = 0; index < drives.GetRowCount(); ++index) {
    SCOPED_TRACE(index);
    EXPECT_DOUBLE_EQ(index % 2 == 0 ? 80.0 : 100.0, drives.GetDrive(index)->GetAttribute("Mdn1").ToDouble());
  }

  settings.operatingSpeed = 0;
  CDrives none;
  uint32_t duration = kUntouched;
  CLunexString motor = "QRV150", controller = "DQC020", supply = "FVS540";
  EXPECT_FALSE(CCorvaneWorker::FindCombinations(&duration, &none, &settings, &motor, &controller, &supply,
                                                kListKindTorqueS1));
  EXPECT_NE(std::string::npos, LastError().find("Die Betriebsdrehzahl fehlt")) << LastError();
  EXPECT_EQ(0, none.GetRowCount());
}

TEST_F(CCorvaneWorkerTest, ServoListOfTheLinearMotors) {
  // The linear motor LSQ200 by short type with three controllers and the foreign supply FVS540:
  // DQC010's 15 A peak limits the force to 1500 N at 150 m/min; DQC012 and DQC030 reach the
  // motor's 2000 N at 100 m/min and keep the order they were given.
  CDrives drives;
  FindDrivesOf("LSQ200", "DQC012-1-__:DQC010-2-__:DQC030-2-__", "FVS540", CCorvaneDLLWrapper::kListKindLinear,
               m_parameters, drives);
  // The main run and the run with the controllers' additional component give the three rows each.
  ASSERT_EQ(6, drives.GetRowCount());
  const char* controllers[] = {"DQC010-2-__", "DQC012-1-__", "DQC030-2-__"};
  const double forces[] = {1500.0, 2000.0, 2000.0};
  const double velocities[] = {150.0, 100.0, 100.0};
  for (int index = 0; index < drives.GetRowCount(); ++index) {
    SCOPED_TRACE(index);
    const CDrive& found = *drives.GetDrive(index);
    EXPECT_EQ("LSQ200A-____", found.GetMotor());
    EXPECT_EQ(controllers[index % 3], found.GetRegulator());
    EXPECT_EQ("FVS540-1", found.GetSupply());
    EXPECT_DOUBLE_EQ(forces[index % 3], found.GetAttribute("Fmax").ToDouble());
    EXPECT_DOUBLE_EQ(velocities[index % 3], found.GetAttribute("vFmax").ToDouble());
  }
}

TEST_F(CCorvaneWorkerTest, MainSpindleListOfTheHighSpeedSpindleMotors) {
  // The high-speed spindle motor HSM160, the controller GVZ01 and the foreign supply FVS540 by
  // short type: the motor's corner speeds at the 540 V DC bus, within 80 % of the supply's
  // powers, and one braking unit of the second type beside the controller.
  CDrives drives;
  FindDrivesOf("HSM160", "GVZ01", "FVS540", kListKindSpindleHighSpeed, m_parameters, drives);
  // The main run and the run with the controller's additional component give the same row.
  ASSERT_EQ(2, drives.GetRowCount());
  for (int index = 0; index < drives.GetRowCount(); ++index) {
    SCOPED_TRACE(index);
    const CDrive& found = *drives.GetDrive(index);
    EXPECT_EQ("HSM160B-____-_", found.GetMotor());
    EXPECT_EQ("GVZ01-030-__", found.GetRegulator());
    EXPECT_EQ("FVS540-1", found.GetSupply());
    // The table's cells are rounded to the columns' digits.
    EXPECT_DOUBLE_EQ(7.8, found.GetAttribute("Pd").ToDouble());
    EXPECT_DOUBLE_EQ(20.0, found.GetAttribute("Md").ToDouble());
    EXPECT_DOUBLE_EQ(3727.0, found.GetAttribute("Nnenn").ToDouble());
    EXPECT_DOUBLE_EQ(27.3, found.GetAttribute("Mkb").ToDouble());
    EXPECT_DOUBLE_EQ(40.0, found.GetAttribute("Mmax").ToDouble());
    EXPECT_DOUBLE_EQ(18000.0, found.GetAttribute("Nmax").ToDouble());
    EXPECT_EQ("QRT01.1D", found.GetAttribute("Zusatz(dc-seitig)").ToString());
  }

  // The curve of the row found: the library's 201 points, the table's point at standstill and,
  // since the torques still stand above 0 at the maximum speed, its closing point there.
  const CDrive& drive = *drives.GetDrive(0);
  CLunexString driveMotor = drive.GetMotor(), driveController = drive.GetRegulator(),
               driveSupply = drive.GetSupply();
  CCharacteristicCurveTable curves;
  EXPECT_TRUE(CCorvaneWorker::CalculateCharacteristicLines(
      &curves, &m_parameters, &driveMotor, &driveController, &driveSupply, kListKindSpindleHighSpeed))
      << LastError();
  ASSERT_EQ(203u, curves.GetPoints().size());
  EXPECT_NEAR(18000.01, curves.GetPoints()[201].values[0], 1e-9);
}

TEST_F(CCorvaneWorkerTest, ServoListOfTheHighSpeedSpindleMotors) {
  // The same combination in the servo list: the controller's two current sets give the peak
  // q-currents 47.43 A (the motor's maximum) and 28.46 A against the rated 20 A, with 40 and
  // 26.17 Nm.
  CDrives drives;
  FindDrivesOf("HSM160", "GVZ01", "FVS540", kListKindServoHighSpeed, m_parameters, drives);
  // The main run and the run with the controller's additional component give both sets each.
  ASSERT_EQ(4, drives.GetRowCount());
  std::vector<double> peaks;
  std::vector<double> torques;
  for (int index = 0; index < drives.GetRowCount(); ++index) {
    SCOPED_TRACE(index);
    const CDrive& found = *drives.GetDrive(index);
    EXPECT_EQ("HSM160B-____-_", found.GetMotor());
    EXPECT_EQ("GVZ01-030-__", found.GetRegulator());
    EXPECT_EQ("FVS540-1", found.GetSupply());
    // The table's cells are rounded to the columns' digits.
    peaks.push_back(found.GetAttribute("SB").ToDouble());
    torques.push_back(found.GetAttribute("Mmax").ToDouble());
  }
  EXPECT_EQ((std::vector<double>{237.0, 142.0, 237.0, 142.0}), peaks);
  EXPECT_EQ((std::vector<double>{40.0, 26.2, 40.0, 26.2}), torques);
}

TEST_F(CCorvaneWorkerTest, S1ListOfTheSynchronousMotors) {
  // The same combination at the operating speed 1500 min-1: each run keeps the rows of the
  // controller's short-time classes 2.0 (87.5 Nm continuous, 166.7 Nm for 10 s) and 1.5 (the
  // motor's thermal 93.66 Nm, 162.5 Nm for 10 s); its continuous current alone offers no more.
  CCorvaneParameters settings = m_parameters;
  settings.operatingSpeed = 1500;
  CDrives drives;
  FindDrivesOf("SPQ160", "DQC060", "FVS540", kListKindS1Syn, settings, drives);
  // The main run and the run with the controller's additional component give two rows each.
  ASSERT_EQ(4, drives.GetRowCount());
  for (int index = 0; index < drives.GetRowCount(); ++index) {
    SCOPED_TRACE(index);
    const CDrive& found = *drives.GetDrive(index);
    EXPECT_EQ("SPQ160B-____-_", found.GetMotor());
    EXPECT_EQ("DQC060-_-__", found.GetRegulator());
    const bool first = index % 2 == 0;
    // The table's cells are rounded to the columns' digits.
    EXPECT_DOUBLE_EQ(first ? 87.5 : 93.7, found.GetAttribute("Mdn1").ToDouble());
    EXPECT_DOUBLE_EQ(first ? 166.7 : 162.5, found.GetAttribute("Mkz(10s)").ToDouble());
    EXPECT_DOUBLE_EQ(1500.0, found.GetAttribute("n1").ToDouble());
  }
}

TEST_F(CCorvaneWorkerTest, ThreadEndsAlsoWhenDeinitFails) {
  // A machine part below a plain file cannot be rewritten, so the unregistration fails.
  const std::string plainFile = m_environment.Folder().PathOf("plain");
  std::ofstream(plainFile) << "x";
  SetMachineRegistrationFile(plainFile + "/classes.ini");
  EXPECT_FALSE(CCorvaneWorker::Stop());
  EXPECT_FALSE(CCorvaneWorker::GetInstance().IsRunning());
}

// The worker over a stand-in of the library that throws from the call the test names, once.
class CCorvaneWorkerExceptionTest : public ::testing::Test {
protected:
  static constexpr int kThrowInFindeKombinationen = 1;
  static constexpr int kThrowInPutDirectSelection = 2;

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(m_server.Open(THROWING_TEST_SERVER_PATH, error)) << error;
    m_setThrow = reinterpret_cast<void (*)(int)>(m_server.FindExport("ThrowingTestServerSetThrow"));
    const auto message =
        reinterpret_cast<const char* (*)()>(m_server.FindExport("ThrowingTestServerMessage"));
    ASSERT_NE(nullptr, m_setThrow);
    ASSERT_NE(nullptr, message);
    m_message = message();
    CCorvaneModule::GetInstance().SetLibraryPath(THROWING_TEST_SERVER_PATH);
    CCorvaneWorker::SetCallLogFolder(m_environment.Folder().Path());
    QNLogTrace::Destroy();
    QNLogTrace::GetInstance().SetFileName(m_environment.Folder().PathOf("process-log.txt").c_str());
    QNLogTrace::GetInstance().Enable();
    ASSERT_TRUE(CCorvaneWorker::Start()) << LastError();
  }
  void TearDown() override {
    if (CCorvaneWorker::GetInstance().IsRunning()) {
      EXPECT_TRUE(CCorvaneWorker::Stop());
    }
    CCorvaneModule::GetInstance().SetLibraryPath("");
    CCorvaneWorker::SetCallLogFolder("");
    QNLogTrace::Destroy();
  }
  static std::string LastError() {
    CLunexString text;
    return CCorvaneWorker::GetLastError(text);
  }
  std::string ProcessLog() {
    QNLogTrace::GetInstance().Flush();
    std::ifstream in(m_environment.Folder().PathOf("process-log.txt"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  CCorvaneTestEnvironment m_environment;
  CServerLibrary m_server;
  void (*m_setThrow)(int) = nullptr;
  std::string m_message;
};

TEST_F(CCorvaneWorkerExceptionTest, ExceptionInsideARequestGivesFalseAndTheNextRequestIsServed) {
  // Thrown inside the calculation the wrapper catches it and keeps its text as the last error;
  // thrown while the settings are copied it leaves the wrapper and the worker catches it. Either
  // way the request gives false, its table stays empty and the same request is served next.
  struct SCase {
    int call;
    const char* lastError;  // null: the wrapper's last error stays as it was
  };
  const SCase cases[] = {
      {kThrowInFindeKombinationen, "CCorvaneDLLWrapper::FindCombinations(...) - Exception occured: "},
      {kThrowInPutDirectSelection, nullptr},
  };
  CCorvaneParameters parameters;
  CLunexString motor = "SMP080", controller = "DQS010", supply = "DQV120";
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.call);
    const std::string errorBefore = LastError();
    m_setThrow(test.call);
    CDrives failed;
    uint32_t duration = kUntouched;
    EXPECT_FALSE(CCorvaneWorker::FindCombinations(&duration, &failed, &parameters, &motor, &controller,
                                                  &supply, kListKindServo));
    EXPECT_EQ(0, failed.GetRowCount());
    if (test.lastError != nullptr) {
      EXPECT_EQ(test.lastError + m_message, LastError());
      EXPECT_NE(kUntouched, duration) << "the failed calculation's time is still reported";
    } else {
      EXPECT_EQ(errorBefore, LastError());
      EXPECT_NE(std::string::npos,
                ProcessLog().find("CCorvaneWorker - Exception occured: " + m_message + "\n"));
    }
    CDrives served;
    EXPECT_TRUE(CCorvaneWorker::FindCombinations(&duration, &served, &parameters, &motor, &controller,
                                                 &supply, kListKindServo))
        << LastError();
    EXPECT_GT(served.GetRowCount(), 0);
  }
  EXPECT_TRUE(CCorvaneWorker::Stop());
  EXPECT_FALSE(CCorvaneWorker::GetInstance().IsRunning());
  EXPECT_EQ(std::string::npos, ReadTextFile(m_environment.MachineFile()).find("Corvane.Auswahlliste"));
}

TEST(CCorvaneDLLWrapperTest, CallLogMovesToTheStateFolderWhenTheProgramFolderRefusesIt) {
  CCorvaneTestEnvironment environment;
  // A program folder that is a plain file refuses the log to every user, root included.
  const std::string plainFile = environment.Folder().PathOf("program");
  std::ofstream(plainFile) << "x";
  CCorvaneDLLWrapper wrapper;
  wrapper.SetProgramFolder(plainFile);
  ASSERT_TRUE(wrapper.Init(true)) << wrapper.GetLastError();
  const std::string expected = environment.Folder().PathOf("state/mekasto/Corvane_logfile.txt");
  EXPECT_EQ(expected, wrapper.GetLogFilePath());
  EXPECT_FALSE(wrapper.Init(true));
  EXPECT_EQ("CCorvaneDLLWrapper::Init() - adapter already initialised -> don't do that twice",
            wrapper.GetLastError());
  EXPECT_TRUE(wrapper.Deinit());
  const std::string log = ReadTextFile(expected);
  EXPECT_EQ(0u, log.find("\n")) << "each call begins with its time stamp";
  EXPECT_NE(std::string::npos, log.find(" ->  start DLL initialisation\n"));
  EXPECT_NE(std::string::npos, log.find(" ->  DLL shutdown\n"));
}

TEST(CCorvaneWorkerCallLogTest, SwitchedOffTheWorkerWritesNoCallLog) {
  CCorvaneTestEnvironment environment;
  CCorvaneWorker::SetCallLogFolder(environment.Folder().Path());
  CCorvaneWorker::SetCallLogging(false);
  ASSERT_TRUE(CCorvaneWorker::Start());
  CCorvaneParameters parameters;
  CDrives drives;
  uint32_t duration = 0;
  CLunexString motor = "NO-SUCH-MOTOR", controller = "TXB01", supply = "";
  EXPECT_FALSE(CCorvaneWorker::FindCombinations(&duration, &drives, &parameters, &motor, &controller, &supply,
                                                kListKindServo));
  EXPECT_TRUE(CCorvaneWorker::Stop());
  CCorvaneWorker::SetCallLogging(true);
  CCorvaneWorker::SetCallLogFolder("");
  // The folder is tried for writing, so the file may be there, but nothing is written into it.
  EXPECT_EQ("", ReadTextFile(environment.Folder().PathOf(CCorvaneDLLWrapper::kLogFileName)));
}

TEST(CCorvaneWorkerCallLogTest, OnlyTheCatalogueSettingFalseSwitchesTheCallLogOff) {
  struct SCase {
    const char* setting;  // null: no key
    bool written;
  };
  const SCase cases[] = {{nullptr, true}, {"false", false}, {"true", true}, {"", true}, {"FALSE", true}};
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.setting == nullptr ? "no key" : row.setting);
    CCorvaneTestEnvironment environment;
    CCorvaneWorker::SetCallLogFolder(environment.Folder().Path());
    (void)CQNSStore::Remove("CATALOG.SELECTION.CALL_LOG");
    if (row.setting != nullptr) {
      ASSERT_TRUE(CQNSStore::SetString("CATALOG.SELECTION.CALL_LOG", row.setting));
    }
    ApplyCallLogSetting();
    ASSERT_TRUE(CCorvaneWorker::Start());
    EXPECT_TRUE(CCorvaneWorker::Stop());
    const std::string log = ReadTextFile(environment.Folder().PathOf(CCorvaneDLLWrapper::kLogFileName));
    EXPECT_EQ(row.written, log.find(" ->  start DLL initialisation\n") != std::string::npos) << log;
  }
  (void)CQNSStore::Remove("CATALOG.SELECTION.CALL_LOG");
  CCorvaneWorker::SetCallLogging(true);
  CCorvaneWorker::SetCallLogFolder("");
}

TEST(CCorvaneDLLWrapperTest, DeinitWithoutInitIsRefused) {
  CCorvaneDLLWrapper wrapper;
  EXPECT_FALSE(wrapper.Deinit());
  EXPECT_EQ("CCorvaneDLLWrapper::Deinit(...) - Error: adapter not initialised", wrapper.GetLastError());
}

TEST(SelectionWorkerStartupTest, FailedStartShowsTheWorkersLastErrorAndStopEndsTheThread) {
  CCorvaneTestEnvironment environment;
  CScopedEnvironment result("REGISTER_TEST_SERVER_RESULT", "8000FFFF");
  CCorvaneModule::GetInstance().SetLibraryPath(REGISTER_TEST_SERVER_PATH);
  CCorvaneWorker::SetCallLogFolder(environment.Folder().Path());
  SetMessageBoxHandler(RecordMessageBox);
  g_shownMessage.clear();
  const bool started = StartSelectionWorker();
  SetMessageBoxHandler(nullptr);
  EXPECT_FALSE(started);
  EXPECT_EQ(
      "CCorvaneDLLWrapper::Init() - error on calling CCorvaneModule::Register() - DllRegisterServer failed : "
      "CCorvaneModule::Register() - DllRegisterServer failed with a catastrophic failure (E_UNEXPECTED)",
      g_shownMessage);
  EXPECT_FALSE(StopSelectionWorker()) << "nothing was registered to shut down";
  EXPECT_FALSE(CCorvaneWorker::GetInstance().IsRunning());
  // The library loaded for the failed registration stays until the module goes at process exit.
  CCorvaneModule& module = CCorvaneModule::GetInstance();
  EXPECT_TRUE(module.IsLoaded());
  EXPECT_TRUE(module.Unregister());
  module.SetLibraryPath("");
  CCorvaneWorker::SetCallLogFolder("");
}

TEST_F(CCorvaneWorkerTest, ProductQueriesSendTheListWithoutTheWildcard) {
  CLunexStringList products;
  for (const char* code : {"_ALL_", "HCS01.1E-100-X", "HCS01.1E-080-X"}) products.Add(code);
  CLunexStringList controllers;
  ASSERT_TRUE(CCorvaneWorker::GetRegulatorsForAdditionalComponents(&controllers, &products));
  EXPECT_EQ((std::vector<std::string>{"_ALL_", "HCS01.1E-100-X"}),
            std::vector<std::string>(controllers.begin(), controllers.end()));

  CLunexStringList none;
  none.Add("_ALL_");
  none.Add("HCS01");
  CLunexStringList empty;
  EXPECT_FALSE(CCorvaneWorker::GetRegulatorsForAdditionalComponents(&empty, &none));
  EXPECT_EQ(0, empty.GetSize()) << "no wildcard goes in front of an empty answer";

  CLunexStringList components;
  components.Add("replaced");
  CLunexStringList chokes;
  for (const char* code : {"KCS01.1-008-N", "_ALL_"}) chokes.Add(code);
  ASSERT_TRUE(CCorvaneWorker::GetAdditionalComponents(&components, &chokes));
  EXPECT_EQ(std::vector<std::string>{"DRK01-012"},
            std::vector<std::string>(components.begin(), components.end()));

  const std::string log = ReadTextFile(CallLogPath());
  EXPECT_NE(std::string::npos, log.find(" Aufruf von ReglerZusatz\n\tParameter für die Funktion:\n\t\tprods: "
                                        "HCS01.1E-100-X:HCS01.1E-080-X\n"));
  EXPECT_NE(std::string::npos,
            log.find(" Aufruf von GeneriereZusatz\n\tParameter für die Funktion:\n\t\tprods: "
                     "KCS01.1-008-N:\n"));
  EXPECT_NE(std::string::npos, log.find("\tResultate - Zusatzkomponenten: DRK01-012\n"));
  EXPECT_FALSE(CCorvaneWorker::GetAdditionalComponents(&components, nullptr));
}

TEST_F(CCorvaneWorkerTest, TypeQueriesAskForTheDriveFamilyOnlyWithAController) {
  const CLunexString cooling = "Luefter";
  const CLunexString driveFamily = "";
  const CLunexString motorFamily = "NO-SUCH-FAMILY";
  const CLunexString noController = "";
  CLunexStringList types;
  const uintmax_t before = CallLogSize();
  EXPECT_FALSE(
      CCorvaneWorker::GetMotorTypes(&types, &cooling, &driveFamily, &motorFamily, &noController, 400.0));
  const std::string first = ReadTextFile(CallLogPath()).substr(before);
  EXPECT_EQ(std::string::npos, first.find("GetAntriebsfamilie"));
  EXPECT_NE(std::string::npos,
            first.find(" Aufruf von HoleTypenschluessel\n\tProperties:\n\t\tCoolingType: "
                       "ctsurface\n\tParameter für die Funktion:\n\t\tVT: NO-SUCH-FAMILY\n"));
  EXPECT_NE(std::string::npos, first.find("\tResultate - Motoren: keine\n"));

  const uintmax_t middle = CallLogSize();
  EXPECT_FALSE(
      CCorvaneWorker::GetRegulatorTypes(&types, &cooling, &driveFamily, &motorFamily, &m_controller, 400.0));
  const std::string second = ReadTextFile(CallLogPath()).substr(middle);
  const size_t family = second.find(" Aufruf von GetAntriebsfamilie\n");
  const size_t keys = second.find(" Aufruf von HoleTypenschluessel\n");
  ASSERT_NE(std::string::npos, family);
  ASSERT_NE(std::string::npos, keys);
  EXPECT_LT(family, keys);
  EXPECT_NE(std::string::npos,
            second.find("\t\tSpannung: 400.000000\n\tParameter für die Funktion:\n\t\tVT: TXB01\n"));
  EXPECT_NE(std::string::npos, second.find("\tResultate - Regler: keine\n"));
}

TEST(CCorvaneDLLWrapperCatalogueTest, QueriesNeedAnInitialisedAdapter) {
  CCorvaneDLLWrapper wrapper;
  CLunexStringList list;
  CLunexString family;
  const CLunexString empty;
  EXPECT_FALSE(wrapper.GetMotorSizes(list, empty, empty, empty));
  EXPECT_EQ("CCorvaneDLLWrapper::GetMotorSizes(...) - adapter not initialised", wrapper.GetLastError());
  EXPECT_FALSE(wrapper.GetDriveFamily(family, empty, empty));
  EXPECT_EQ("CCorvaneDLLWrapper::GetDriveFamily(...) - adapter not initialised", wrapper.GetLastError());
  EXPECT_FALSE(wrapper.GetRegulatorsForAdditionalComponents(list, list));
  EXPECT_EQ("CCorvaneDLLWrapper::GetRegulatorsForAdditionalComponents(...) - adapter not initialised",
            wrapper.GetLastError());
}

}  // namespace
