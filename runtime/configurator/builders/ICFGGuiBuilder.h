// ICFGGuiBuilder.h - the interface of the builders that show a configuration object as a grid.
//
// A grid has one row per attribute of the object the configuration is editing (one row per
// child for an attribute that holds child objects); each row is a sequence of cells named by
// keywords. The GUI-XML grid and the JSON grid implement this interface through CCFGGuiBuilder.
#pragma once

#include "foundation/text/CLunexString.h"

class CCFGData;
class CCFGObject;
class CQNConfiguration;

class ICFGGuiBuilder {
public:
  virtual ~ICFGGuiBuilder() = default;

  // The rows of the object's attributes in SEQUENCE order; the number of rows that were built,
  // -1 (nothing written) for a null object or data.
  virtual int Build(CCFGObject* object, CCFGData* data, CLunexString& out) = 0;
  // Build of the configuration's current object and data; -1 for a null configuration.
  virtual int BuildConfiguration(CQNConfiguration* configuration, CLunexString& out) = 0;
  // The row (rows) of one attribute; true when a row was built.
  [[nodiscard]] virtual bool BuildRow(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out) = 0;
  // The row actions an attribute's child allows.
  virtual bool CanEdit(const CLunexString& name, CCFGObject* object, CCFGData* data, int index) = 0;
  virtual bool CanNew(const CLunexString& name, CCFGObject* object, CCFGData* data, int index) = 0;
  virtual bool CanCopy(const CLunexString& name, CCFGObject* object, CCFGData* data, int index) = 0;
  virtual bool CanDelete(const CLunexString& name, CCFGObject* object, CCFGData* data, int index) = 0;
  // [prefix "_"] configuration identifier "_" object id "_" name ["_" kind] into out.
  virtual CLunexString& MakeControlId(CLunexString& out, const CLunexString& objectId,
                                      const CLunexString& name, const CLunexString& kind,
                                      const CLunexString& prefix) = 0;
  // The session's configuration of the identifier, made when there is none; null when none can be.
  virtual CQNConfiguration* GetConfiguration(const CLunexString& ident) = 0;
  // The help document shown when an attribute names none.
  virtual CLunexString& GetInfoDefault(CLunexString& out) = 0;
};
