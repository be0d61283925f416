// CScriptedReportEngine.cpp - the recording engine of the tests.
#include "results/report/CScriptedReportEngine.h"

// Takes the front answer off the queue, so each scripted answer is given once. With
// {kReportPageFull, 0} the first call answers page full, and the second and all later ones 0.
int CScriptedReportEngine::Next(std::deque<int>& answers) {
  if (answers.empty()) return 0;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

int CScriptedReportEngine::OpenJob(int language) {
  log.push_back("OpenJob " + std::to_string(language));
  // The call is already in the log, so a refused language leaves a trace too. A refusal uses up no
  // handle: after one, the next language that opens still gets the number it would have had.
  if (failingLanguages.count(language) != 0) return -1;
  return m_nextHandle++;
}

void CScriptedReportEngine::CloseJob() { log.emplace_back("CloseJob"); }

void CScriptedReportEngine::ClearVariables() {
  log.emplace_back("ClearVariables");
  definedVariables.clear();
}

void CScriptedReportEngine::ClearFields() {
  log.emplace_back("ClearFields");
  definedFields.clear();
}

void CScriptedReportEngine::DefineVariable(const CLunexString& name, const CLunexString& text) {
  log.push_back("DefineVariable " + name + "=" + text);
  // The list keeps a name once per definition, in order, while the map below keeps just the last
  // text for it.
  definedVariables.push_back(name);
  m_variables[name] = text;
}

void CScriptedReportEngine::DefineDrawingVariable(const CLunexString& name, const CLunexString& description) {
  log.push_back("DefineDrawingVariable " + name + "=" + description);
  definedVariables.push_back(name);
  // Descriptions share the map with the plain variables, so a printed record shows both kinds.
  m_variables[name] = description;
}

void CScriptedReportEngine::DefineField(const CLunexString& name, const CLunexString& text) {
  log.push_back("DefineField " + name + "=" + text);
  definedFields.push_back(name);
  m_fields[name] = text;
}

int CScriptedReportEngine::StartPrinting(int objectType, const CLunexString& layoutFile, bool preview,
                                         const CLunexString& title) {
  log.push_back("StartPrinting " + std::to_string(objectType) + " " + std::string(layoutFile) +
                (preview ? " preview " : " print ") + std::string(title));
  // Unlike the queued answers this one is not used up: every start gets it until the test changes
  // it.
  return startAnswer;
}

int CScriptedReportEngine::PrintRecord() {
  log.emplace_back("PrintRecord");
  printedRecords.push_back(m_variables);
  return Next(recordAnswers);
}

int CScriptedReportEngine::PrintTableLine() {
  log.emplace_back("PrintTableLine");
  // The fields are copied, so later definitions do not alter a line already kept. The copy is made
  // before the answer is taken, so a line answered with kReportPageFull and printed again stands
  // in the list twice.
  printedLines.push_back(m_fields);
  return Next(tableLineAnswers);
}

int CScriptedReportEngine::EndTable() {
  log.emplace_back("EndTable");
  return Next(endTableAnswers);
}

int CScriptedReportEngine::UpdateProgress(const CLunexString& text, int percentage) {
  log.push_back("UpdateProgress " + std::string(text) + " " + std::to_string(percentage));
  progress.push_back(percentage);
  return Next(progressAnswers);
}

int CScriptedReportEngine::EndPrinting() {
  log.emplace_back("EndPrinting");
  return 0;
}
