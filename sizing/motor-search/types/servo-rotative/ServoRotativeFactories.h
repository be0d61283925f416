// ServoRotativeFactories.h - the servo rotative family's DC-bus calculator and details assistant
// as the direct selection's list "ROTATIVE" creates them.
#pragma once

class ABaseDCBusCalculator;
class ABaseFilter;
class CDetailsAssistent;
class CDrive;

// The calculator of the drive, without search data and motion-profile controller; owned by the
// caller.
[[nodiscard]] ABaseDCBusCalculator* CreateServoRotativeDirectDCBusCalculator(CDrive* drive,
                                                                             ABaseFilter* filter);
// A new servo rotative details assistant, owned by the caller.
[[nodiscard]] CDetailsAssistent* CreateServoRotativeDetailsAssistant();
