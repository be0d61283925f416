// ServoRotativeFactories.h - the servo rotative family's DC-bus calculator and details assistant
// as the direct selection's list "ROTATIVE" creates them.
//
// The family's calculator is not part of the program yet: it gives none, which the direct
// selection and the motor search tolerate (no DC-bus values).
#pragma once

class ABaseDCBusCalculator;
class ABaseFilter;
class CDetailsAssistent;
class CDrive;

// The calculator of the drive, without search data and motion-profile controller; owned by the
// caller. Null for now.
[[nodiscard]] ABaseDCBusCalculator* CreateServoRotativeDirectDCBusCalculator(CDrive* drive,
                                                                             ABaseFilter* filter);
// A new servo rotative details assistant, owned by the caller.
[[nodiscard]] CDetailsAssistent* CreateServoRotativeDetailsAssistant();
