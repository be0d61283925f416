// CWinderWinderMechanicsController.cpp - the winder's loads at both roll diameters, the motor
// caches, the trace of its inputs and the values of its motor-search page.
#include "motor-search/types/winder/CWinderWinderMechanicsController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/controllers/CWinderMechanicsController.h"
#include "mechanics/elements/CConnectionElementsController.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/linear-load/ChainInputTrace.h"
#include "motor-search/types/s1/CS1DCBusCalculator.h"
#include "motor-search/types/s1/CS1Filter.h"
#include "motor-search/types/servo-rotative/RotativeCalc.h"
#include "motor-search/types/servo-rotative/ServoRotativeLimitChecks.h"
#include "motor-search/types/winder/CWinderDetailsAssistent.h"
#include "motor-search/types/winder/CWinderTechnicalSearchData.h"
#include "motor-search/types/winder/CWinderTechnicalSearchDataCache.h"
#include "motor-search/types/winder/CWinderTechnicalTester.h"
#include "profiles/winder/CWinderController.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/filters/ABaseFilter.h"

namespace {

// The runtime class below holds this function's address, so the controller can be created without
// the caller knowing its type.
std::unique_ptr<CObject> CreateWinderMotorController() {
  return std::make_unique<CWinderWinderMechanicsController>();
}

CPQCalc WinderIn(const CQNTechvalue& value, const char* unit) { return RotativeInUnit(value, unit); }

CQNTechvalue WinderResult(const char* unit, const CPQCalc& value) { return RotativeResult(unit, value); }

CPQCalc WinderAbs(const CQNTechvalue& value, const char* unit) { return WinderIn(value, unit).Abs(); }

// Returns a copy, so the calculation works on its own chain. A controller that is null, of another
// kind or without connection elements yields an empty chain instead of an error.
CConnectionElementChain CopyWinderChain(const CBaseController* mechanicsController) {
  CConnectionElementChain chain;
  const auto* mechanics = dynamic_cast<const CMechanicsController*>(mechanicsController);
  if (mechanics != nullptr && mechanics->GetConnectionElementsController() != nullptr)
    mechanics->GetConnectionElementsController()->CopyConnectionElements(chain);
  return chain;
}

// The page keys of the ten required values, in the order of the requirement text.
constexpr const char* kWinderPageKeyPrefix = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.";
// The position ties each key to a piece of the text from WriteResultLabels: piece 0 goes to
// MIN_SPEED, piece 9 to MAX_INERTIA. A change of order must be made in both places, or values land
// in the wrong fields.
constexpr std::array<const char*, 10> kWinderPageKeys = {"MIN_SPEED",
                                                         "MAX_SPEED",
                                                         "MIN_CONTINUOUS_TORQUE",
                                                         "MAX_CONTINUOUS_TORQUE",
                                                         "MIN_ACCELERATION_TORQUE",
                                                         "MAX_ACCELERATION_TORQUE",
                                                         "MIN_BRAKE_TORQUE",
                                                         "MAX_BRAKE_TORQUE",
                                                         "MIN_INERTIA",
                                                         "MAX_INERTIA"};
// ApplyShowValues writes this key and the next with opposite values, so one of the two groups is
// visible.
constexpr const char* kHideMinGroupKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.HIDE_MIN_GROUP";
constexpr const char* kHideMaxGroupKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.HIDE_MAX_GROUP";
constexpr const char* kS1MotorListKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTORS_S1";
constexpr const char* kRequirementSeparator = "||";

// One value of the requirement text: the number in the unit's format, without unit, and "||".
CLunexString WinderRequirement(const CQNTechvalue& value, const char* unit) {
  // The separator also follows the last value, and SplitWinderRequirements relies on that: it does
  // not return text behind the last separator.
  return FormatTechValueText(value, GetUnitFormatTable(), unit, false, false) + kRequirementSeparator;
}

// The pieces of the requirement text before each "||", at most ten.
std::vector<CLunexString> SplitWinderRequirements(const CLunexString& text) {
  std::vector<CLunexString> pieces;
  const std::string whole = text;
  size_t start = 0;
  // The limit equals the number of page keys, so a caller may use a piece's index directly as an
  // index into the keys.
  while (pieces.size() < kWinderPageKeys.size()) {
    const size_t end = whole.find(kRequirementSeparator, start);
    // Text that no separator follows is dropped: "5||7||x" gives "5" and "7".
    if (end == std::string::npos) break;
    pieces.emplace_back(whole.substr(start, end - start));
    // The 2 is the length of "||" and must change together with kRequirementSeparator.
    start = end + 2;
  }
  return pieces;
}

// The winder's inputs as the trace shows them, each read in its display unit.
struct SWinderTraceLine {
  // The table below fills label, key and unit by position.
  const char* label;
  const char* key;
  const char* unit;
};
// These units serve the display and differ from those of the formulas: the diameters are read in
// "4" here but in "3" for the calculation, the web tension in "90" here but in "89" there.
constexpr SWinderTraceLine kWinderTraceLines[] = {
    {"D dorn.i :", "MID_ROLL_SHAFT_INNER_DIAMETER", "4"},
    {"D dorn.a :", "MID_ROLL_SHAFT_OUTER_DIAMETER", "4"},
    {"b dorn :", "MID_ROLL_SHAFT_WIDTH", "4"},
    {"Rho dorn :", "MID_ROLL_SHAFT_DENSITY", "74"},
    {"D Bahn :", "MID_PATH_MATERIAL_DIAMETER", "4"},
    {"b Bahn :", "MID_PATH_MATERIAL_WIDTH", "4"},
    {"Rho Bahn :", "MID_PATH_MATERIAL_DENSITY", "74"},
    {"Sigma Bahn :", "MID_PATH_MATERIAL_TENSION", "90"},
    {"l Bahn :", "MID_PATH_MATERIAL_LENGTH", "3"},
    {"s Bahn :", "MID_PATH_MATERIAL_THICKNESS", "4"},
    {"F Bahn :", "MID_PATH_MATERIAL_FORCE", "33"},
    {"P Bahn :", "MID_PATH_MATERIAL_POWER", "49"},
    {"Efficiency :", "MID_EFFICIENCY", "1"},
    {"F Reib :", "MID_FRICTION_FORCE", "33"},
    {"P Reib :", "MID_FRICTION_POWER", "49"},
};

}  // namespace

