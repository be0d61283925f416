// HighSpeedMotorModel.h - the motor model the high-speed spindle row builders share: the
// candidate's motor items, the q-component of a current, the torque and the corner speed at a
// q-current on the candidate's DC-bus voltage.
//
// Every item is read by key from the selection's loaded data and converted on each read; a
// missing item or a text that is no number raises, and the formulas run on checked arithmetic.
#pragma once

#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/internal/DataItems.h"

#include <string_view>

class CHighSpeedMotorModel {
protected:
  explicit CHighSpeedMotorModel(CAuswahlliste& selection) : m_selection(selection) {}

  double MotorNumber(std::u16string_view key) const {
    return DataItemNumber(*RequireObject(m_selection.m_motorDaten.Get()), key);
  }
  double ControllerNumber(std::u16string_view key) const {
    return DataItemNumber(*RequireObject(m_selection.m_reglerDaten.Get()), key);
  }
  // "M_nenn", "M_max", "fak_Iq_Id", "Iq_nenn", "i_max", "Polpaarzahl", "L_d", "L_q", in this
  // order, so the first one missing is the one reported.
  void ReadMotorModel() {
    m_mNenn = MotorNumber(u"M_nenn");
    m_mMax = MotorNumber(u"M_max");
    m_fakIqId = MotorNumber(u"fak_Iq_Id");
    m_iqNenn = MotorNumber(u"Iq_nenn");
    m_iMax = MotorNumber(u"i_max");
    m_polpaarzahl = MotorNumber(u"Polpaarzahl");
    m_lD = MotorNumber(u"L_d");
    m_lQ = MotorNumber(u"L_q");
  }
  double QCurrent(double current) const { return m_formulas.Iq_Iges_qxzh(m_fakIqId, current); }
  double TorqueAtCurrent(double current) const {
    return m_formulas.M_I_qxz(m_mNenn, m_mMax, m_fakIqId, m_iqNenn, m_iMax, current);
  }
  double CornerSpeed(double current) const {
    return m_formulas.N_kn_qxzh(m_polpaarzahl, m_mNenn, m_iqNenn, m_lD, m_lQ, m_fakIqId, m_selection.m_udcAct,
                                current);
  }

  CAuswahlliste& m_selection;
  Funktionen m_formulas;

  double m_mNenn = 0.0;
  double m_mMax = 0.0;
  double m_fakIqId = 0.0;
  double m_iqNenn = 0.0;
  double m_iMax = 0.0;
  double m_polpaarzahl = 0.0;
  double m_lD = 0.0;
  double m_lQ = 0.0;
};
