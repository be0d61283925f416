// AuswahllisteCombinations.cpp - the combination search: short types turned into type keys,
// the supply settled, up to four list runs (with and without the additional component, in the
// current and in a second acceleration-time class) and their rows flattened into one table.
//
// The table is [row, column] with lower bounds 0: row 0 holds the symbols of the main list's
// first row and "ZeilenNummer" last, every further row one result row in the order main list,
// component list, alternative component list, alternative list. Any failure ends the search with
// what was written so far; the caller gets False and the reason in ErrorString.
#include "selection-library/interface/Auswahlliste.h"

#include "platform/automation/SafeArray.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/techdata/CProductCodeTable.h"
#include "selection-library/techdata/CSQLiteConnection.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kSourceCombinations = "FindeKombinationen";
// Row and column numbers of the table are 16-bit: the last index either may reach.
constexpr int32_t kCombinationTableLastIndex = 32766;
// The acceleration-time class every search starts from.
constexpr std::u16string_view kStartAccelerationClass = u"400";

const std::u16string& CombinationCode(const char* role) { return CProductCodeTable::OfProcess().Code(role); }

// A unit whose values the table copies as texts.
// The marks are looked for in one pass over the unit: a mark occurs exactly when it starts at
// some position, and each mark begins with its own letter, so only that mark is compared there.
bool IsTextUnit(std::u16string_view unit) {
  if (unit.empty() || unit == u"V") return true;
  for (size_t i = 0; i < unit.size(); ++i) {
    std::u16string_view mark;
    switch (unit[i]) {
      case u'f':
        mark = u"f_amb";
        break;
      case u'N':
        mark = u"NN";
        break;
      case u's':
        mark = u"seitig";
        break;
      case u'm':
        mark = u"mains";
        break;
      case u'D':
        mark = u"DC-bus";
        break;
      default:
        continue;
    }
    if (unit.substr(i).starts_with(mark)) return true;
  }
  return false;
}

bool IsEmptyText(const VARIANT& value) {
  return value.vt == VT_EMPTY || (value.vt == VT_BSTR && BstrView(value.bstrVal).empty());
}

int32_t ValueCountOf(_Zeile& row) {
  CInterfacePtr<_Werte> werte;
  RaiseIfFailed(row.get_Werte(werte.Receive()));
  int32_t count = 0;
  RaiseIfFailed(werte->get_Count(&count));
  return count;
}

std::u16string TextOfWert(_Wert& wert, HRESULT (_Wert::*getter)(BSTR*)) {
  CBstr text;
  RaiseIfFailed((wert.*getter)(text.Receive()));
  return std::u16string(text.View());
}

// The table cell of one value: an empty text stays an empty text, a value of a text unit is
// copied (Kuehlart as an integer), any other value becomes its number rounded to its digits.
template <class Digits>
CVariantValue CombinationCell(const VARIANT& value, bool textUnit, bool cooling, Digits&& digits) {
  if (IsEmptyText(value)) return CVariantValue(std::u16string_view());
  if (textUnit) return cooling ? CVariantValue(ToInteger(value)) : ResolvedCopyOf(value);
  return CVariantValue(RoundToDigits(CBasicDouble(ToDouble(value)), digits()).Value());
}

// Whether the unit of a column is a text unit, asked once per column of a list: the rows of a
// list share their columns' texts, so the unit of the row before is, as long as it is the same
// memory, the same text. The table is made while every list and row stays alive, so no unit
// text a column saw is freed and its memory given to another before the table is complete.
class CTextUnitsOfColumns {
public:
  bool IsText(size_t column, std::u16string_view unit) {
    if (column >= m_seen.size()) m_seen.resize(column + 1);
    SSeen& seen = m_seen[column];
    if (seen.unit.data() != nullptr && seen.unit.data() == unit.data() && seen.unit.size() == unit.size())
      return seen.text;
    seen.unit = unit;
    seen.text = IsTextUnit(unit);
    return seen.text;
  }

private:
  struct SSeen {
    std::u16string_view unit;
    bool text = false;
  };
  std::vector<SSeen> m_seen;
};

