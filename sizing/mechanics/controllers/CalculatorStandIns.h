// CalculatorStandIns.h - the calculator list and the typical-value lists of a mechanics page,
// empty until the calculators land: they hold their owner, load and save nothing and handle no
// event; they keep the last event offered to them, so the page's dispatch can be followed.
#pragma once

#include "foundation/text/CLunexString.h"

class CBaseController;
class MechanicsDataLines;

// The last page event a list was offered: the dialog id ("" for the page itself) and the event.
struct COfferedEvent {
  CLunexString dialog;
  CLunexString event;
};

class CCalculatorList {
public:
  explicit CCalculatorList(CBaseController* owner) : m_owner(owner) {}
  CBaseController* GetOwner() const { return m_owner; }
  bool Load(const CLunexString& /*node*/) { return true; }
  bool Save(const CLunexString& /*node*/) const { return true; }
  // Handles nothing: the lines and the handled flag stay.
  void OnEvent(const CLunexString& dialog, const CLunexString& /*page*/, const CLunexString& event,
               MechanicsDataLines& /*lines*/, bool& /*handled*/) {
    m_offered = {dialog, event};
  }
  const COfferedEvent& GetOfferedEvent() const { return m_offered; }

private:
  CBaseController* m_owner;
  COfferedEvent m_offered;
};

class CTypicalValueLists {
public:
  explicit CTypicalValueLists(CBaseController* owner) : m_owner(owner) {}
  CBaseController* GetOwner() const { return m_owner; }
  // Handles nothing: the lines and the handled flag stay.
  void OnEvent(const CLunexString& dialog, const CLunexString& /*page*/, const CLunexString& event,
               MechanicsDataLines& /*lines*/, bool& /*handled*/) {
    m_offered = {dialog, event};
  }
  const COfferedEvent& GetOfferedEvent() const { return m_offered; }

private:
  CBaseController* m_owner;
  COfferedEvent m_offered;
};

// A value a calculator starts from or a typical value goes to: the line id, value and unit.
struct CCalculatorValue {
  CLunexString id;
  double value = 0.0;
  CLunexString unit;
};
