// CHistogramBars.h - a bar curve: bars side by side along x, or stacked along y, each filled with
// a solid colour or a two-sided gradient; in chart values from an origin, or sharing the whole
// plot area by their proportions.
//
// The totals follow every SetItem: with stacked bars the y total is the sum of the heights and
// the x total the largest width, otherwise the other way round. Until a bar is counted a total
// is -DBL_MAX, and the axis end it gives is 1.
#pragma once

#include <cfloat>
#include <vector>

#include "motion/chart/ABaseCurve.h"

struct CHistogramItem {
  static constexpr int kSolid = 1;
  static constexpr int kGradient = 2;

  virtual ~CHistogramItem() = default;

  // The colour and fill kind solid.
  void SetSolid(ChartColor color);
  // Both colours and fill kind gradient; the share only when it lies within 0 to 1.
  void SetGradient(ChartColor color2, double share, ChartColor color1);

  double width = 0;
  double height = 0;
  // 0 until set; kSolid or kGradient.
  int fillKind = 0;
  ChartColor solidColor = 0;
  ChartColor gradientColor1 = 0;
  ChartColor gradientColor2 = 0xFFFFFF;
  // Where along the bar the gradient reaches colour 2, as a share of its length.
  double gradientShare = 0.5;
};

class CHistogramBars : public ABaseCurve {
public:
  // Replaces the item at the index when there is one, else appends it; the totals follow.
  void SetItem(int index, const CHistogramItem& item);
  const std::vector<CHistogramItem>& GetItems() const { return m_items; }
  // No items, the origin at (0, 0) and no totals.
  void Clear();
  // The totals follow the new direction.
  void SetStacked(bool stacked);
  bool IsStacked() const { return m_stacked; }
  void SetProportional(bool proportional) { m_proportional = proportional; }
  bool IsProportional() const { return m_proportional; }
  void SetOrigin(double x, double y);

  double XMin() const override;
  double XMax() const override;
  double YMin() const override;
  double YMax() const override;
  // Without items the pixels of the x extremes; else the items' widths taken as x positions,
  // the nearest strictly left and strictly right of the column (an output without one stays).
  [[nodiscard]] bool FindNeighbourPixels(const CPlotChartCtrl& chart, int& left, int& right,
                                         int column) const override;
  // The base settings, no items and both flags off.
  void Reset() override;
  [[nodiscard]] ABaseCurve* Clone() const override { return new CHistogramBars(*this); }
  // Nothing in pass 1. Proportional bars divide the plot area by their shares, the last one
  // reaching its edge, and a bar of a height share of 0.01 or less is left out; other bars are
  // placed in chart values from the origin and left out when they cover no pixel.
  void DrawData(CPlotChartCtrl& chart, IChartCanvas& canvas, ChartPoint& lastPoint, int pass) override;
  // The base comparison and equal flags, origin and totals.
  bool IsEqual(const ABaseCurve& other) const override;
  // The base part and, from bars, the items, flags, origin and totals.
  void CopyFrom(const ABaseCurve& other) override;

private:
  void RecomputeTotals();
  double AxisEnd(double total, double origin) const;
  void DrawProportional(const CPlotChartCtrl& chart, IChartCanvas& canvas, ChartPoint& lastPoint) const;
  void DrawInValues(const CPlotChartCtrl& chart, IChartCanvas& canvas, ChartPoint& lastPoint) const;
  void FillBar(IChartCanvas& canvas, const CHistogramItem& item, const ChartRect& bar) const;

  std::vector<CHistogramItem> m_items;
  bool m_stacked = false;
  bool m_proportional = false;
  double m_originX = 0;
  double m_originY = 0;
  double m_totalX = -DBL_MAX;
  double m_totalY = -DBL_MAX;
};