// The cells of one table row. A cell's place is linear in its column, so the first two are
// asked of the array and the rest follow at the same step; a column past the table's last is
// asked of the array too, which refuses it as it would any column. The columns come in order.
class CTableRowCells {
public:
  CTableRowCells(SAFEARRAY* table, int32_t row) : m_table(table), m_row(row) {
    int32_t last = 0;
    RaiseIfAutomationFailed(SafeArrayGetUBound(table, 2, &last));
    m_columns = last + 1;
  }
  void MoveInto(int32_t column, CVariantValue& cell) {
    // DetachTo clears the element, which a new table holds empty.
    cell.DetachTo(ElementAt(column));
  }
  // The number as the element's value, written in place: what MoveInto of a Double does.
  void PutNumber(int32_t column, double number) {
    VARIANT* element = ElementAt(column);
    if (!VariantTypeOwnsNothing(element->vt)) (void)VariantClear(element);
    element->vt = VT_R8;
    element->dblVal = number;
  }

private:
  VARIANT* ElementAt(int32_t column) {
    if (column >= 2 && column < m_columns && m_step != 0)
      return m_first + static_cast<std::ptrdiff_t>(column) * m_step;
    VARIANT* element = Asked(column);
    if (column == 0) m_first = element;
    if (column == 1) m_step = element - m_first;
    return element;
  }
  VARIANT* Asked(int32_t column) const {
    const int32_t indices[2] = {m_row, column};
    void* element = nullptr;
    RaiseIfAutomationFailed(SafeArrayPtrOfIndex(m_table, indices, &element));
    return static_cast<VARIANT*>(element);
  }

  SAFEARRAY* m_table;
  int32_t m_row;
  // The table's columns; those from 2 on are reached by the step.
  int32_t m_columns = 0;
  VARIANT* m_first = nullptr;
  std::ptrdiff_t m_step = 0;
};

// Whether the object has exactly the given number of references.
bool HasReferences(IUnknown& object, uint32_t references) {
  object.AddRef();
  return object.Release() == references;
}

// One row of a list into the table row; Kuehlart (the column given, -1 for none) as an integer.
// A row that nothing but its list reaches, of a list that nothing but the search reaches, is
// dropped with the list once the table is made: its texts are moved into the table instead of
// copied, which nobody can tell apart.
void PutCombinationRow(SAFEARRAY* table, int32_t tableRow, _Zeile& row, int32_t coolingColumn,
                       bool listUnshared, CTextUnitsOfColumns& textUnits) {
  auto* zeile = dynamic_cast<CZeile*>(&row);
  if (CWerte* own = zeile != nullptr ? zeile->OwnWerte() : nullptr) {
    // The library's own row: its values are read in place. Its references are the list's and
    // the caller's; its values' only one is the row's.
    const bool rowUnshared = listUnshared && HasReferences(row, 2) && HasReferences(*own, 1);
    const int32_t count = own->Count();
    CTableRowCells cells(table, tableRow);
    for (int32_t j = 0; j < count; ++j) {
      const size_t index = static_cast<size_t>(j);
      const VARIANT& value = own->ValueAt(index);
      const bool textUnit = textUnits.IsText(index, own->UnitAt(index));
      if (!textUnit && !IsEmptyText(value)) {
        // CombinationCell's number, without a Variant made apart and moved.
        cells.PutNumber(j, RoundToDigits(CBasicDouble(ToDouble(value)), own->DigitsAt(index)).Value());
        continue;
      }
      CVariantValue cell;
      if (rowUnshared && value.vt == VT_BSTR && value.bstrVal != nullptr && j != coolingColumn && textUnit &&
          own->HoldsValueAloneAt(index)) {
        // What CombinationCell copies: a text of a text unit, or an empty text.
        cell = own->TakeValueAt(index);
      } else {
        cell = CombinationCell(value, textUnit, j == coolingColumn, [&] { return own->DigitsAt(index); });
      }
      cells.MoveInto(j, cell);
    }
    CVariantValue number(std::u16string_view(Utf8ToUtf16(ToText(zeile->RowNumber()))));
    cells.MoveInto(count, number);
    return;
  }
  const int32_t count = ValueCountOf(row);
  for (int32_t j = 0; j < count; ++j) {
    CInterfacePtr<_Wert> wert = RowWert(row, CVariantValue(j + 1));
    CVariantValue value;
    RaiseIfFailed(wert->get_Value(value.Ptr()));
    const std::u16string unit =
        IsEmptyText(value.Get()) ? std::u16string() : TextOfWert(*wert.Get(), &_Wert::get_Unit);
    const CVariantValue cell = CombinationCell(value.Get(), IsTextUnit(unit), j == coolingColumn, [&] {
      int32_t digits = 0;
      RaiseIfFailed(wert->get_DigitsAfterDC(&digits));
      return digits;
    });
    PutVariantTableCell(table, tableRow, j, cell);
  }
  int32_t number = 0;
  RaiseIfFailed(row.get_RowNumber(&number));
  PutVariantTableCell(table, tableRow, count,
                      CVariantValue(std::u16string_view(Utf8ToUtf16(ToText(number)))));
}

}  // namespace

