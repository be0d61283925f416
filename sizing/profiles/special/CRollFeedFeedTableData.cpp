// CRollFeedFeedTableData.cpp - the feed table's rows, their store forms, the diagram and the
// load cases.
#include "profiles/special/CRollFeedFeedTableData.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/CPQCalc.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/internal/DefaultUnitOf.h"
#include "motion/profile/CMotionProfile.h"
#include "profiles/ProfilesLimits.h"
#include "profiles/assistants/CRollFeedAssistents.h"
#include "profiles/phase/CLinearMotionPhase.h"
#include "results/drawing/CFeedDiagramDrawingHelper.h"

namespace {

// Relative to a session; GetRowCountSetting puts the session path in front when there is one.
constexpr const char* kRowCountSetting = "PROJECT.SETTINGS.ROLL_FEED_TABLE_ROWCOUNT";
constexpr int kDefaultRowCount = 10;
constexpr const char* kEmptyImage = "/QNImages/leer.gif";

// Save and Load both build their keys here, and the field names have to agree to the letter,
// including the mixed case of "FEED_Time".
CLunexString FeedTableKey(const CLunexString& node, int row, const char* field) {
  return MakeIndexedKey(node + ".FEED_TABLE.TABLE", row) + "." + field;
}

CLunexString FeedRowCell(const char* unit, double value) {
  return FormatValueWithUnit(GetUnitFormatTable(), unit, true, false, value);
}

CLunexString FeedShapeText(bool triangle) { return Translate(triangle ? "VALUE_TRIANGLE" : "VALUE_TRAPEZ"); }

// Turns a calculation into a value, with 0 standing for a result that could not be formed.
CQNTechvalue FeedChecked(const char* unit, const CPQCalc& value) {
  return CQNTechvalue(unit, value.m_valid ? value.m_value : 0);
}

}  // namespace

CRollFeedFeedTableData::CRollFeedFeedTableData() = default;

// The rows are members of this class and are copied directly, while Assign deals with the values
// of the block. The version is set to the current one and not taken from the other table.
CRollFeedFeedTableData::CRollFeedFeedTableData(const CRollFeedFeedTableData& other)
    : m_rows(other.m_rows), m_version(kCurrentVersion) {
  Assign(other);
}

void CRollFeedFeedTableData::SetOwnDefaults() {
  for (const char* name : {"ID_MIN_FEED_LENGTH", "ID_MAX_FEED_LENGTH"}) {
    m_data.SetDouble(name, 0, DefaultUnitOf("2"));
  }
}

// Clears the table in the session's store as well as the rows in memory.
void CRollFeedFeedTableData::SetDefaults() {
  SetOwnDefaults();
  ClearTable(GetSessionPath());
}

// Stores the rows as bare numbers without a unit, so they depend on the units fixed in AddRow. A
// row key that could not be written is logged; the return value is that of the base class.
bool CRollFeedFeedTableData::Save(const CLunexString& node) {
  bool written = CQNSStore::SetInt(node + ".FEED_TABLE.VERSION", kCurrentVersion);
  // The call stands before "&& written" here and below so that it runs even after an earlier
  // failure; the other way round, the first failed key would stop all later ones from being
  // written.
  written = CQNSStore::SetInt(node + ".FEED_TABLE.SIZE", static_cast<int>(m_rows.size())) && written;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const RollFeedTableRow& row = m_rows[i];
    const int index = static_cast<int>(i);
    written = CQNSStore::SetDouble(FeedTableKey(node, index, "FEED_LENGTH"), row.feedLength) && written;
    written = CQNSStore::SetDouble(FeedTableKey(node, index, "FEED_Time"), row.time) && written;
    written = CQNSStore::SetDouble(FeedTableKey(node, index, "STROKE_RATE"), row.strokeRate) && written;
    written = CQNSStore::SetDouble(FeedTableKey(node, index, "MAX_SPEED"), row.peakSpeed) && written;
    written = CQNSStore::SetDouble(FeedTableKey(node, index, "MAX_ACC"), row.peakAcceleration) && written;
    written = CQNSStore::SetBool(FeedTableKey(node, index, "IS_TRIANGLE"), row.triangle) && written;
  }
  if (!written)
    QNLogTrace::GetInstance().GetStream() << "CRollFeedFeedTableData::Save(): a row key not written\n";
  return ARollFeedBaseData::Save(node);
}

