// S1QRVRowBuilder.h - the working state of one call of the S1 row builder of the built-in
// torque motors.
//
// One builder lives for one call of ErzeugeZeileS1QRV: it reads the selection's loaded motor,
// controller and supply data and its settings, works out the torques of the controller's three
// overload classes (the short-time classes 2.0 and 1.5 and its continuous current alone), sweeps
// the limit curve of one class (KennlinieS1QRV) and, in the list run, writes one candidate row
// per class with its S1 data at the operating speed.
#pragma once

#include "selection-library/builders/internal/RowBuilderFrame.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/internal/DataItems.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int32_t kS1QRVClasses = 3;

class CS1QRVRowBuilder {
public:
  explicit CS1QRVRowBuilder(CAuswahlliste& selection)
      : m_selection(selection), m_frame(selection, "ErzeugeZeileS1QRV") {}

  // The supply powers, the motor quantities, the class currents and the class torques.
  void ComputeValues();
  // The limit curve of the class the row selector names; null for any other selector.
  CSafeArrayPtr SweepOfClass(double selector);
  // The S1 data at Betriebsdrehzahl for every class.
  void ComputeAtOperatingSpeed();
  // The standstill values of a class as the working-point query reads them.
  std::u16string WorkingPointText(int32_t k) const;
  // The three candidates under "1", "2" and "3".
  void BuildCandidates(_Zeilen& candidates);
  // The continuous torque at the operating speed of class k (1-3).
  double Mdn1(int32_t k) const { return m_mdn1[k - 1]; }

private:
  double MotorNumber(std::u16string_view key) const {
    return DataItemNumber(*RequireObject(m_selection.m_motorDaten.Get()), key);
  }
  double ControllerCurrent(std::u16string_view key) const {
    return m_formulas.Icont(DataItemNumber(*RequireObject(m_selection.m_reglerDaten.Get()), key),
                            m_selection.m_fUmgebRegler);
  }
  // The torque at a current on the derated line, and on the line of the rated current as stored.
  double DeratedTorque(double current) const {
    return m_formulas.M_I_qrv(m_mnu, m_mMot, m_inu, MotorNumber(u"I_max"), m_kM, current);
  }
  double StoredTorque(double current) const {
    return m_formulas.M_I_qrv(m_mnu, m_mMot, m_in, MotorNumber(u"I_max"), m_kM, current);
  }
  double SpeedLimit(double cap, double n) const {
    return m_formulas.M_n_qrv(m_mnu, m_mMot, m_nImax, m_nU, m_nMaxU, cap, n);
  }
  CInterfacePtr<_Zeile> BuildCandidate(int32_t k);

  CAuswahlliste& m_selection;
  CRowBuilderFrame m_frame;
  Funktionen m_formulas;

  double m_pdc = 0.0;
  double m_pkb30 = 0.0;
  double m_mMot = 0.0;
  double m_in = 0.0;
  double m_kM = 0.0;
  double m_mnu = 0.0;
  double m_inu = 0.0;
  double m_nU = 0.0;
  double m_nImax = 0.0;
  double m_nMaxU = 0.0;
  std::array<double, kS1QRVClasses> m_tenSecondsCurrent{};
  std::array<double, kS1QRVClasses> m_mc{};
  std::array<double, kS1QRVClasses> m_m10{};
  std::array<double, kS1QRVClasses> m_m60{};
  std::array<double, kS1QRVClasses> m_mkb0{};
  double m_md0 = 0.0;
  double m_n0 = 0.0;
  double m_mKB = 0.0;
  // At the operating speed.
  std::array<double, kS1QRVClasses> m_mdn1{};
  std::array<double, kS1QRVClasses> m_pdn1{};
  std::array<double, kS1QRVClasses> m_mkz10{};
  std::array<double, kS1QRVClasses> m_mkz60{};
};
