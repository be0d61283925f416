// ObjKeys.cpp - the interned key ids of the object runtime.
#include "script/engine/objects/ObjKeys.h"

#include "script/engine/values/OBVal.h"

namespace QNB {

const CObjRTKeys& ObjRTKeys() {
  static const CObjRTKeys keys{
      InternKey("Object"),
      InternKey("Array"),
      InternKey("String"),
      InternKey("Number"),
      InternKey("Function"),
      InternKey("Error"),
      InternKey("root_object"),
      InternKey("static_object"),
      InternKey("PostVars"),
      InternKey("TechVal"),
      InternKey("Storage"),
      InternKey("prototype"),
      InternKey("_parent"),
      InternKey("constructor"),
      InternKey("meta get"),
      InternKey("meta set"),
      InternKey("this"),
      InternKey("toJSON"),
      InternKey("toString"),
      InternKey("__stored_object_type"),
      InternKey("__stored_object_protoype"),
      InternKey("PLAIN_ARRAY_ITEM_VALUE"),
      InternKey("__TEMP_PARAM__"),
      InternKey("parent_call"),
      InternKey("_global"),
      InternKey("_script"),
      InternKey("Math"),
      InternKey("MAX_VALUE"),
      InternKey("MIN_VALUE"),
      InternKey("length"),
      InternKey("lengthUtf8"),
  };
  return keys;
}

}  // namespace QNB