const CRuntimeClass CWinderWinderMechanicsController::kRuntimeClass = {
    CWinderWinderMechanicsController::kClassName, 1, &CreateWinderMotorController};

// Makes the controller known to the motor-selection registry under its class name, with
// CreateWinderMotorController as its factory.
void RegisterWinderMotorControllers() {
  RegisterControllerClass(GetMotorSelectionControllerRegistry(),
                          CWinderWinderMechanicsController::kRuntimeClass);
}

// ---- Family objects ----

ABaseTechnicalTester* CWinderWinderMechanicsController::CreateTester(ABaseFilter* filter,
                                                                     ABaseTechnicalSearchData* searchData) {
  // The tester's Test accepts winder search data and an S1 filter, as CreateTechnicalSearchData
  // and CreateFilter supply them; other kinds end in its wrong-data reason.
  return new CWinderTechnicalTester(this, filter, searchData);
}

ABaseDCBusCalculator* CWinderWinderMechanicsController::CreateDCBusCalculator(
    ABaseTechnicalSearchData* searchData, CDrive* drive, ABaseFilter* filter,
    ABaseTechnicalSearchDataCache* /*cache*/) {
  // The calculator works from the drive, the motion profile, the filter and the search data; the
  // motor's cache is not passed on.
  return new CS1DCBusCalculator(drive, GetMotionProfileController(), filter, searchData);
}

// The tester casts its filter to CS1Filter and refuses each drive when that fails, so the kind
// created here must fit it.
ABaseFilter* CWinderWinderMechanicsController::CreateFilter() { return new CS1Filter(); }

ABaseTechnicalSearchData* CWinderWinderMechanicsController::CreateTechnicalSearchData() {
  // The caller takes ownership, as WriteResultLabels does. BuildTechnicalSearchData and
  // CalculateDriveCache cast back to this type and give up on another one.
  return new CWinderTechnicalSearchData();
}

CDetailsAssistent* CWinderWinderMechanicsController::CreateDetailsAssistant() {
  return new CWinderDetailsAssistent();
}

// ---- The page ----

bool CWinderWinderMechanicsController::OnDialogEvent(bool& handled, const CLunexString& session,
                                                     const CLunexString& event, const CLunexString& dialog) {
  // The base handles the event first and its answer is returned in every case; the steps below
  // only add the choice between the minimal and the maximal group.
  const bool result = CMotorSelectionController::OnDialogEvent(handled, session, event, dialog);
  if (dialog != kDialog) return result;
  if (event == "INIT") {
    // The maximal diameter is the default for a first opening. A choice already stored is kept, so
    // opening the page again shows the same group.
    if (!HasValue(kShowValues)) SetString(kShowValues, "MAX");
    ApplyShowValues(session);
  } else if (event == "IDC_SHOW_MIN_BUTTON" || event == "IDC_SHOW_MAX_BUTTON") {
    // The choice is stored before it is applied, because ApplyShowValues reads it back from the
    // controller.
    SetString(kShowValues, event == "IDC_SHOW_MIN_BUTTON" ? "MIN" : "MAX");
    ApplyShowValues(session);
  }
  return result;
}

void CWinderWinderMechanicsController::ApplyShowValues(const CLunexString& session) {
  CLunexString shown;
  // Without a stored choice neither key is written, and both groups stay as they are.
  if (!GetString(kShowValues, shown)) return;
  // A stored text other than "MAX" counts as the minimal choice.
  const bool showMaximal = shown == "MAX";
  (void)CQNSStore::SetString(JoinKey(session, kHideMinGroupKey), showMaximal ? "true" : "false");
  (void)CQNSStore::SetString(JoinKey(session, kHideMaxGroupKey), showMaximal ? "false" : "true");
}

