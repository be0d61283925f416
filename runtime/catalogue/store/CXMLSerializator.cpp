// CXMLSerializator.cpp - the XML object form through CFormatXML, and the export's serializer.
#include "catalogue/store/CXMLSerializator.h"

#include "catalogue/format/IFormat.h"

namespace {

ISerializator* g_storeSerializator = nullptr;

}  // namespace

CLunexString& CXMLSerializator::Serialize(CLunexString& out, IQNObject* object) {
  CFormatXML format;
  return format.FormatObject(out, object);
}

void SetStoreSerializator(ISerializator* serializator) { g_storeSerializator = serializator; }

ISerializator& GetStoreSerializator() {
  static CXMLSerializator builtIn;
  return g_storeSerializator != nullptr ? *g_storeSerializator : builtIn;
}
