// ServoSynCurve.cpp - the curve table of a combination in the servo list of the synchronous
// motors: the field-weakening fit and the thermal speed sweep.
//
// The table has 201 rows of 10 Doubles (speed; the motor's maximum torque at the upper and the
// actual DC-bus voltage, its continuous and short-time torque; the combination's maximum,
// continuous and short-time torque; the gear-motor continuous torque; the field-weakening
// torque). Every write goes through one checked cell writer, so a sweep whose counter stands
// still ends with the subscript error at point 202 and never writes past the table.
#include "selection-library/builders/internal/ServoSynRowBuilder.h"

#include "selection-library/SelectionLimits.h"

#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/formulas/internal/TorqueLaws.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int32_t kCurveLastRow = 200;
constexpr int32_t kCurveColumns = 10;
// The sweep's steps over the speed range.
constexpr double kCurveSteps = 200.0;
// Added to every point speed, so no point lies at standstill.
constexpr double kCurveSpeedOffset = 0.01;
constexpr double kCurveNmPerKwMin = 9550.0;
// The DC-bus voltage the catalogue's field-weakening speeds refer to.
constexpr double kFieldWeakeningReferenceVoltage = 566.0;
constexpr double kFieldWeakeningNoCurrentLimit = 99999999999999.0;

enum ECurveColumn : int32_t {
  kColumnSpeed = 0,
  kColumnMotorMaxUpper = 1,
  kColumnMotorContinuous = 2,
  kColumnMotorMaxActual = 3,
  kColumnCombinationMax = 4,
  kColumnCombinationContinuous = 5,
  kColumnCombinationShortTime = 6,
  kColumnMotorShortTime = 7,
  kColumnGearMotorContinuous = 8,
  kColumnFieldWeakening = 9,
};

// The 201 x 10 table of the sweep. The cells are kept in the array's own order (the row varies
// fastest) and become the array when the sweep ends. A sweep writes each column at every point or
// at none, so the table zeroes at the start only the columns no point writes and at the end only
// the rows past the last point: every cell no point wrote is 0, and no cell is cleared twice.
class CCurveTable {
public:
  using SColumns = std::array<bool, kCurveColumns>;

  // filled: the columns every point of the sweep writes.
  explicit CCurveTable(const SColumns& filled) : m_filled(filled) {
    for (int32_t column = 0; column < kCurveColumns; ++column) {
      if (!m_filled[static_cast<size_t>(column)]) ClearRows(column, 0);
    }
  }

  // A row outside the table raises subscript out of range (9) before anything is written.
  void Put(int32_t row, int32_t column, double value) {
    if (row < 0 || row > kCurveLastRow) RaiseRuntimeError(kErrorSubscriptOutOfRange);
    m_cells[Index(row, column)] = value;
  }
  double Get(int32_t row, int32_t column) const { return m_cells[Index(row, column)]; }
  // Rows 0 .. count - 1 of the column from values; count lies within the table.
  void PutColumn(int32_t column, const double* values, int32_t count) {
    assert(count >= 0 && count <= kCurveLastRow + 1 && "a kept column comes from a sweep of the table");
    std::copy_n(values, count, m_cells.begin() + static_cast<std::ptrdiff_t>(Index(0, column)));
  }
  // The cells, where the sweep made points rows 0 .. points - 1, become target's table. A target
  // that already is a table of this shape, and that nobody holds locked, takes them in place, so
  // a run of many sweeps keeps one array.
  void StoreInto(CSafeArrayPtr& target, int32_t points) {
    for (int32_t column = 0; column < kCurveColumns; ++column) {
      if (m_filled[static_cast<size_t>(column)]) ClearRows(column, points);
    }
    if (!HasCurveShape(target.Get())) {
      SAFEARRAYBOUND bounds[2] = {{kCurveLastRow + 1, 0}, {kCurveColumns, 0}};
      CSafeArrayPtr created;
      created.Reset(SafeArrayCreate(VT_R8, 2, bounds));
      if (!created) throw std::bad_alloc();
      target = std::move(created);
    }
    void* data = nullptr;
    RaiseIfAutomationFailed(SafeArrayAccessData(target.Get(), &data));
    std::memcpy(data, m_cells.data(), sizeof(m_cells));
    RaiseIfAutomationFailed(SafeArrayUnaccessData(target.Get()));
  }

private:
  static size_t Index(int32_t row, int32_t column) {
    return static_cast<size_t>(column) * (kCurveLastRow + 1) + static_cast<size_t>(row);
  }
  // Rows first .. 200 of column become 0.
  void ClearRows(int32_t column, int32_t first) {
    if (first > kCurveLastRow) return;
    std::fill_n(m_cells.begin() + static_cast<std::ptrdiff_t>(Index(first, column)),
                kCurveLastRow + 1 - first, 0.0);
  }
  static bool HasCurveShape(const SAFEARRAY* array) {
    VARTYPE type = VT_EMPTY;
    if (array == nullptr || array->cLocks != 0 || SafeArrayGetDim(array) != 2 ||
        FAILED(SafeArrayGetVartype(array, &type)) || type != VT_R8)
      return false;
    const uint32_t counts[2] = {kCurveLastRow + 1, kCurveColumns};
    for (uint32_t dimension = 0; dimension < 2; ++dimension) {
      if (array->rgsabound[dimension].cElements != counts[dimension] ||
          array->rgsabound[dimension].lLbound != 0)
        return false;
    }
    return true;
  }

