// CLL16.cpp - the report job's language and the print loops over the engine.
#include "results/report/CLL16.h"

#include <algorithm>
#include <utility>

#include "foundation/log/QNLogTrace.h"

namespace {

// The highest engine language number tried when the default does not open.
constexpr int kReportHighestLanguage = 130;
// Wrapper codes 1 to 42 stand for the engine's languages 0 to 41.
constexpr int kReportLanguageCodes = 42;
constexpr const char* kReportProgramName = "Mekasto";

// The definitions may write whatever percentage they like; the engine's progress gets it cut to 0
// to 100, so 130 goes out as 100.
int ClampReportPercentage(int percentage) { return std::clamp(percentage, 0, 100); }

}  // namespace

// The engine must not be null: OpenJob calls it at once, without a test.
CLL16::CLL16(std::unique_ptr<IReportEngine> engine) : m_engine(std::move(engine)) { OpenJob(); }

CLL16::~CLL16() {
  // The callback goes first: the subclass's part is already destroyed here, so a drawing delivered
  // while the job closes could no longer reach its override.
  m_engine->SetCallback(nullptr);
  if (m_job >= 0) m_engine->CloseJob();
  m_job = -1;
}

void CLL16::OpenJob() {
  if (m_job < 0) {
    int tried = -1;
    m_job = m_engine->OpenJob(tried);
    // Runs when the default did not open and stops at the first language that does; tried keeps
    // that language for the code below.
    for (int language = 0; m_job < 0 && language <= kReportHighestLanguage; ++language) {
      tried = language;
      m_job = m_engine->OpenJob(language);
    }
    if (m_job < 0) return;
    // Engine language 7 gives code 8; the default (tried is -1) and a language beyond the codes,
    // such as 57, give 0.
    m_language = tried >= 0 && tried < kReportLanguageCodes ? tried + 1 : 0;
  }
  m_engine->SetCallback(this);
}

bool CLL16::SetLanguage(int code) {
  if (code == m_language && m_job >= 0) return true;
  if (m_job >= 0) m_engine->CloseJob();
  m_job = m_engine->OpenJob(code >= 1 && code <= kReportLanguageCodes ? code - 1 : -1);
  if (m_job >= 0) m_language = code;
  // With a job open this just registers the callback again. Otherwise it falls back to the default
  // and then the languages in turn and sets m_language itself, so true can also mean a job in
  // another language than the one asked for.
  OpenJob();
  return m_job >= 0;
}

int CLL16::HandleDrawing(const ReportDrawing* drawing) { return m_drawEnabled ? DrawUserObject(drawing) : 0; }

int CLL16::DrawUserObject(const ReportDrawing* /*drawing*/) { return 0; }

int CLL16::DefineVariables(int64_t /*userData*/, bool /*definitionPass*/, int& /*percentage*/,
                           bool& /*last*/) {
  return -1;
}

int CLL16::DefineFields(int64_t /*userData*/, bool /*definitionPass*/, int& /*percentage*/, bool& /*last*/) {
  return -1;
}

// A disabled path leaves percentage and last as the caller set them, so a loop cannot learn from
// it that the data has ended.
int CLL16::CallDefineVariables(int64_t userData, bool definitionPass, int& percentage, bool& last) {
  return m_variablesEnabled ? DefineVariables(userData, definitionPass, percentage, last) : 0;
}

int CLL16::CallDefineFields(int64_t userData, bool definitionPass, int& percentage, bool& last) {
  return m_fieldsEnabled ? DefineFields(userData, definitionPass, percentage, last) : 0;
}

// The definition pass runs before StartPrinting, and its percentage and last are not used for the
// print. A start answer above 0 skips the loop but still ends printing; a loop result other than
// an abort gives way to EndPrinting's answer.
int CLL16::RunPrint(const CLunexString& layoutFile, int64_t userData, int objectType,
                    const CLunexString& title, bool preview) {
  int percentage = 0;
  bool last = false;
  m_engine->ClearVariables();
  (void)CallDefineVariables(userData, true, percentage, last);
  if (objectType == kReportObjectList) {
    m_engine->ClearFields();
    percentage = 0;
    last = false;
    (void)CallDefineFields(userData, true, percentage, last);
  }
  int result = m_engine->StartPrinting(objectType, layoutFile, preview, title);
  if (result < 0) return result;
  const bool records = objectType == kReportObjectRecords || objectType == kReportObjectCard;
  if (result == 0) {
    result = records ? PrintRecords(userData, m_copies, title) : PrintTable(userData, title);
    // The loop has ended printing itself.
    if (result == kReportAborted) return result;
  }
  return m_engine->EndPrinting();
}

