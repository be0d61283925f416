// ListRunState.h - the working values of one list run, shared by the frame and the kind steps.
//
// The row number is the key and the position of the candidate's first row; every helper here
// that removes rows leaves the remaining keys equal to their positions.
#pragma once

#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CAuswahlliste::SListRun {
  CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  CBasicInteger rowNumber{0};
  int32_t rowsAdded = 0;
  double icont = 0.0;
  // The standstill current keeps its value for a cooling type outside 0-2.
  double standstillCurrent = 0.0;
  double motorPeakCurrent = 0.0;
  CSafeArrayPtr curve;
  std::u16string motorArgument;
  // Kind 4: the first controller code of the run and how often the controller code changed.
  std::u16string firstController;
  int32_t controllerChanges = 0;
  // The supply's components of the most recent candidate that asked for them.
  std::vector<std::u16string> supplyComponents;
};

// One call of a builder that returns its row instead of adding it: the row, null when the
// builder gave none, and the error it left, if any.
struct CAuswahlliste::SBuiltRow {
  CInterfacePtr<_Zeile> row;
  std::optional<CBasicError> error;
};

// Sets the flag for the life of the scope, as the S1 builders' pre-pass needs it.
class CPrePassScope {
public:
  explicit CPrePassScope(bool& flag) : m_flag(flag) { m_flag = true; }
  ~CPrePassScope() { m_flag = false; }
  CPrePassScope(const CPrePassScope&) = delete;
  CPrePassScope& operator=(const CPrePassScope&) = delete;

private:
  bool& m_flag;
};

// Removes the rows after the first `keep` ones, last first.
void RemoveRowsAfter(_Zeilen& rows, int32_t keep);
// Whether the row repeats the row at previousPosition: the same "motor" value and equal values
// at the positions firstPosition to lastPosition. A row that cannot be compared (no row at that
// position, fewer values) is no repetition.
bool RepeatsRowAt(_Zeilen& rows, _Zeile& row, int32_t previousPosition, int32_t firstPosition,
                  int32_t lastPosition);
// Whether the servo row at position repeats the row before it: equal "motor" and "SB" values
// and torques under torqueKey equal after rounding to 2 decimals. Rows that cannot be compared
// are no repetition.
bool RepeatsServoRowBefore(_Zeilen& rows, int32_t position, std::u16string_view torqueKey);
// Zeile.RowNumber.
void SetRowNumberOf(_Zeile& row, int32_t number);
