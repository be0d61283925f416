// SearchSettings.h - the project settings a motor search reads, with their defaults.
//
// The settings are texts of the value store; a text that is not the expected word counts as the
// default, as the program's settings page reads them.
#pragma once

#include "foundation/text/CLunexString.h"

// "PROJECT.SETTINGS.USE_PREFERRED_TYPES" is exactly "true": the served session's setting, where
// the settings pages keep it, else the store root's.
bool UsePreferredTypesSetting();
// "PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT" as an integer; 50 when absent.
int MaximumSearchResultCount();
// "PROJECT.SETTINGS.SAVESEARCHREPORT" is present and not "false".
bool SaveSearchReportSetting();
// "PROJECT.SETTINGS.SAVESEARCHRESULTS" is not "false".
bool SaveSearchResultsSetting();
// "PROJECT.SETTINGS.SEARCHREPORTFILENAME"; "" when absent.
CLunexString SearchReportFileNameSetting();
