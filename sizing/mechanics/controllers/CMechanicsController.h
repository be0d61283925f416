// CMechanicsController.h - the common base of the mechanics controllers of an axis.
//
// A mechanics controller keeps the mechanics' inputs as named values: under each line id the
// value as the user entered it, under the id followed by "_UNIT" the unit of that value. Input
// lines are never kept: every operation that needs them builds a fresh collection from the named
// values, so a change of language or unit system re-evaluates texts, units and defaults while
// the entered values and their units survive.
//
// Invariants:
//  1. The four owned members (motor data, calculators, typical values, connection elements)
//     exist from construction on and are renewed together by Reset.
//  2. The connection-elements controller's owner is this controller.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>

#include "catalogue/objects/CQNTechvalue.h"
#include "mechanics/calculators/CBaseCalculatorAssistent.h"
#include "mechanics/calculators/ICalculatorOwner.h"
#include "mechanics/controllers/CMotorData.h"
#include "mechanics/elements/CConnectionElementsController.h"
#include "mechanics/framework/CBaseController.h"
#include "mechanics/framework/ReportRows.h"
#include "mechanics/lines/MechanicsDataLines.h"

class CCalculatorList;
class CLunexStringList;
class CTypicalValueLists;

using ActionParameters = std::map<CLunexString, CLunexString>;

// The load of the mechanics at its input shaft (the shaft the connection elements or the motor
// drive), with the load at rest: no acceleration, no process force, no additional mass.
struct InputShaftLoad {
  double inertia = 0.0;  // unit "69"
  double torque = 0.0;   // weight and friction, the motor driving; unit "37"
  double travel = 0.0;   // load travel per revolution, unit "3"
  bool hasTorque = false;
  bool hasTravel = false;  // a load moved along a line
};

class CMechanicsController : public CBaseController, public ICalculatorOwner {
public:
  CMechanicsController();
  // The named values and copies of the four members, owned by the copy.
  CMechanicsController(const CMechanicsController& other);
  ~CMechanicsController() override;

  // "MID_NUMBER_OF_MOTORS" is the motor data's (always found).
  [[nodiscard]] bool GetInt(const CLunexString& name, int& value) const override;
  // The named values from node.DATA, then the chain, the calculators (node.CALCULATORS) and the
  // motor data (node.MOTOR_DATA), each only while all before succeeded; an older axis with only
  // the factor counterbalance gains the choice 0 and a weight "0" in unit "28".
  [[nodiscard]] bool Load(const CLunexString& node) override;
  // The named values, the chain, the calculators and the motor data, stopping at a failure.
  [[nodiscard]] bool Save(const CLunexString& node) override;
  using CBaseController::WriteReportSection;
  // Appends the rows of the section's report table (the rows overload below) to the context.
  [[nodiscard]] bool WriteReportSection(CReportContext& context, const CLunexString& section) override;
  // The rows of the kind's report table, built from lines made of the named values.
  [[nodiscard]] bool WriteReportSection(ReportRows& rows, const CLunexString& option);
  CLunexString GetApplicationKey() const override { return "COMMON"; }
  // The events of the mechanics page ("IDD_MECHANICS") and of the calculator and typical-values
  // dialogs opened from it: the page's lines are read back, handed on, rebuilt and written to
  // the store again (not for "EXIT" and "IDC_ABBRECHEN_BUTTON"). Always true.
  [[nodiscard]] bool OnDialogEvent(bool& handled, const CLunexString& page, const CLunexString& event,
                                   const CLunexString& dialog) override;
  // True exactly for "IDD_MECHANICS".
  virtual bool IsMyDialog(const CLunexString& dialog) const;
  // The page's lines back into the named values (ReadDataLines).
  [[nodiscard]] virtual bool ReadPage(const CLunexString& page);
  // The picture variables, then the image-map script.
  virtual void WritePageImages(const CLunexString& page);
  // The arrangement picture (or "/QNImages/leer.gif"), the pictures of the element kinds that
  // can be added and "ELEMENTS_DISABLED" below the page's "DLGDATA.DLGVARS.IDD_MECHANICS".
  void WriteImageVariables(const CLunexString& page);
  // The image map of the arrangement picture as script text at its "SCRIPT_DATA".
  void WriteImageScript(const CLunexString& page);

