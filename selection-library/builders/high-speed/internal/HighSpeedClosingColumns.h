// HighSpeedClosingColumns.h - the columns that close every row of the high-speed spindle lists:
// the combination (motor, controller, supply, additional components), its PWM frequency,
// current ratio, braking resistance and mains, the release status and the sizing program's
// marker columns.
//
// The three lists differ in their group captions, in the cooling column's key and value type
// and in their marker columns; the rows of one list differ only in "SB" and, in the servo list,
// in the torque "Begrenzung" compares. Every column up to "Zusatz2" raises to the builder; in
// the main-spindle and S1 lists the status and marker columns are steps of a tolerant stretch
// (a failed step is left out), in the servo list they raise as well.
#pragma once

#include "selection-library/builders/internal/RowBuilderFrame.h"
#include "selection-library/interface/Auswahlliste.h"

#include <cstdint>
#include <string>
#include <string_view>

// What a builder hands to the row's tail.
struct SHighSpeedRowTail {
  // The row's current ratio in percent ("SB").
  double sb = 0.0;
  // S1 list: the supply's continuous DC-bus power at U_DC_act ("P_DC_U_act").
  double pdcDauer = 0.0;
  // Servo list: whether the row's continuous torque stays below the derated rated torque.
  bool limited = false;
};

// The group captions of one list and what else tells the lists apart.
struct SHighSpeedCaptions;

class CHighSpeedClosingColumns {
public:
  // listenart: alHSPQXZHS, alS1QXZHS or alServoQXZHS (asserted); builder: the builder's name
  // for the log lines of skipped steps.
  CHighSpeedClosingColumns(CAuswahlliste& selection, int32_t listenart, std::string_view builder);

  // "Motor": the motor code with the ambient factor as its unit.
  void AddMotorColumn(_Zeile& row);
  // "J": the motor's "J_rot" as text, in 7 digits.
  void AddInertiaColumn(_Zeile& row);
  // "Kühlart" (main-spindle and servo lists, Integer 0) or "Kühlung" (S1 list, the text "0").
  void AddCoolingColumn(_Zeile& row);
  // "Regelgerät" to "Status" and the list's marker columns.
  void AddTail(_Zeile& row, const SHighSpeedRowTail& tail);

  // Whether motor, controller and supply are all released ("AWL-Status" AKTIV in any case); a
  // missing item or one that cannot be read raises.
  bool CandidateReleased() const;

private:
  void AddMarkerColumns(_Zeile& row, const SHighSpeedRowTail& tail, CResumeNextSection& tolerant);

  CAuswahlliste& m_selection;
  CRowBuilderFrame m_frame;
  int32_t m_listenart;
  const SHighSpeedCaptions& m_captions;
};
