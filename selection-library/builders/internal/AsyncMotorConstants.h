// AsyncMotorConstants.h - the motor constants every row builder of the asynchronous motors reads
// first: the winding's added resistance and, by the motor's generation, its rated
// torque-producing current and torque constant.
#pragma once

class CAuswahlliste;

struct SAsyncMotorConstants {
  // "Fak_add_R"; a text that is no number adds nothing.
  double addedResistance = 0.0;
  // "iq_nenn" and "K_M_nenn", or for the newer generation "iq_n1" and "K_M_derat".
  double iq = 0.0;
  double K_M = 0.0;
  // A motor of the newer generation (one of the two newer spindle families).
  bool newer = false;
};

// Reads the constants of the loaded motor; a missing item raises the data error.
SAsyncMotorConstants ReadAsyncMotorConstants(const CAuswahlliste& selection);
