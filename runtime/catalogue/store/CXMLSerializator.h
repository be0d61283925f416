// CXMLSerializator.h - writes catalogue objects in their XML form for the store export.
//
// The store's XML export embeds every object it holds as an obj element; the serializer decides
// how. CXMLSerializator writes the object form of the XML value formatter (CFormatXML). The
// application object installs its one instance at start-up (SetStoreSerializator); until then,
// and after it is taken away, the export uses a built-in instance of its own.
#pragma once

#include "foundation/text/CLunexString.h"

class IQNObject;

class ISerializator {
public:
  virtual ~ISerializator() = default;
  // Writes the object's text form into out and returns out; an empty text for a null object.
  virtual CLunexString& Serialize(CLunexString& out, IQNObject* object) = 0;

protected:
  ISerializator() = default;
  ISerializator(const ISerializator&) = default;
  ISerializator& operator=(const ISerializator&) = default;
};

class CXMLSerializator : public ISerializator {
public:
  // The obj element of CFormatXML (texts of values in CDATA sections).
  CLunexString& Serialize(CLunexString& out, IQNObject* object) override;
};

// The serializer the store export uses; not owned. Null restores the built-in one.
void SetStoreSerializator(ISerializator* serializator);
ISerializator& GetStoreSerializator();