// Runs the same calculation as the search, but without a drive, and returns ten numbers as one
// text. Each quantity gives its minimal value first and its maximal value second, in the order of
// kWinderPageKeys. The report is local and is dropped with its lines.
CLunexString CWinderWinderMechanicsController::WriteResultLabels() {
  std::unique_ptr<ABaseTechnicalSearchData> created(CreateTechnicalSearchData());
  auto* data = dynamic_cast<CWinderTechnicalSearchData*>(created.get());
  if (data == nullptr) return {};
  CSearchReport report;
  CLunexString text;
  // When the inputs do not allow a calculation, 2 speeds, 6 torques and 2 inertias of 0 still make
  // ten pieces, so each page field is overwritten and none keeps an old value.
  if (!TraceTechnicalSearchData(report, data, GetFilter())) {
    for (int i = 0; i < 2; ++i) text += WinderRequirement(CQNTechvalue("64", 0), "64");
    for (int i = 0; i < 6; ++i) text += WinderRequirement(CQNTechvalue("37", 0), "37");
    for (int i = 0; i < 2; ++i) text += WinderRequirement(CQNTechvalue("69", 0), "69");
    return text;
  }
  text += WinderRequirement(data->GetN(true), "64") + WinderRequirement(data->GetN(false), "64");
  // The null drive makes CalculateDriveCache use the inertia of the S1 dummy motor, so the torques
  // on the page include an assumed rotor before a motor is chosen.
  std::unique_ptr<ABaseTechnicalSearchDataCache> createdCache(
      CalculateDriveCache(data, nullptr, GetFilter(), " ", report));
  auto* cache = dynamic_cast<CWinderTechnicalSearchDataCache*>(createdCache.get());
  if (cache != nullptr) {
    // Where the motor has to brake, the resulting braking torque is negative. The page shows its
    // magnitude, -3.5 as 3.5, while the cache keeps the sign.
    const auto magnitude = [](const CQNTechvalue& value) {
      return CQNTechvalue("37", std::fabs(value.GetValue("37")));
    };
    text += WinderRequirement(cache->GetMResult_cont(true), "37") +
            WinderRequirement(cache->GetMResult_cont(false), "37") +
            WinderRequirement(cache->GetMResult_acc(true), "37") +
            WinderRequirement(cache->GetMResult_acc(false), "37") +
            WinderRequirement(magnitude(cache->GetMResult_dec(true)), "37") +
            WinderRequirement(magnitude(cache->GetMResult_dec(false)), "37");
  } else {
    // Six zeros hold the places of the torques, so the two inertias behind them still reach pieces
    // 8 and 9.
    for (int i = 0; i < 6; ++i) text += WinderRequirement(CQNTechvalue("37", 0), "37");
  }
  return text + WinderRequirement(data->GetJ_Ext(true), "69") +
         WinderRequirement(data->GetJ_Ext(false), "69");
}

void CWinderWinderMechanicsController::WritePageValues(const CLunexString& session) {
  const std::vector<CLunexString> pieces = SplitWinderRequirements(WriteResultLabels());
  // The split returns at most as many pieces as there are keys, so the index stays inside the key
  // table.
  for (size_t i = 0; i < pieces.size(); ++i) {
    (void)CQNSStore::SetString(JoinKey(session, CLunexString(kWinderPageKeyPrefix) + kWinderPageKeys[i]),
                               pieces[i]);
  }
}

bool CWinderWinderMechanicsController::FillFilterControls(const CLunexString& session) {
  ABaseFilter* filter = GetFilter();
  // Without a filter there is nothing to fill in; the answer is still true, and the base is not
  // called.
  if (filter == nullptr) return true;
  CLunexString speed = "1";
  const std::vector<CLunexString> pieces = SplitWinderRequirements(WriteResultLabels());
  // The first piece is the motor speed at the minimal diameter, normally the higher of the two.
  // With no pieces the preset "1" remains.
  if (!pieces.empty()) speed = pieces.front();
  // The S1 check refuses a speed below 1: the roll at rest is searched at the lowest speed.
  if (!(std::strtod(std::string(speed).c_str(), nullptr) >= 1.0)) speed = "1";
  // The speed has to be in the filter before the base is called, since the base fills the controls
  // afterwards.
  filter->SetOperatingSpeed(speed);
  return CMotorSelectionController::FillFilterControls(session);
}

void CWinderWinderMechanicsController::RemoveMotorList(const CLunexString& session) {
  const CLunexString key = JoinStoreKey(session, kS1MotorListKey);
  // The key is looked up first, so calling this without a stored motor list is harmless.
  if (CQNSStore::Exists(key)) (void)CQNSStore::Remove(key);
}