// Replaces the rows in memory. A node without a version key leaves an empty table with version 0,
// and the base values are loaded in either case.
bool CRollFeedFeedTableData::Load(const CLunexString& node) {
  m_rows.clear();
  m_version = 0;
  const CLunexString versionKey = node + ".FEED_TABLE.VERSION";
  if (CQNSStore::Exists(versionKey)) {
    m_version = CQNSStore::GetIntOr(versionKey, 0);
    const int size = CQNSStore::GetIntOr(node + ".FEED_TABLE.SIZE", 0);
    // The size comes from a file: the rows end where the stored ones do.
    for (int i = 0; i < size; ++i) {
      // With a size of 10 and rows 0 to 6 stored, the loop ends at 7 and keeps the seven rows
      // already read.
      if (!CQNSStore::Exists(MakeIndexedKey(node + ".FEED_TABLE.TABLE", i))) {
        QNLogTrace::GetInstance().GetStream()
            << "CRollFeedFeedTableData::Load(): " << size << " rows announced, " << i << " stored\n";
        break;
      }
      RollFeedTableRow row;
      (void)CQNSStore::GetDouble(FeedTableKey(node, i, "FEED_LENGTH"), row.feedLength);
      (void)CQNSStore::GetDouble(FeedTableKey(node, i, "FEED_Time"), row.time);
      (void)CQNSStore::GetDouble(FeedTableKey(node, i, "STROKE_RATE"), row.strokeRate);
      (void)CQNSStore::GetDouble(FeedTableKey(node, i, "MAX_SPEED"), row.peakSpeed);
      (void)CQNSStore::GetDouble(FeedTableKey(node, i, "MAX_ACC"), row.peakAcceleration);
      (void)CQNSStore::GetBool(FeedTableKey(node, i, "IS_TRIANGLE"), row.triangle);
      m_rows.push_back(row);
    }
  }
  return ARollFeedBaseData::Load(node);
}

// Gives the number of intervals, which is one less than the number of lengths Calculate tries.
// Only the upper end is limited: 0 makes Calculate try the smallest length alone, and a negative
// number makes it try none.
int CRollFeedFeedTableData::GetRowCountSetting(const CLunexString& session) {
  const CLunexString key =
      session.IsEmpty() ? CLunexString(kRowCountSetting) : session + "." + kRowCountSetting;
  CLunexString text;
  if (!CQNSStore::GetString(key, text)) return kDefaultRowCount;
  const int count = CVariant(text).ToInt();
  if (count > kMaxRollFeedTableIntervals) {
    QNLogTrace::GetInstance().GetStream() << "CRollFeedFeedTableData: row count " << count << " taken as "
                                          << kMaxRollFeedTableIntervals << "\n";
    return kMaxRollFeedTableIntervals;
  }
  return count;
}

// Divides the range from the smallest to the largest length into equal steps and computes one row
// for each length. With lengths from 100 to 1100 and 10 intervals the step is 100 and 11 lengths
// are tried.
void CRollFeedFeedTableData::Calculate(const CLunexString& session, const CQNTechvalue& maxLength,
                                       const CQNTechvalue& minLength, const CQNTechvalue& feedTime,
                                       const CQNTechvalue& feedAngle, const CQNTechvalue& transientTime,
                                       const CQNTechvalue& velocity, const CQNTechvalue& acceleration,
                                       bool angleSelected, const CLunexString& law) {
  ClearTable(session);
  // Set before the early return below, so that GetTotalsRows shows the limits even when the table
  // stays empty.
  m_data.SetTechvalue("ID_MIN_FEED_LENGTH", &minLength);
  m_data.SetTechvalue("ID_MAX_FEED_LENGTH", &maxLength);
  // Without a velocity and an acceleration no stroke can be made: the assistants would refuse
  // every row, each into the log.
  if (!(CPQCalc(velocity.GetValue("20")) > 0) || !(CPQCalc(acceleration.GetValue("81")) > 0)) {
    // An empty table is a finished result too and is marked as current.
    m_version = kCurrentVersion;
    return;
  }
  const int intervals = GetRowCountSetting(session);
  // Only a division into at least one interval has a step.
  const CQNTechvalue step =
      intervals > 0 ? FeedChecked("4", (CPQCalc(maxLength.GetValue("4")) - CPQCalc(minLength.GetValue("4"))) /
                                           double(intervals))
                    : CQNTechvalue("4", 0);
  // The length runs in a different unit from the step; GetValue converts the step at each
  // addition.
  CQNTechvalue length("3", minLength.GetValue("3"));
  for (int i = 0; i <= intervals; ++i) {
    // The last row takes the largest length itself, so rounding errors from the repeated additions
    // cannot shift it. The test for i > 0 keeps a table of 0 intervals at the smallest length.
    if (i == intervals && i > 0) {
      length = CQNTechvalue("3", maxLength.GetValue("3"));
    } else if (i > 0) {
      length = FeedChecked("3", CPQCalc(length.GetValue("3")) + CPQCalc(step.GetValue("3")));
    }
    CQNTechvalue time, rate, speed, peakAcceleration;
    bool triangle = false;
    // A length that gives no stroke is left out, so a row's index need not be the number of its
    // step. With a smallest length of 0, the first row belongs to the first step.
    if (ComputeRow(length, feedTime, feedAngle, transientTime, velocity, acceleration, angleSelected, law,
                   time, rate, speed, peakAcceleration, triangle)) {
      AddRow(length, time, rate, speed, peakAcceleration, triangle);
    }
  }
  m_version = kCurrentVersion;
}

