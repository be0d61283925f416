// CScriptedReportEngine.h - a report engine that records the calls made to it and answers from
// a script: the tests' engine.
//
// Every call is appended to the log as one text ("OpenJob 18", "DefineField GROUP=Project Data",
// "PrintTableLine"...). A printed table line also keeps the fields as they were defined, and a
// printed record the variables. Answers come from queues, front first; an empty queue answers 0.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "results/report/IReportEngine.h"

class CScriptedReportEngine : public IReportEngine {
public:
  // The fields or variables as the engine held them when a line or record was printed.
  using Definitions = std::map<std::string, std::string>;

  int OpenJob(int language) override;
  void CloseJob() override;
  void SetCallback(IReportCallback* callback) override { m_callback = callback; }
  void ClearVariables() override;
  void ClearFields() override;
  void DefineVariable(const CLunexString& name, const CLunexString& text) override;
  void DefineDrawingVariable(const CLunexString& name, const CLunexString& description) override;
  void DefineField(const CLunexString& name, const CLunexString& text) override;
  int StartPrinting(int objectType, const CLunexString& layoutFile, bool preview,
                    const CLunexString& title) override;
  int PrintRecord() override;
  int PrintTableLine() override;
  int EndTable() override;
  int UpdateProgress(const CLunexString& text, int percentage) override;
  int EndPrinting() override;

  IReportCallback* GetCallback() const { return m_callback; }

  std::vector<std::string> log;
  // The definition order of the names, as the last definition pass gave them.
  std::vector<std::string> definedVariables, definedFields;
  std::vector<Definitions> printedLines, printedRecords;
  std::vector<int> progress;

  std::set<int> failingLanguages;
  int startAnswer = 0;
  std::deque<int> tableLineAnswers, recordAnswers, endTableAnswers, progressAnswers;

private:
  static int Next(std::deque<int>& answers);

  IReportCallback* m_callback = nullptr;
  int m_nextHandle = 1;
  Definitions m_variables, m_fields;
};
