// ConfiguratorInstall.cpp - the configurator's classes and servers handed to the catalogue.
#include "configurator/model/ConfiguratorInstall.h"

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCondition.h"
#include "configurator/model/CQNConditionServer.h"
#include "configurator/model/internal/ConfiguratorDatabase.h"

namespace {

IQNObject* CreateConfiguratorData() { return new CCFGData(); }

IQNObject* CopyConfiguratorData(const IQNObject& source) {
  const auto* data = dynamic_cast<const CCFGData*>(&source);
  return data != nullptr ? new CCFGData(*data) : nullptr;
}

// The complex of a condition id in the current data server's condition server. Its rows are
// read when it is first evaluated.
void* LookUpConfiguratorCondition(const CLunexString& complexId) {
  CDataServer* dataServer = GetConfiguratorDataServer();
  return dataServer != nullptr ? dataServer->GetConditionComplex(complexId) : nullptr;
}

}  // namespace

void InstallConfigurator() {
  CQNObjectFactory::Instance().ReplaceClass(kObjTypeCFGData, &CreateConfiguratorData, &CopyConfiguratorData);
  CDataServer::SetConditionServerMaker(&CQNConditionServer::Make);
  CQNAttributeServices::SetConditionLookup(&LookUpConfiguratorCondition);
}

void UninstallConfigurator() {
  CQNObjectFactory::Instance().RestoreClass(kObjTypeCFGData);
  CDataServer::SetConditionServerMaker(nullptr);
  CQNAttributeServices::SetConditionLookup(nullptr);
}