// Reduces both diameters to one continuous and one peak torque a motor has to deliver. The search
// data must already hold the loads, as they are only read here. When no cache can be made, the
// answer is false and both outputs stay unwritten.
bool CWinderWinderMechanicsController::GetRequiredValues(double& maximum, double& rated,
                                                         ACachedTechnicalSearchData* searchData) {
  CSearchReport report;
  std::unique_ptr<ABaseTechnicalSearchDataCache> created(
      CalculateDriveCache(searchData, nullptr, GetFilter(), " ", report));
  const auto* cache = dynamic_cast<const CWinderTechnicalSearchDataCache*>(created.get());
  if (cache == nullptr) return false;
  const auto in37 = [](const CQNTechvalue& value) { return value.GetValue("37"); };
  // Friction and tension enter as magnitudes, so neither value is negative and the plain maximum
  // is enough.
  rated = std::max(in37(cache->GetDiameterCacheData(true).MResult_cont),
                   in37(cache->GetDiameterCacheData(false).MResult_cont));
  // The braking torques carry a sign and are compared by magnitude: accelerating torques of 14 and
  // 9 with braking torques of -17 and 5 give 17.
  maximum = std::max({in37(cache->GetDiameterCacheData(true).MResult_acc),
                      in37(cache->GetDiameterCacheData(false).MResult_acc),
                      std::fabs(in37(cache->GetDiameterCacheData(true).MResult_dec)),
                      std::fabs(in37(cache->GetDiameterCacheData(false).MResult_dec))});
  // When no torque is required at all the answer is false, although both outputs have been set.
  return maximum > 0 || rated > 0;
}

void CWinderWinderMechanicsController::TraceMechanicsInputs(const CLunexString& indent,
                                                            CSearchReport& report) {
  for (const SWinderTraceLine& line : kWinderTraceLines) {
    // The value needs a name of its own because FormatNumber takes its address.
    const CQNTechvalue value = GetMechanicsValue(line.key, line.unit);
    report.AddLine(indent + line.label + FormatNumber(&value));
  }
}

// ---- The search data ----

CQNTechvalue CWinderWinderMechanicsController::CaseDiameter(bool minimal) {
  // This choice is what separates the two cases: the empty roll has the shaft's outer diameter,
  // the full roll that of the wound material. Speed, web inertia, tension and friction torque all
  // take their diameter from here.
  return GetMechanicsValue(minimal ? "MID_ROLL_SHAFT_OUTER_DIAMETER" : "MID_PATH_MATERIAL_DIAMETER", "3");
}

int CWinderWinderMechanicsController::MotorCount() const {
  int motors = 1;
  // A missing controller or a missing entry means one motor. A number that is present is returned
  // as it stands, even 0 or less, which BuildTechnicalSearchData refuses afterwards.
  if (GetMechanicsController() != nullptr && !GetMechanicsInt("MID_NUMBER_OF_MOTORS", motors)) motors = 1;
  return motors;
}

bool CWinderWinderMechanicsController::BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData,
                                                                ABaseFilter* filter, CSearchReport& report) {
  // The base goes first, and its refusal ends the build before any winder value is calculated.
  if (!CMotorSelectionController::BuildTechnicalSearchData(searchData, filter, report)) return false;
  auto* data = dynamic_cast<CWinderTechnicalSearchData*>(searchData);
  const auto* winder = dynamic_cast<const CWinderController*>(GetMotionProfileController());
  // The formulas need winder data to write to and a winder profile to read from; with either of
  // another kind the build fails without a message of its own.
  if (data == nullptr || winder == nullptr) return false;
  const CWinderProfileData& profile = winder->GetProfileData();
  // Velocity and times are read once and passed on, so both diameters are calculated from the same
  // motion.
  const CQNTechvalue v("20", profile.GetVelocity("20"));
  const CQNTechvalue tB("16", profile.GetAccelerationTime("16"));
  const CQNTechvalue tR("16", profile.GetBrakeTime("16"));

  // One copy of the chain serves both diameters, so the same transmission reduces both loads.
  const CConnectionElementChain chain = CopyWinderChain(GetMechanicsController());
  TraceChainInputData(chain, report);
  BuildDiameterValues(*data, true, v, tB, tR, chain);
  BuildDiameterValues(*data, false, v, tB, tR, chain);
  // The values are traced before the inputs are judged, so the report shows the calculated loads
  // even when the build is refused below.
  data->TraceGlobalValues(report);

  // An efficiency, diameter or time of 0 turns the loads into invalid zeros, and with no motor
  // none is shared: every drive would pass unloaded.
  const std::pair<const char*, CQNTechvalue> divisors[] = {
      {"MID_EFFICIENCY", GetMechanicsValue("MID_EFFICIENCY", "1")},
      {"MID_ROLL_SHAFT_OUTER_DIAMETER", CaseDiameter(true)},
      {"MID_PATH_MATERIAL_DIAMETER", CaseDiameter(false)},
      {"ID_ACCELERATION_TIME", tB},
      {"ID_BRAKE_TIME", tR},
  };
  CLunexString invalid;
  for (const auto& [key, value] : divisors) {
    // Each value is compared in its own unit, as the sign does not depend on the unit. The negated
    // form refuses negative values as well as 0. The search stops at the first hit, so one key is
    // named even when several are wrong.
    if (!(WinderIn(value, value.GetUnit().c_str()) > 0.0)) {
      invalid = key;
      break;
    }
  }
  // The number of motors is a plain integer and is looked at after the other inputs have passed.
  if (invalid.IsEmpty() && MotorCount() < 1) invalid = "MID_NUMBER_OF_MOTORS";
  if (!invalid.IsEmpty()) {
    // The trace names the key of the input, while the user gets one general translated message.
    report.AddLine(kInvalidInputLine + invalid);
    report.SetErrorText(Translate(kInvalidInputMessage));
    return false;
  }
  return true;
}

