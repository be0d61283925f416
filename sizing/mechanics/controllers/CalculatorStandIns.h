// CalculatorStandIns.h - the calculator list and the typical-value lists of a mechanics page,
// empty until the calculators land: they hold their owner and load and save nothing.
#pragma once

#include "foundation/text/CLunexString.h"

class CBaseController;

class CCalculatorList {
public:
  explicit CCalculatorList(CBaseController* owner) : m_owner(owner) {}
  CBaseController* GetOwner() const { return m_owner; }
  bool Load(const CLunexString& /*node*/) { return true; }
  bool Save(const CLunexString& /*node*/) const { return true; }

private:
  CBaseController* m_owner;
};

class CTypicalValueLists {
public:
  explicit CTypicalValueLists(CBaseController* owner) : m_owner(owner) {}
  CBaseController* GetOwner() const { return m_owner; }

private:
  CBaseController* m_owner;
};

// A value a calculator starts from or a typical value goes to: the line id, value and unit.
struct CCalculatorValue {
  CLunexString id;
  double value = 0.0;
  CLunexString unit;
};
