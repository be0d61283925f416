// COstryHaldorLL16.h - the report job of every printout: the rows of a printout become table
// lines with the fields COMMAND, GROUP and VALUE1 to VALUE8.
//
// The variables are the two version texts and eight drawings; a drawing is painted for the axis
// of the row being printed. A line repeated on a new page keeps its row: the row index only
// grows in a data pass that is no repeat.
#pragma once

#include <functional>
#include <memory>

#include "results/report/CLL16.h"
#include "results/report/PrintoutData.h"

class CAxisDesignController;

// The program and drive-database versions of the configuration, installed by the shell.
using ReportVersionsSource = std::function<void(CLunexString& programVersion, CLunexString& databaseVersion)>;
void SetReportVersionsSource(ReportVersionsSource source);

class COstryHaldorLL16 : public CLL16 {
public:
  explicit COstryHaldorLL16(std::unique_ptr<IReportEngine> engine);

  // Copies the rows and pairs; the next line is the first row.
  void SetRows(const PrintoutData& data);
  // The two-letter code, any case: "DE" 1, "EN" 2, "IT" 25, "FR" 19, "SP" 38; any other leaves
  // the language. False when the job could not be reopened.
  [[nodiscard]] bool SetReportLanguage(const CLunexString& code);

  int GetRowIndex() const { return m_rowIndex; }
  CAxisDesignController* GetCurrentAxis() const { return m_currentAxis; }

  int DrawUserObject(const ReportDrawing* drawing) override;
  int DefineVariables(int64_t userData, bool definitionPass, int& percentage, bool& last) override;
  int DefineFields(int64_t userData, bool definitionPass, int& percentage, bool& last) override;

private:
  CLunexString m_command;
  CLunexString m_group;
  std::vector<CLunexString> m_values;
  PrintoutData m_data;
  int m_rowIndex = -1;
  CAxisDesignController* m_currentAxis = nullptr;
};