  SColumns m_filled;
  // Left unset here: the constructor and StoreInto clear what no point writes.
  std::array<double, (kCurveLastRow + 1) * kCurveColumns> m_cells;
};

// The powers speed^b60 of the points of the last sweep that worked them out. The motors of one
// series, and one motor with each of its controllers, sweep the same speeds with the same
// exponent; std::pow is a pure function, so a kept power is the one it would give again. The
// key is the bits of what fixes the points and the exponent: the start, the step, the end.
struct SKeptSpeedPowers {
  std::array<uint64_t, 4> key{};
  // The points the powers cover; -1 while no complete sweep stands behind them.
  int32_t count = -1;
  std::array<double, kCurveLastRow + 1> powers{};
};

// Out of line, so a sweep looks the thread's row up once and not at every point.
[[gnu::noinline]] SKeptSpeedPowers& KeptSpeedPowers() {
  thread_local SKeptSpeedPowers kept;
  return kept;
}

std::array<uint64_t, 4> SpeedPowersKey(double start, double step, double end, double exponent) {
  return {std::bit_cast<uint64_t>(start), std::bit_cast<uint64_t>(step), std::bit_cast<uint64_t>(end),
          std::bit_cast<uint64_t>(exponent)};
}

// The motor's own curves of the sweeps of this request: everything at their points that depends
// on the motor and the settings only, not on the controller or the supply. A list run sweeps one
// motor with each of its controllers one after the other, and a combination search runs the same
// motors again in up to four lists (acceleration classes, with and without the additional
// component), so a later sweep of the same figures takes them instead of working out its voltage
// lines and thermal laws again. Every value comes from pure functions of the figures in the key
// (the bits of each), so a kept value is the one the sweep would work out again; they are kept
// only after a sweep that went through all its points without raising, so a sweep that takes
// them would not have raised in them either.
constexpr size_t kMotorCurvesKeySize = 30;
using MotorCurvesKey = std::array<uint64_t, kMotorCurvesKeySize>;
// The curves a sweep writes while it runs, for every point it may reach.
struct SKeptMotorCurves {
  std::array<double, kCurveLastRow + 1> speed{};
  std::array<double, kCurveLastRow + 1> maxUpper{};
  std::array<double, kCurveLastRow + 1> maxActual{};
  // The continuous and gear-motor thermal torques before the limits of the combination.
  std::array<double, kCurveLastRow + 1> continuousThermal{};
  std::array<double, kCurveLastRow + 1> gearThermal{};
  std::array<double, kCurveLastRow + 1> shortTime{};
};
// The curves of one complete sweep as kept: the six columns of SKeptMotorCurves one after the
// other, each of count points.
struct SStoredMotorCurves {
  enum EColumn : size_t {
    kSpeed,
    kMaxUpper,
    kMaxActual,
    kContinuousThermal,
    kGearThermal,
    kShortTime,
    kCount
  };
  int32_t count = 0;
  std::vector<double> values;
  // Whether every speed is a finite number other than 0, and the smallest of their magnitudes.
  // A finite power divided by any of them is a finite number when it is one divided by the
  // smallest: rounding never lets a quotient's magnitude grow as its divisor's does.
  bool speedsRegular = true;
  double smallestSpeed = std::numeric_limits<double>::infinity();

  SStoredMotorCurves(const SKeptMotorCurves& swept, int32_t points) : count(points) {
    const size_t n = static_cast<size_t>(points);
    values.resize(n * kCount);
    const std::array<const double*, kCount> columns = {
        swept.speed.data(),       swept.maxUpper.data(),
        swept.maxActual.data(),   swept.continuousThermal.data(),
        swept.gearThermal.data(), swept.shortTime.data()};
    for (size_t c = 0; c < kCount; ++c) std::copy_n(columns[c], n, values.data() + c * n);
    for (size_t i = 0; i < n; ++i) {
      const double speed = swept.speed[i];
      if (!std::isfinite(speed) || speed == 0.0)
        speedsRegular = false;
      else
        smallestSpeed = std::min(smallestSpeed, std::fabs(speed));
    }
  }
  // Whether power / speed is a finite number at every point, for a finite power.
  bool QuotientsFinite(double power) const { return speedsRegular && std::isfinite(power / smallestSpeed); }
  const double* Column(EColumn column) const { return values.data() + column * static_cast<size_t>(count); }
};
struct SMotorCurvesKeyHash {
  size_t operator()(const MotorCurvesKey& key) const {
    uint64_t hash = 0x9e3779b97f4a7c15ULL;
    for (uint64_t word : key) {
      hash ^= word + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    }
    return static_cast<size_t>(hash);
  }
};
struct SKeptMotorCurvesStore {
  std::unordered_map<MotorCurvesKey, SStoredMotorCurves, SMotorCurvesKeyHash> kept;
  // Where a sweep writes the curves it may keep.
  SKeptMotorCurves scratch;
};