// Builds the fastest stroke for one length under the given velocity and acceleration, and reads
// the peaks from it. Time, stroke rate and shape may be set even when the result is false, so the
// caller must ignore them then.
bool CRollFeedFeedTableData::ComputeRow(const CQNTechvalue& feedLength, const CQNTechvalue& feedTime,
                                        const CQNTechvalue& feedAngle, const CQNTechvalue& transientTime,
                                        const CQNTechvalue& velocity, const CQNTechvalue& acceleration,
                                        bool angleSelected, const CLunexString& law, CQNTechvalue& time,
                                        CQNTechvalue& strokeRate, CQNTechvalue& peakSpeed,
                                        CQNTechvalue& peakAcceleration, bool& triangle) {
  // A length of 0 within the tolerance needs no stroke and gets no row.
  if (CompareWithTolerance(8, feedLength.GetValue("4"), 0) == 0) return false;
  // The ramp is the run from standstill up to the full velocity at the full acceleration. Its
  // distance decides the shape below.
  const CQNTechvalue rampTime = CalculateAccelerationTime(acceleration, velocity, law);
  const CQNTechvalue rampDistance = CalculateAccelerationDistance(rampTime, velocity, acceleration, law);
  PhaseList phases;
  CQNTechvalue moveTime;
  bool generated = false;
  // Speeding up and braking take one ramp each. With a ramp distance of 50, a feed length of 101
  // leaves a stretch at constant speed and is a trapeze; 100 or less is a triangle.
  triangle = !(CPQCalc(rampDistance.GetValue("3")) * 2.0 < CPQCalc(feedLength.GetValue("3")));
  if (!triangle) {
    moveTime = CalculateTrapezeTime(rampTime, feedLength, velocity, law);
    CRollFeedTrapezeAssistent assistent;
    assistent.SetMotionLaw(law);
    generated =
        assistent.CreateFeedPhases(phases, &feedLength, &moveTime, &velocity, false) && !phases.empty();
    if (generated) {
      // The trapeze reaches the permitted velocity, so this is its peak.
      peakSpeed = CQNTechvalue("20", velocity.GetValue("20"));
    }
  } else {
    // The triangle is limited by the acceleration alone. Its peak speed is not known beforehand
    // and is read below, where the first phase ends.
    moveTime = CalculateTriangleTime(feedLength, acceleration, law);
    CRollFeedTriangleAssistent assistent;
    assistent.SetMotionLaw(law);
    generated = assistent.CreateFeedPhases(phases, &feedLength, &moveTime) && !phases.empty();
    if (generated) peakSpeed = CQNTechvalue("20", phases.front()->GetEndSpeed().GetValue("20"));
  }
  if (generated) {
    // Taken from the generated phase and not from the input, so that the row shows what the stroke
    // really uses. The pointer leads into the phase's data and must be read before the phases are
    // cleared.
    const CQNTechvalue* first = CLinearMotionPhase::GetAccelerationValue(phases.front()->GetData());
    peakAcceleration = CQNTechvalue("81", first != nullptr ? first->GetValue("81") : 0);
  }
  phases.clear();
  // The row's time includes the settling: a stroke of 0.40 s with a transient time of 0.05 s is
  // stored as 0.45 s. BuildCaseProfile takes the transient time off again.
  time = FeedChecked("16", CPQCalc(moveTime.GetValue("16")) + CPQCalc(transientTime.GetValue("16")));
  // The flag tells the calculation whether its first argument is the feed angle or the feed time,
  // so both must follow angleSelected.
  strokeRate =
      CalculateStrokeRate(angleSelected ? feedAngle : feedTime, moveTime, transientTime, angleSelected);
  return generated;
}

