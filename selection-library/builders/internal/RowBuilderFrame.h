// RowBuilderFrame.h - what the row builders of the selection list share: a new row with room
// for its columns, the writers of its number and text columns, the texts of the columns every
// row carries (captions, controller, status, component, mains, the motor's unit note) and the
// one-step-at-a-time stretch at the end of a row.
//
// A frame lives for one builder call and reads the selection's settings and loaded data; it
// changes nothing but the selection's caption text and the request's kept translations.
#pragma once

#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

// The acceleration-time classes of the servo rows: the short one keeps the peak current
// unlimited; the long one is shown otherwise.
inline constexpr std::u16string_view kServoShortAcceleration = u"400";
inline constexpr std::u16string_view kServoLongAcceleration = u"3000";

// What the data columns of a servo row show (N·m, min-1, ms, kW).
struct SServoDataColumns {
  double m0 = 0.0;
  double mmax = 0.0;
  double nMmax = 0.0;
  double mnmax = 0.0;
  double nmax = 0.0;
  double mkb = 0.0;
  double tacc = 0.0;
  double pdc = 0.0;
  double prs = 0.0;
  double n0 = 0.0;
  double md0 = 0.0;
  double mkb0 = 0.0;
  // The derated rated torque the mark compares the continuous torque with.
  double ratedTorque = 0.0;
  // The short acceleration time "400", else "3000".
  bool shortAcceleration = false;
};

// Adds Double columns to one row: number(group, symbol, unit, value, digits, key), or in the
// group it was made with, number(symbol, unit, value, digits, key).
class CNumberColumns {
public:
  explicit CNumberColumns(_Zeile& row, std::u16string_view group = u"") : m_row(row), m_group(group) {}
  void operator()(std::u16string_view group, std::u16string_view symbol, std::u16string_view unit,
                  double value, int32_t digits, std::u16string_view key) const {
    AddColumn(m_row, group, symbol, unit, CVariantValue(value), digits, key);
  }
  void operator()(std::u16string_view symbol, std::u16string_view unit, double value, int32_t digits,
                  std::u16string_view key) const {
    AddColumn(m_row, m_group, symbol, unit, CVariantValue(value), digits, key);
  }

private:
  _Zeile& m_row;
  std::u16string_view m_group;
};

// Adds text columns (no digits) to one row: text(group, symbol, unit, value, key), or in the
// group it was made with, text(symbol, unit, value, key) and, without a unit,
// text(symbol, value, key).
class CTextColumns {
public:
  explicit CTextColumns(_Zeile& row, std::u16string_view group = u"") : m_row(row), m_group(group) {}
  void operator()(std::u16string_view group, std::u16string_view symbol, std::u16string_view unit,
                  std::u16string_view value, std::u16string_view key) const {
    AddColumn(m_row, group, symbol, unit, CVariantValue(value), 0, key);
  }
  void operator()(std::u16string_view symbol, std::u16string_view unit, std::u16string_view value,
                  std::u16string_view key) const {
    AddColumn(m_row, m_group, symbol, unit, CVariantValue(value), 0, key);
  }
  void operator()(std::u16string_view symbol, std::u16string_view value, std::u16string_view key) const {
    AddColumn(m_row, m_group, symbol, u"", CVariantValue(value), 0, key);
  }

private:
  _Zeile& m_row;
  std::u16string_view m_group;
};

class CRowBuilderFrame {
public:
  // builder: the builder's name, as its log lines name it.
  CRowBuilderFrame(CAuswahlliste& selection, std::string_view builder)
      : m_selection(selection), m_builder(builder) {}

  // The translated caption of a column in the language Sprache, kept as the selection's
  // caption text; "-1" (and a log line) when the table has none.
  std::u16string Caption(std::u16string_view key) { return CaptionText(key); }
  // The same as the selection's caption text itself, which the next caption replaces.
  const std::u16string& CaptionText(std::u16string_view key);
  // The controller column's text; present false (and the text empty) for an axis that none of
  // its unit's axis items names. kitDashes: a controller of the kit family shows "----".
  std::u16string ControllerText(bool& present, bool kitDashes) const;
  // "OK" when motor, controller and supply are all released ("AWL-Status" AKTIV in any case),
  // "Vorl." otherwise, also when an item cannot be read.
  std::u16string StatusText() const;
  // A controller of another maker (its code begins with the foreign mark).
  bool ForeignController() const;
  // The additional-component column: the component, else "mit Lüfter" for the fan controller
  // family without a component, else empty; the text stays while the component and the
  // controller do.
  std::u16string_view ComponentText() const;
  // The same with the fan controller family given (the first three characters of its codes).
  std::u16string_view ComponentText(std::u16string_view fanFamily) const;
  // The mains column of a controller of the range: the supply's designation with the tolerance.
  // The text stays until the next call for this selection.
  const std::u16string& MainsText() const;
  // The column "Netz": for a foreign controller the supply's "UDC1" text in V under the group
  // "Netz" and the caption "Fremd_Netz"; otherwise MainsText under the group with the unit.
  void AddMainsColumn(_Zeile& row, std::u16string_view group, std::u16string_view unit);
  // Whether the motor's unit note names its temperature class: a motor of the referenced
  // series, with withFourthSeries also one of the series the second list adds.
  bool MotorNamesReference(bool withFourthSeries) const;
  // The motor column's unit: "(Bezug: <class>K, f_amb:<fUmgeb>%)" for a motor whose reference
  // names its temperature class, else "(f_amb:<fUmgeb>%)". The text stays until the next call
  // on this thread.
  const std::u16string& MotorUnitText(bool referenced, std::u16string_view temperatureClass) const;