// Out of line for the same reason as KeptSpeedPowers.
[[gnu::noinline]] SKeptMotorCurvesStore& KeptMotorCurves() {
  thread_local SKeptMotorCurvesStore store;
  return store;
}

// x + y on the checked arithmetic. Its checks raise only where the plain sum is no finite
// number, so a finite sum is the checked one; any other goes the checked way to raise its error.
inline double PointSum(double x, double y) {
  const double sum = x + y;
  if (std::isfinite(sum)) return sum;
  return (CBasicDouble(x) + y).Value();
}

}  // namespace

double FieldWeakeningExponent(double peakCurrent, double standstillCurrent, double maxCurrent) {
  const CBasicDouble twice = CBasicDouble(standstillCurrent) * 2.0;
  return (CBasicDouble(0.5) + CBasicDouble(0.5) * (CBasicDouble(peakCurrent) - twice) / (maxCurrent - twice))
      .Value();
}

SFieldWeakeningLaw FitFieldWeakeningLaw(double cornerTorque, double cornerSpeed, double motorMaxTorque,
                                        double exponent, double udcAct, double nFw1, double nFw2, double mFw1,
                                        double p) {
  const CBasicDouble corner(cornerSpeed);
  const CBasicDouble x = CBasicDouble(1.0) - (CBasicDouble(nFw1) - corner) / (CBasicDouble(nFw2) - corner);
  const CBasicDouble y = CBasicDouble(1.0) - Power(CBasicDouble(cornerTorque) / motorMaxTorque, exponent);
  SFieldWeakeningLaw law;
  law.m1 = (CBasicDouble(mFw1) * (CBasicDouble(1.0) - x * y)).Value();
  const CBasicDouble dM = CBasicDouble(law.m1) - cornerTorque;
  const CBasicDouble nF2 = CBasicDouble(nFw2) * udcAct / kFieldWeakeningReferenceVoltage;
  const CBasicDouble nF1 = CBasicDouble(nFw1) * udcAct / kFieldWeakeningReferenceVoltage;
  const CBasicDouble bigX = nF2 - corner;
  const CBasicDouble bigY = nF1 - corner;
  const CBasicDouble ratio = Power(bigX / bigY, p);
  const CBasicDouble c1 = (-CBasicDouble(cornerTorque) - ratio * dM) / (bigX - ratio * bigY);
  law.c1 = c1.Value();
  law.c2 = ((dM - c1 * bigY) / Power(bigY, p)).Value();
  return law;
}

double CServoSynRowBuilder::FieldWeakeningCornerSpeed(double torque) const {
  const CAuswahlliste& s = m_selection;
  return CAuswahlliste::Min3(MotorNumber(u"n_max"),
                             m_formulas.nUDCact_Mmax1(m_mMax, s.m_udcAct, torque, m_nUDCminMmax, m_nUDCminM0,
                                                      m_udcMin, m_nUDCmaxMmax, m_nUDCmaxM0, m_udcMax),
                             (CBasicDouble(m_pkb03Supply) * kCurveNmPerKwMin / torque).Value());
}

void CServoSynRowBuilder::BuildCurve(CSafeArrayPtr& kennlinie, double stufe, bool curveRead) {
  if (m_selection.MotorHasFieldWeakeningData()) {
    const double ipk = CAuswahlliste::Min3(m_iPeak1, m_iMax, kFieldWeakeningNoCurrentLimit);
    const double e = FieldWeakeningExponent(ipk, m_iStillstand60, m_iMax);
    auto fit = [&](double cornerTorque) {
      return FitFieldWeakeningLaw(cornerTorque, FieldWeakeningCornerSpeed(cornerTorque), m_mMax, e,
                                  m_selection.m_udcAct, MotorNumber(u"n_Fw_1"), MotorNumber(u"n_Fw_2"),
                                  MotorNumber(u"M_Fw_1"), MotorNumber(u"Fw_Pot"));
    };
    const SFieldWeakeningLaw first = fit(m_first.mmax);
    const SFieldWeakeningLaw second = fit(m_second.mmax);
    SweepSpeeds(kennlinie, stufe, &first, &second, curveRead);
  } else {
    SweepSpeeds(kennlinie, stufe, nullptr, nullptr, curveRead);
  }
}

