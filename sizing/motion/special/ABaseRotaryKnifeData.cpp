// ABaseRotaryKnifeData.cpp - the rotary knife's shared values, profiles, page exchange, phase
// tables, pictures and formulas.
#include "motion/special/ABaseRotaryKnifeData.h"

#include <cstdlib>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/CPQCalc.h"
#include "mechanics/framework/MechanicsStoreNames.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/chart/CProfileChart.h"
#include "motion/evaluation/ProfileEvaluation.h"
#include "motion/internal/DefaultUnitOf.h"
#include "motion/phase/AMotionPhase.h"

namespace {

// Sixteen significant digits, as the knife's circumference has always been computed with.
constexpr double kRotaryKnifePi = 3.141592653589794;
// The magnified picture has one fixed key for both sides, so drawing one side replaces the other
// there; the normal pictures use keys below the dialog node.
constexpr const char* kMagnifiedImageKey =
    "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.MOTION_PROFILE_BIG_IMAGE";

// The display options of one side, in page order: value name and key suffix after MIN_/MAX_.
struct KnifeDisplayOption {
  const char* name;
  const char* suffix;
  // The text the constructor stores before any page or saved node is read. ResetDisplayOptions
  // uses "0" rather than "-1" for the selected phases.
  const char* initial;
};
// The suffixes begin with a dot because they are appended directly to the dialog node. Reading and
// writing both walk this table, so an option added here takes part in both.
constexpr KnifeDisplayOption kKnifeDisplayOptions[] = {
    {"ID_MIN_WEG_CHECK", ".MIN_WEG_CHECK", "true"},
    {"ID_MIN_GESCHWINDIGKEIT_CHECK", ".MIN_GESCHWINDIGKEIT_CHECK", "true"},
    {"ID_MIN_BESCHLEUNIGUNG_CHECK", ".MIN_BESCHLEUNIGUNG_CHECK", "true"},
    {"ID_MIN_PHASE_SELECTED", ".MIN_MOTION_PROFILE_SELECTED", "-1"},
    {"ID_MAX_WEG_CHECK", ".MAX_WEG_CHECK", "true"},
    {"ID_MAX_GESCHWINDIGKEIT_CHECK", ".MAX_GESCHWINDIGKEIT_CHECK", "true"},
    {"ID_MAX_BESCHLEUNIGUNG_CHECK", ".MAX_BESCHLEUNIGUNG_CHECK", "true"},
    {"ID_MAX_PHASE_SELECTED", ".MAX_MOTION_PROFILE_SELECTED", "-1"},
};
// These names must match the flag names in the table above, since ResetDisplayOptions sets them by
// name.
constexpr const char* kCurveFlags[] = {
    "ID_MIN_WEG_CHECK", "ID_MIN_GESCHWINDIGKEIT_CHECK", "ID_MIN_BESCHLEUNIGUNG_CHECK",
    "ID_MAX_WEG_CHECK", "ID_MAX_GESCHWINDIGKEIT_CHECK", "ID_MAX_BESCHLEUNIGUNG_CHECK"};

// An invalid calculation becomes the value 0 in the given unit, so a caller cannot tell it from a
// real result of 0.
CQNTechvalue KnifeResult(const char* unit, const CPQCalc& result) {
  return CQNTechvalue(unit, result.m_valid ? result.m_value : 0);
}

// The profile's start speed in unit "20", 0 without one.
double KnifeStartSpeed(const CMotionProfile& profile) {
  return profile.HasStartSpeed() ? profile.GetStartSpeed().GetValue("20") : 0;
}

CLunexString KnifeValueText(const char* unit, double value) {
  const CQNTechvalue techvalue(unit, value);
  return FormatNumber(&techvalue);
}

void SetKnifeText(const CLunexString& key, const CLunexString& text) {
  // A page variable the store refuses (a path through a leaf) is only missing from the page.
  (void)CQNSStore::SetString(key, text);
}

}  // namespace

