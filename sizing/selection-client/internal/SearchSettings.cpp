// SearchSettings.cpp - the motor search's project settings.
#include "selection-client/internal/SearchSettings.h"

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/internal/ClientTexts.h"

namespace {
constexpr int kDefaultMaximumSearchResults = 50;
}  // namespace

bool UsePreferredTypesSetting() { return ReadStoreFlag("PROJECT.SETTINGS.USE_PREFERRED_TYPES"); }

int MaximumSearchResultCount() {
  CLunexString text;
  if (!CQNSStore::GetString("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", text))
    return kDefaultMaximumSearchResults;
  return CVariant(text).ToInt();
}

bool SaveSearchReportSetting() {
  CLunexString text;
  return CQNSStore::GetString("PROJECT.SETTINGS.SAVESEARCHREPORT", text) && text != "false";
}

bool SaveSearchResultsSetting() { return GetStoreText("PROJECT.SETTINGS.SAVESEARCHRESULTS") != "false"; }

CLunexString SearchReportFileNameSetting() { return GetStoreText("PROJECT.SETTINGS.SEARCHREPORTFILENAME"); }
