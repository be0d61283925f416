// COstryHaldorLL16.cpp - the report vocabulary and the rows as table lines.
#include "results/report/COstryHaldorLL16.h"

#include <utility>

#include "mechanics/framework/PageUtilities.h"
#include "results/report/CLL16PlotPainter.h"

namespace {

// Shared by all jobs and read anew in each value pass of DefineVariables; while it is not set,
// both versions print as empty text.
ReportVersionsSource g_reportVersionsSource;

struct ReportVocabularyEntry {
  const char* name;
  const char* description;
};

// These names are announced to the engine and come back in DrawUserObject, where the painter
// chooses the diagram by name. A renamed entry must be changed in the painter and the layouts too.
constexpr ReportVocabularyEntry kReportDrawingVariables[] = {
    {"DRAWING_CONNECTION_ELEMENTS", "drawing of mechanics and connection elements"},
    {"DRAWING_MOTION_PROFILE", "drawing of motion profile"},
    {"DRAWING_CHARACTERISTIC_LINE", "drawing of characteristic line"},
    {"DRAWING_CPM", "drawing of CPM diagram"},
    {"DRAWING_MOTION_PROFILE1", "drawing of motion profile for minimal formatlength"},
    {"DRAWING_MOTION_PROFILE2", "drawing of motion profile for maximal formatlength"},
    {"DRAWING_LEGEND_MOTION_PROFILE", "drawing of legend for motion profile"},
    {"DRAWING_LEGEND_CHARACTERISTIC_LINE", "drawing of legend for characteristic line"},
};

// The names must match those DefineFields uses when it supplies values: it builds "VALUE1" to
// "VALUE8" from the position in the row.
constexpr ReportVocabularyEntry kReportFields[] = {
    {"COMMAND", "Command to Perform"},      {"GROUP", "Group or Block Information"},
    {"VALUE1", "Value for first column"},   {"VALUE2", "Value for second column"},
    {"VALUE3", "Value for thrird column"},  {"VALUE4", "Value for fourth column"},
    {"VALUE5", "Value for fifth column"},   {"VALUE6", "Value for sixth column"},
    {"VALUE7", "Value for seventh column"}, {"VALUE8", "Value for eighth column"},
};

struct ReportLanguageEntry {
  const char* code;
  int language;
};

// Compared in upper case, so "de" finds 1.
constexpr ReportLanguageEntry kReportLanguages[] = {
    {"DE", 1}, {"EN", 2}, {"IT", 25}, {"FR", 19}, {"SP", 38},
};

}  // namespace

void SetReportVersionsSource(ReportVersionsSource source) { g_reportVersionsSource = std::move(source); }

COstryHaldorLL16::COstryHaldorLL16(std::unique_ptr<IReportEngine> engine) : CLL16(std::move(engine)) {
  EnableDrawUserObject(true);
  EnableDefineVariables(true);
  EnableDefineFields(true);
}

void COstryHaldorLL16::SetRows(const PrintoutData& data) {
  // The copy still holds plain pointers to the axes, so these must stay alive until the print is
  // finished.
  m_data = data;
  // Starts the next print at the first row; the axis is cleared because it came from the previous
  // rows.
  m_rowIndex = 0;
  m_currentAxis = nullptr;
}

bool COstryHaldorLL16::SetReportLanguage(const CLunexString& code) {
  CLunexString upper = code;
  upper.MakeUpper();
  for (const ReportLanguageEntry& entry : kReportLanguages) {
    if (upper == entry.code) return SetLanguage(entry.language);
  }
  // An unlisted code is no failure: the job keeps the language it already has.
  return true;
}

int COstryHaldorLL16::DrawUserObject(const ReportDrawing* drawing) {
  if (drawing == nullptr || drawing->canvas == nullptr) return 0;
  // A new painter for each drawing, so no chart settings carry over from one diagram to the next.
  // The axis is that of the row DefineFields loaded last.
  CLL16PlotPainter painter;
  (void)painter.PaintDrawingVariable(drawing->name, *drawing->canvas, drawing->rect, m_currentAxis);
  return 0;
}

int COstryHaldorLL16::DefineVariables(int64_t /*userData*/, bool definitionPass, int& percentage,
                                      bool& last) {
  IReportEngine& engine = GetEngine();
  // The definition pass only announces the names, with empty values, and reports itself complete
  // at once. The later pass supplies the values and leaves the percentage and end flag alone.
  if (definitionPass) {
    engine.DefineVariable("PROGRAM_VERSION", "");
    engine.DefineVariable("DATABASE_VERSION", "");
    for (const ReportVocabularyEntry& entry : kReportDrawingVariables) {
      engine.DefineDrawingVariable(entry.name, entry.description);
    }
    percentage = 100;
    last = true;
    return 0;
  }
  CLunexString programVersion;
  CLunexString databaseVersion;
  if (g_reportVersionsSource) g_reportVersionsSource(programVersion, databaseVersion);
  engine.DefineVariable("PROGRAM_VERSION", GetAppText("ProgramVersion") + " " + programVersion);
  engine.DefineVariable("DATABASE_VERSION", GetAppText("DBVersion") + " " + databaseVersion);
  return 0;
}

int COstryHaldorLL16::DefineFields(int64_t userData, bool definitionPass, int& percentage, bool& last) {
  IReportEngine& engine = GetEngine();
  if (definitionPass) {
    for (const ReportVocabularyEntry& entry : kReportFields)
      engine.DefineField(entry.name, entry.description);
    percentage = 100;
    last = true;
    return 0;
  }
  const int rowCount = static_cast<int>(m_data.rows.size());
  // A repeated line gets the same values again without moving on; otherwise the row after it would
  // be skipped.
  if (userData != kReportRepeatLine) {
    if (m_rowIndex >= 0 && m_rowIndex < rowCount) {
      const PrintoutRow& row = m_data.rows[static_cast<size_t>(m_rowIndex)];
      m_command = row.command;
      m_group = row.group;
      // The index is checked against the pairs; a row without a valid axis leaves none, so its
      // drawings stay empty.
      m_currentAxis = row.axisIndex >= 0 && static_cast<size_t>(row.axisIndex) < m_data.pairs.size()
                          ? m_data.pairs[static_cast<size_t>(row.axisIndex)].second
                          : nullptr;
      m_values.assign(row.values.begin(), row.values.end());
    }
    ++m_rowIndex;
    // Counts the row just loaded: with three rows the calls give 33, 66 and 100, and the third
    // sets the end flag. The multiplication runs in 64 bits so that many rows cannot overflow it.
    // Without rows the first call gives 0 and ends.
    percentage = rowCount > 0 ? static_cast<int>(int64_t{m_rowIndex} * 100 / rowCount) : 0;
    last = m_rowIndex >= rowCount;
  }
  engine.DefineField("COMMAND", m_command);
  engine.DefineField("GROUP", m_group);
  for (size_t value = 0; value < m_values.size(); ++value) {
    // Field names count from 1, positions from 0: the first value goes to "VALUE1".
    engine.DefineField("VALUE" + std::to_string(value + 1), m_values[value]);
  }
  return 0;
}