// One sweep of the curve table: its speed range and the columns it fills, the motor items and
// laws every point shares, and the steps of a point. The steps keep the order in which the
// rules read the items and raise, so a motor that lacks several reports the same one.
class CServoSynRowBuilder::CSpeedSweep {
public:
  CSpeedSweep(CServoSynRowBuilder& builder, double stufe, const SFieldWeakeningLaw* first,
              const SFieldWeakeningLaw* second, bool curveRead)
      : m_builder(builder),
        m_selection(builder.m_selection),
        m_stufe(stufe),
        m_first(first),
        m_second(second),
        m_curveRead(curveRead) {}

  void Run(CSafeArrayPtr& result);

private:
  // The motor items of the sweep that are the same at every point.
  struct SItems {
    // The small family's rated torque and speed.
    double rated = 0.0;
    double ratedSpeed = 0.0;
    // The overtemperature of the continuous curve and the cooling factor of surface or liquid
    // cooling.
    double continuousDTmax = 0.0;
    double coolingFactor = 0.0;
    double shortTimeFactor = 0.0;
    double dTmax60 = 0.0;
    double gearFactor = 0.0;
  };

  // The speed range from standstill to the motor's speed limit, or the working point; false,
  // with a table of the working point's speed alone in result, for a working point beyond it.
  bool FixSpeedRange(CSafeArrayPtr& result);
  // How the settings shape the sweep: the small family, the field-weakening torque, the value
  // set of the combination's curves and the cooling with a thermal law.
  void ReadSweepKind();
  // The columns every point writes.
  CCurveTable::SColumns FilledColumns() const;
  // The items every point uses, read once in the order the first point needs them.
  void ReadItems();
  // The laws of the motor curves, with what their points share worked out once. The voltage
  // lines raise here what their first point would raise.
  void MakeMotorLaws();
  // The bits of every figure the motor's own curves depend on.
  MotorCurvesKey KeyOfMotorCurves() const;

  // The motor's curves of a sweep of the same figures, with the combination's part of each
  // point; the count of points.
  int32_t TakeKeptCurves(CCurveTable& table, const SStoredMotorCurves& kept);
  // The general loop over the points; keptCurves, when given, receives the motor's curves.
  // The count of points.
  int32_t SweepPoints(CCurveTable& table, SKeptSpeedPowers& keptPowers, bool reusePowers,
                      SKeptMotorCurves* keptCurves);
  // The small family's continuous and short-time torque at a point: the rated torque up to the
  // rated speed, then the falling line.
  void PutSmallFamilyPoint(CCurveTable& table, int32_t i, double speed, double maxActual);
  // What a point adds to the motor's curves: the combination's curves and the field-weakening
  // torque, from the motor columns of the point already in the table.
  void PutCombinationPoint(CCurveTable& table, int32_t i, double speed, double maxActual);
  // The supply's torque limit at a point's speed; raises for a speed 0 or a quotient that is no
  // finite number.
  double SupplyTorqueAt(double speed) const;
  // Whether a point adds nothing to the motor's curves but the supply's torque limit, which
  // only the combination's curves read: no value set and no field weakening.
  bool PointsAddOnlyTheSupplyLimit() const { return !m_combination && !m_fieldWeakening; }
  // The laws at 60 K share their exponent, so each point needs one power of its speed.
  double ThermalAt(const CThermalTorqueLaw& law, double speed, double power60) const {
    return law.Exponent() == m_builder.m_b60 ? law.AtPower(speed, power60) : law.At(speed);
  }

  CServoSynRowBuilder& m_builder;
  const CAuswahlliste& m_selection;
  const double m_stufe;
  const SFieldWeakeningLaw* const m_first;
  const SFieldWeakeningLaw* const m_second;
  const bool m_curveRead;

  double m_dTvirt = 0.0;
  std::u16string_view m_speedItem;
  double m_nmax = 0.0;
  double m_nStart = 0.0;
  double m_nEnd = 0.0;
  double m_step = 0.0;
  bool m_smallFamily = false;
  bool m_fieldWeakening = false;
  int16_t m_roundedStufe = 0;
  bool m_combination = false;
  bool m_thermalCooling = false;

  SItems m_items;
  int32_t m_nmaxI = 0;
  double m_fieldWeakeningPower = 0.0;
  // The end of the small family's falling line is needed only above the rated speed.
  std::optional<double> m_lineEndTorque, m_lineEndSpeed;
  std::optional<CMaxTorqueLine> m_upperLine, m_actualLine;
  std::optional<CThermalTorqueLaw> m_continuousLaw, m_shortTimeLaw;
  // The gear factor enters at the first point that needs it, where its product is checked.
  std::optional<CThermalTorqueLaw> m_gearLaw;
  // The combination's torque limit of the last point within the speed limit.
  double m_limitTorque = 0.0;
  // The supply's power in the torque limit at each point, for its plain path.
  double m_supplyPower = 0.0;
  bool m_plainSupplyPower = false;
};

