// ConfiguratorInstall.cpp - the configurator's classes and servers handed to the catalogue.
#include "configurator/model/ConfiguratorInstall.h"

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "configurator/model/CCFGBom.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CCFGObjectServer.h"
#include "configurator/model/CCondition.h"
#include "configurator/model/CQNConditionServer.h"
#include "configurator/model/CQNConfiguration.h"
#include "configurator/model/internal/ConfiguratorDatabase.h"

namespace {

// Connects the configurator to the catalogue through function pointers. The two templates supply
// the create and copy functions that InstallConfigurator registers for four object types, after
// which it sets two server makers and the condition lookup. UninstallConfigurator reverses the
// same set of registrations.
template <class T>
IQNObject* CreateConfiguratorObject() {
  return new T();
}

template <class T>
IQNObject* CopyConfiguratorObject(const IQNObject& source) {
  // A source that is not a T gives null instead of a copy. The copy itself is left to T's copy
  // constructor.
  const auto* object = dynamic_cast<const T*>(&source);
  return object != nullptr ? new T(*object) : nullptr;
}

// The complex of a condition id in the current data server's condition server. Its rows are
// read when it is first evaluated.
void* LookUpConfiguratorCondition(const CLunexString& complexId) {
  // The data server is fetched on each call and not kept, so the lookup follows a change of
  // server; without one the answer is null.
  CDataServer* dataServer = GetConfiguratorDataServer();
  return dataServer != nullptr ? dataServer->GetConditionComplex(complexId) : nullptr;
}

}  // namespace

void InstallConfigurator() {
  CQNObjectFactory& factory = CQNObjectFactory::Instance();
  factory.ReplaceClass(kObjTypeCFGData, &CreateConfiguratorObject<CCFGData>,
                       &CopyConfiguratorObject<CCFGData>);
  factory.ReplaceClass(kObjTypeCFGObject, &CreateConfiguratorObject<CCFGObject>,
                       &CopyConfiguratorObject<CCFGObject>);
  factory.ReplaceClass(kObjTypeConfiguration, &CreateConfiguratorObject<CQNConfiguration>,
                       &CopyConfiguratorObject<CQNConfiguration>);
  factory.ReplaceClass(kObjTypeCFGBom, &CreateConfiguratorObject<CCFGBom>, &CopyConfiguratorObject<CCFGBom>);
  CDataServer::SetConditionServerMaker(&CQNConditionServer::Make);
  CDataServer::SetCfgObjectServerMaker(&CCFGObjectServer::Make);
  CQNAttributeServices::SetConditionLookup(&LookUpConfiguratorCondition);
}

void UninstallConfigurator() {
  // This list must name the same types as InstallConfigurator, since a type missing here would
  // keep its configurator functions after the uninstall.
  for (int typeId : {kObjTypeCFGData, kObjTypeCFGObject, kObjTypeConfiguration, kObjTypeCFGBom})
    CQNObjectFactory::Instance().RestoreClass(typeId);
  CDataServer::SetConditionServerMaker(nullptr);
  CDataServer::SetCfgObjectServerMaker(nullptr);
  CQNAttributeServices::SetConditionLookup(nullptr);
}