// Creates each value that the other methods look up by name, so the formulas and the page find an
// entry before Load or SetMechanicsValues has run.
ABaseRotaryKnifeData::ABaseRotaryKnifeData() {
  for (const KnifeDisplayOption& option : kKnifeDisplayOptions) {
    m_data.AddPlainValue(option.name, CVariant(option.initial));
  }
  m_data.AddTechvalue("ID_MECHANICS_CROSS_CUTTER_DIAMETER", new CQNTechvalue(DefaultUnitOf("2"), 0));
  m_data.AddTechvalue("ID_MECHANICS_OUTER_DIAMETER_CYLINDER", new CQNTechvalue(DefaultUnitOf("2"), 0));
  m_data.AddPlainValue("ID_MECHANICS_NUMBER_KNIFES", CVariant(0));
  m_minProfile.SetStartSpeed(0.0);
  m_maxProfile.SetStartSpeed(0.0);
}

// The delegated constructor fills m_data with the initial values, and the side chosen for the
// magnified picture also stays at its default instead of following the other object.
ABaseRotaryKnifeData::ABaseRotaryKnifeData(const ABaseRotaryKnifeData& other) : ABaseRotaryKnifeData() {
  m_minProfile = other.m_minProfile;
  m_maxProfile = other.m_maxProfile;
}

// The destructor is pure virtual to keep the class abstract, but it still needs a body because
// each derived destructor calls it.
ABaseRotaryKnifeData::~ABaseRotaryKnifeData() = default;

bool ABaseRotaryKnifeData::Load(const CLunexString& node) {
  // A profile that does not load stays empty; the values decide, as the header says.
  (void)m_minProfile.Load(node + ".MIN_MOTION_PROFILE");
  (void)m_maxProfile.Load(node + ".MAX_MOTION_PROFILE");
  return m_data.Load(node);
}

bool ABaseRotaryKnifeData::Save(const CLunexString& node) {
  // A profile that could not be stored fails the save; the rest is still written.
  const bool minimalSaved = m_minProfile.Save(node + ".MIN_MOTION_PROFILE");
  // Both results are kept in variables before they are combined. Joined directly with &&, a
  // failure of the minimal profile would skip the maximal one; m_data.Save stands first in the
  // return expression for the same reason.
  const bool maximalSaved = m_maxProfile.Save(node + ".MAX_MOTION_PROFILE");
  return m_data.Save(node) && minimalSaved && maximalSaved;
}

// The values are stored before WriteToDialog runs, so that the derived class can write the page
// from the new mechanics.
void ABaseRotaryKnifeData::SetMechanicsValues(const CLunexString& root, const CQNTechvalue* cutterDiameter,
                                              const CQNTechvalue* cylinderDiameter, int knives) {
  m_data.SetTechvalue("ID_MECHANICS_CROSS_CUTTER_DIAMETER", cutterDiameter);
  m_data.SetTechvalue("ID_MECHANICS_OUTER_DIAMETER_CYLINDER", cylinderDiameter);
  m_data.AddPlainValue("ID_MECHANICS_NUMBER_KNIFES", CVariant(knives));
  WriteToDialog(root);
}

// Answers a reference to the member, so a later SetMotionProfile or ResetDisplayOptions changes
// what the caller sees. The report and the chart come through this virtual method, while the phase
// tables and pictures read the members directly.
const CMotionProfile& ABaseRotaryKnifeData::GetMotionProfile(bool minimal) {
  return minimal ? m_minProfile : m_maxProfile;
}

// Rows are appended to what the caller's vector already holds; it is not cleared here.
bool ABaseRotaryKnifeData::GetReportTable(std::vector<CLunexStringList>& rows, bool minimal) {
  // A CAM-table description answers its full profile while this key is set.
  const CLunexString bigProfileKey = GetSessionPath() + ".TMP.USE_BIG_PROFILE_FOR_MOTORSEARCH";
  // The key lies below the session's own node; setting and removing it succeed.
  (void)CQNSStore::SetString(bigProfileKey, "true");
  // The call must lie between setting and removing the key, because an override looks at the key
  // while it chooses its profile. The rows below are then built from the reference it answered.
  const CMotionProfile& profile = GetMotionProfile(minimal);
  (void)CQNSStore::Remove(bigProfileKey);

  double startSpeed = profile.GetPhaseCount() > 0 ? KnifeStartSpeed(profile) : 0;
  for (int index = 0; index < profile.GetPhaseCount(); ++index) {
    const AMotionPhase* phase = profile.GetPhase(index);
    // A skipped phase adds no row and leaves startSpeed as it was, so the next row starts at the
    // end speed of the last phase listed.
    if (phase == nullptr || phase->GetKind() != 1) continue;
    CLunexString title = Translate(phase->GetPhaseType()) + "/" +
                         Translate(phase->IsDirectionUp() ? "direction forward" : "direction back");
    // The name goes on a second line of the same cell; a phase without a name keeps a one-line
    // title.
    if (!phase->GetName().IsEmpty()) title += CLunexString("\n") + Utf8ToAnsi(phase->GetName(), false);
    const double endSpeed = phase->GetEndSpeed().GetValue("20");
    CLunexStringList row;
    row.Add(title);
    row.Add(KnifeValueText("3", phase->GetData().GetDouble("ID_DISTANCE", "3")));
    row.Add(KnifeValueText("16", phase->GetData().GetDouble("ID_TIME", "16")));
    row.Add(KnifeValueText("81", phase->GetAcceleration().GetValue("81")));
    row.Add(KnifeValueText("20", startSpeed));
    row.Add(KnifeValueText("20", endSpeed));
    rows.push_back(row);
    // A row's start speed is the end speed of the row before. With start speed 0 and end speeds
    // 0.5, 0.5 and 0 the start column reads 0, 0.5, 0.5.
    startSpeed = endSpeed;
  }
  return true;
}