void CServoSynRowBuilder::SweepSpeeds(CSafeArrayPtr& result, double stufe, const SFieldWeakeningLaw* first,
                                      const SFieldWeakeningLaw* second, bool curveRead) {
  CSpeedSweep sweep(*this, stufe, first, second, curveRead);
  sweep.Run(result);
}

void CServoSynRowBuilder::CSpeedSweep::Run(CSafeArrayPtr& result) {
  const CAuswahlliste& s = m_selection;
  if (!FixSpeedRange(result)) return;
  ReadSweepKind();
  ReadItems();
  MakeMotorLaws();

  // The powers of the last sweep serve when it swept the same points with the same exponent;
  // otherwise this sweep works them out and keeps them once it has made the whole table.
  SKeptSpeedPowers& keptPowers = KeptSpeedPowers();
  const std::array<uint64_t, 4> powersKey = SpeedPowersKey(m_nStart, m_step, m_nEnd, m_builder.m_b60);
  const bool reusePowers = !m_smallFamily && keptPowers.count >= 0 && keptPowers.key == powersKey;

  // The motor's own curves of an earlier sweep of this request serve a sweep of the same figures
  // over the same points. The small family reads items at its points and a working point is a
  // single point; both always take the general loop.
  const bool motorCurvesKept = !m_smallFamily && !s.m_arbeitspunktmodus;
  SKeptMotorCurvesStore& store = KeptMotorCurves();
  MotorCurvesKey curvesKey{};
  const SStoredMotorCurves* keptCurves = nullptr;
  if (motorCurvesKept) {
    curvesKey = KeyOfMotorCurves();
    const auto found = store.kept.find(curvesKey);
    if (found != store.kept.end()) keptCurves = &found->second;
  }

  m_supplyPower = m_builder.m_pdcSupply * kCurveNmPerKwMin;
  m_plainSupplyPower = std::isfinite(m_builder.m_pdcSupply) && std::isfinite(m_supplyPower);

  if (keptCurves != nullptr && !m_curveRead && PointsAddOnlyTheSupplyLimit()) {
    // Nobody reads the table, and the kept curves raised nothing: what is left of the points is
    // whether the supply's limit at one raises, in the order TakeKeptCurves takes them. Where
    // the plain quotient is a finite number at every point, none raises.
    if (m_plainSupplyPower && keptCurves->QuotientsFinite(m_supplyPower)) return;
    const double* speeds = keptCurves->Column(SStoredMotorCurves::kSpeed);
    for (int32_t i = 0; i < keptCurves->count; ++i) {
      const double speed = speeds[static_cast<size_t>(i)];
      // The plain quotient stands for the checked one where it is a finite number.
      if (!m_plainSupplyPower || speed == 0.0 || !std::isfinite(m_supplyPower / speed))
        static_cast<void>(SupplyTorqueAt(speed));
    }
    return;
  }
  CCurveTable table(FilledColumns());
  if (keptCurves != nullptr) {
    table.StoreInto(result, TakeKeptCurves(table, *keptCurves));
    return;
  }

  if (!m_smallFamily && !reusePowers) keptPowers.count = -1;
  const int32_t points =
      SweepPoints(table, keptPowers, reusePowers, motorCurvesKept ? &store.scratch : nullptr);
  if (motorCurvesKept && store.kept.size() < kMaxKeptMotorCurves)
    store.kept.emplace(curvesKey, SStoredMotorCurves(store.scratch, points));
  table.StoreInto(result, points);
  if (!m_smallFamily && !reusePowers) {
    keptPowers.key = powersKey;
    keptPowers.count = points;
  }
}

void CAuswahlliste::ForgetKeptMotorCurves() { KeptMotorCurves().kept.clear(); }

bool CServoSynRowBuilder::CSpeedSweep::FixSpeedRange(CSafeArrayPtr& result) {
  const CAuswahlliste& s = m_selection;
  m_dTvirt = m_builder.MotorNumber(u"dT_virt");
  m_speedItem = m_builder.m_smallSeries ? u"nmaxtyp" : u"n_max";
  m_nmax = m_builder.KeptMotorNumber(m_builder.m_speedLimit, m_speedItem);
  m_nStart = 0.0;
  m_nEnd = m_nmax;
  if (s.m_arbeitspunktmodus) {
    if (s.m_arbeitspunktdrehzahl > m_nmax) {
      CCurveTable table(CCurveTable::SColumns{});
      table.Put(0, kColumnSpeed, s.m_arbeitspunktdrehzahl);
      table.StoreInto(result, 0);
      return false;
    }
    m_nStart = m_nEnd = s.m_arbeitspunktdrehzahl;
  }
  m_step = (CBasicDouble(m_nEnd) / kCurveSteps).Value();
  return true;
}

void CServoSynRowBuilder::CSpeedSweep::ReadSweepKind() {
  const CAuswahlliste& s = m_selection;
  m_smallFamily = m_builder.MotorInSmallFamily();
  m_fieldWeakening = m_first != nullptr && m_second != nullptr;
  m_roundedStufe = ToInteger(m_stufe);
  m_combination = m_roundedStufe >= 1 && m_roundedStufe <= 3;
  m_thermalCooling = s.m_coolingType == ctnone || s.m_coolingType == ctsurface || s.m_coolingType == ctliquid;
}