// Works in two stages: first the loads at the roll itself, then their transformation through the
// chain to the motor side, which fills the record. The order matters, because speed feeds the
// accelerations, and these together with the inertias feed the torques.
void CWinderWinderMechanicsController::BuildDiameterValues(CWinderTechnicalSearchData& searchData,
                                                           bool minimal, const CQNTechvalue& v,
                                                           const CQNTechvalue& tB, const CQNTechvalue& tR,
                                                           const CConnectionElementChain& chain) {
  const int motors = MotorCount();
  const CQNTechvalue webMass = CalcWebMass();
  const CQNTechvalue webInertia = CalcWebInertia(minimal, webMass);
  // For the minimal diameter this mass is 0, which makes the roll inertia 0 too, so the steps
  // below need no separate case for the empty roll.
  const CQNTechvalue rollMass = CalcRollMass(minimal);
  const CQNTechvalue rollInertia = CalcRollInertia(rollMass);
  const CQNTechvalue shaftInertia = CalcRollShaftInertia();
  const CQNTechvalue speed = CalcRollSpeed(v, minimal);
  // Both phases run between rest and the same roll speed and differ in their time alone.
  const CQNTechvalue acceleration = CalcAngularAcceleration(speed, tB);
  const CQNTechvalue deceleration = CalcAngularAcceleration(speed, tR);
  // The inertia at the roll is the sum of shaft, moving web and wound material. The torques and
  // the reduced inertia below are built on this sum, not on the single parts.
  const CQNTechvalue loadInertia = WinderResult(
      "69", (WinderIn(shaftInertia, "69") + WinderIn(webInertia, "69")) + WinderIn(rollInertia, "69"));
  const CQNTechvalue accelerationTorque = CalcAccelerationTorque(acceleration, loadInertia);
  const CQNTechvalue brakeTorque = CalcBrakeTorque(deceleration, loadInertia);
  const CQNTechvalue tensionTorque = CalcTensionTorque(v, minimal);
  const CQNTechvalue frictionTorque = CalcFrictionTorque(v, minimal);

  CWinderDiameterData& record = searchData.GetDiameterData(minimal);
  // The web and the wound material are also reduced one by one, for the trace and the comparison.
  // The shaft is not stored in the record, so these two do not add up to J_Ext.
  chain.ReduceInertia(webInertia, record.J_Bahn, false);
  chain.ReduceInertia(rollInertia, record.J_Rolle, false);
  CQNTechvalue reduced("69", 0);
  // The whole load is reduced in a step of its own, because J_Ext needs the shaft's share as well.
  chain.ReduceInertia(loadInertia, reduced, false);
  chain.TransformSpeed(speed, record.N, false);
  chain.TransformAcceleration(acceleration, record.A_acc, false);
  chain.TransformAcceleration(deceleration, record.A_dec, false);
  // The torques take the number of motors because the motors share the load; speed and
  // accelerations above do not, as sharing a load does not change how fast a motor turns.
  record.M_acc = chain.TransformTorqueEx(accelerationTorque, motors, false, false);
  record.M_Dec = chain.TransformTorqueEx(brakeTorque, motors, true, false);
  record.M_Force = chain.TransformTorque(tensionTorque, motors, false);
  record.M_Frict = chain.TransformTorque(frictionTorque, motors, false);
  const CQNTechvalue chainInertia = chain.GetTotalInertia(false);
  // The chain is given the acceleration at the roll, not the transformed A_acc, and works out the
  // torque for its own elements from it.
  record.M_TransAcc = chain.GetAccelerationTorque(acceleration, false);
  record.M_TransDec = chain.GetAccelerationTorque2(deceleration, false);
  // Load and transmission are added before the division: a reduced load of 0.6 and a chain inertia
  // of 0.2 give 0.4 for each of two motors.
  record.J_Ext = WinderResult(
      "69", (WinderIn(reduced, "69") + WinderIn(chainInertia, "69")) / static_cast<double>(motors));
  record.M_Rolle = rollMass;
  // The web's mass and the shaft's inertia do not depend on the diameter, so the second call
  // writes the same values over those of the first.
  searchData.m_bahn = webMass;
  searchData.J_Mech = shaftInertia;
}

