// ObjStorage.cpp - script values to and from the value store.
//
// Objects become store nodes member by member; an array element that is a plain value goes one
// level deeper, under PLAIN_ARRAY_ITEM_VALUE, so that an array of scalars reads back as an
// array. Store texts are data: a text that looks like an object or array is read back by the
// data-only JSON reader (submitted form fields end up in the store), never evaluated.
#include "script/engine/objects/QNBObjRT.h"

#include <set>

#include "catalogue/store/QNGeneralStorageMap.h"
#include "catalogue/store/QNSKeyList.h"
#include "foundation/files/QNLogTrace.h"
#include "script/engine/objects/ObjJsonReader.h"
#include "script/engine/objects/ObjKeys.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"

using QNB::OBVal;

namespace {

// Nesting bound of store trees read into values and of values written into the store: real
// data nests a few levels, and the bound keeps a corrupt or hostile tree from exhausting the
// stack.
constexpr int kMaxStoreDepth = 200;

QNSKeyList StorageChildKeys(const QNSKeyList& keys, int32_t key) {
  QNSKeyList child(keys);
  child.Append(key);
  return child;
}

class CStoreWriter {
public:
  explicit CStoreWriter(QNSStorageMap& store) : m_store(store) {}

  bool Write(const QNSKeyList& keys, const OBVal& value, int depth) {
    if (depth > kMaxStoreDepth) return false;
    const QNB::CObjRTKeys& names = QNB::ObjRTKeys();
    if (value.HasFunction()) return true;
    if (value.IsObject()) {
      const Symt* table = value.GetObject();
      if (!m_writing.insert(table).second) return true;  // reached again within this write
      bool written = true;
      if (table->IsEmpty()) {
        const QNSKeyList temporary = StorageChildKeys(keys, names.tempParam);
        written = m_store.SetBool(temporary, false);
        (void)m_store.Remove(temporary);
      } else {
        const bool pureArray = table->IsPureArray();
        for (const auto& [stored, member] : table->GetMembers()) {
          const int32_t key = table->KeyOfStored(stored);
          QNSKeyList memberKeys = StorageChildKeys(keys, key);
          if (pureArray && member->IsObject() && member->GetObject()->IsPureArray()) {
            memberKeys.Append(names.plainArrayItemValue);
          }
          written = Write(memberKeys, *member, depth + 1) && written;
        }
      }
      m_writing.erase(table);
      return written;
    }
    if (!keys.IsEmpty() && keys.Back() >= 0) {
      return WriteScalar(StorageChildKeys(keys, names.plainArrayItemValue), value);
    }
    return WriteScalar(keys, value);
  }

private:
  bool WriteScalar(const QNSKeyList& keys, const OBVal& value) {
    if (value.IsBoolean()) return m_store.SetBool(keys, value.ToBool());
    if (value.IsString()) return m_store.SetString(keys, value.GetString());
    if (value.IsDouble()) return m_store.SetDouble(keys, value.GetDouble());
    return m_store.SetInt(keys, value.ToInt());
  }

  QNSStorageMap& m_store;
  std::set<const Symt*> m_writing;
};

}  // namespace

bool QNBObjRT::ToStorage(const QNSKeyList& keys, const OBVal& value, QNSStorageMap& store, bool /*typeMarker*/,
                         bool write) {
  if (!keys.IsValid()) return false;
  if (!write) {
    (void)store.Remove(keys);
    return true;
  }
  CStoreWriter writer(store);
  return writer.Write(keys, value, 0);
}

bool QNBObjRT::FromStorage(const QNSKeyList& keys, OBVal& target, bool merge, QNSStorageMap& store) {
  return ReadStoreNode(keys, target, merge, store, 0);
}

bool QNBObjRT::ReadStoreNode(const QNSKeyList& keys, OBVal& target, bool merge, QNSStorageMap& store, int depth) {
  if (!keys.IsValid() || depth > kMaxStoreDepth) return false;
  const QNB::CObjRTKeys& names = QNB::ObjRTKeys();
  const int kind = store.GetKind(keys);
  switch (kind) {
    case kNodeNone:
      return false;
    case kNodeBool: {
      bool flag = false;
      (void)store.GetBool(keys, flag);
      target.SetBool(flag);
      return true;
    }
    case kNodeInt: {
      int number = 0;
      (void)store.GetInt(keys, number);
      target.SetInt(number);
      return true;
    }
    case kNodeDouble: {
      double number = 0.0;
      (void)store.GetDouble(keys, number);
      target.SetDouble(number);
      return true;
    }
    case kNodeText: {
      CLunexString text;
      (void)store.GetString(keys, text);
      if (QNB::LooksLikeJsonContainer(text)) {
        OBVal object;
        CLunexString error;
        if (FromJson(text, object, &error) && object.IsObject()) {
          target = std::move(object);
          return true;
        }
        QNLogTrace::GetInstance().GetStream() << "[ORBISK: store text is no JSON data, kept as text: " << error
                                              << "]\n";
      }
      target.SetString(text);
      return true;
    }
    case kNodeObject:
    case kNodeArray:
      break;
    default: {
      // Technical values and object references are read as their text here.
      CLunexString text;
      (void)store.GetValueText(keys, text, "0");
      target.SetString(text);
      return true;
    }
  }
  const int count = store.GetCount(keys);
  if (kind == kNodeObject && count == 1) {
    int32_t only = 0;
    if (store.GetKeyAt(keys, 0, only) && only == names.plainArrayItemValue) {
      return ReadStoreNode(StorageChildKeys(keys, only), target, merge, store, depth + 1);
    }
  }
  if (!(merge && target.IsObject())) {
    if (kind == kNodeArray) {
      MakeArray(target);
    } else {
      MakePlainObject(target);
    }
  }
  Symt* table = target.GetObject();
  for (int i = 0; i < count; ++i) {
    int32_t key = 0;
    if (!store.GetKeyAt(keys, i, key)) continue;
    OBVal member = QNB::GetNull();
    if (merge) {
      if (const OBVal* existing = table->FindMember(key)) member = *existing;
    }
    if (!ReadStoreNode(StorageChildKeys(keys, key), member, merge, store, depth + 1)) continue;
    table->Insert(key, new OBVal(std::move(member)), Symt::kTakeOver);
  }
  return true;
}
