// ABaseDirectFilter.cpp - the direct selection's page roots, parameter blocks and S1 speed check.
#include "selection-client/filters/ABaseDirectFilter.h"

#include "mechanics/framework/PageUtilities.h"
#include "selection-client/internal/ClientTexts.h"

bool ABaseDirectFilter::ReadDialog(const CLunexString& basePath) {
  return ReadFields(GetPagePath(basePath), true);
}

bool ABaseDirectFilter::WriteDialog(const CLunexString& basePath) {
  return WriteFields(GetPagePath(basePath), true);
}

CLunexString ABaseDirectFilter::GetDialogRoot() const { return kDialogRootPrefix + GetListName(); }

CCorvaneParameters ABaseDirectFilter::FillParameters() const {
  CCorvaneParameters parameters = ABaseFilter::FillParameters();
  parameters.directSelection = true;
  return parameters;
}

bool CDirectS1Filter::Validate(CLunexString& errorText, const CLunexString& basePath) const {
  if (m_operatingSpeed.IsEmpty()) {
    errorText = GetAppText("ERROR_NO_S1SPEED");
  } else {
    const double speed = LeadingNumber(m_operatingSpeed);
    if (speed < kLowestSpeed || speed > kHighestSpeed) errorText = GetAppText("ERROR_S1SPEED_RANGE");
  }
  if (!errorText.IsEmpty()) return false;
  return ABaseFilter::Validate(errorText, basePath);
}
