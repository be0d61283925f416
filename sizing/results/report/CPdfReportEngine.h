// CPdfReportEngine.h - the report engine that sets the table lines on A4 pages of a PDF file.
//
// Each line is looked up in the layout by COMMAND and GROUP and set as its row kind says: a
// title, a table of wrapped cells, a spacer, or a drawing the job paints through its callback
// on a vector canvas. Every page carries PROGRAM_VERSION and DATABASE_VERSION in its header and
// its number in the footer. A line that does not fit answers kReportPageFull and goes on the
// next page when defined again; a line taller than a whole page is scaled down to fit there, so
// a line is never refused twice. Texts are UTF-8, set in DejaVu Sans.
//
// The file is written while printing and complete when EndPrinting answers 0; print and preview
// give the same file.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "results/report/CReportLayout.h"
#include "results/report/IReportEngine.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class CPdfReportEngine : public IReportEngine {
public:
  explicit CPdfReportEngine(const CLunexString& outputFile);
  ~CPdfReportEngine() override;
  CPdfReportEngine(const CPdfReportEngine&) = delete;
  CPdfReportEngine& operator=(const CPdfReportEngine&) = delete;

  int OpenJob(int language) override;
  void CloseJob() override;
  void SetCallback(IReportCallback* callback) override { m_callback = callback; }
  void ClearVariables() override { m_variables.clear(); }
  void ClearFields() override { m_fields.clear(); }
  void DefineVariable(const CLunexString& name, const CLunexString& text) override {
    m_variables[name] = text;
  }
  void DefineDrawingVariable(const CLunexString& name, const CLunexString& description) override;
  void DefineField(const CLunexString& name, const CLunexString& text) override { m_fields[name] = text; }
  // A negative answer, with a log line, when the layout cannot be read or the file not created.
  int StartPrinting(int objectType, const CLunexString& layoutFile, bool preview,
                    const CLunexString& title) override;
  int PrintRecord() override;
  int PrintTableLine() override;
  int EndTable() override;
  int UpdateProgress(const CLunexString& text, int percentage) override;
  int EndPrinting() override;

  int GetPageCount() const { return m_pageCount; }

private:
  struct CLineBox;
  // The field's text; "" when it is not defined.
  CLunexString Field(const std::string& name) const;
  void BeginPage();
  void EndPage();
  // Measures (draw false) or sets (draw true) the line at the current position; its height in
  // points.
  double LayOutLine(const ReportLayoutRow& row, bool draw);
  void Release();

  CLunexString m_outputFile;
  CReportLayout m_layout;
  IReportCallback* m_callback = nullptr;
  std::map<std::string, CLunexString> m_variables;
  std::map<std::string, CLunexString> m_fields;
  cairo_surface_t* m_surface = nullptr;
  cairo_t* m_cr = nullptr;
  int m_job = -1;
  int m_pageCount = 0;
  bool m_pageOpen = false;
  bool m_pageHasLines = false;
  // The last line was refused for a full page: the next record begins a page.
  bool m_lineRefused = false;
  double m_y = 0;
};
