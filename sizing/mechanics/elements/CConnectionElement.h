// CConnectionElement.h - one transmission member between motor and mechanics: gear, belt drive
// or coupling.
//
// An element holds its data as named values: a type designation, its own moment of inertia
// (referred to its motor-side shaft), its gear ratio (motor-side speed over load-side speed) and
// its efficiency. Every construction takes a new identity from one process-wide counter, so the
// ids of the page lines of two elements never collide.
#pragma once

#include "catalogue/objects/CQNContainer.h"
#include "foundation/text/CLunexString.h"
#include "mechanics/framework/ReportRows.h"

class CQNTechvalue;
class MechanicsDataLine;
class MechanicsDataLines;

// The texts and calculators that tell the kinds apart on the page.
struct ConnectionElementKindInfo {
  const char* kindId;       // in the store
  const char* titleLineId;  // the title line's id before "_" and the identity
  const char* titleKey;     // GetTitle
  const char* tooltipKey;   // GetTooltip
  int inertiaCalculator;    // calculator kind of the inertia line
  const char* inertiaTooltipKey;
  int ratioCalculator;  // calculator kind of the gear-ratio line, 0 for none
  const char* ratioTooltipKey;
};

// Kind numbers of the elements.
enum ConnectionElementKind : int { kElementGear = 0, kElementBeltAndPulley = 1, kElementCoupling = 2 };

class CConnectionElement {
public:
  // Inertia 0 in the default inertia unit, ratio 1.0, efficiency 1.0 in the default
  // dimensionless unit, empty type name, title and tooltip; a new identity.
  CConnectionElement();
  // The named values copied; a new identity.
  CConnectionElement(const CConnectionElement& other);
  CConnectionElement& operator=(const CConnectionElement&) = delete;
  virtual ~CConnectionElement() = default;

  // False for null; otherwise the source's named values replace these (identity kept), then
  // AssignExtra.
  [[nodiscard]] virtual bool Assign(const CConnectionElement* source);
  [[nodiscard]] virtual CConnectionElement* Clone() const = 0;
  virtual int GetKind() const = 0;
  // The store's kind id of the element ("ELEMENT_GEAR" ...).
  CLunexString GetKindId() const { return GetKindInfo().kindId; }
  // The current-language texts of the kind's title and tooltip keys.
  virtual CLunexString GetTitle() const;
  virtual CLunexString GetTooltip() const;
  // Appends rows of two label/value pairs: type name, inertia, gear ratio, efficiency (those
  // held). True when rows were added.
  [[nodiscard]] virtual bool AddReportLines(ReportRows& rows) const;
  // The values of the element's lines found in the collection; the inertia and efficiency take
  // the line's unit before its number. True.
  [[nodiscard]] virtual bool ReadPage(const MechanicsDataLines& lines);
  // Title, type name, inertia, gear ratio and efficiency lines, each with the selected flag;
  // true.
  [[nodiscard]] virtual bool AddInputLines(MechanicsDataLines& lines, bool selected) const;
  // The named values replaced by the container at node.DATA; an efficiency stored as a plain
  // number x becomes x in unit "2" when x > 1, else in unit "1". False, values unchanged, when
  // no container is stored there.
  [[nodiscard]] virtual bool Load(const CLunexString& node);
  // The named values stored as one object at node.DATA.
  [[nodiscard]] virtual bool Save(const CLunexString& node);
  // A technical efficiency must be a number in [0, 1] in unit "1", and a gear or belt drive
  // needs an efficiency above 0 and a ratio above 0: either makes the whole load at the motor
  // 0. Sets the page's error message and answers false otherwise.
  [[nodiscard]] virtual bool Validate();
  [[nodiscard]] virtual bool AssignExtra(const CConnectionElement* source);
  virtual void AddExtraLines(MechanicsDataLines& lines, bool selected) const;
  // Each line maker resets the line and fills it (ids are the key, "_" and the identity).
  virtual void MakeTitleLine(MechanicsDataLine& line, bool selected) const;
  virtual void MakeInertiaLine(MechanicsDataLine& line, bool selected) const;
  virtual void MakeGearRatioLine(MechanicsDataLine& line, bool selected) const;
  virtual void MakeEfficiencyLine(MechanicsDataLine& line, bool selected) const;
  virtual void MakeTypeNameLine(MechanicsDataLine& line, bool selected) const;