std::u16string CAuswahlliste::ResolveSupplyShortType(const std::u16string& supply) {
  std::unique_ptr<CSQLiteRecordSet> rows =
      RequireObject(m_verbindung.get())
          ->OpenRecordSet("SELECT ts FROM Versorgung WHERE kt = ?", {SqlText(supply)});
  if (rows->IsEOF()) return supply;
  return ToUtf16Text(rows->Field("ts"));
}

std::u16string CAuswahlliste::TypeKeysOf(const std::u16string& shortType, const std::u16string& motorFamily,
                                         const std::u16string& regler) {
  CBstr motorText(motorFamily), controllerText(regler), driveFamily;
  RaiseIfFailed(
      PreparedTechData().GetAntriebsfamilie(motorText.Get(), controllerText.Get(), driveFamily.Receive()));
  CVariantValue kt(std::u16string_view{shortType}), family(std::u16string_view{motorFamily}),
      drive(driveFamily.View());
  CBstr keys;
  RaiseIfFailed(HoleTypenschluessel(kt.Ptr(), family.Ptr(), drive.Ptr(), keys.Receive()));
  std::u16string result(keys.View());
  std::replace(result.begin(), result.end(), u'?', u'_');
  return result;
}

void CAuswahlliste::SetComponentFlag(bool on) {
  SetZusatzkomponente(Utf8ToUtf16(ToText(on)));
  m_mitZusatz = on;
}

std::vector<std::u16string> CAuswahlliste::AccelerationClassesOf(const std::u16string& motor,
                                                                 const std::u16string& regler,
                                                                 int32_t listenart) {
  const char* table = nullptr;
  if (listenart == alServo || listenart == alServosyn || listenart == alServoQRV || listenart == alServoQXZHS)
    table = "logik_sr";
  else if (listenart == alServoRVJ)
    table = "logik_sl";
  if (table == nullptr) return {};

  std::u16string motorFamily = motor.substr(0, 3);
  if (motorFamily == CombinationCode("Kit3.S") && motor.size() >= 6 && motor[5] == u'2')
    motorFamily = CombinationCode("HighSpeedKit.StoredAlias");
  const std::u16string_view controllerPrefix = std::u16string_view(regler).substr(0, 3);
  const bool fiveCharacters = controllerPrefix == CombinationCode("Controller.SingleAxisInverter") ||
                              controllerPrefix == CombinationCode("Combinations.FiveCharacterFamily");
  const std::u16string controllerFamily = regler.substr(0, fiveCharacters ? 5 : 3);
  std::unique_ptr<CSQLiteRecordSet> rows =
      RequireObject(m_verbindung.get())
          ->OpenRecordSet(std::string("SELECT DISTINCT ms FROM ") + table +
                              " WHERE Motorkurztype = ? AND Regelgeraet = ? "
                              "AND spannung = ? AND taktfrequenz = ? "
                              "ORDER BY ms DESC",
                          {SqlText(motorFamily), SqlText(controllerFamily), ToText(m_spannung),
                           std::to_string(m_pwmFrequenz)});
  std::vector<std::u16string> classes;
  for (; !rows->IsEOF(); rows->MoveNext()) classes.push_back(ToUtf16Text(rows->Field(0)));
  return classes;
}

