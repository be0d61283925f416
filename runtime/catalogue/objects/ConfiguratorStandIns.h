// ConfiguratorStandIns.h - the configurator's four catalogue object classes as plain containers.
//
// The object factory creates and copies CCFGObjectContainer (64), CCFGDataContainer (66),
// CQNConfigurationContainer (67) and CCFGBomContainer (68) by type id. Each is a CQNContainer that answers
// its own type id, with the container's named values, owned children, copies and observer, and adds no
// behaviour of its own. The configuration data's rule that NAME.VALUE reads the text value of its attribute
// NAME is the container's own path look-up. Nothing here should grow beyond what the factory, the data server
// and the formatters need.
//
// The configurator sits above the catalogue and puts its own classes in the factory's place of
// these (CQNObjectFactory::ReplaceClass) when the program starts. Its configuration data derives
// from CCFGDataContainer, its configuration object from CCFGObjectContainer, its configuration from
// CQNConfigurationContainer and its bill of materials from CCFGBomContainer, so the data server, which makes
// these through the factory, handles either class the same way.
#pragma once

#include "catalogue/objects/CQNContainer.h"

// An empty configuration object; the base of the configurator's CCFGObject.
class CCFGObjectContainer : public CQNContainer {
public:
  CCFGObjectContainer() = default;
  CCFGObjectContainer(const CCFGObjectContainer& other) = default;
  CCFGObjectContainer& operator=(const CCFGObjectContainer&) = delete;
  IQNObject* Clone() const override { return new CCFGObjectContainer(*this); }
  int GetTypeId() const override { return kObjTypeCFGObject; }
};

// The configuration data of one configuration object, named by its id; the data server adds one
// attribute per configuration attribute with AddChild. The base of the configurator's CCFGData.
class CCFGDataContainer : public CQNContainer {
public:
  CCFGDataContainer() = default;
  explicit CCFGDataContainer(const CLunexString& id) : CQNContainer(id, nullptr) {}
  CCFGDataContainer(const CCFGDataContainer& other) = default;
  CCFGDataContainer& operator=(const CCFGDataContainer&) = delete;
  IQNObject* Clone() const override { return new CCFGDataContainer(*this); }
  int GetTypeId() const override { return kObjTypeCFGData; }
};

// An empty configuration; the base of the configurator's CQNConfiguration.
class CQNConfigurationContainer : public CQNContainer {
public:
  CQNConfigurationContainer() = default;
  CQNConfigurationContainer(const CQNConfigurationContainer& other) = default;
  CQNConfigurationContainer& operator=(const CQNConfigurationContainer&) = delete;
  IQNObject* Clone() const override { return new CQNConfigurationContainer(*this); }
  int GetTypeId() const override { return kObjTypeConfiguration; }
};

// A bill of materials; the base of the configurator's CCFGBom.
class CCFGBomContainer : public CQNContainer {
public:
  CCFGBomContainer() = default;
  CCFGBomContainer(const CCFGBomContainer& other) = default;
  CCFGBomContainer& operator=(const CCFGBomContainer&) = delete;
  IQNObject* Clone() const override { return new CCFGBomContainer(*this); }
  int GetTypeId() const override { return kObjTypeCFGBom; }
};
