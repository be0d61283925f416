// CConnectionElementsController.h - the chain of connection elements of one axis: its store
// form, its page lines and buttons, its report section, its checks and its pictures.
//
// The picture of the mechanics page numbers its positions from the motor end (position 0 is the
// last chain element); "-1" selects nothing. Element titles carry a running number per kind,
// renumbered in chain order from the load end on every load.
#pragma once

#include "mechanics/elements/CDataArray.h"
#include "mechanics/framework/CBaseController.h"
#include "mechanics/framework/ReportRows.h"

class CLunexStringList;
class MechanicsDataLines;

class CConnectionElementsController : public CBaseController {
public:
  static const CRuntimeClass kRuntimeClass;

  CConnectionElementsController() = default;
  // The named values and a deep copy of the chain.
  CConnectionElementsController(const CConnectionElementsController& other);

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CConnectionElementsController(*this); }
  // The chain replaced by the elements stored at node.CONNECTION_ELEMENT[i], i below the stored
  // "CONNECTION_ELEMENT_COUNT" and below the number of element nodes present (a count alone never
  // makes elements); an unknown kind id loads as a gear. True.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  // The count, each element's kind id and its values under node.CONNECTION_ELEMENT[i]; false when
  // an element's values could not be stored (the others still are).
  [[nodiscard]] bool Save(const CLunexString& node) override;
  using CBaseController::WriteReportSection;
  // Appends the chain's rows (the rows overload below) to the context, whatever the section.
  [[nodiscard]] bool WriteReportSection(CReportContext& context, const CLunexString& section) override;
  // A "**TITLE**" row per element followed by its rows; one row with the translation of
  // "No ConnectionElements" and "" for an empty chain. True.
  [[nodiscard]] bool WriteReportSection(ReportRows& rows) const;
  CLunexString GetApplicationKey() const override { return "COMMON"; }
  // The insert, insert-after and delete buttons and the picture click of the mechanics pages;
  // true when the page's lines are to be rebuilt. handled is set for the three buttons always.
  [[nodiscard]] bool OnDialogEvent(bool& handled, const CLunexString& page, const CLunexString& event,
                                   const CLunexString& dialog) override;

  // Kind 0 a gear, 1 a belt drive, 2 a coupling; null for any other.
  [[nodiscard]] virtual CConnectionElement* CreateElement(int kind) const;
  // Every element's lines in chain order; the selected element's lines carry the selected flag.
  [[nodiscard]] virtual bool AddElementLines(MechanicsDataLines& lines) const;
  // Every element reads its lines; true.
  [[nodiscard]] virtual bool ReadElementLines(const MechanicsDataLines& lines);
  // The chain index of the picture position selected in the session; -1 and below address none.
  virtual int GetSelectedElementIndex() const;
  // "IDD_MECHANICS" and "IDD_MECHANICS_ROLLER_FEED".
  virtual bool IsElementsDialog(const CLunexString& dialog) const;

  const CConnectionElementChain& GetConnectionElements() const { return m_chain; }
  CConnectionElementChain& GetConnectionElements() { return m_chain; }
  void CopyConnectionElements(CConnectionElementChain& target) const { target = m_chain; }
  int GetElementCount() const { return m_chain.GetSize(); }
  int CountKind(int kind) const { return m_chain.CountKind(kind); }
  // The current tooltips from the motor end; true when there is one.
  [[nodiscard]] bool GetElementTooltips(CLunexStringList& tooltips) const;
  // The elements' checks in chain order, stopping at the first that fails.
  [[nodiscard]] bool ValidateElements() const;
  // The picture of an element kind found along the application's path finder, with its
  // connection points. False without a path finder, for kind -1 (outputs untouched), for
  // another unknown kind (outputs emptied), without a picture row or when the file is missing.
  [[nodiscard]] bool GetElementPicture(int kind, CLunexString& path, int& left, int& right) const;

protected:
  // The picture position selected in the session (its "COMBINATION_POSITION"; absent 0).
  int GetSelectedPosition() const;
  // The kind's title and tooltip followed by " number".
  static void NumberElement(CConnectionElement& element, int number);

private:
  CConnectionElementChain m_chain;
};