bool ABaseRotaryKnifeData::GetDrawingOption(bool /*minimal*/) { return false; }

void ABaseRotaryKnifeData::ReadDisplayOptions(const CLunexString& root) {
  const CLunexString node = GetDialogNode();
  for (const KnifeDisplayOption& option : kKnifeDisplayOptions) {
    // A value the page did not post keeps its option.
    (void)m_data.ReadStringFromStore(root, node + option.suffix, option.name);
  }
}

void ABaseRotaryKnifeData::WriteDisplayOptions(const CLunexString& root) {
  const CLunexString node = GetDialogNode();
  for (const KnifeDisplayOption& option : kKnifeDisplayOptions) {
    m_data.WriteStringToStore(root, node + option.suffix, option.name);
  }
  // The tables come from the member profiles, not from the options just written, and each one
  // replaces its own subtree on the page.
  WritePhaseTable(root, true);
  WritePhaseTable(root, false);
}

// Removes the old table before writing, as a shorter profile would otherwise leave rows of a
// longer one behind. The start speed is carried from phase to phase in the same way as in
// GetReportTable.
void ABaseRotaryKnifeData::WritePhaseTable(const CLunexString& root, bool minimal) {
  const CLunexString base =
      root + "." + GetDialogNode() + (minimal ? ".MIN_MOTION_PROFILE" : ".MAX_MOTION_PROFILE");
  const CMotionProfile& profile = minimal ? m_minProfile : m_maxProfile;
  // Checked to exist just before; removal of an existing node succeeds.
  if (CQNSStore::Exists(base)) (void)CQNSStore::Remove(base);
  CQNTechvalue startSpeed("20", KnifeStartSpeed(profile));
  for (int index = 0; index < profile.GetPhaseCount(); ++index) {
    const AMotionPhase* phase = profile.GetPhase(index);
    if (phase == nullptr || phase->GetKind() != 1) continue;
    CLunexString rowKey;
    // The row number is the phase's index in the profile, not a running count. If phase 1 is of
    // another kind, the table holds rows [0] and [2], and a row still identifies its phase.
    rowKey.Format("%s[%d]", base.c_str(), index);
    SetKnifeText(rowKey + ".style", "");
    SetKnifeText(rowKey + ".userdata", "");
    const bool up = phase->IsDirectionUp();
    // The cell writers take pointers, so these values need names that live until the calls below
    // are done.
    const CQNTechvalue acceleration = phase->GetAcceleration();
    const CQNTechvalue distance("3", phase->GetData().GetDouble("ID_DISTANCE", "3"));
    const CQNTechvalue endSpeed = phase->GetEndSpeed();
    WritePhaseAccelerationCell(&acceleration, rowKey);
    WritePhaseDistanceCell(&distance, rowKey, up);
    WritePhaseTimeCell(phase->GetTime(), rowKey);
    WritePhaseStartSpeedCell(&startSpeed, rowKey, up, "20");
    WritePhaseEndSpeedCell(&endSpeed, rowKey, up, "20");
    // Must follow the start speed cell, which still shows the previous phase's end speed.
    startSpeed = endSpeed;
  }
}

