// CServoRotativeDetailsAssistentTest.cpp - the rotary servo family's legend reaches the installed
// presentation as the rotary details legend, and nothing is drawn before one is installed.
#include "motor-search/types/servo-rotative/CServoRotativeDetailsAssistent.h"

#include <gtest/gtest.h>

#include <optional>

#include "motion/chart/IChartCanvas.h"
#include "selection-client/motor-selection/IDetailsPresentation.h"

namespace {

// Records which legend it is asked to draw; every other answer fails.
class CLegendRecordingPresentation : public IDetailsPresentation {
public:
  bool DrawDiagram(CDetailsAssistent&, const std::string&, bool) override { return false; }
  void DrawCurveLegend(EDetailsLegend legend, IChartCanvas& canvas, const ChartRect& rect) override {
    drawn = legend;
    canvas.Rectangle(rect);
  }
  bool WriteCharacteristicLinesCsv(const CDrive&, const std::string&) override { return false; }
  bool ExportWorkbook(CDetailsAssistent&, const std::string&) override { return false; }
  bool HasWorkbookExporter(CDetailsAssistent&) override { return false; }
  bool IsDetailedPrintoutAllowed() const override { return false; }
  CLunexString GetExportFileName(CDetailsAssistent&, const CLunexString&) override { return {}; }
  std::optional<EDetailsLegend> drawn;
};

// Installs the presentation for one test and restores the one before.
class CScopedPresentation {
public:
  explicit CScopedPresentation(IDetailsPresentation* presentation) : m_previous(GetDetailsPresentation()) {
    SetDetailsPresentation(presentation);
  }
  ~CScopedPresentation() { SetDetailsPresentation(m_previous); }
  CScopedPresentation(const CScopedPresentation&) = delete;
  CScopedPresentation& operator=(const CScopedPresentation&) = delete;

private:
  IDetailsPresentation* m_previous;
};

TEST(CServoRotativeDetailsAssistentTest, TheLegendIsTheRotaryDetailsLegendOfTheInstalledPresentation) {
  CServoRotativeDetailsAssistent assistant;
  const ChartRect rect{0, 0, 120, 200};
  {
    CScopedPresentation none(nullptr);
    CRecordingChartCanvas canvas(rect);
    assistant.DrawCurveLegend(canvas, rect);
    EXPECT_TRUE(canvas.GetCalls().empty());
  }
  CLegendRecordingPresentation presentation;
  CScopedPresentation installed(&presentation);
  CRecordingChartCanvas canvas(rect);
  assistant.DrawCurveLegend(canvas, rect);
  ASSERT_TRUE(presentation.drawn.has_value());
  EXPECT_EQ(*presentation.drawn, EDetailsLegend::Rotative);
  EXPECT_EQ(canvas.GetCalls("Rectangle").size(), 1u);
}

}  // namespace
