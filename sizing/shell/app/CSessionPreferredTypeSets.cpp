// CSessionPreferredTypeSets.cpp - the served session's accepted preferred types.
#include "shell/app/CSessionPreferredTypeSets.h"

#include "foundation/text/CLunexStringList.h"
#include "mechanics/framework/PageUtilities.h"
#include "motor-search/preferred/CPreferredTypes.h"
#include "shell/app/AOstryHaldorCatalog.h"

namespace {

// Fills the caller's lists with the preferred motors or controllers of the session being served.
// The catalogue is asked anew with the current session path on each call, so nothing is cached
// between sessions.
void CopyPreferredTypeSet(const CPreferredTypes::TypeSet& set, CLunexStringList& list) {
  list.Clear();
  for (const CLunexString& type : set) list.Add(type);
}

}  // namespace

void CSessionPreferredTypeSets::GetPreferredMotors(CLunexStringList& motors) {
  const CPreferredTypes* types = m_catalog.GetPreferredTypes(GetSessionPath());
  // Without a types object an empty set is copied, which still clears what the list held.
  CopyPreferredTypeSet(types != nullptr ? types->GetMotors() : CPreferredTypes::TypeSet(), motors);
}

void CSessionPreferredTypeSets::GetPreferredControllers(CLunexStringList& controllers) {
  const CPreferredTypes* types = m_catalog.GetPreferredTypes(GetSessionPath());
  CopyPreferredTypeSet(types != nullptr ? types->GetControllers() : CPreferredTypes::TypeSet(), controllers);
}
