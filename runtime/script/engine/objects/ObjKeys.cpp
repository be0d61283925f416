// ObjKeys.cpp - the interned key ids of the object runtime.
#include "script/engine/objects/ObjKeys.h"

#include <array>
#include <bit>
#include <string_view>

#include "catalogue/store/QNStringtable.h"

namespace QNB {

const CObjRTKeys& ObjRTKeys() {
  // The names in the order of the struct's members, interned in that order under one hold of
  // the key table's lock.
  static const CObjRTKeys keys = [] {
    static constexpr std::string_view kNames[] = {
        "Object",
        "Array",
        "String",
        "Number",
        "Function",
        "Error",
        "root_object",
        "static_object",
        "PostVars",
        "TechVal",
        "Storage",
        "prototype",
        "_parent",
        "constructor",
        "meta get",
        "meta set",
        "this",
        "toJSON",
        "toString",
        "__stored_object_type",
        "__stored_object_protoype",
        "PLAIN_ARRAY_ITEM_VALUE",
        "__TEMP_PARAM__",
        "parent_call",
        "_global",
        "_script",
        "Math",
        "MAX_VALUE",
        "MIN_VALUE",
        "length",
        "lengthUtf8",
    };
    std::array<int32_t, std::size(kNames)> ids{};
    static_assert(sizeof(ids) == sizeof(CObjRTKeys), "one name per member");
    QNStringtable::Instance().GetKeys(kNames, std::size(kNames), ids.data(), true);
    return std::bit_cast<CObjRTKeys>(ids);
  }();
  return keys;
}

}  // namespace QNB