  // "MID_MOMENT_OF_INERTIA" in unit "69"; 0 when it is not a technical value.
  double GetMomentOfInertia() const;
  // "MID_GEAR_RATIO" as a number; 0 when absent.
  double GetGearRatio() const;
  // "MID_EFFICIENCY" in unit "1"; 0 when it is not a technical value.
  double GetEfficiency() const;
  // A new value in unit "37": the own inertia times the acceleration taken in unit "85".
  CQNTechvalue GetInertiaTorque(const CQNTechvalue& acceleration) const;
  void SetCurrentTitle(const CLunexString& title);
  CLunexString GetCurrentTitle() const;
  void SetCurrentTooltip(const CLunexString& tooltip);
  CLunexString GetCurrentTooltip() const;
  // key, "_" and the identity.
  CLunexString MakeLineId(const CLunexString& key) const;
  const CLunexString& GetIdentity() const { return m_identity; }

  // The technical value held under the name (not a copy); null when none is held.
  [[nodiscard]] CQNTechvalue* FindTechvalue(const CLunexString& name) const;
  void SetGearRatio(double ratio);
  // The technical value under the name takes the value in the unit.
  void SetTechvalue(const CLunexString& name, const CLunexString& unit, double value);

protected:
  virtual const ConnectionElementKindInfo& GetKindInfo() const = 0;
  // A value line (kind 2) of the technical value under the key, in the dimension's default unit.
  void MakeTechvalueLine(MechanicsDataLine& line, bool selected, const char* key, const char* unitKind,
                         const char* dimension) const;
  // The type-name and inertia rows of the report; the row under way is left in row.
  void AddTypeNameAndInertiaRows(ReportRows& rows, ReportRow& row) const;
  // The title, type-name and inertia lines.
  void AddHeadLines(MechanicsDataLines& lines, bool selected) const;
  // The type name and the inertia read from the page.
  void ReadTypeNameAndInertia(const MechanicsDataLines& lines);

  CQNContainer m_values;

private:
  CLunexString m_identity;
};

class CGear : public CConnectionElement {
public:
  [[nodiscard]] CConnectionElement* Clone() const override { return new CGear(*this); }
  int GetKind() const override { return kElementGear; }

protected:
  const ConnectionElementKindInfo& GetKindInfo() const override;
};

class CBeltAndPulley : public CConnectionElement {
public:
  [[nodiscard]] CConnectionElement* Clone() const override { return new CBeltAndPulley(*this); }
  int GetKind() const override { return kElementBeltAndPulley; }

protected:
  const ConnectionElementKindInfo& GetKindInfo() const override;
};

// A coupling keeps ratio 1.0 and efficiency 1.0: its page never shows them.
class CCoupling : public CConnectionElement {
public:
  [[nodiscard]] CConnectionElement* Clone() const override { return new CCoupling(*this); }
  int GetKind() const override { return kElementCoupling; }
  // Type name and inertia only.
  [[nodiscard]] bool AddReportLines(ReportRows& rows) const override;
  [[nodiscard]] bool ReadPage(const MechanicsDataLines& lines) override;
  [[nodiscard]] bool AddInputLines(MechanicsDataLines& lines, bool selected) const override;
  // Built as for every element, then read only (kind 7); the page does not show them.
  void MakeGearRatioLine(MechanicsDataLine& line, bool selected) const override;
  void MakeEfficiencyLine(MechanicsDataLine& line, bool selected) const override;

protected:
  const ConnectionElementKindInfo& GetKindInfo() const override;
};
