// CRollFeedFeedTableData.h - the roll feed's feed table: for feed lengths in equal steps from the
// smallest to the largest, the stroke that the same velocity, acceleration and law give.
//
// Each row tells the stroke's time with the settling, the stroke rate it allows, its peak speed
// and acceleration and whether the ramps leave a constant run (trapeze) or not (triangle). The
// page shows the rows and a diagram of the feed length over the stroke rate; the motor search
// takes a few telling rows as extra load cases.
#pragma once

#include <memory>
#include <vector>

#include "motion/special/ARollFeedBaseData.h"

class CLunexStringList;
class CMotionProfile;

struct RollFeedTableRow {
  double feedLength = 0;        // "3"
  double time = 0;              // "16": the stroke and the settling
  double strokeRate = 0;        // "99"
  double peakSpeed = 0;         // "20"
  double peakAcceleration = 0;  // "81"
  bool triangle = false;
};

class CRollFeedFeedTableData : public ARollFeedBaseData {
public:
  static constexpr int kCurrentVersion = 2;

  CRollFeedFeedTableData();
  CRollFeedFeedTableData(const CRollFeedFeedTableData& other);

  // Reads node.FEED_TABLE (when it has a VERSION) and the values of node.DATA; answers the
  // values' load result. The stored size is trusted only as far as rows are stored.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  [[nodiscard]] bool Save(const CLunexString& node) override;
  void ReadFromDialog(const CLunexString& /*root*/) override {}
  void WriteToDialog(const CLunexString& /*root*/) override {}
  // Both lengths to 0 and the table emptied, also on the page of the session being served.
  void SetDefaults() override;
  [[nodiscard]] bool CreateMotionProfile(CMotionProfile& /*profile*/, CLunexString& /*message*/) override {
    return false;
  }
  CLunexString GetDialogNode() override {
    return "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROLL_FEED.VORSCHUBTABELLE";
  }

  // Rebuilds the rows for the session's row-count setting; a length whose stroke cannot be made
  // gives no row.
  void Calculate(const CLunexString& session, const CQNTechvalue& maxLength, const CQNTechvalue& minLength,
                 const CQNTechvalue& feedTime, const CQNTechvalue& feedAngle,
                 const CQNTechvalue& transientTime, const CQNTechvalue& velocity,
                 const CQNTechvalue& acceleration, bool angleSelected, const CLunexString& law);
  // The stroke over one feed length; false for a length of 0 or a stroke the assistants refuse.
  // Time and stroke rate are filled whenever the length is not 0.
  [[nodiscard]] static bool ComputeRow(const CQNTechvalue& feedLength, const CQNTechvalue& feedTime,
                                       const CQNTechvalue& feedAngle, const CQNTechvalue& transientTime,
                                       const CQNTechvalue& velocity, const CQNTechvalue& acceleration,
                                       bool angleSelected, const CLunexString& law, CQNTechvalue& time,
                                       CQNTechvalue& strokeRate, CQNTechvalue& peakSpeed,
                                       CQNTechvalue& peakAcceleration, bool& triangle);
  void AddRow(const CQNTechvalue& feedLength, const CQNTechvalue& time, const CQNTechvalue& strokeRate,
              const CQNTechvalue& peakSpeed, const CQNTechvalue& peakAcceleration, bool triangle);
  void ClearTable(const CLunexString& session);
  void WriteRowsToPage(const CLunexString& session);
  // The diagram's picture for the page, or the empty picture when it cannot be drawn.
  void WriteImage(const CLunexString& session);
  [[nodiscard]] bool GetCurvePoints(std::vector<std::pair<double, double>>& points) const;
  bool IsOldVersion() const { return m_version < kCurrentVersion; }
  // The rows the motor search takes as load cases: the first, the last, and around the last
  // change from triangle to trapeze.
  [[nodiscard]] bool SelectCases(std::vector<int>& rows) const;
  // The row's stroke with its settling and rest as a new profile; null for a row not held or a
  // stroke that cannot be made.
  std::unique_ptr<CMotionProfile> BuildCaseProfile(int row, const CQNTechvalue& transientTime,
                                                   const CLunexString& law) const;
  [[nodiscard]] bool GetTotalsRows(std::vector<CLunexStringList>& rows) const;
  [[nodiscard]] bool GetTableRows(std::vector<CLunexStringList>& rows) const;

  const std::vector<RollFeedTableRow>& GetRows() const { return m_rows; }
  int GetVersion() const { return m_version; }
  // The intervals the table is divided into for the session: the setting, 10 when absent, at
  // most kMaxRollFeedTableIntervals.
  static int GetRowCountSetting(const CLunexString& session);

private:
  void SetOwnDefaults();

  std::vector<RollFeedTableRow> m_rows;
  int m_version = kCurrentVersion;
};