CCurveTable::SColumns CServoSynRowBuilder::CSpeedSweep::FilledColumns() const {
  CCurveTable::SColumns filled{};
  for (const ECurveColumn column :
       {kColumnSpeed, kColumnMotorMaxUpper, kColumnMotorMaxActual, kColumnMotorShortTime})
    filled[column] = true;
  filled[kColumnMotorContinuous] = m_smallFamily || m_thermalCooling;
  filled[kColumnCombinationMax] = filled[kColumnCombinationContinuous] = filled[kColumnCombinationShortTime] =
      m_combination;
  filled[kColumnGearMotorContinuous] = !m_smallFamily && m_selection.m_dT60KGetriebe;
  filled[kColumnFieldWeakening] = m_fieldWeakening;
  return filled;
}

void CServoSynRowBuilder::CSpeedSweep::ReadItems() {
  const CAuswahlliste& s = m_selection;
  const CServoSynRowBuilder& b = m_builder;
  SItems& items = m_items;
  if (m_smallFamily) {
    items.rated = b.MotorNumber(b.m_smallSeries ? u"Mn" : u"MN60");
    items.ratedSpeed = b.MotorNumber(u"nN");
  } else {
    switch (s.m_coolingType) {
      case ctnone:
        items.continuousDTmax = b.MotorNumber(s.m_dT100K ? u"Delta_Tmax_100" : u"Delta_Tmax_60");
        break;
      case ctsurface:
      case ctliquid:
        items.coolingFactor = b.MotorNumber(s.m_coolingType == ctsurface ? u"K_F_Luefter" : u"K_F_Liquid");
        items.continuousDTmax = b.MotorNumber(u"Delta_Tmax_60");
        break;
      default:
        break;
    }
  }
  items.shortTimeFactor = b.MotorNumber(u"K_F_MKB");
  if (!m_smallFamily) {
    items.dTmax60 = b.MotorNumber(u"Delta_Tmax_60");
    if (s.m_dT60KGetriebe) items.gearFactor = b.MotorNumber(u"K_F_Getriebe");
  }
  m_nmaxI = ToLong(std::string_view(Utf16ToUtf8(b.MotorText(m_speedItem))));
  m_fieldWeakeningPower = m_fieldWeakening ? b.MotorNumber(u"Fw_Pot") : 0.0;
}

void CServoSynRowBuilder::CSpeedSweep::MakeMotorLaws() {
  const CAuswahlliste& s = m_selection;
  const CServoSynRowBuilder& b = m_builder;
  m_upperLine.emplace(b.m_mMax, b.m_udcMax, b.m_nUDCminMmax, b.m_nUDCminM0, b.m_udcMin, b.m_nUDCmaxMmax,
                      b.m_nUDCmaxM0, b.m_udcMax);
  m_actualLine.emplace(b.m_mMax, s.m_udcAct, b.m_nUDCminMmax, b.m_nUDCminM0, b.m_udcMin, b.m_nUDCmaxMmax,
                       b.m_nUDCmaxM0, b.m_udcMax);
  if (s.m_coolingType == ctnone)
    m_continuousLaw.emplace(1.0, 1.0, s.m_dT100K ? b.m_m0Amb100 : b.m_m0Amb60, b.m_aDT, b.m_bDT,
                            m_items.continuousDTmax, b.m_nMd0DT, m_dTvirt);
  else
    m_continuousLaw.emplace(m_items.coolingFactor, m_items.coolingFactor, b.m_m0Amb60, b.m_a60, b.m_b60,
                            m_items.continuousDTmax, b.m_nMd060, m_dTvirt);
  m_shortTimeLaw.emplace(m_items.shortTimeFactor, m_items.shortTimeFactor, b.m_m0Amb60, b.m_a60, b.m_b60,
                         m_items.dTmax60, b.m_nMd060, m_dTvirt);
}

MotorCurvesKey CServoSynRowBuilder::CSpeedSweep::KeyOfMotorCurves() const {
  const CAuswahlliste& s = m_selection;
  const CServoSynRowBuilder& b = m_builder;
  MotorCurvesKey key{};
  size_t position = 0;
  auto add = [&](double figure) { key[position++] = std::bit_cast<uint64_t>(figure); };
  for (double figure : {m_nStart, m_step, m_nEnd, b.m_mMax, b.m_udcMax, b.m_nUDCminMmax, b.m_nUDCminM0,
                        b.m_udcMin, b.m_nUDCmaxMmax, b.m_nUDCmaxM0, s.m_udcAct})
    add(figure);
  for (double figure : m_continuousLaw->Figures()) add(figure);
  for (double figure : m_shortTimeLaw->Figures()) add(figure);
  add(m_thermalCooling ? 1.0 : 0.0);
  add(s.m_dT60KGetriebe ? 1.0 : 0.0);
  add(m_items.gearFactor);
  assert(position == kMotorCurvesKeySize && "every figure of the motor curves is in the key");
  return key;
}