// Selects phase 0 on both sides. The profiles are replaced by newly constructed ones, without the
// SetStartSpeed call of the constructor; KnifeStartSpeed answers 0 for a profile that has no start
// speed.
void ABaseRotaryKnifeData::ResetDisplayOptions() {
  for (const char* flag : kCurveFlags) m_data.AddPlainValue(flag, CVariant("true"));
  m_data.AddPlainValue("ID_MIN_PHASE_SELECTED", CVariant("0"));
  m_data.AddPlainValue("ID_MAX_PHASE_SELECTED", CVariant("0"));
  m_minProfile = CMotionProfile();
  m_maxProfile = CMotionProfile();
}

void ABaseRotaryKnifeData::SetMotionProfile(const CMotionProfile& profile, bool minimal) {
  (minimal ? m_minProfile : m_maxProfile) = profile;
}

// For the magnified picture the side must have been chosen with SetMagnifiedProfileIsMinimal
// beforehand; until then it is the maximal one.
void ABaseRotaryKnifeData::UpdateProfileImages(const CLunexString& root, bool magnified) {
  if (magnified) {
    DrawProfileImage(root, m_magnifiedProfileIsMinimal, true);
    return;
  }
  DrawProfileImage(root, true, false);
  DrawProfileImage(root, false, false);
}

// Goes through the virtual GetMotionProfile, so a derived class can put a different profile into
// the chart than the one DrawProfileImage draws.
void ABaseRotaryKnifeData::DrawProfileChart(CMPChart& chart, bool minimal) {
  chart.SetProfileCurvesFromProfile(GetMotionProfile(minimal));
}

// Reads the side's curve flags and selected phase from m_data, renders the picture into a
// temporary file and stores its URL under the page key. The page's current choices count only
// after ReadDisplayOptions has taken them over.
void ABaseRotaryKnifeData::DrawProfileImage(const CLunexString& root, bool minimal, bool magnified) {
  const char* side = minimal ? "ID_MIN_" : "ID_MAX_";
  const auto flag = [this, side](const char* name) {
    // Case does not matter, so "TRUE" also switches a curve on; any other text leaves it off.
    return m_data.GetText(CLunexString(side) + name).CompareNoCase("true") == 0;
  };
  const bool showDistance = flag("WEG_CHECK");
  const bool showSpeed = flag("GESCHWINDIGKEIT_CHECK");
  const bool showAcceleration = flag("BESCHLEUNIGUNG_CHECK");
  const bool drawingOption = GetDrawingOption(minimal);
  // The selection is stored as text. "-1" gives −1, while a text without leading digits gives 0,
  // the index of the first phase.
  const int phaseIndex = static_cast<int>(
      std::strtol(m_data.GetText(CLunexString(side) + "PHASE_SELECTED").c_str(), nullptr, 10));

  const CLunexString file = MakeTempFileName("png");
  ChartRect rect{0, 0, 375, 140};
  CLunexString key = GetDialogNode() + (minimal ? ".MIN_MOTION_PROFILE_IMAGE" : ".MAX_MOTION_PROFILE_IMAGE");
  if (magnified) {
    // The magnified picture differs in its larger rectangle and its key; the profile and the flags
    // are those of the same side.
    rect = ChartRect{0, 0, 795, 490};
    key = kMagnifiedImageKey;
  }
  const CMotionProfile& profile = minimal ? m_minProfile : m_maxProfile;
  // The drawing option adds the jerk curve; no knife description sets it.
  const bool drawn =
      !file.IsEmpty() && CMPDrawingHelper::RenderProfile(profile, rect, phaseIndex, showDistance, showSpeed,
                                                         showAcceleration, drawingOption, file, magnified);
  // The key is written on failure too, so the page does not keep the picture of an earlier
  // profile.
  SetKnifeText(root + "." + key, drawn ? MakeTempUrl(file) : CLunexString(kEmptyPicture));
}

// The two hide flags are always opposite: a message shows the error and hides the values, and an
// empty message brings the values back. Call it with an empty text to clear an earlier error.
void ABaseRotaryKnifeData::SetErrorMessage(const CLunexString& root, const CLunexString& message,
                                           bool minimal) {
  const CLunexString base = root + "." + GetDialogNode() + (minimal ? ".MIN_" : ".MAX_");
  SetKnifeText(base + "ERROR_MESSAGE", message);
  const bool empty = message.IsEmpty();
  SetKnifeText(base + "HIDE_ERRORMESSAGE", empty ? "true" : "false");
  SetKnifeText(base + "HIDE_VALUES", empty ? "false" : "true");
}

