// CWinderTechnicalTester.cpp - the test of an S1 drive on a winder at both roll diameters.
#include "motor-search/types/winder/CWinderTechnicalTester.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "catalogue/units/UnitFormatTable.h"
#include "foundation/log/QNLogTrace.h"
#include "motion/evaluation/CFailureReasons.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/types/s1/CS1Filter.h"
#include "motor-search/types/servo-rotative/ServoRotativeLimitChecks.h"
#include "motor-search/types/servo-rotative/ServoRotativePointChecks.h"
#include "motor-search/types/winder/CWinderTechnicalSearchData.h"
#include "motor-search/types/winder/CWinderTechnicalSearchDataCache.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"

namespace {

// Uses the same eight significant digits as BuildWinderSpeedList, so the speed looked up in the
// table has the digits of the speed that was requested: 1234.56789 becomes 1234.5679. The decimal
// point is kept here, whereas the list turns it into a comma.
CLunexString WinderSpeedText(double speed) {
  char text[64];
  (void)std::snprintf(text, sizeof text, "%.8g", speed);
  return text;
}

// Wraps the value, converted to the given unit, so that comparisons and products run in CPQCalc.
CPQCalc WinderNumber(const CQNTechvalue& value, const char* unit) { return CPQCalc(value.GetValue(unit)); }

// The flags of the three curves for one diameter.
struct SWinderCurveFlags {
  // The two constants below fill these fields by position, so the order here and there must stay
  // the same. The field md serves the continuous torque and also a phase longer than 60 s.
  unsigned md, mkz10, mkz60, md0;
};
// The flags are tabled rather than computed, because the bits of a pair have no fixed distance:
// 0x4 and 0x8 for Md, but 0x1000 and 0x80 for Mkz60.
constexpr SWinderCurveFlags kMaximalFlags = {kWinderReasonMaxAboveMd, kWinderReasonMaxAboveMkz10,
                                             kWinderReasonMaxAboveMkz60, kWinderReasonMaxAboveMd0};
constexpr SWinderCurveFlags kMinimalFlags = {kWinderReasonMinAboveMd, kWinderReasonMinAboveMkz10,
                                             kWinderReasonMinAboveMkz60, kWinderReasonMinAboveMd0};

}  // namespace

CLunexString BuildWinderSpeedList(CWinderTechnicalSearchData& searchData) {
  const double minimal = searchData.GetN(true).GetValue("64");
  const double maximal = searchData.GetN(false).GetValue("64");
  char text[128];
  // At one web speed the small roll turns faster, so the minimal diameter normally has the higher
  // speed and the else branch runs. Speeds of 1200 at the minimal and 300 at the maximal diameter
  // give "300;1200". Equal speeds appear twice.
  if (maximal > minimal) {
    (void)std::snprintf(text, sizeof text, "%.8g;%.8g", minimal, maximal);
  } else {
    (void)std::snprintf(text, sizeof text, "%.8g;%.8g", maximal, minimal);
  }
  std::string list = text;
  for (char& c : list) {
    // The semicolon separates the speeds, so a decimal comma stays unambiguous:
    // "127.32395;381.97186" becomes "127,32395;381,97186".
    if (c == '.') c = ',';
  }
  return list;
}

CQNTechvalue GetCurveValueAtSpeed(const CWorkingPointsData& table, const CQNTechvalue& speed,
                                  const char* column) {
  // The 0 stays when the lookup fails. CheckDiameter then compares against a curve without torque,
  // so a load above 0 fails instead of passing unchecked.
  CQNTechvalue torque("37", 0);
  double value = 0;
  if (table.GetValueAtSpeed(value, WinderSpeedText(speed.GetValue("64")), column))
    torque.SetValue("37", value);
  return torque;
}

