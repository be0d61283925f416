// CMotionProfileController.cpp - report dispatch, value lookup and requirement text of the
// motion-profile controllers.
#include "motion/controller/CMotionProfileController.h"

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/framework/PageUtilities.h"

// Shares among the motion-profile pages the choice of report writer by section title, the reading
// of named values in a wanted unit, and the texts passed to the page. It keeps no state of its
// own: values come from FindValue, while the writers and the store path come from the derived
// controller.
const CRuntimeClass CMotionProfileController::kRuntimeClass = {"CMotionProfileController", 1, nullptr};

bool CMotionProfileController::WriteReportSection(CReportContext& context, const CLunexString& title) {
  if (title == "Motion Profile Total" || title == "Motion Profile Winder" || title == "Feed Table Total") {
    return WriteReportTotals(context, title);
  }
  if (title == "Title Motion Profile" || title == "Title Feed Table")
    return WriteReportTitles(context, title);
  if (title == "Motion Profile" || title == "Rotary Knife Minimal Formatlength" ||
      title == "Rotary Knife Maximal Formatlength" || title == "Feed Table Data") {
    return WriteReportRows(context, title);
  }
  // The writers' own results are passed on above, so false means either an unknown title or a
  // writer that answered false.
  return false;
}

CQNTechvalue CMotionProfileController::GetTechvalue(const CLunexString& name,
                                                    const CLunexString& unit) const {
  const CVariant* held = FindValue(name);
  if (held == nullptr) return CQNTechvalue(unit, 0);
  // The cast gives null for a missing object as well as for one of another type, so both fall
  // through to the plain number.
  if (const auto* techvalue = dynamic_cast<const CQNTechvalue*>(held->GetObject())) {
    return CQNTechvalue(unit, techvalue->GetValue(unit));
  }
  // No conversion takes place here: a plain 5 asked for in unit "61" becomes 5 in "61".
  return CQNTechvalue(unit, held->ToDouble());
}

void CMotionProfileController::WriteValuesText(const CLunexString& root, const CLunexString& text) const {
  // A page variable the store refuses (a path through a leaf) is only missing from the page.
  (void)CQNSStore::SetString(JoinStoreKey(JoinStoreKey(root, GetDialogVarsPath()), "VALUES_TEXT"), text);
}

void CMotionProfileController::GetRequirementsText(CLunexString& text) const {
  // Null for a missing owner as well as for one that is no axis; the text is then emptied, so the
  // caller's old content does not survive.
  const auto* axis = dynamic_cast<const CAxisDesignController*>(GetOwner());
  text = axis != nullptr ? axis->GetMotorSelectionSummary() : CLunexString();
}