void ABaseRotaryKnifeData::SetValuesText(const CLunexString& root, const CLunexString& text) {
  const std::string whole = text.c_str();
  const size_t separator = whole.find("|||");
  const std::string minimalText = separator == std::string::npos ? whole : whole.substr(0, separator);
  // The 3 is the length of the separator. "A|||B" is found at 1 and gives "A" and "B"; in
  // "A|||B|||C" the maximal side receives "B|||C", since the text is split once.
  const std::string maximalText = separator == std::string::npos ? whole : whole.substr(separator + 3);
  const CLunexString base = root + "." + GetDialogNode();
  SetKnifeText(base + ".MIN_WERTE_TEXT", minimalText.c_str());
  SetKnifeText(base + ".MAX_WERTE_TEXT", maximalText.c_str());
}

// Answers in unit "4", whereas the circumference and arc formulas below work in "3"; convert
// before combining them.
double ABaseRotaryKnifeData::GetCylinderDiameter(const ABaseRotaryKnifeData& data) {
  return data.m_data.GetDouble("ID_MECHANICS_OUTER_DIAMETER_CYLINDER", "4");
}

// Pi times the cutter diameter, both in unit "3": a diameter of 0.2 gives about 0.628.
CQNTechvalue ABaseRotaryKnifeData::GetCutterCircumference(const ABaseRotaryKnifeData& data) {
  return KnifeResult(
      "3", CPQCalc(kRotaryKnifePi) * data.m_data.GetDouble("ID_MECHANICS_CROSS_CUTTER_DIAMETER", "3"));
}

// The share of the circumference that the angle covers. With circumference 0.6 and angle 90 the
// arc is 90·0.6/360 = 0.15.
CQNTechvalue ABaseRotaryKnifeData::GetArcLength(const CQNTechvalue& circumference,
                                                const CQNTechvalue& angle) {
  return KnifeResult("3", CPQCalc(angle.GetValue("71")) * circumference.GetValue("3") / 360.0);
}

// The arc of one knife times the number of knives: 0.15 for each of 3 knives gives 0.45. Without
// knives the result is 0.
CQNTechvalue ABaseRotaryKnifeData::GetCuttingLength(const ABaseRotaryKnifeData& data,
                                                    const CQNTechvalue& circumference,
                                                    const CQNTechvalue& angle) {
  const double knives = data.m_data.GetDouble("ID_MECHANICS_NUMBER_KNIFES", "");
  return KnifeResult("3", (CPQCalc(angle.GetValue("71")) * circumference.GetValue("3") / 360.0) * knives);
}

// The circumference is divided evenly among the knives and the arc is taken off: 0.6/3 − 0.15 =
// 0.05. The result is not limited to 0, so an arc longer than a knife's share gives a negative
// length.
CQNTechvalue ABaseRotaryKnifeData::GetFreeArcPerKnife(const ABaseRotaryKnifeData& data,
                                                      const CQNTechvalue& arc,
                                                      const CQNTechvalue& circumference) {
  const double knives = data.m_data.GetDouble("ID_MECHANICS_NUMBER_KNIFES", "");
  return KnifeResult("3", CPQCalc(circumference.GetValue("3")) / knives - CPQCalc(arc.GetValue("3")));
}

// A distance of 0.6 at speed 2 takes 0.3. Speed 0 gives time 0, which a caller must not read as an
// instant move.
CQNTechvalue ABaseRotaryKnifeData::CalculateTravelTime(const CQNTechvalue& distance,
                                                       const CQNTechvalue& speed) {
  return KnifeResult("16", CPQCalc(distance.GetValue("3")) / speed.GetValue("20"));
}

CQNTechvalue ABaseRotaryKnifeData::CalculateMinFormatTime(const CQNTechvalue& distance,
                                                          const CQNTechvalue& speed) {
  return CalculateTravelTime(distance, speed);
}

CQNTechvalue ABaseRotaryKnifeData::CalculateMaxFormatTime(const CQNTechvalue& distance,
                                                          const CQNTechvalue& speed) {
  return CalculateTravelTime(distance, speed);
}
