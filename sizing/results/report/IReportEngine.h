// IReportEngine.h - the narrow report engine a print job feeds: variables, fields, records and
// table lines go in; answers say whether a line fits, whether the user aborted.
//
// The engine owns the output (a PDF file, or a record of the calls in the tests). It decides
// from the layout how a table line looks; the job only defines the names and texts of the line
// and asks for it to be printed. Answers: 0 is success; kReportPageFull asks for the line again
// on a new page; kReportAborted from the progress ends the print.
#pragma once

#include "foundation/text/CLunexString.h"
#include "motion/chart/IChartCanvas.h"

// The line or record did not fit on the page: define it again and print it again.
inline constexpr int kReportPageFull = -998;
// The user (or the engine) aborted the print at a progress update.
inline constexpr int kReportAborted = -99;
// A table line answer that lets the loop go on with the next record.
inline constexpr int kReportNextRecord = -28;

// Object types of a layout: records (1, 3) or a list of table lines (2).
inline constexpr int kReportObjectRecords = 1;
inline constexpr int kReportObjectList = 2;
inline constexpr int kReportObjectCard = 3;

// One drawing variable to paint: its name, the canvas and the rectangle of the page.
struct ReportDrawing {
  CLunexString name;
  IChartCanvas* canvas = nullptr;
  ChartRect rect;
};

// What the engine calls back while it prints.
class IReportCallback {
public:
  virtual ~IReportCallback() = default;
  // Paints a drawing variable; the engine ignores the answer.
  virtual int HandleDrawing(const ReportDrawing* drawing) = 0;
};

class IReportEngine {
public:
  virtual ~IReportEngine() = default;
  // Opens a job for the engine's language number (-1: the engine's default); the handle (>= 0)
  // or a negative answer when the language cannot be opened. A job already open is closed first.
  [[nodiscard]] virtual int OpenJob(int language) = 0;
  virtual void CloseJob() = 0;
  // The callback of drawing variables; null removes it.
  virtual void SetCallback(IReportCallback* callback) = 0;

  // Forgets the variables (before they are defined again) or the fields.
  virtual void ClearVariables() = 0;
  virtual void ClearFields() = 0;
  virtual void DefineVariable(const CLunexString& name, const CLunexString& text) = 0;
  virtual void DefineDrawingVariable(const CLunexString& name, const CLunexString& description) = 0;
  virtual void DefineField(const CLunexString& name, const CLunexString& text) = 0;

  // Starts printing the layout file for the object type, into the preview or the print; a
  // negative answer when the layout cannot be used.
  [[nodiscard]] virtual int StartPrinting(int objectType, const CLunexString& layoutFile, bool preview,
                                          const CLunexString& title) = 0;
  // Prints the current record (a new page of a list); 0 or kReportPageFull.
  [[nodiscard]] virtual int PrintRecord() = 0;
  // Prints the current table line; 0, kReportPageFull or kReportNextRecord.
  [[nodiscard]] virtual int PrintTableLine() = 0;
  // Ends the table; kReportPageFull asks to be called again.
  [[nodiscard]] virtual int EndTable() = 0;
  // Shows the progress; 0, or kReportAborted.
  [[nodiscard]] virtual int UpdateProgress(const CLunexString& text, int percentage) = 0;
  // Ends printing; 0 on success, negative when the output could not be written.
  [[nodiscard]] virtual int EndPrinting() = 0;
};