bool CAuswahlliste::FindCombinationTable(SAFEARRAY** table, std::u16string motor, std::u16string regler,
                                         std::u16string versorgung, int32_t listenart) {
  const double entryVoltage = m_spannung;
  const bool integratedSeries =
      regler.find(CombinationCode("IntegratedComponentSeries")) != std::u16string::npos;
  if (integratedSeries) SetComponentFlag(true);
  if (motor.find(u'_') == std::u16string::npos) motor = TypeKeysOf(motor, motor, regler);
  if (regler.find(u'_') == std::u16string::npos && regler != CombinationCode("Kit.Family"))
    regler = TypeKeysOf(regler, motor, regler);
  if (motor.empty() || regler.empty()) return false;

  CInterfacePtr<_Zeilen> mainList, componentList, alternativeComponentList, alternativeList;
  auto runList = [&](const std::u16string& controllers) {
    return RunListOfKind(motor, controllers, versorgung, listenart);
  };
  // The controllers that qualify depend on the controller text alone, which no run changes:
  // asked once, at the first run that needs them.
  std::optional<std::u16string> qualifyingControllers;
  auto componentControllers = [&]() -> const std::u16string& {
    if (!qualifyingControllers) {
      CBstr controllers(regler), qualifying;
      RaiseIfFailed(ReglerZusatz(controllers.Get(), qualifying.Receive()));
      qualifyingControllers.emplace(qualifying.View());
    }
    return *qualifyingControllers;
  };
  if (m_direkteAntriebsauswahl) {
    versorgung = ResolveSupplyShortType(versorgung);
    if (integratedSeries) SetComponentFlag(true);
    mainList = runList(regler);
  } else {
    SetAccelerationTimeClass(kStartAccelerationClass);
    versorgung = ResolveSupplyShortType(versorgung);
    const bool componentRuns = !integratedSeries;
    if (componentRuns) static_cast<void>(ComponentsOfProducts(versorgung.empty() ? regler : versorgung));

    const std::vector<std::u16string> classes = AccelerationClassesOf(motor, regler, listenart);
    if (classes.size() >= 2) {
      const std::u16string current = m_beschleunigungszeit;
      SetAccelerationTimeClass(classes[0] == current ? classes[1] : classes[0]);
      if (componentRuns) {
        const std::u16string& controllers = componentControllers();
        SetComponentFlag(true);
        if (!controllers.empty()) alternativeComponentList = runList(controllers);
      }
      versorgung = ResolveSupplyShortType(versorgung);
      m_spannung = entryVoltage;
      SetComponentFlag(false);
      alternativeList = runList(regler);
      SetAccelerationTimeClass(current);
    }
    if (componentRuns) {
      const std::u16string& controllers = componentControllers();
      SetComponentFlag(true);
      m_spannung = entryVoltage;
      if (!controllers.empty()) componentList = runList(controllers);
    }
    versorgung = ResolveSupplyShortType(versorgung);
    m_spannung = entryVoltage;
    SetComponentFlag(integratedSeries);
    mainList = runList(regler);
  }
  if (!mainList || RowCount(*mainList.Get()) == 0) return false;

  _Zeilen* const lists[] = {mainList.Get(), componentList.Get(), alternativeComponentList.Get(),
                            alternativeList.Get()};
  int32_t dataRows = 0;
  for (_Zeilen* list : lists) {
    if (list != nullptr) dataRows += RowCount(*list);
  }
  CInterfacePtr<_Zeile> first = RowAt(*mainList.Get(), 1);
  const int32_t columns = ValueCountOf(*first.Get());
  if (dataRows > kCombinationTableLastIndex || columns > kCombinationTableLastIndex)
    RaiseRuntimeError(kErrorOverflow);
  SAFEARRAYBOUND bounds[2] = {{static_cast<uint32_t>(dataRows + 1), 0},
                              {static_cast<uint32_t>(columns + 1), 0}};
  SAFEARRAY* created = SafeArrayCreate(VT_VARIANT, 2, bounds);
  if (created == nullptr) throw std::bad_alloc();
  FreeResult(table);
  *table = created;

  int32_t coolingColumn = -1;
  for (int32_t j = 0; j < columns; ++j) {
    const std::u16string symbol =
        TextOfWert(*RowWert(*first.Get(), CVariantValue(j + 1)).Get(), &_Wert::get_Symbol);
    if (symbol == u"Kuehlart" && coolingColumn < 0) coolingColumn = j;
    PutVariantTableCell(created, 0, j, CVariantValue(std::u16string_view{symbol}));
  }
  PutVariantTableCell(created, 0, columns, CVariantValue(std::u16string_view(u"ZeilenNummer")));

  int32_t tableRow = 0;
  CTextUnitsOfColumns textUnits;
  for (_Zeilen* list : lists) {
    if (list == nullptr) continue;
    _Zeilen& rows = *list;
    // The lists were made for this search: only its own pointer holds one, unless a run kept it.
    const bool listUnshared = HasReferences(rows, 1);
    const int32_t count = RowCount(rows);
    for (int32_t position = 1; position <= count; ++position) {
      CInterfacePtr<_Zeile> row = RowAt(rows, position);
      PutCombinationRow(created, ++tableRow, *row.Get(), list == mainList.Get() ? coolingColumn : -1,
                        listUnshared, textUnits);
    }
  }
  return true;
}

HRESULT CAuswahlliste::FindeKombinationen(SAFEARRAY** Zeilenwerte, BSTR motor, BSTR Regler, BSTR Versorgung,
                                          Listenarten listenart, VARIANT_BOOL* result) {
  return RunComMethod(kSourceCombinations, [&] {
    *RequireResultPointer(result) = VARIANT_FALSE;
    RunCatchingIntoErrorString(m_errorString, kSourceCombinations, [&] {
      RequireResultPointer(Zeilenwerte);
      const CRequestScope request(*this, CRequestScope::EReads::kOneReadTransaction);
      if (FindCombinationTable(Zeilenwerte, TextOfArgument(motor), TextOfArgument(Regler),
                               TextOfArgument(Versorgung), listenart))
        *result = VARIANT_TRUE;
    });
  });
}