int CLL16::Print(const CLunexString& layoutFile, int64_t userData, int objectType,
                 const CLunexString& title) {
  return RunPrint(layoutFile, userData, objectType, title, false);
}

int CLL16::Preview(const CLunexString& layoutFile, int64_t userData, int objectType,
                   const CLunexString& title) {
  return RunPrint(layoutFile, userData, objectType, title, true);
}

int CLL16::PrintRecords(int64_t userData, int copies, const CLunexString& boxText) {
  int result = 0;
  while (result == 0) {
    m_engine->ClearVariables();
    int percentage = 0;
    bool last = false;
    (void)CallDefineVariables(userData, false, percentage, last);
    if (m_engine->UpdateProgress(boxText, ClampReportPercentage(percentage)) == kReportAborted) {
      (void)m_engine->EndPrinting();
      return kReportAborted;
    }
    for (int copy = 1; copy <= copies; ++copy) {
      do {
        // On a full page the same record is sent again without defining the variables anew; they
        // still hold its values.
        result = m_engine->PrintRecord();
      } while (result == kReportPageFull);
    }
    // Tested after printing, so the record that reports itself last is still printed.
    if (last) break;
  }
  return result;
}

// The definitions set lastRecord and lastLine, and repeat marks a line that did not fit its page.
// Both exits call the EndTable hook to pair with BeginTable, but only the abort ends printing
// here; after a normal end RunPrint does that.
int CLL16::PrintTable(int64_t userData, const CLunexString& boxText) {
  BeginTable();
  bool lastRecord = false;
  bool lastLine = false;
  bool repeat = false;
  int result = 0;
  int percentage = 0;
  for (;;) {
    repeat = false;
    bool newPage = true;
    while (newPage) {
      newPage = false;
      const bool goOn = !lastRecord ? !lastLine && result == 0 : lastLine && repeat && result == 0;
      // Once the last line is printed repeat is false, so both cases above end the table; a
      // non-zero result ends it as well.
      if (!goOn) {
        int answer = 0;
        do {
          answer = m_engine->EndTable();
        } while (answer == kReportPageFull);
        EndTable();
        return answer;
      }
      // One record pass per page; its answer stops the lines when it fails.
      result = CallDefineVariables(userData, false, percentage, lastRecord);
      (void)m_engine->PrintRecord();
      while ((!lastLine || repeat) && result == 0) {
        int answer = CallDefineFields(repeat ? kReportRepeatLine : userData, false, percentage, lastLine);
        // For a new line the progress's answer replaces that of the field definition. A repeated
        // line was already reported, so it skips the progress, and its definition's own answer is
        // compared with kReportAborted.
        if (!repeat) {
          percentage = ClampReportPercentage(percentage);
          answer = m_engine->UpdateProgress(boxText, percentage);
        }
        if (answer == kReportAborted) {
          (void)m_engine->EndPrinting();
          EndTable();
          return kReportAborted;
        }
        result = m_engine->PrintTableLine();
        if (result != kReportPageFull) repeat = false;
      }
      if (result == kReportPageFull) {
        repeat = true;
        // The result has to return to 0, or the test at the top of the next page would end the
        // table.
        result = 0;
        newPage = true;
      } else if (result == kReportNextRecord) {
        result = 0;
      }
    }
  }
}

int CLL16::PrintWithDialog(const CLunexString& layoutFile, const CLunexString& title) {
  // Goes through the virtual Print, so a subclass's override applies here too.
  return Print(layoutFile, 0, kReportObjectList, title.IsEmpty() ? CLunexString(kReportProgramName) : title);
}

int CLL16::PrintPreview(const CLunexString& layoutFile, const CLunexString& title) {
  return Preview(layoutFile, 0, kReportObjectList,
                 title.IsEmpty() ? CLunexString(kReportProgramName) : title);
}

int CLL16::DesignList(const CLunexString& layoutFile, const CLunexString& /*title*/) {
  QNLogTrace::GetInstance().GetStream()
      << "CLL16::DesignList() layout designer not available: " << layoutFile << "\n";
  return -1;
}