void CRollFeedFeedTableData::AddRow(const CQNTechvalue& feedLength, const CQNTechvalue& time,
                                    const CQNTechvalue& strokeRate, const CQNTechvalue& peakSpeed,
                                    const CQNTechvalue& peakAcceleration, bool triangle) {
  // These units are the contract of a row: the page cells, the table rows, the diagram, the stored
  // form and BuildCaseProfile all read the bare numbers on this basis.
  m_rows.push_back({feedLength.GetValue("3"), time.GetValue("16"), strokeRate.GetValue("99"),
                    peakSpeed.GetValue("20"), peakAcceleration.GetValue("81"), triangle});
}

// The stored table has to go along with the rows, because WriteRowsToPage overwrites only as many
// lines as there are rows; after a longer table, the surplus lines would otherwise stay on the
// page.
void CRollFeedFeedTableData::ClearTable(const CLunexString& session) {
  const CLunexString key = session + "." + GetDialogNode() + ".FEED_TABLE";
  if (CQNSStore::Exists(key)) (void)CQNSStore::Remove(key);
  m_rows.clear();
}

void CRollFeedFeedTableData::WriteRowsToPage(const CLunexString& session) {
  const CLunexString table = session + "." + GetDialogNode() + ".FEED_TABLE";
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const RollFeedTableRow& row = m_rows[i];
    const CLunexString key = MakeIndexedKey(table, static_cast<int>(i));
    SetStoreText(key + ".style", "");
    SetStoreText(key + ".userdata", "");
    SetStoreText(key + ".LENGTH", FeedRowCell("3", row.feedLength));
    SetStoreText(key + ".TIME", FeedRowCell("16", row.time));
    // The page's cell of this name receives the stroke rate, not a distance.
    SetStoreText(key + ".TOTAL_TRAVEL", FeedRowCell("99", row.strokeRate));
    SetStoreText(key + ".SPEED", FeedRowCell("20", row.peakSpeed));
    SetStoreText(key + ".ACCELERATION", FeedRowCell("81", row.peakAcceleration));
    SetStoreText(key + ".PROFILE", FeedShapeText(row.triangle));
  }
}

void CRollFeedFeedTableData::WriteImage(const CLunexString& session) {
  std::vector<std::pair<double, double>> points;
  (void)GetCurvePoints(points);
  const CLunexString file = MakeTempPngFileName();
  CFeedDiagramDrawingHelper diagram;
  // Without a file name nothing is drawn, and the page gets the empty image, just as when the
  // drawing fails.
  const bool drawn = !file.IsEmpty() && diagram.Draw(points, file);
  SetStoreText(session + "." + GetDialogNode() + ".VORSCHUBTABELLE_IMAGE",
               drawn ? MakeTempUrl(file) : kEmptyImage);
}

// The stroke rate is the horizontal value and the feed length the vertical one. An empty table
// gives no points and still returns true.
bool CRollFeedFeedTableData::GetCurvePoints(std::vector<std::pair<double, double>>& points) const {
  points.clear();
  for (const RollFeedTableRow& row : m_rows) points.emplace_back(row.strokeRate, row.feedLength);
  return true;
}

// Picks the rows worth a load case: the first, the last, and the two on either side of the change
// from triangle to trapeze. The indices are not sorted.
bool CRollFeedFeedTableData::SelectCases(std::vector<int>& rows) const {
  rows.clear();
  const int n = static_cast<int>(m_rows.size());
  if (n == 0) return false;
  rows.push_back(0);
  if (n > 1) rows.push_back(n - 1);
  int change = -1;
  for (int i = 1; i < n; ++i) {
    // If the shape changes this way more than once, the last change counts. A change from trapeze
    // to triangle is not looked for.
    if (m_rows[static_cast<size_t>(i - 1)].triangle && !m_rows[static_cast<size_t>(i)].triangle) change = i;
  }
  // Row 0 is the triangle before the change and is already chosen, so only its neighbour is added.
  if (change == 1) {
    rows.push_back(1);
  } else if (change == n - 1) {
    // The last row is the trapeze after the change and is already chosen. With 11 rows of which
    // only row 10 is a trapeze, the result is 0, 10, 9.
    rows.push_back(n - 2);
  } else if (change > 1) {
    // With 11 rows and triangles in rows 0 to 3, the change is at 4 and the result is 0, 10, 3, 4.
    rows.push_back(change - 1);
    rows.push_back(change);
  }
  return !rows.empty();
}