  // "CMD_ACTION" of the parameters: "ACTION_DATA_INIT" builds the lines from the named values,
  // "ACTION_DATA_RESET" from nothing (and forgets the values; false), "ACTION_DATA_SAVE_VALUES"
  // stores the lines, a change of language or unit system rebuilds them from their own values.
  // False for any other action.
  [[nodiscard]] virtual bool OnAction(MechanicsDataLines& lines, const ActionParameters& parameters);
  // Which calculator value of the kind is supplied by which line; false: no preset.
  [[nodiscard]] bool GetCalculatorInputs(CalculatorInputs& inputs, int calculatorKind) const override;
  // For "MID_FRICTION_FACTOR" only: target = that id, 0, the default dimensionless unit; true.
  [[nodiscard]] bool GetTypicalValueTarget(CCalculatorValue& target, const CLunexString& list,
                                           const CLunexString& id) const override;
  // The gear, belt and coupling pictures that exist (kinds and "/QuindleImages/" addresses);
  // true.
  [[nodiscard]] virtual bool GetAvailableElementPictures(std::vector<int>& kinds,
                                                         CLunexStringList& urls) const;
  // The "MOTOR" picture; false when it is not found.
  [[nodiscard]] virtual bool GetMotorPicture(CLunexString& path, int& left, int& right) const;
  // The "MECHANIC" picture of this class, else of "ALL"; false when it is not found.
  [[nodiscard]] virtual bool GetMechanicsPicture(CLunexString& path, int& left, int& right) const;
  // "MID_SHIFTED_MASS" in unit "28"; 0 when absent.
  virtual double GetShiftedMass() const;
  // The own rotating element's inertia in unit "69"; 0 here.
  virtual double GetOwnInertia() const;
  // The load at the input shaft from the named values; false (nothing to show at the motor
  // shaft) here and for a mechanics without a rotating input shaft.
  [[nodiscard]] virtual bool GetInputShaftLoad(InputShaftLoad& load) const;
  // The input-shaft load brought through the chain to the motor shaft, as a title and derived
  // lines (inertia, torque when known, travel per motor revolution for a linear axis) in the
  // default units; nothing when GetInputShaftLoad answers false.
  void AddMotorShaftLines(MechanicsDataLines& lines) const;
  // The connection elements' report rows.
  [[nodiscard]] virtual bool WriteConnectionElementsReport(ReportRows& rows) const;
  [[nodiscard]] virtual bool FillReportTable(ReportRows& rows, const MechanicsDataLines& lines,
                                             const CLunexString& option) const = 0;
  // The line's value read in its display unit, converted into the unit and written with it; ""
  // when no line has the id.
  virtual CLunexString FormatLineValue(const MechanicsDataLines& lines, const CLunexString& id,
                                       const CLunexString& unit) const;
  [[nodiscard]] virtual bool BuildLines(MechanicsDataLines& lines, const ActionParameters& parameters,
                                        const CQNContainer& values) const;
  [[nodiscard]] virtual bool AfterBuildLines(MechanicsDataLines& lines,
                                             const ActionParameters& parameters) const;
  // Every line's value (and unit) into the container as text, kinds 8 and 9 nothing; false when
  // a kind outside 1 to 10 was met (the other lines are still stored).
  [[nodiscard]] virtual bool StoreLineValues(const MechanicsDataLines& lines,
                                             const ActionParameters& parameters, CQNContainer& values) const;
  virtual void MakeTitleLine(MechanicsDataLine& line, const CQNContainer& values) const;
  virtual void MakeInertiaLine(MechanicsDataLine& line, const CQNContainer& values) const;
  virtual void MakeApproximateValueLine(MechanicsDataLine& line, const CQNContainer& values) const;
  // The mechanics lines, then the connection elements' and the motor data's; true.
  [[nodiscard]] virtual bool InitPage(MechanicsDataLines& lines);
  // The lines' values into the named values, the chain and the motor data; true.
  [[nodiscard]] virtual bool StorePage(const MechanicsDataLines& lines);
  // Renews the four members and forgets the named values.
  virtual void Reset();
  // A stored efficiency must lie above 0 and at most 1 (a number), every required line of the
  // field limits must hold a value within them, then the connection elements are checked;
  // false with the page's error message set otherwise.
  [[nodiscard]] virtual bool Validate();
  // An input of the page's last post was refused (its message is the page's): "Next" stays.
  void NoteInputRefused() { m_inputRefused = true; }

