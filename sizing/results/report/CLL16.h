// CLL16.h - one print job of the report engine: its language, the callback paths it delivers,
// and the record and table loops that feed the engine.
//
// A subclass supplies the report's vocabulary by overriding DefineVariables, DefineFields and
// DrawUserObject; the loops call them and answer the engine's results unchanged: a negative
// start stops the print, kReportAborted from the progress ends printing and is returned, and
// kReportPageFull makes the loop define and print the same line again. Only the three paths
// enabled by the subclass reach it; a disabled path answers 0.
//
// The job is open from construction to destruction; SetLanguage reopens it for another language.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CLunexString.h"
#include "results/report/IReportEngine.h"

// The user parameter that marks a table line defined again for a new page.
inline constexpr int64_t kReportRepeatLine = -998;

class CLL16 : public IReportCallback {
public:
  // Opens a job on the engine in its default language (see OpenJob).
  explicit CLL16(std::unique_ptr<IReportEngine> engine);
  ~CLL16() override;
  CLL16(const CLL16&) = delete;
  CLL16& operator=(const CLL16&) = delete;

  // The wrapper's language code: 1 to 42 name the engine's languages 0 to 41, 0 its default.
  int GetLanguage() const { return m_language; }
  // Reopens the job for the code (the engine's language code - 1 for 1 to 42, its default for
  // any other); true at once when the code is current. Whether a job is open afterwards.
  [[nodiscard]] bool SetLanguage(int code);
  int GetJobHandle() const { return m_job; }
  IReportEngine& GetEngine() { return *m_engine; }

  // Copies of each record of a record layout (the print's copy count); at least 1.
  int GetCopies() const { return m_copies; }
  void SetCopies(int copies) { m_copies = copies < 1 ? 1 : copies; }

  int HandleDrawing(const ReportDrawing* drawing) override;

  // The report's vocabulary; the base answers -1 for the definitions and paints nothing.
  virtual int DrawUserObject(const ReportDrawing* drawing);
  virtual int DefineVariables(int64_t userData, bool definitionPass, int& percentage, bool& last);
  virtual int DefineFields(int64_t userData, bool definitionPass, int& percentage, bool& last);

  // Prints the layout of the object type; the engine's answer of ending the print, or the
  // first negative answer (a failed start, an abort).
  virtual int Print(const CLunexString& layoutFile, int64_t userData, int objectType,
                    const CLunexString& title);
  // As Print, into the preview.
  virtual int Preview(const CLunexString& layoutFile, int64_t userData, int objectType,
                      const CLunexString& title);
  // The loop of a record layout: each record copies times, each repeated while the engine
  // answers kReportPageFull, until the record reported last.
  virtual int PrintRecords(int64_t userData, int copies, const CLunexString& boxText);
  // The loop of a list layout: one record pass per page, table lines until the last one.
  virtual int PrintTable(int64_t userData, const CLunexString& boxText);
  virtual void BeginTable() {}
  virtual void EndTable() {}

  // The project print's entry points over a list layout; an empty title becomes the program's
  // name.
  [[nodiscard]] int PrintWithDialog(const CLunexString& layoutFile, const CLunexString& title);
  [[nodiscard]] int PrintPreview(const CLunexString& layoutFile, const CLunexString& title);
  // There is no layout designer: -1 and a log line.
  [[nodiscard]] int DesignList(const CLunexString& layoutFile, const CLunexString& title);

protected:
  // The callback paths delivered to the subclass.
  void EnableDrawUserObject(bool enable) { m_drawEnabled = enable; }
  void EnableDefineVariables(bool enable) { m_variablesEnabled = enable; }
  void EnableDefineFields(bool enable) { m_fieldsEnabled = enable; }

private:
  // Opens a job when none is: the default language, else the languages 0 to 130 in turn.
  void OpenJob();
  int CallDefineVariables(int64_t userData, bool definitionPass, int& percentage, bool& last);
  int CallDefineFields(int64_t userData, bool definitionPass, int& percentage, bool& last);
  int RunPrint(const CLunexString& layoutFile, int64_t userData, int objectType, const CLunexString& title,
               bool preview);

  std::unique_ptr<IReportEngine> m_engine;
  int m_language = 0;
  int m_job = -1;
  int m_copies = 1;
  bool m_drawEnabled = false;
  bool m_variablesEnabled = false;
  bool m_fieldsEnabled = false;
};