int32_t CServoSynRowBuilder::CSpeedSweep::TakeKeptCurves(CCurveTable& table, const SStoredMotorCurves& kept) {
  // The kept curves stand for the general loop's motor part: the same points, each with the
  // values that loop would put, and none of them raises. What remains of a point is the part
  // of the combination, in the order the general loop takes it.
  const double m0Iact = m_builder.m_m0Iact;
  const int32_t points = kept.count;
  const double* speed = kept.Column(SStoredMotorCurves::kSpeed);
  const double* maxUpper = kept.Column(SStoredMotorCurves::kMaxUpper);
  const double* maxActual = kept.Column(SStoredMotorCurves::kMaxActual);
  const double* continuousThermal = kept.Column(SStoredMotorCurves::kContinuousThermal);
  const double* gearThermal = kept.Column(SStoredMotorCurves::kGearThermal);
  table.PutColumn(kColumnSpeed, speed, points);
  table.PutColumn(kColumnMotorMaxUpper, maxUpper, points);
  table.PutColumn(kColumnMotorMaxActual, maxActual, points);
  table.PutColumn(kColumnMotorShortTime, kept.Column(SStoredMotorCurves::kShortTime), points);
  for (int32_t i = 0; i < points; ++i) {
    const size_t point = static_cast<size_t>(i);
    if (m_thermalCooling)
      table.Put(i, kColumnMotorContinuous,
                CAuswahlliste::Min3(continuousThermal[point], maxUpper[point], m0Iact));
    if (m_selection.m_dT60KGetriebe)
      table.Put(i, kColumnGearMotorContinuous,
                CAuswahlliste::Min3(gearThermal[point], maxUpper[point], m0Iact));
    PutCombinationPoint(table, i, speed[point], maxActual[point]);
  }
  return points;
}

int32_t CServoSynRowBuilder::CSpeedSweep::SweepPoints(CCurveTable& table, SKeptSpeedPowers& keptPowers,
                                                      bool reusePowers, SKeptMotorCurves* keptCurves) {
  const CAuswahlliste& s = m_selection;
  const CServoSynRowBuilder& b = m_builder;
  int32_t points = 0;
  CBasicInteger row(0);
  for (double n = m_nStart; m_step >= 0.0 ? n <= m_nEnd : n >= m_nEnd; n = PointSum(n, m_step)) {
    const int32_t i = row.Value();
    const size_t point = static_cast<size_t>(i);
    const double speed = PointSum(n, kCurveSpeedOffset);
    table.Put(i, kColumnSpeed, speed);
    const double maxUpper = m_upperLine->At(speed);
    table.Put(i, kColumnMotorMaxUpper, maxUpper);
    const double maxActual = m_actualLine->At(speed);
    table.Put(i, kColumnMotorMaxActual, maxActual);

    if (m_smallFamily) {
      PutSmallFamilyPoint(table, i, speed, maxActual);
    } else {
      double power60 = 0.0;
      if (reusePowers && i < keptPowers.count) {
        power60 = keptPowers.powers[point];
      } else {
        power60 = std::pow(speed, b.m_b60);
        if (!reusePowers) keptPowers.powers[point] = power60;
      }
      double continuousThermal = 0.0;
      switch (s.m_coolingType) {
        case ctnone:
        case ctsurface:
        case ctliquid:
          continuousThermal = ThermalAt(*m_continuousLaw, speed, power60);
          table.Put(i, kColumnMotorContinuous, CAuswahlliste::Min3(continuousThermal, maxUpper, b.m_m0Iact));
          break;
        default:
          break;
      }
      const double shortTime =
          CAuswahlliste::Min3(ThermalAt(*m_shortTimeLaw, speed, power60), maxUpper, kNoLimit);
      table.Put(i, kColumnMotorShortTime, shortTime);
      double gearThermal = 0.0;
      if (s.m_dT60KGetriebe) {
        if (!m_gearLaw)
          m_gearLaw.emplace(1.0, (CBasicDouble(1.0) * m_items.gearFactor).Value(), b.m_m0Amb60, b.m_a60,
                            b.m_b60, m_items.dTmax60, b.m_nMd060, m_dTvirt);
        gearThermal = ThermalAt(*m_gearLaw, speed, power60);
        table.Put(i, kColumnGearMotorContinuous, CAuswahlliste::Min3(gearThermal, maxUpper, b.m_m0Iact));
      }
      if (keptCurves != nullptr) {
        // The rows are those of the table, which the puts above checked.
        keptCurves->speed[point] = speed;
        keptCurves->maxUpper[point] = maxUpper;
        keptCurves->maxActual[point] = maxActual;
        keptCurves->continuousThermal[point] = continuousThermal;
        keptCurves->gearThermal[point] = gearThermal;
        keptCurves->shortTime[point] = shortTime;
      }
    }

    PutCombinationPoint(table, i, speed, maxActual);

    points = i + 1;
    // A working point is one point, whatever the step.
    if (s.m_arbeitspunktmodus) break;
    ++row;
  }
  return points;
}

