// CLLPrintoutAssistent.h - the printout of an axis: the rows of its report blocks, and the report
// job that prints them.
//
// Which blocks a report has and which commands make up a block is data of the application
// database (through the application shell); this class only knows how to build the rows of each
// command from the axis's project, addresses, mechanics, motion profile and motor selection.
// The printout data is built anew for every print or preview; the printing and previewing flags
// are set only while the job runs.
#pragma once

#include <memory>

#include "mechanics/framework/ReportRows.h"
#include "results/report/COstryHaldorLL16.h"
#include "results/report/CPrintoutAssistent.h"
#include "results/report/PrintoutData.h"

class CAxisDesignController;
class CDrive;

class CLLPrintoutAssistent : public CPrintoutAssistent {
public:
  // The printout mode ("S1", "SERVO_LINEAR"...) and application key (the motion-profile
  // controller's, or "COMMON"); the job prints on the engine, in the language the application's
  // current language maps to (SetLanguageCode).
  CLLPrintoutAssistent(const CLunexString& printoutMode, const CLunexString& applicationKey,
                       std::unique_ptr<IReportEngine> engine);

  // The context's controller is the axis, its drive record the selected drive (CDrive). Each
  // answers false, printing nothing, without a layout file.
  [[nodiscard]] bool PrintTo(void* target) override;
  [[nodiscard]] bool PrintCopies(int copies) override;
  [[nodiscard]] bool PrintWith(void* options) override;
  // The job's answer; -1 without a layout file.
  [[nodiscard]] int Preview(void* window) override;
  bool IsPrinting() const override { return m_printing; }
  bool IsPreviewing() const override { return m_previewing; }
  // There is no layout designer: false, as without a layout file.
  [[nodiscard]] bool EditLayout();
  // "EN" 2, "NL" 14, "FR" 19, any other 0 (the engine's default language).
  void SetLanguageCode(const CLunexString& code);
  static int GetLanguageNumber(const CLunexString& code);

  // The full path of the layout file of the language and mode (else of "COMMON"); "" when the
  // database names none or the path finder does not find it.
  static CLunexString GetLayoutFile(const CLunexString& language, const CLunexString& printoutMode);
  // "NO_MECHANICS" without an axis, "DIRECT" for a direct selection, "COMPLETE" with a selected
  // drive, "NO_MECHANICS" without mechanics, "NO_MOTION_PROFILE" without a motion profile, else
  // "NO_DRIVE".
  static CLunexString GetPrintMode(const CAxisDesignController* axis);
  // Appends the axis and the rows of its blocks to the data; whether the data holds a row.
  [[nodiscard]] static bool AddAxis(CDrive* drive, CAxisDesignController* axis, PrintoutData& data,
                                    const CLunexString& printoutMode, const CLunexString& applicationKey,
                                    bool singleAxis);
  // The provider lines as rows of the template's COMMAND and GROUP: at most eight values, a
  // "**TITLE**" line as a "Simple Title" row. Whether rows were added.
  static bool AppendLineRows(const ReportRows& lines, const PrintoutRow& templateRow, PrintoutData& data);

  COstryHaldorLL16& GetJob() { return m_job; }

private:
  // The rows for the own axis and the job's language and rows; false without a layout file.
  [[nodiscard]] bool PrepareJob(CLunexString& layoutFile);

  COstryHaldorLL16 m_job;
  CLunexString m_printoutMode;
  CLunexString m_applicationKey;
  bool m_printing = false;
  bool m_previewing = false;
};
