// ProfileReportWriters.h - the program's rich-edit control lent to the profile editors' reports.
#pragma once

class CBaseController;
class COwnRichEditCtrl;

// Installs the RTF file writer of the profile reports and the jerk report of the rich-edit
// control, both over COwnRichEditCtrl. Called once at start-up; calling it again changes nothing.
void InstallProfileReportWriters();

// The jerk report of the linear motion profile of the controller (an axis or the motion-profile
// controller itself) appended to the control; nothing for any other controller.
void AppendLinearJerkReport(COwnRichEditCtrl& control, const CBaseController* controller);
