// CS1Filter.cpp - the copy and the check of the S1 search's user limits.
#include "motor-search/types/s1/CS1Filter.h"

#include "selection-client/filters/ABaseDirectFilter.h"

ABaseFilter* CS1Filter::Clone() const { return new CS1Filter(*this); }

bool CS1Filter::Validate(CLunexString& errorText, const CLunexString& basePath) const {
  return ValidateS1Filter(*this, errorText, basePath);
}