CQNTechvalue CWinderWinderMechanicsController::CalcRollShaftInertia() {
  const CPQCalc di = WinderIn(GetMechanicsValue("MID_ROLL_SHAFT_INNER_DIAMETER", "3"), "3");
  const CPQCalc da = WinderIn(GetMechanicsValue("MID_ROLL_SHAFT_OUTER_DIAMETER", "3"), "3");
  const CPQCalc bD = WinderIn(GetMechanicsValue("MID_ROLL_SHAFT_WIDTH", "3"), "3");
  const CPQCalc rhoD = WinderIn(GetMechanicsValue("MID_ROLL_SHAFT_DENSITY", "74"), "74");
  // This is the hollow cylinder about its axis, pi x density x width x (da^4 - di^4) / 32. With da
  // 0.1, di 0, width 1 and density 7850 it gives about 0.0771. An inner diameter of 0 stands for a
  // solid shaft.
  return WinderResult("69", kWinderPi * rhoD * bD * (Pow(da, 4.0) - Pow(di, 4.0)) / 32.0);
}

CQNTechvalue CWinderWinderMechanicsController::CalcWebMass() {
  const CPQCalc l = WinderIn(GetMechanicsValue("MID_PATH_MATERIAL_LENGTH", "3"), "3");
  const CPQCalc b = WinderIn(GetMechanicsValue("MID_PATH_MATERIAL_WIDTH", "3"), "3");
  const CPQCalc s = WinderIn(GetMechanicsValue("MID_PATH_MATERIAL_THICKNESS", "3"), "3");
  const CPQCalc rho = WinderIn(GetMechanicsValue("MID_PATH_MATERIAL_DENSITY", "74"), "74");
  // The web counts with its full length for both diameters: 1000 x 0.5 x 0.0001 with a density of
  // 1000 gives 50.
  return WinderResult("28", l * b * s * rho);
}

CQNTechvalue CWinderWinderMechanicsController::CalcWebInertia(bool minimal, const CQNTechvalue& webMass) {
  const CPQCalc radius = WinderIn(CaseDiameter(minimal), "3") / 2.0;
  // The web is treated as a mass moving at the roll's radius: a mass of 50 at a diameter of 0.2
  // gives 50 x 0.1^2 = 0.5. The larger diameter raises this by the square.
  return WinderResult("69", WinderIn(webMass, "28") * Pow(radius, 2.0));
}

CQNTechvalue CWinderWinderMechanicsController::CalcRollMass(bool minimal) {
  // At the minimal diameter no material is on the shaft yet.
  if (minimal) return CQNTechvalue("28", 0);
  const CPQCalc rho = WinderIn(GetMechanicsValue("MID_PATH_MATERIAL_DENSITY", "74"), "74");
  const CPQCalc b = WinderIn(GetMechanicsValue("MID_PATH_MATERIAL_WIDTH", "3"), "3");
  const CPQCalc D = WinderIn(GetMechanicsValue("MID_PATH_MATERIAL_DIAMETER", "3"), "3");
  const CPQCalc da = WinderIn(GetMechanicsValue("MID_ROLL_SHAFT_OUTER_DIAMETER", "3"), "3");
  // The material is a ring between shaft and outer diameter. With D 0.6, da 0.2, width 0.5 and
  // density 1000 the mass is pi x 500 x (0.09 - 0.01), about 125.7.
  return WinderResult("28", kWinderPi * rho * b * (Pow(D / 2.0, 2.0) - Pow(da / 2.0, 2.0)));
}

CQNTechvalue CWinderWinderMechanicsController::CalcRollInertia(const CQNTechvalue& rollMass) {
  const CPQCalc D = WinderIn(GetMechanicsValue("MID_PATH_MATERIAL_DIAMETER", "3"), "3");
  const CPQCalc da = WinderIn(GetMechanicsValue("MID_ROLL_SHAFT_OUTER_DIAMETER", "3"), "3");
  // A hollow cylinder again, this time from its mass: 125.7 x (0.01 + 0.09) / 2 is about 6.28. The
  // full diameter is used whichever case is calculated; the empty roll gets 0 through its mass of
  // 0.
  return WinderResult("69", WinderIn(rollMass, "28") * (Pow(da / 2.0, 2.0) + Pow(D / 2.0, 2.0)) / 2.0);
}

CQNTechvalue CWinderWinderMechanicsController::CalcRollSpeed(const CQNTechvalue& v, bool minimal) {
  // The web's path per time divided by the roll's circumference. A velocity of 240 gives about 382
  // at a diameter of 0.2 and 127.3 at 0.6, so the full roll turns more slowly.
  return WinderResult("64", WinderIn(v, "21") / (kWinderPi * WinderIn(CaseDiameter(minimal), "3")));
}

CQNTechvalue CWinderWinderMechanicsController::CalcAngularAcceleration(const CQNTechvalue& speed,
                                                                       const CQNTechvalue& time) {
  // The factor 2 pi / 60 turns revolutions per minute into radians per second. A speed of 1200
  // reached in 2 s gives 1200 x 2 pi / 120, about 62.8. For braking the result is positive as
  // well; the direction enters later, in CalcResultBrakeTorque.
  return WinderResult("85", WinderIn(speed, "64") * kWinderTwoPi / (WinderIn(time, "16") * 60.0));
}