void CServoSynRowBuilder::CSpeedSweep::PutSmallFamilyPoint(CCurveTable& table, int32_t i, double speed,
                                                           double maxActual) {
  const SItems& items = m_items;
  double torque = items.rated;
  if (items.ratedSpeed < speed) {
    if (!m_lineEndTorque) {
      m_lineEndTorque = m_builder.MotorNumber(u"Mdmin");
      m_lineEndSpeed = m_builder.MotorNumber(u"n_Mdmin");
    }
    // The straight line from (nN, Mn) to (n_Mdmin, Mdmin), never below 0.
    const CBasicDouble slope =
        (CBasicDouble(items.rated) - *m_lineEndTorque) / (CBasicDouble(*m_lineEndSpeed) - items.ratedSpeed);
    torque = CAuswahlliste::Max2(
        (CBasicDouble(items.rated) - slope * (CBasicDouble(speed) - items.ratedSpeed)).Value(), 0.0);
  }
  const double continuous = CAuswahlliste::Min3(torque, maxActual, kNoLimit);
  table.Put(i, kColumnMotorContinuous, continuous);
  table.Put(i, kColumnMotorShortTime, (CBasicDouble(items.shortTimeFactor) * continuous).Value());
}

double CServoSynRowBuilder::CSpeedSweep::SupplyTorqueAt(double speed) const {
  // The checked quotient raises only for a divisor 0 or a result that is no finite number.
  const double supplyTorque = m_plainSupplyPower && speed != 0.0 ? m_supplyPower / speed : 0.0;
  if (!m_plainSupplyPower || speed == 0.0 || !std::isfinite(supplyTorque))
    return (CBasicDouble(m_builder.m_pdcSupply) * kCurveNmPerKwMin / speed).Value();
  return supplyTorque;
}

void CServoSynRowBuilder::CSpeedSweep::PutCombinationPoint(CCurveTable& table, int32_t i, double speed,
                                                           double maxActual) {
  const CAuswahlliste& s = m_selection;
  const CServoSynRowBuilder& b = m_builder;
  const double supplyTorque = SupplyTorqueAt(speed);
  const double motorContinuous = table.Get(i, kColumnMotorContinuous);
  if (m_combination) {
    const int16_t set = m_roundedStufe;
    const double mkbS = set == 1 ? b.m_first.mkb : set == 2 ? b.m_second.mkb : b.m_mkb3;
    const double mmaxS = set == 1 ? b.m_first.mmax : set == 2 ? b.m_second.mmax : b.m_mmax3;
    if (speed > m_nmaxI) {
      table.Put(i, kColumnCombinationMax, 0.0);
      table.Put(i, kColumnCombinationContinuous, 0.0);
      table.Put(i, kColumnCombinationShortTime, 0.0);
    } else {
      if (s.m_coolingType == ctnone || s.m_coolingType == ctsurface || s.m_coolingType == ctliquid)
        m_limitTorque = CAuswahlliste::Min3(b.m_m0Cool, mkbS, b.m_m0Iact);
      const double combinationMax = CAuswahlliste::Min3(mmaxS, maxActual, kNoLimit);
      table.Put(i, kColumnCombinationMax, combinationMax);
      table.Put(i, kColumnCombinationContinuous,
                CAuswahlliste::Min3(CAuswahlliste::Min3(m_limitTorque, motorContinuous, combinationMax),
                                    supplyTorque, kNoLimit));
      table.Put(
          i, kColumnCombinationShortTime,
          CAuswahlliste::Min3(CAuswahlliste::Min3(mkbS, table.Get(i, kColumnMotorShortTime), combinationMax),
                              supplyTorque, kNoLimit));
    }
  }

  if (m_fieldWeakening) {
    const double combinationMax = table.Get(i, kColumnCombinationMax);
    double weakened = 0.0;
    if (m_stufe == 1.0 || m_stufe == 2.0) {
      const bool firstSet = m_stufe == 1.0;
      const SFieldWeakeningLaw& law = firstSet ? *m_first : *m_second;
      const double corner = firstSet ? b.m_first.nMmax : b.m_second.nMmax;
      weakened = speed > corner ? b.m_formulas.Mmax_Fw(firstSet ? b.m_first.mmax : b.m_second.mmax, law.c1,
                                                       law.c2, m_fieldWeakeningPower, corner, speed)
                                : combinationMax;
    }
    if (weakened < 0.0) weakened = 0.0;
    if (weakened < combinationMax) weakened = combinationMax;
    table.Put(i, kColumnFieldWeakening, weakened);
  }
}
