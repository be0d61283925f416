// ServoRotativeFactories.h - the servo rotative family's DC-bus calculator and details assistant
// as the direct selection's list "ROTATIVE" creates them.
//
// The family's calculator and details page are not part of the program yet: both functions give
// none, which the direct selection and the motor search tolerate (no DC-bus values, no details
// page).
#pragma once

class ABaseDCBusCalculator;
class ABaseFilter;
class CDetailsAssistent;
class CDrive;

// The calculator of the drive, without search data and motion-profile controller; owned by the
// caller. Null for now.
[[nodiscard]] ABaseDCBusCalculator* CreateServoRotativeDirectDCBusCalculator(CDrive* drive,
                                                                             ABaseFilter* filter);
// The family's details assistant, owned by the caller. Null for now.
[[nodiscard]] CDetailsAssistent* CreateServoRotativeDetailsAssistant();
