// SweepTable.h - the table a speed sweep of the synchronous lists fills: speed points by
// quantities, kept in the automation array's own order (the point varies fastest), and the
// constants the sweeps share.
#pragma once

#include "platform/automation/SafeArray.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

// A full sweep's steps from standstill to the speed limit.
inline constexpr double kSweepSteps = 200.0;
// Added to every loop speed, so no point lies at standstill.
inline constexpr double kSweepSpeedOffset = 0.01;
inline constexpr double kSweepNmPerKwMin = 9550.0;

class CSweepTable {
public:
  CSweepTable(int32_t points, int32_t columns)
      : m_points(points), m_columns(columns), m_cells(static_cast<size_t>(points) * columns, 0.0) {}

  // A point or quantity outside the table raises subscript out of range (9).
  void Put(int32_t point, int32_t column, double value) { m_cells[Index(point, column)] = value; }
  double Get(int32_t point, int32_t column) const { return m_cells[Index(point, column)]; }

  CSafeArrayPtr ToArray() const {
    SAFEARRAYBOUND bounds[2] = {{static_cast<uint32_t>(m_points), 0}, {static_cast<uint32_t>(m_columns), 0}};
    CSafeArrayPtr array(SafeArrayCreate(VT_R8, 2, bounds));
    if (!array) throw std::bad_alloc();
    void* data = nullptr;
    RaiseIfAutomationFailed(SafeArrayAccessData(array.Get(), &data));
    std::memcpy(data, m_cells.data(), m_cells.size() * sizeof(double));
    RaiseIfAutomationFailed(SafeArrayUnaccessData(array.Get()));
    return array;
  }

private:
  size_t Index(int32_t point, int32_t column) const {
    if (point < 0 || point >= m_points || column < 0 || column >= m_columns)
      RaiseRuntimeError(kErrorSubscriptOutOfRange);
    return static_cast<size_t>(column) * m_points + static_cast<size_t>(point);
  }

  int32_t m_points;
  int32_t m_columns;
  std::vector<double> m_cells;
};