  // CStr of a number as UTF-16, in the decimal-separator setting.
  static std::u16string NumberText(double value);

  // A new empty row of the library's own classes with room for columns columns, so that adding
  // them never grows its collection.
  static CInterfacePtr<_Zeile> NewRow(size_t columns);
  // The same with room for the sizing program's columns too when the selection is made for it.
  static CInterfacePtr<_Zeile> NewRow(const CAuswahlliste& selection, size_t columns,
                                      size_t columnsWithSizing) {
    return NewRow(selection.m_mekasto ? columnsWithSizing : columns);
  }

  // One step of a row's tolerant stretch: skipped, with one log line, when it fails.
  template <class Step>
  void TolerantStep(CResumeNextSection& section, Step&& step) const {
    if (!section.Run(std::forward<Step>(step))) LogSkipped(section.LastError());
  }
  // A test of the tolerant stretch; a test that fails counts as true, as an If whose condition
  // raises under resume-next runs its first branch.
  template <class Test>
  static bool TolerantTest(CResumeNextSection& section, Test&& test) {
    bool result = true;
    section.Run([&] { result = test(); });
    return result;
  }

  // The status column as a step of the tolerant stretch.
  void AddStatusColumn(_Zeile& row, CResumeNextSection& tolerant) const {
    TolerantStep(tolerant, [&] {
      AddColumn(row, u"Status", u"Status", u"", CVariantValue(std::u16string_view(StatusText())), 0,
                u"Status");
    });
  }
  // A column for the sizing program ("Mekasto" as its group) as a step of the tolerant stretch;
  // value() gives what CVariantValue takes, and its failure skips the column.
  template <class Value>
  void AddSizingColumn(_Zeile& row, CResumeNextSection& tolerant, std::u16string_view symbol,
                       std::u16string_view unit, Value&& value, int32_t digits,
                       std::u16string_view key) const {
    TolerantStep(tolerant,
                 [&] { AddColumn(row, u"Mekasto", symbol, unit, CVariantValue(value()), digits, key); });
  }

  // The controller column in controllerGroup, left out for an axis that none of its unit's axis
  // items names, then the PWM column in pwmGroup: "---" for a foreign controller, else
  // PWMFrequenz.
  void AddControllerColumns(_Zeile& row, std::u16string_view pwmGroup,
                            std::u16string_view controllerGroup = u"Regelgerät");
  // The supply, mains and additional-component columns. The mains column of a foreign
  // controller is the supply's "UDC1" in the group "Netz", else the designation with the
  // tolerance in mainsGroup. fanFamily: the controller family that comes with a fan, empty for
  // the configured one.
  void AddSupplyColumns(_Zeile& row, std::u16string_view mainsGroup, std::u16string_view fanFamily = {});
  // The first three columns for the sizing program: the list type, the motor's cooling letter
  // and the mains.
  void AddSizingHeadColumns(_Zeile& row, CResumeNextSection& tolerant, std::u16string_view listType) const;

  // The sizing program's columns the synchronous lists share: the list type, the motor's cooling
  // letter, the mains, the temperature class (with the 100 K class its rise, shown with the unit
  // of a torque) and the DC-bus power at the actual DC-bus voltage, in 2 digits.
  void AddSynchronousSizingColumns(_Zeile& row, CResumeNextSection& tolerant, std::u16string_view listType,
                                   std::u16string_view temperatureClass, double pdcUAct) const;

  // ---- the servo lists of the built-in motors (ServoColumns.cpp) ----

  // The data columns of a row, from "M0" to "tMmax": the standstill torque m0 (already held to
  // the continuous torque mkb), the mark of a continuous torque whose one-place rounding lies
  // below that of the derated rated torque, the duty (m0 / mkb)² x 100 %, the motor's "J_ROT" as
  // text and the acceleration-time class as text. A missing item or a floating-point fault raises.
  void AddServoDataColumns(_Zeile& row, const SServoDataColumns& columns) const;
  // The sizing program's values the servo lists of the built-in motors begin with, each a step
  // of the tolerant stretch: the cooling letter, the acceleration time (Integer), the temperature
  // rise "60", the list type "Servo", the factors a and b (Integer 0), the rated torque as stored
  // and the mains.
  void AddServoSizingHeadColumns(_Zeile& row, CResumeNextSection& tolerant, bool shortAcceleration,
                                 double ratedTorque) const;

private:
  void LogSkipped(const CBasicError& error) const;

  CAuswahlliste& m_selection;
  std::string_view m_builder;
};
