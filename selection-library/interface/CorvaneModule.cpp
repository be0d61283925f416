// CorvaneModule.cpp - the class table of the selection library.
#include "selection-library/interface/CorvaneModule.h"

#include "platform/automation/ClassRegistry.h"
#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/CorvaneTypeLibrary.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/techdata/CTechData.h"

namespace {

// Daten, Zeilen and the other collections are made by the library only and are not listed.
const CServerClassEntry kCorvaneClasses[] = {
    {kClassIdAuswahlliste, kProgIdAuswahlliste, &CreateClassFactory<CAuswahlliste>},
    {kClassIdTechData, kProgIdTechData, &CreateClassFactory<CTechData>},
    {kClassIdFremdDaten, kProgIdFremdDaten, &CreateClassFactory<CFremdDaten>},
};

constexpr size_t kCorvaneClassCount = sizeof(kCorvaneClasses) / sizeof(kCorvaneClasses[0]);

}  // namespace

HRESULT GetCorvaneClassObject(const CLSID& classId, const IID& iid, void** object) {
  return GetClassObjectFromTable(kCorvaneClasses, kCorvaneClassCount, classId, iid, object);
}

HRESULT RegisterCorvaneServer() { return RegisterClassTable(kCorvaneClasses, kCorvaneClassCount); }

HRESULT UnregisterCorvaneServer() { return UnregisterClassTable(kCorvaneClasses, kCorvaneClassCount); }

HRESULT CanUnloadCorvaneNow() { return CanUnloadModuleNow(); }
