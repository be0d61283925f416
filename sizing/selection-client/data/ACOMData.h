// ACOMData.h - one row of a result table of the selection library.
//
// The library answers its list requests with a two-dimensional array whose row 0 names the
// columns. Each further row becomes one ACOMData: a record that takes named values of three kinds
// (text, floating point, integer) and knows the list kind it came from. The derived row class
// decides how a value is kept; drive combinations and working points are the two kinds of rows.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

class CCorvaneParameters;
class CQNContainer;

class ACOMData {
public:
  // The list kind of a row that did not come from a library list.
  static constexpr int32_t kDefaultListType = 2;

  ACOMData() = default;
  ACOMData(const ACOMData&) = default;
  ACOMData& operator=(const ACOMData&) = delete;
  virtual ~ACOMData() = default;

  // A deep copy of the same concrete class, owned by the caller.
  [[nodiscard]] virtual ACOMData* Clone() const = 0;
  // Puts the row's identity into the block before a follow-up request for it; rows without
  // one leave the block alone.
  virtual void ApplyToParameters(CCorvaneParameters& /*parameters*/) const {}
  virtual void SetString(const CLunexString& name, const CLunexString& text) = 0;
  virtual void SetDouble(const CLunexString& name, double value) = 0;
  virtual void SetVariant(const CLunexString& name, int32_t value) = 0;
  // The same setters for the value of a list's column: column is the position of name in the
  // headers the row was made for (see ACOMDataArray::CreateRow). A row class that keeps a list's
  // values by position takes the place from the column without looking the name up.
  virtual void SetColumnString(int32_t /*column*/, const CLunexString& name, const CLunexString& text) {
    SetString(name, text);
  }
  virtual void SetColumnDouble(int32_t /*column*/, const CLunexString& name, double value) {
    SetDouble(name, value);
  }
  virtual void SetColumnVariant(int32_t /*column*/, const CLunexString& name, int32_t value) {
    SetVariant(name, value);
  }

  // The library list kind (Listenarten) under which the row was produced.
  int32_t GetListType() const { return m_listType; }
  void SetListType(int32_t listType) { m_listType = listType; }

protected:
  // The integer setter of every row that keeps its values in a container: an INT value under the
  // name, replacing what was there.
  static void StoreIntValue(CQNContainer& values, const CLunexString& name, int32_t value);

private:
  int32_t m_listType = kDefaultListType;
};