  // For a combo box the selected item without line breaks, else the value; "" for no line.
  CLunexString GetLineText(const MechanicsDataLines& lines, const CLunexString& id) const;
  // The named value in its stored unit converted into the unit; 0 in the unit when absent.
  CQNTechvalue GetTechvalue(const CLunexString& id, const CLunexString& unit) const;
  double GetAxisSlope() const;
  int GetNumberOfKnives() const;
  double GetCrossCutterDiameter() const;
  double GetRollersDiameter() const;
  bool IsMovedPartsChoiceZero() const;
  bool IsCounterbalanceWeight() const;

  CMotorData& GetMotorData() { return *m_motorData; }
  CCalculatorList& GetCalculatorList() { return *m_calculators; }
  CTypicalValueLists& GetTypicalValueLists() { return *m_typicalValues; }
  CConnectionElementsController* GetConnectionElementsController() const {
    return m_connectionElements.get();
  }

  // Line builders: each resets the record and fills it from the named values.
  void MakeShiftedMassLine(MechanicsDataLine& line, const CQNContainer& values) const;
  void MakeAxisSlopeLine(MechanicsDataLine& line, const CQNContainer& values) const;
  void MakeFrictionFactorLine(MechanicsDataLine& line, const CQNContainer& values) const;
  void MakeFrictionForceLine(MechanicsDataLine& line, const CQNContainer& values) const;
  void MakeFrictionMomentLine(MechanicsDataLine& line, const CQNContainer& values) const;
  void MakeCounterbalanceChoiceLine(MechanicsDataLine& line, const CQNContainer& values) const;
  void MakeHydraulicCounterbalanceLine(MechanicsDataLine& line, const CQNContainer& values) const;
  void MakeEfficiencyLine(MechanicsDataLine& line, const CQNContainer& values) const;

  // The unit key of an id: the id followed by "_UNIT".
  static CLunexString MakeUnitKey(const CLunexString& id);

protected:
  // Set while a page event runs whose post had an input refused; cleared at the event's start.
  bool m_inputRefused = false;
  // The stage of the page's first event ("MODIFY_SELECTION" when the page's
  // "NO_APPLICATION_CHANGING" is "true" in any case, else "FULL_SELECTION_IN_PROGRESS") and the
  // page's reset and delete messages.
  static void WritePageStartVariables(const CLunexString& page);
  // The connection-elements controller replaced by the given one, owned with this controller as
  // its owner.
  void SetConnectionElementsController(std::unique_ptr<CConnectionElementsController> elements);
  // The line's value and display unit from the named values: the stored number (or "0") in the
  // display format of the stored unit (or the line's unit).
  static void FillLineValue(const CQNContainer& values, MechanicsDataLine& line, const CLunexString& id);
  // A value line (kind 2) of the id in the dimension: texts from the id (or textKey), unit,
  // value.
  static void MakeValueLine(MechanicsDataLine& line, const CQNContainer& values, const char* id,
                            const char* unitKind, const char* dimension, const char* textKey = nullptr);
  // A title line.
  static void MakeTitle(MechanicsDataLine& line, const char* id, const char* textKey);
  // The line reset to the kind and id, with the texts of "TEXT_", "TOOLTIP_" and "SYMBOL_"
  // followed by the id without "MID_".
  static void StartLine(MechanicsDataLine& line, int kind, const char* id);

