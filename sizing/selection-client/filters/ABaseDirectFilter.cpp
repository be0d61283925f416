// ABaseDirectFilter.cpp - the direct selection's page roots, parameter blocks and S1 speed check.
#include "selection-client/filters/ABaseDirectFilter.h"

#include "mechanics/framework/PageUtilities.h"
#include "selection-client/internal/ClientTexts.h"

// Fills the filter from its own branch of the page; the true brings in the brake option too, whose
// answer becomes the result.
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

// errorText has to arrive empty, since text left in it from before fails the filter even when the
// speed is good.
bool ValidateS1Filter(const ABaseFilter& filter, CLunexString& errorText, const CLunexString& basePath) {
  const CLunexString& speedText = filter.GetOperatingSpeed();
  if (speedText.IsEmpty()) {
    errorText = GetAppText("ERROR_NO_S1SPEED");
  } else {
    const double speed = LeadingNumber(speedText);
    if (speed < CDirectS1Filter::kLowestSpeed || speed > CDirectS1Filter::kHighestSpeed)
      errorText = GetAppText("ERROR_S1SPEED_RANGE");
  }
  if (!errorText.IsEmpty()) return false;
  // The qualified name bypasses the override: a virtual call on a CDirectS1Filter would land back
  // in this function and recurse without end.
  return filter.ABaseFilter::Validate(errorText, basePath);
}

bool CDirectS1Filter::Validate(CLunexString& errorText, const CLunexString& basePath) const {
  return ValidateS1Filter(*this, errorText, basePath);
}