void CWinderTechnicalTester::StoreResultValues(CDrive* drive, ABaseTechnicalSearchDataCache* cache) {
  auto* winder = dynamic_cast<CWinderTechnicalSearchDataCache*>(cache);
  // Without a winder cache or a drive nothing is written and nothing is reported.
  if (winder == nullptr || drive == nullptr) return;
  // The torque to hold is 0, since a winder's roll holds no weight. A brake that is not found is
  // merely logged here; the inertia ratio below is still stored.
  if (m_filter != nullptr && !m_filter->GetHoldingBrakeOption().GetBrakeValues(
                                 drive->GetBrakeValues(), drive->GetMotor(), CQNTechvalue("37", 0))) {
    QNLogTrace::GetInstance().Printf("Winder tester: no holding brake for the motor %s\n",
                                     drive->GetMotor().c_str());
  }
  // The argument false selects the maximal diameter, so the one ratio kept with the drive is that
  // of the full roll.
  drive->SetString("JExt/JM",
                   FormatTechValueText(winder->GetInertiaFactor(false), GetUnitFormatTable(), false, false));
}

bool CWinderTechnicalTester::Test(char& optionDigit, SpeedPointLists& points, CWorkingPointsData& table,
                                  ABaseTechnicalSearchDataCache* cache, CSearchReport& report) {
  auto* searchData = dynamic_cast<CWinderTechnicalSearchData*>(m_searchData);
  auto* winder = dynamic_cast<CWinderTechnicalSearchDataCache*>(cache);
  const auto* filter = dynamic_cast<const CS1Filter*>(m_filter);
  // All four are used without a further check from here on, by CheckDiameter and
  // RequestWorkingPoints too, so this test must stay ahead of them.
  if (searchData == nullptr || winder == nullptr || filter == nullptr || m_drive == nullptr) {
    report.SetReasonForCurrentDrive(CFailureReasons::kCalculationErrors, kWinderReasonWrongData);
    return false;
  }
  const CLunexString speeds = BuildWinderSpeedList(*searchData);
  // A curve is read from the first row of its speed: rows of an earlier request would hide these.
  table.Clear();
  if (speeds.empty() || !RequestWorkingPoints(table, speeds)) {
    report.SetReasonForCurrentDrive(CFailureReasons::kCalculationErrors, kWinderReasonNoWorkingPoints);
    return false;
  }
  // CheckDiameter only appends, so the lists are emptied once before both diameters. After a
  // failure they hold the points accepted up to the failing check.
  points.Clear();
  // The evaluation stops at the first failure: when the maximal diameter fails, the minimal one is
  // not judged and cannot replace the reason already set.
  if (!CheckDiameter(points, table, *searchData, *winder, *filter, report, false) ||
      !CheckDiameter(points, table, *searchData, *winder, *filter, report, true))
    return false;
  // The brake is asked for after both diameters have passed, so a torque failure takes precedence
  // over a missing brake as the drive's reason.
  if (!filter->GetHoldingBrakeOption().IsSatisfied(optionDigit, CQNTechvalue("37", 0), m_drive->GetMotor(),
                                                   m_drive->GetRegulator())) {
    report.SetReasonForCurrentDrive(CFailureReasons::kFilterCauses, kWinderReasonBrake);
    return false;
  }
  return true;
}

