// ServoRotativeFactories.h - the servo rotative family's DC-bus calculator and details assistant
// as the direct selection's list "ROTATIVE" creates them.
//
// The family's details page of the direct selection is not part of the program yet: its function
// gives none, which the direct selection tolerates (no details page).
#pragma once

class ABaseDCBusCalculator;
class ABaseFilter;
class CDetailsAssistent;
class CDrive;

// The calculator of the drive, without search data and motion-profile controller; owned by the
// caller.
[[nodiscard]] ABaseDCBusCalculator* CreateServoRotativeDirectDCBusCalculator(CDrive* drive,
                                                                             ABaseFilter* filter);
// The family's details assistant, owned by the caller. Null for now.
[[nodiscard]] CDetailsAssistent* CreateServoRotativeDetailsAssistant();
