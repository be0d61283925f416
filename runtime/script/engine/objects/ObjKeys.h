// ObjKeys.h - the key ids of the names the object runtime works with, interned once.
//
// The object runtime's files share this one table so that each name is interned in one place.
#pragma once

#include <cstdint>

namespace QNB {

struct CObjRTKeys {
  int32_t objectClass;
  int32_t arrayClass;
  int32_t stringClass;
  int32_t numberClass;
  int32_t functionClass;
  int32_t errorClass;
  int32_t rootObject;
  int32_t staticObject;
  int32_t postVars;
  int32_t techVal;
  int32_t storage;
  int32_t prototype;
  int32_t parent;
  int32_t constructor;
  int32_t metaGet;
  int32_t metaSet;
  int32_t thisKey;
  int32_t toJSON;
  int32_t toString;
  int32_t storedObjectType;
  int32_t storedObjectPrototype;
  int32_t plainArrayItemValue;
  int32_t tempParam;
  int32_t parentCall;
  int32_t global;
  int32_t script;
  int32_t math;
  int32_t maxValue;
  int32_t minValue;
  int32_t length;
  int32_t lengthUtf8;
};

// The table, interned on first use.
const CObjRTKeys& ObjRTKeys();

}  // namespace QNB