CQNTechvalue CWinderWinderMechanicsController::CalcAccelerationTorque(const CQNTechvalue& acceleration,
                                                                      const CQNTechvalue& inertia) {
  const CPQCalc eta = WinderIn(GetMechanicsValue("MID_EFFICIENCY", "1"), "1");
  // While accelerating, the drive also supplies the losses, so the efficiency divides: 100 x 0.4
  // with 0.8 gives 50.
  return WinderResult("37", WinderIn(acceleration, "85") * WinderIn(inertia, "69") / eta);
}

CQNTechvalue CWinderWinderMechanicsController::CalcBrakeTorque(const CQNTechvalue& acceleration,
                                                               const CQNTechvalue& inertia) {
  const CPQCalc eta = WinderIn(GetMechanicsValue("MID_EFFICIENCY", "1"), "1");
  // While braking, the losses help to slow the load, so the efficiency multiplies: the same 100 x
  // 0.4 with 0.8 gives 32.
  return WinderResult("37", WinderIn(acceleration, "85") * WinderIn(inertia, "69") * eta);
}

CQNTechvalue CWinderWinderMechanicsController::CalcTensionTorque(const CQNTechvalue& v, bool minimal) {
  // The force stays 0 when the mechanics are not a winder's or none of the three kinds of input is
  // chosen.
  CPQCalc force(0.0);
  if (const auto* mechanics = dynamic_cast<const CWinderMechanicsController*>(GetMechanicsController())) {
    // The user enters the web's pull as a force, a tension or a power, and one of them is used. A
    // tension becomes a force through the web's width, a power through the velocity: 1000 at a
    // velocity of 4 gives 250.
    if (mechanics->IsPathMaterialForce()) {
      force = WinderIn(GetMechanicsValue("MID_PATH_MATERIAL_FORCE", "33"), "33");
    } else if (mechanics->IsPathMaterialTension()) {
      force = WinderIn(GetMechanicsValue("MID_PATH_MATERIAL_TENSION", "89"), "89") *
              WinderIn(GetMechanicsValue("MID_PATH_MATERIAL_WIDTH", "3"), "3");
    } else if (mechanics->IsPathMaterialPower()) {
      force = WinderIn(GetMechanicsValue("MID_PATH_MATERIAL_POWER", "47"), "47") / WinderIn(v, "20");
    }
  }
  const CPQCalc eta = WinderIn(GetMechanicsValue("MID_EFFICIENCY", "1"), "1");
  // Force times radius, raised by the efficiency: 250 at a diameter of 0.2 with an efficiency of
  // 0.8 gives 250 x 0.2 / 1.6 = 31.25.
  return WinderResult("37", force * WinderIn(CaseDiameter(minimal), "3") / (eta * 2.0));
}

CQNTechvalue CWinderWinderMechanicsController::CalcFrictionTorque(const CQNTechvalue& v, bool minimal) {
  const CPQCalc FR = WinderIn(GetMechanicsValue("MID_FRICTION_FORCE", "33"), "33");
  // The value is fetched in "49" and converted to "47", the unit in which a power divided by the
  // velocity in "20" gives a force.
  const CPQCalc PR = WinderIn(GetMechanicsValue("MID_FRICTION_POWER", "49"), "47");
  const CPQCalc eta = WinderIn(GetMechanicsValue("MID_EFFICIENCY", "1"), "1");
  // Unlike the web's pull, both friction inputs count together. A force of 20 and a power of 80 at
  // a velocity of 4 make 40, which at a diameter of 0.2 and an efficiency of 0.8 gives a torque of
  // 5.
  return WinderResult("37",
                      (FR + PR / WinderIn(v, "20")) * WinderIn(CaseDiameter(minimal), "3") / (eta * 2.0));
}

// ---- The motor's cache ----

ABaseTechnicalSearchDataCache* CWinderWinderMechanicsController::CalculateDriveCache(
    ACachedTechnicalSearchData* searchData, CDrive* drive, ABaseFilter* filter, const CLunexString& indent,
    CSearchReport& report) {
  auto* data = dynamic_cast<CWinderTechnicalSearchData*>(searchData);
  if (data == nullptr) return nullptr;
  // The smart pointer owns the cache until the end, so an early return frees it; the second
  // pointer is just a typed view of the same object.
  std::unique_ptr<ABaseTechnicalSearchDataCache> created(data->CreateCache());
  auto* cache = dynamic_cast<CWinderTechnicalSearchDataCache*>(created.get());
  if (cache == nullptr) return nullptr;
  double motorInertia = 0, brakeInertia = 0, brakeTorque = 0;
  if (drive != nullptr) {
    // The attribute "J" takes precedence and "JM" is read when the drive has no "J". A reading
    // that is not valid counts as an inertia of 0.
    const CPQCalc inertia = ReadDriveValue(*drive, drive->HasAttribute("J") ? "J" : "JM");
    motorInertia = inertia.m_valid ? inertia.m_value : 0.0;
    if (filter != nullptr) {
      CQNTechvalue brakeJ("69", 0), brakeM("37", 0);
      // A brake is looked for with no torque to hold. Without a filter or without a match, its
      // inertia and torque stay 0 and the motor is calculated alone.
      if (filter->GetHoldingBrakeOption().FindBrake(brakeJ, brakeM, drive->GetMotor(),
                                                    CQNTechvalue("37", 0))) {
        brakeInertia = brakeJ.GetValue("69");
        brakeTorque = brakeM.GetValue("37");
      }
    }
  } else if (ISelectionApplicationData* application = GetSelectionApplicationData()) {
    // Without a drive the dummy S1 motor stands in for the rotor and no brake is added. If there
    // is no application data either, the motor's inertia stays 0.
    motorInertia = application->GetDummyMotorValue("S1", "JM");
  }
  CalculateDiameterCache(*data, *cache, true, motorInertia, brakeInertia);
  CalculateDiameterCache(*data, *cache, false, motorInertia, brakeInertia);
  // The brake belongs to the motor and not to a roll diameter, so it is stored once, before the
  // trace that prints it.
  cache->MBrake = CQNTechvalue("37", brakeTorque);
  cache->Trace(indent + "   ", report);
  // Ownership passes to the caller, which has to delete the cache.
  return created.release();
}

