// ServoRowBuilder.h - the working state of one call of the servo row builder of the asynchronous
// motors, shared by its chains and standstill values and its row layout.
//
// One builder lives for one call of ErzeugeZeileServo and one row of a combination: the first
// row drives the motor at the admissible maximum current, the second at the controller's
// continuous current; nothing else differs between them. The builder works out the overload of
// its row, the seven power chains, the peak point and the standstill torques, sweeps the speed
// range once into its own curve table (zeros until the sweep has run) and writes the row and the
// sizing program's values from them. Two motors in parallel halve the controller's peak,
// continuous, short-time and standstill currents; the two currents that set the overload and
// refuse the first row stay whole.
#pragma once

#include "selection-library/builders/internal/AsyncSweep.h"
#include "selection-library/builders/internal/RowBuilderFrame.h"
#include "selection-library/builders/internal/SweepTable.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"

#include <string>
#include <string_view>
#include <utility>

struct SServoChainInputs;

// What the builder derives besides the sweep's chains, for its row.
struct SServoValues {
  // The controller's continuous current and the current of the acceleration class, derated.
  double I_c2_r = 0.0;
  double I_c1_r = 0.0;
  // The admissible maximum motor current and the overloads of the two rows (percent of iq).
  double I_adm = 0.0;
  double OL_1 = 0.0;
  double OL_2 = 0.0;
  // The short-time overload factor and the peak current of the row (percent of iq).
  double k_KB = 0.0;
  double SB = 0.0;
  // The supply's continuous DC-bus power at U_DC_act.
  double P_sup = 0.0;
  // The motor's rated torque and its continuous torque on the motor chain.
  double M_n = 0.0;
  double M_mS1 = 0.0;
  // The peak point: its torque, the row's maximum speed, the torque there and the time to reach
  // it.
  double M_pk = 0.0;
  double n_s = 0.0;
  double M_s = 0.0;
  double t_s = 0.0;
  // The standstill speed, the standstill current derated, its flux-reduced share, the flux
  // factor and the standstill continuous and short-time torques (one motor).
  double n_0 = 0.0;
  double I_0_r = 0.0;
  double I_q0red = 0.0;
  double k_fl = 0.0;
  double Md0 = 0.0;
  double Mkb0 = 0.0;
};

class CServoRowBuilder {
public:
  // row: the row number of the call, 1 or 2; any other leaves the row without overload, which
  // fails at the peak point.
  CServoRowBuilder(CAuswahlliste& selection, double row);

  // ---- chains and standstill values (ServoValues.cpp) ----

  // The currents, the overload of the row, the seven chains, the peak point and the sweep into
  // the builder's curve table; false, with nothing swept, when the first row is refused (the
  // controller's acceleration-class current does not carry 1.1 times the magnetising current).
  [[nodiscard]] bool ComputeChains();
  // The standstill speed and torques.
  void ComputeStandstill();

  const SServoSweepChains& Chains() const { return m_chains; }
  const SServoValues& Values() const { return m_values; }
  // A cell of the curve table (point, curve row).
  double Curve(int32_t point, EServoCurveRow row) const { return m_table.Get(point, row); }

  // ---- row (ServoRows.cpp) ----

  // The continuous torque a row shows at standstill: the smaller of the continuous and the peak
  // torque there, rounded to tenths (a half to the even tenth).
  static double ShownStandstillTorque(double continuousTorque, double peakTorque);
  // The row's limitation marker: the short-time torque at standstill below the rated torque,
  // both rounded to tenths.
  static bool ShortTimeBelowRated(double shortTimeTorque, double ratedTorque);

  // The working-point text: the standstill short-time and continuous torques and the
  // standstill speed.
  std::u16string WorkingPointText() const;
  // Creates the row; the limitation marker is worked out with it.
  void StartRow();
  // Writes the row's columns and, for the sizing program, its values.
  void BuildRow();
  CInterfacePtr<_Zeile> TakeRow() { return std::move(m_row); }
  // The builder's curve table as an array, as far as it was filled.
  CSafeArrayPtr CurveArray() const { return m_table.ToArray(); }

private:
  double MotorNumber(std::u16string_view key) const;
  std::u16string MotorText(std::u16string_view key) const;
  double ControllerNumber(std::u16string_view key) const;
  // The controller's item, halved for each of two motors in parallel.
  double ControllerShare(std::u16string_view key) const;
  double Doubled(double value) const;
  // The class "400"; any other class ("1,5") caps the current and shows "3000".
  bool ShortAcceleration() const;
  void CopySweep(const CSafeArrayPtr& sweep);
  // The steps of ComputeChains, in their order: the controller's currents, the motor's, the
  // overload of the row with the supply's powers, the winding items, then the motor's chains,
  // the peak chains with the peak point and the controller's chains.
  void ReadControllerCurrents(SServoChainInputs& in);
  void ReadMotorCurrents(SServoChainInputs& in);
  void ComputeOverload(SServoChainInputs& in);
  void ReadWindingItems(SServoChainInputs& in);
  void ComputeMotorChains(const SServoChainInputs& in);
  void ComputePeakChains(const SServoChainInputs& in);
  void ComputeControllerChains(const SServoChainInputs& in);
  // The torque of a curve row at the last point whose speed does not pass n.
  double TorqueAt(EServoCurveRow row, double n) const;
  void AddSizingValues(_Zeile& row, CResumeNextSection& tolerant);
  // A value for the sizing program in the tolerant stretch: a value whose computation fails is
  // still added, empty, with one log line naming its key.
  template <class Value>
  void AddSizingValue(_Zeile& row, CResumeNextSection& tolerant, std::u16string_view symbol,
                      std::u16string_view unit, Value&& value, int32_t digits, std::u16string_view key);

  CAuswahlliste& m_selection;
  CRowBuilderFrame m_frame;
  Funktionen m_formulas;
  double m_rowNumber;
  CSweepTable m_table;
  // The swept table as an array, for the table searches.
  CSafeArrayPtr m_swept;
  CInterfacePtr<_Zeile> m_row;
  bool m_parallel = false;
  bool m_newerMotor = false;
  double m_iMag = 0.0;
  double m_I0 = 0.0;
  // The row's limitation marker.
  bool m_limited = false;

  SServoSweepChains m_chains;
  SServoValues m_values;
};