  // One line of a kind's table of lines: a value line (kind 2) of the id in the unit kind and
  // the dimension's default unit, or, without a unit kind, a title whose text key is the id
  // without "MID_". A calculator kind or typical-values list above 0 gives the line its button
  // with the tooltip key.
  struct LineSpec {
    const char* id;
    const char* unitKind = nullptr;
    const char* dimension = nullptr;
    int calculator = 0;
    int typicalValues = 0;
    const char* tooltipKey = nullptr;
  };
  // The lines of the table, in order, filled from the named values.
  static void AddLines(MechanicsDataLines& lines, const CQNContainer& values,
                       std::initializer_list<LineSpec> specs);
  // A calculator button with its tooltip.
  static void SetCalculator(MechanicsDataLine& line, int calculatorKind, const char* tooltipKey);
  // A typical-values button of the list kind with its tooltip.
  static void SetTypicalValues(MechanicsDataLine& line, int listKind, const char* tooltipKey);
  // The named value of the container in its stored unit (or the unit when none is stored),
  // converted into the unit; 0 in the unit when absent.
  static CQNTechvalue ReadTechvalue(const CQNContainer& values, const CLunexString& id,
                                    const CLunexString& unit);
  // A value held in the unit, converted from its stored unit.
  double GetValueIn(const CLunexString& id, const CLunexString& unit) const;
  // The report pair of a line: its translated text and its value in the current unit system.
  void AddReportPair(ReportRow& row, const MechanicsDataLines& lines, const char* id, const char* dimension,
                     const char* labelKey = nullptr) const;
  // The counterbalance pair: the selected alternative's label and value in its entered unit.
  void AddCounterbalancePair(ReportRow& row, const MechanicsDataLines& lines) const;
  // Whether a report asked for with the option writes the section: the option names it, or
  // names none of the kind's sections (then every section is written).
  static bool IsSectionSelected(const CLunexString& option, const char* section,
                                std::initializer_list<const char*> sections);
  // One report row of up to two pairs; a null second id gives two empty cells.
  void AddReportRow(ReportRows& rows, const MechanicsDataLines& lines, const char* id, const char* dimension,
                    const char* secondId = nullptr, const char* secondDimension = nullptr) const;
  // The pair of a choice: the label's translation ("" for null) and the selected alternative's
  // value; two empty cells when the lines hold no choice line.
  void AddChoicePair(ReportRow& row, const MechanicsDataLines& lines, const char* choiceId,
                     const char* labelKey) const;
  // The selected alternative's value of a choice line in its display unit, a blank and the unit.
  static CLunexString FormatSelectedAlternative(const MechanicsDataLine& choice);

  // One alternative of a choice of quantity: its value id, unit kind and dimension id.
  struct ChoiceAlternative {
    const char* id;
    const char* unitKind;
    const char* dimension;
  };
  // A choice line (kind 3) of the alternatives: texts of "TEXT_"/"TOOLTIP_"/"SYMBOL_" and the
  // key, unit kinds and default units joined with "|", each alternative's value and display
  // unit read from the named values, the index selected.
  static void MakeChoiceLine(MechanicsDataLine& line, const CQNContainer& values, const char* choiceId,
                             const char* textKey, std::initializer_list<ChoiceAlternative> alternatives,
                             int selectedIndex);

private:
  void CreateMembers();

  std::unique_ptr<CMotorData> m_motorData;
  std::unique_ptr<CCalculatorList> m_calculators;
  std::unique_ptr<CTypicalValueLists> m_typicalValues;
  std::unique_ptr<CConnectionElementsController> m_connectionElements;
};

// Takes the page's "MECHANICS_DATA" back into the controller: the lines made by InitPage take
// the posted values and units and go to StorePage, whose answer is the answer. False, nothing
// touched, when the page holds no count. At most as many elements are read as the array holds;
// a unit that is not offered for the line's value is ignored (logged); a refused input keeps
// its line's value and is noted with the controller (NoteInputRefused).
[[nodiscard]] bool ReadDataLines(CMechanicsController& controller, const CLunexString& page);