bool CWinderTechnicalTester::CheckDiameter(SpeedPointLists& points, const CWorkingPointsData& table,
                                           CWinderTechnicalSearchData& searchData,
                                           CWinderTechnicalSearchDataCache& cache,
                                           const ATorqueFilter& filter, CSearchReport& report,
                                           bool minimal) const {
  const SWinderCurveFlags& flags = minimal ? kMinimalFlags : kMaximalFlags;
  // A factor of 0 or below counts as not set and becomes 1, because multiplying by it would make
  // every load pass.
  const double continuousFactor =
      filter.GetEffectiveTorqueFactor() > 0 ? filter.GetEffectiveTorqueFactor() : 1.0;
  const double peakFactor = filter.GetMaximumTorqueFactor() > 0 ? filter.GetMaximumTorqueFactor() : 1.0;
  const CQNTechvalue& speed = searchData.GetN(minimal);
  const double n = speed.GetValue("64");
  // The curves are read at this diameter's own motor speed, so the same drive can have different
  // limits for the empty and for the full roll.
  const CPQCalc md = WinderNumber(GetCurveValueAtSpeed(table, speed, "Md"), "37");
  const CPQCalc mkz10 = WinderNumber(GetCurveValueAtSpeed(table, speed, "Mkz10s"), "37");
  const CPQCalc mkz60 = WinderNumber(GetCurveValueAtSpeed(table, speed, "Mkz60s"), "37");
  // Answers false so that a check can set its reason and leave in a single return statement.
  const auto fail = [&report](unsigned flag) {
    report.SetReasonForCurrentDrive(CFailureReasons::kTechnicalCauses, flag);
    return false;
  };

  const CQNTechvalue& continuous = cache.GetMResult_cont(minimal);
  // The factor scales the load, not the curve: a torque of 10 with the factor 1.2 is judged as 12
  // and fails against a curve value of 11. A load exactly on the curve passes. The point stored
  // next keeps the unscaled torque.
  if (CPQCalc(std::fabs(continuous.GetValue("37"))) * continuousFactor > md) return fail(flags.md);
  points.continuous.emplace_back(n, continuous.GetValue("37"));

  // A phase of at most 10 s is judged by the 10-second curve, of at most 60 s by the 60-second
  // one, a longer one by the continuous curve.
  const auto judgePhase = [&](const CQNTechvalue& torque, const CQNTechvalue& time) {
    // The braking torque may be negative, so its magnitude is judged, while the stored point keeps
    // the sign.
    const CPQCalc x = CPQCalc(std::fabs(torque.GetValue("37"))) * peakFactor;
    const CPQCalc t = WinderNumber(time, "16");
    const double value = torque.GetValue("37");
    // The limits belong to the shorter class: exactly 10 s is judged by Mkz10s, 10.5 s by Mkz60s,
    // and exactly 60 s still by Mkz60s. The point goes into the list that belongs to the judged
    // curve.
    if (t <= 10.0) {
      if (x > mkz10) return fail(flags.mkz10);
      points.maximum.emplace_back(n, value);
    } else if (t <= 60.0) {
      if (x > mkz60) return fail(flags.mkz60);
      points.shortTime.emplace_back(n, value);
    } else {
      if (x > md) return fail(flags.md);
      points.continuous.emplace_back(n, value);
    }
    return true;
  };
  if (!judgePhase(cache.GetMResult_acc(minimal), searchData.tBeschl)) return false;
  // The braking phase has its own time, so it may be judged by another curve than the
  // acceleration.
  if (!judgePhase(cache.GetMResult_dec(minimal), searchData.tBrems)) return false;

  // Only a factor that lowers the torque applies at standstill.
  double standstill = std::fabs(continuous.GetValue("37"));
  // With a continuous torque of 10 the factor 0.8 gives 8, while the factors 1.5 and 0 both leave
  // 10.
  if (filter.GetEffectiveTorqueFactor() > 0 && filter.GetEffectiveTorqueFactor() < 1)
    standstill *= filter.GetEffectiveTorqueFactor();
  // The continuous torque is the one judged at standstill; the phase torques take no part.
  if (ExceedsStandstillTorque(speed, CQNTechvalue("37", standstill))) return fail(flags.md0);

  // The inertia ratio is the last check, so its answer is the answer for this diameter.
  return CheckInertiaRatio(report, filter, WinderNumber(cache.GetInertiaFactor(minimal), "1"));
}

bool CWinderTechnicalTester::ExceedsStandstillTorque(const CQNTechvalue& speed,
                                                     const CQNTechvalue& torque) const {
  // Without a drive there is no limit to exceed; Test has refused that case before it gets here.
  if (m_drive == nullptr) return false;
  const CPQCalc n0 = ReadDriveValue(*m_drive, "n0");
  const CPQCalc md0 = ReadDriveValue(*m_drive, "Md0");
  // Above n0 the standstill limit does not apply, whatever the torque. At or below n0 a torque
  // equal to Md0 is still allowed.
  return WinderNumber(speed, "64") <= n0 && CPQCalc(std::fabs(torque.GetValue("37"))) > md0;
}

bool CWinderTechnicalTester::RequestWorkingPoints(CWorkingPointsData& table, const CLunexString& speeds) {
  // Needs a drive: m_drive is used unchecked, and Test has already returned when it is null. Being
  // virtual, the request can be replaced by a derived class that supplies its own table.
  return RequestServoWorkingPoints(*m_drive, table, speeds);
}
