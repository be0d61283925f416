// CMekastoDataServer.h - the application data server on "MEKASTO_DB".
//
// Adds the rotary-knife combinations, the arrangement bitmaps and the KP structure to the
// queries of its base.
#pragma once

#include <utility>

#include "shell/data/AOstryHaldorDataServer.h"

class CMekastoDataServer : public AOstryHaldorDataServer {
public:
  static constexpr const char* kDatabaseName = "MEKASTO_DB";

  CLunexString GetDatabaseName() const override { return kDatabaseName; }

  // Whether QM_COMBINATIONS has a row with M1 and W1 1 and each other column 1 or 0 as its flag.
  bool IsRotaryKnifeCombinationPossible(bool m2, bool m3, bool m4, bool w2, bool wk1, bool wk2);
  // The flags (column > 0) of the first DEFLT row, else of the first row; returns found.
  [[nodiscard]] bool GetDefaultRotaryKnifeCombination(bool& m2, bool& m3, bool& m4, bool& w2, bool& wk1,
                                                      bool& wk2);
  // BITMAP, X, Y, WIDTH and HEIGHT of the QM_BITMAPS row of the id; returns found.
  [[nodiscard]] bool GetArrangementBitmap(CLunexString& bitmap, int& x, int& y, int& width, int& height,
                                          const CLunexString& id);
  // The (Fx, KP) rows of KP_Structure bracketing x: upper the first with Fx >= x, lower the
  // first with Fx <= x (descending). They start as (0, 0) and (1, 1); x <= 0 makes lower (0, 0),
  // x >= 1 makes upper (1, 1), both without a query. True.
  bool GetKPStructurePoints(std::pair<double, double>& upper, std::pair<double, double>& lower, double x);
};
