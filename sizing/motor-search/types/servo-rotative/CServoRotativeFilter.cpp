// CServoRotativeFilter.cpp - the copy the search and the details page keep of the user's limits.
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"

ABaseFilter* CServoRotativeFilter::Clone() const { return new CServoRotativeFilter(*this); }
