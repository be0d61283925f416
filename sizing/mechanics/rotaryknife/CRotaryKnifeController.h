// CRotaryKnifeController.h - the mechanics of a rotary knife (cross cutter): a knife drum with one
// or more knives, rollers, roller couplings, couplings, a gear and up to four motors in a fixed
// arrangement.
//
// The page "IDD_MECHANICS_ROTARY_KNIFE" shows the arrangement's check boxes and two lists of
// lines: the knife's own (the mechanics lines) and the additional lines of the roller coupling
// and the connection elements. The connection elements follow the couplings and the gear of the
// arrangement.
//
// Invariants:
//  1. The connection-elements controller is a CRotaryKnifeConnectionElementsController owned
//     with this controller as its owner.
//  2. The roller coupling takes part in lines, page values, report and answers only while the
//     arrangement has at least one roller coupling.
#pragma once

#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/rotaryknife/CRotaryKnifeRollCoupling.h"
#include "mechanics/rotaryknife/RotaryKnifeArrangement.h"

class CRotaryKnifeConnectionElementsController;

class CRotaryKnifeController : public CMechanicsController {
public:
  static const CRuntimeClass kRuntimeClass;

  // The default arrangement, a roller coupling of 0 and the rotary knife's connection elements.
  CRotaryKnifeController();
  CRotaryKnifeController(const CRotaryKnifeController& other);

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CRotaryKnifeController(*this); }
  // "MID_MOMENT_OF_INERTIA_ROLLER_COUPLING": the roller coupling's inertia in unit "69" while
  // the arrangement has a roller coupling, else false. Other names the base's.
  [[nodiscard]] bool GetDouble(const CLunexString& name, double& value) const override;
  // True for "MID_MOMENT_OF_INERTIA_ROLLER_COUPLING" whatever the arrangement.
  bool HasValue(const CLunexString& name) const override;
  // The base's data, then the arrangement (node.ARRANGEMENT) and the roller coupling
  // (node.ROLLER_COUPLING); the answer is the base's.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  // The same parts; false when the base's data or the roller coupling could not be stored.
  [[nodiscard]] bool Save(const CLunexString& node) override;
  // The rotary-knife page and the calculator and typical-values dialogs opened from it; always
  // true.
  [[nodiscard]] bool OnDialogEvent(bool& handled, const CLunexString& page, const CLunexString& event,
                                   const CLunexString& dialog) override;
  // Kinds 7, 8 and 15 false; 12 the number of roller couplings; every other kind the roller
  // diameter and the number of rollers. True otherwise.
  [[nodiscard]] bool GetCalculatorInputs(CalculatorInputs& inputs, int calculatorKind) const override;
  // The knife's inertia in unit "69"; 0 when absent.
  double GetOwnInertia() const override;
  // The roller coupling's rows (when it has any), then the connection elements' unless the chain
  // is empty and the coupling was written.
  [[nodiscard]] bool WriteConnectionElementsReport(ReportRows& rows) const override;
  // Three rows, whatever the section.
  [[nodiscard]] bool FillReportTable(ReportRows& rows, const MechanicsDataLines& lines,
                                     const CLunexString& option) const override;
  // The seven lines of the knife; true.
  [[nodiscard]] bool BuildLines(MechanicsDataLines& lines, const ActionParameters& parameters,
                                const CQNContainer& values) const override;
  void MakeTitleLine(MechanicsDataLine& line, const CQNContainer& values) const override;
  void MakeInertiaLine(MechanicsDataLine& line, const CQNContainer& values) const override;
  // The knife's lines and the motor data's; the connection elements are additional lines.
  [[nodiscard]] bool InitPage(MechanicsDataLines& lines) override;
  // The lines into the named values, the roller diameter copied to the cross cutter, then the
  // motor data's values; true.
  [[nodiscard]] bool StorePage(const MechanicsDataLines& lines) override;
  // The roller coupling 0, the default arrangement, then the base's reset.
  void Reset() override;
  // The base's checks, then the roller diameter (above 0, not above the cross cutter's) and the
  // number of knives (at least 1); false with the page's error message at the first failure.
  [[nodiscard]] bool Validate() override;

  // The roller coupling's lines (with a roller coupling), then the connection elements'; true.
  [[nodiscard]] bool BuildAdditionalLines(MechanicsDataLines& lines) const;
  // The roller coupling's value (with a roller coupling), then the connection elements'; true.
  [[nodiscard]] bool StoreAdditionalLines(const MechanicsDataLines& lines);
  // The page's "ADDITIONAL_DATA" back into the roller coupling and the connection elements, read
  // as the mechanics lines are; false, nothing touched, when the page holds no count.
  [[nodiscard]] bool ReadAdditionalLines(const CLunexString& page);
  // "MID_CROSS_CUTTER_DIAMETER" := "MID_DIAMETER_ROLLERS" with its unit, when both are held.
  void CopyRollerDiameterToCrossCutter();

  RotaryKnifeArrangement& GetArrangement() { return m_arrangement; }
  const RotaryKnifeArrangement& GetArrangement() const { return m_arrangement; }
  CRotaryKnifeRollCoupling& GetRollCoupling() { return m_rollCoupling; }

private:
  // The connection-elements controller as the one this controller installs.
  CRotaryKnifeConnectionElementsController* KnifeElements();
  void InstallConnectionElements();
  void OnRotaryKnifePageEvent(bool& handled, const CLunexString& page, const CLunexString& event);
  void OnDialogOfPageEvent(bool& handled, const CLunexString& page, const CLunexString& event,
                           const CLunexString& dialog);
  void WritePageLines(const CLunexString& page, const MechanicsDataLines& mechanics,
                      const MechanicsDataLines& additional) const;

  RotaryKnifeArrangement m_arrangement;
  CRotaryKnifeRollCoupling m_rollCoupling;
};
