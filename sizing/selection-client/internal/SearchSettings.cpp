// SearchSettings.cpp - the motor search's project settings.
#include "selection-client/internal/SearchSettings.h"

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/internal/ClientTexts.h"

namespace {
constexpr int kDefaultMaximumSearchResults = 50;
}  // namespace

bool UsePreferredTypesSetting() {
  constexpr const char* kKey = "PROJECT.SETTINGS.USE_PREFERRED_TYPES";
  CLunexString text;
  // A value under the session's key wins even when it is not "true": session "false" with root
  // "true" gives false. The root is read only when the session has no such key.
  if (CQNSStore::GetString(JoinStoreKey(GetSessionPath(), kKey), text)) return text == "true";
  return ReadStoreFlag(kKey);
}

int MaximumSearchResultCount() {
  CLunexString text;
  if (!CQNSStore::GetString("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", text))
    return kDefaultMaximumSearchResults;
  // Only an absent key gives the default; a stored text is returned as CVariant converts it, with
  // no bounds applied here.
  return CVariant(text).ToInt();
}

bool SaveSearchReportSetting() {
  CLunexString text;
  // A missing key means off here, while SaveSearchResultsSetting reads a missing key as on.
  return CQNSStore::GetString("PROJECT.SETTINGS.SAVESEARCHREPORT", text) && text != "false";
}

bool SaveSearchResultsSetting() { return GetStoreText("PROJECT.SETTINGS.SAVESEARCHRESULTS") != "false"; }

CLunexString SearchReportFileNameSetting() { return GetStoreText("PROJECT.SETTINGS.SEARCHREPORTFILENAME"); }