// Makes the phases anew from the row's numbers, since ComputeRow does not keep them. The transient
// time and the law must be those the table was calculated with, or the move time no longer fits
// the length and the peak speed. Returns null for an index outside the table or when no phases
// result.
std::unique_ptr<CMotionProfile> CRollFeedFeedTableData::BuildCaseProfile(int row,
                                                                         const CQNTechvalue& transientTime,
                                                                         const CLunexString& law) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
  const RollFeedTableRow& data = m_rows[static_cast<size_t>(row)];
  const CQNTechvalue length("3", data.feedLength);
  const CQNTechvalue moveTime = FeedChecked("16", CPQCalc(data.time) - CPQCalc(transientTime.GetValue("16")));
  PhaseList phases;
  if (data.triangle) {
    CRollFeedTriangleAssistent assistent;
    assistent.SetMotionLaw(law);
    (void)assistent.CreateFeedPhases(phases, &length, &moveTime);
  } else {
    CRollFeedTrapezeAssistent assistent;
    assistent.SetMotionLaw(law);
    const CQNTechvalue speed("20", data.peakSpeed);
    (void)assistent.CreateFeedPhases(phases, &length, &moveTime, &speed, false);
  }
  if (phases.empty()) return nullptr;
  // The settling directly follows the stroke, and the wait derived from the stroke rate comes
  // after it; the order of these calls is the order in the profile.
  AddWaitPhase(phases, transientTime, law);
  AddWaitPhase(phases, CalculateWaitTime(CQNTechvalue("99", data.strokeRate), moveTime, transientTime), law);
  auto profile = std::make_unique<CMotionProfile>();
  // The phases are moved out one by one, so the list must not be used after this loop.
  for (std::unique_ptr<AMotionPhase>& phase : phases) (void)profile->InsertPhase(std::move(phase), -1);
  return profile;
}

// Appends two rows of four cells to what the caller already has.
bool CRollFeedFeedTableData::GetTotalsRows(std::vector<CLunexStringList>& rows) const {
  const auto value = [this](const char* name) {
    // A length that is not held gives an empty cell, which keeps the columns in place.
    const CQNTechvalue* held = m_data.GetTechvalue(name);
    return held != nullptr ? FormatTechValueText(*held, GetUnitFormatTable(), true, false) : CLunexString();
  };
  CLunexStringList lengths;
  lengths.Add(Translate("IDC_MIN_VORSCHUBLAENGE_LABEL"));
  lengths.Add(value("ID_MIN_FEED_LENGTH"));
  lengths.Add(Translate("IDC_MAX_VORSCHUBLAENGE_LABEL"));
  lengths.Add(value("ID_MAX_FEED_LENGTH"));
  rows.push_back(lengths);
  CLunexStringList raster;
  CLunexString count;
  // This is the setting as it stands now, not the number of rows held. The two differ when lengths
  // were left out or the setting was changed after the calculation.
  count.Format("%d", GetRowCountSetting(GetSessionPath()));
  raster.Add(Translate("IDC_RASTER_LABEL"));
  raster.Add(count);
  // Fills the row up to the four cells of the one above.
  raster.Add("");
  raster.Add("");
  rows.push_back(raster);
  return true;
}

// Appends without clearing first, unlike GetCurvePoints and SelectCases. The cells use the same
// units and order as WriteRowsToPage, so both should be changed together. False means there are no
// rows.
bool CRollFeedFeedTableData::GetTableRows(std::vector<CLunexStringList>& rows) const {
  for (const RollFeedTableRow& row : m_rows) {
    CLunexStringList cells;
    cells.Add(FeedRowCell("3", row.feedLength));
    cells.Add(FeedRowCell("16", row.time));
    cells.Add(FeedRowCell("99", row.strokeRate));
    cells.Add(FeedRowCell("20", row.peakSpeed));
    cells.Add(FeedRowCell("81", row.peakAcceleration));
    cells.Add(FeedShapeText(row.triangle));
    rows.push_back(cells);
  }
  return !m_rows.empty();
}
