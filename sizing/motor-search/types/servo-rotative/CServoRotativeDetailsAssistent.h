// CServoRotativeDetailsAssistent.h - the details assistant of a drive with a rotary servo motor.
//
// It names the selected drive (series, motor, controller, additional component, cooling) as
// every family's assistant does; the family's details page, with its working points and export,
// is not part of the program yet, so the assistant serves no page.
#pragma once

#include "selection-client/motor-selection/CDetailsAssistent.h"

class CServoRotativeDetailsAssistent : public CDetailsAssistent {};
