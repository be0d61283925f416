// CHistogramBars.h - a bar curve: bars side by side along x, each as wide as its item's width and
// as high as its height.
#pragma once

#include <map>

#include "motion/chart/ABaseCurve.h"

struct CHistogramItem {
  double width = 0;
  double height = 0;
  ChartColor color = 0;
};

class CHistogramBars : public ABaseCurve {
public:
  // Replaces the item at the index or adds it there; the extremes follow.
  void SetItem(int index, const CHistogramItem& item);
  const std::map<int, CHistogramItem>& GetItems() const { return m_items; }

  double MinX() const override;
  double MaxX() const override;
  double MinY() const override;
  double MaxY() const override;
  [[nodiscard]] bool GetNeighbourColumns(const CPlotChartCtrl& chart, int& left, int& right,
                                         int column) const override;
  void Clear() override;
  [[nodiscard]] ABaseCurve* Clone() const override { return new CHistogramBars(*this); }
  // The bars in index order from x 0, each filled with its colour; nothing in pass 1.
  void DrawData(CPlotChartCtrl& chart, IChartCanvas& canvas, ChartPoint& lastPoint, int pass) override;
  void Assign(const ABaseCurve& other) override;

private:
  double TotalWidth() const;
  double Tallest() const;

  std::map<int, CHistogramItem> m_items;
};