void CWinderWinderMechanicsController::CalculateDiameterCache(CWinderTechnicalSearchData& searchData,
                                                              CWinderTechnicalSearchDataCache& cache,
                                                              bool minimal, double JM, double JBr) {
  // The brake sits on the motor's shaft and turns with it, so its inertia is added before the
  // ratio and the motor's own torques are formed.
  const CPQCalc rotor = CPQCalc(JM) + JBr;
  CWinderDiameterCacheData& record = cache.GetDiameterCacheData(minimal);
  const CWinderDiameterData& loads = searchData.GetDiameterData(minimal);
  // The ratio uses the load per motor: J_Ext 0.4 with a rotor of 0.01 gives 40.
  record.InertiaFactor = WinderResult("1", WinderIn(loads.J_Ext, "69") / rotor);
  // The motor's own torques must be in the record before the results are formed, because the two
  // methods called below read them from this cache.
  record.M_MotorAcc = WinderResult("37", WinderIn(loads.A_acc, "85") * rotor);
  record.M_MotorDec = WinderResult("37", WinderIn(loads.A_dec, "85") * rotor);
  record.MResult_acc = CalcResultAccelerationTorque(searchData, cache, minimal);
  record.MResult_dec = CalcResultBrakeTorque(searchData, cache, minimal);
  record.MResult_cont = CalcResultContinuousTorque(searchData, minimal);
}

CQNTechvalue CWinderWinderMechanicsController::CalcResultAccelerationTorque(
    const CWinderTechnicalSearchData& searchData, const CWinderTechnicalSearchDataCache& cache,
    bool minimal) {
  const CWinderDiameterData& loads = searchData.GetDiameterData(minimal);
  const CWinderDiameterCacheData& motor = cache.GetDiameterCacheData(minimal);
  // Friction, tension and all inertias work against the motor while it accelerates, so the
  // magnitudes add up: 10 + 1 + 6 + 0.5 + 2 = 19.5.
  return WinderResult("37", WinderAbs(loads.M_acc, "37") + WinderAbs(loads.M_Frict, "37") +
                                WinderAbs(loads.M_Force, "37") + WinderAbs(loads.M_TransAcc, "37") +
                                WinderAbs(motor.M_MotorAcc, "37"));
}

CQNTechvalue CWinderWinderMechanicsController::CalcResultBrakeTorque(
    const CWinderTechnicalSearchData& searchData, const CWinderTechnicalSearchDataCache& cache,
    bool minimal) {
  const CWinderDiameterData& loads = searchData.GetDiameterData(minimal);
  const CWinderDiameterCacheData& motor = cache.GetDiameterCacheData(minimal);
  // Friction and tension already slow the roll, so they are set against the torques that braking
  // needs: 1 + 6 - 8 - 0.5 - 2 = -3.5, and the motor has to brake. A positive result means it
  // still drives during the braking phase. M_Dec enters with its own sign, the other terms as
  // magnitudes.
  return WinderResult("37", WinderAbs(loads.M_Frict, "37") + WinderAbs(loads.M_Force, "37") -
                                WinderIn(loads.M_Dec, "37") - WinderAbs(loads.M_TransDec, "37") -
                                WinderAbs(motor.M_MotorDec, "37"));
}

CQNTechvalue CWinderWinderMechanicsController::CalcResultContinuousTorque(
    const CWinderTechnicalSearchData& searchData, bool minimal) {
  const CWinderDiameterData& loads = searchData.GetDiameterData(minimal);
  // At constant speed no inertia is accelerated, so friction and tension remain: 1 + 6 = 7. No
  // term comes from the motor, which is why the cache is not needed and the result is the same for
  // every motor.
  return WinderResult("37", WinderAbs(loads.M_Frict, "37") + WinderAbs(loads.M_Force, "37"));
}
