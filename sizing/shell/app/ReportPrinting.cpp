// ReportPrinting.cpp - reports printed into temporary PDF files and published as links.
#include "shell/app/ReportPrinting.h"

#include <memory>

#include "foundation/log/QNLogTrace.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/framework/PageUtilities.h"
#include "results/report/CLLPrintoutAssistent.h"
#include "results/report/CPdfReportEngine.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"

namespace {

constexpr const char* kReportLinkKey = "DLGDATA.DLGVARS.REPORT_PDF";

CLunexString ReportCurrentLanguage() {
  IApplicationShell* shell = GetApplicationShell();
  return shell != nullptr ? shell->GetCurrentLanguage() : CLunexString();
}

// The application key of the axis's printout: its motion-profile controller's, else "COMMON".
CLunexString ReportApplicationKey(const CAxisDesignController& axis) {
  const CBaseController* profile = axis.GetMotionProfileController();
  return profile != nullptr ? profile->GetApplicationKey() : CLunexString("COMMON");
}

// A new temporary PDF file for the session's report, the link emptied first; "" (logged) when
// no name can be made.
CLunexString BeginReportFile() {
  const CLunexString link = JoinStoreKey(GetSessionPath(), kReportLinkKey);
  SetStoreText(link, "");
  const CLunexString file = MakeTempFileName("pdf");
  if (file.IsEmpty()) QNLogTrace::GetInstance().GetStream() << "PrintReport(): no temporary file name\n";
  return file;
}

bool PublishReportFile(const CLunexString& file, bool written) {
  if (written) SetStoreText(JoinStoreKey(GetSessionPath(), kReportLinkKey), MakeTempUrl(file));
  return written;
}

}  // namespace

bool PrintAxisReport(CAxisDesignController& axis, bool preview) {
  const CLunexString file = BeginReportFile();
  if (file.IsEmpty()) return false;
  // The drive's family picks the report's blocks and layout; an axis without details prints its own.
  CDetailsAssistent* details = axis.GetDetailsAssistant();
  CLLPrintoutAssistent printout(details != nullptr ? details->GetPrintoutMode() : axis.GetPrintLayoutKey(),
                                ReportApplicationKey(axis), std::make_unique<CPdfReportEngine>(file));
  CDrive* drive = details != nullptr ? details->GetDrive() : nullptr;
  if (!printout.SetContext(&axis, drive, nullptr, nullptr)) return false;
  const bool written = preview ? printout.Preview(nullptr) >= 0 : printout.Print();
  return PublishReportFile(file, written);
}

bool PrintProjectReport(const std::vector<CAxisDesignController*>& axes, bool preview) {
  const CLunexString file = BeginReportFile();
  if (file.IsEmpty()) return false;
  const CLunexString language = ReportCurrentLanguage();
  const CLunexString layoutFile = CLLPrintoutAssistent::GetLayoutFile(language, "COMMON");
  if (layoutFile.IsEmpty()) {
    QNLogTrace::GetInstance().GetStream()
        << "PrintProjectReport(): no report layout for \"" << language << "\"\n";
    return false;
  }
  PrintoutData data;
  for (CAxisDesignController* axis : axes) {
    CDetailsAssistent* details = axis != nullptr ? axis->GetDetailsAssistant() : nullptr;
    // Whether this axis added rows does not matter: the project answers for them all.
    (void)CLLPrintoutAssistent::AddAxis(
        details != nullptr ? details->GetDrive() : nullptr, axis, data, "COMMON",
        axis != nullptr ? ReportApplicationKey(*axis) : CLunexString("COMMON"), false);
  }
  COstryHaldorLL16 job(std::make_unique<CPdfReportEngine>(file));
  // A job that cannot be reopened prints in the engine's default language.
  (void)job.SetReportLanguage(language);
  job.SetRows(data);
  const int result = preview ? job.PrintPreview(layoutFile, "") : job.PrintWithDialog(layoutFile, "");
  return PublishReportFile(file, result >= 0);
}
