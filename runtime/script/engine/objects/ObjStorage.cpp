// ObjStorage.cpp - script values to and from the value store.
//
// Objects become store nodes member by member; an array element that is a plain value goes one
// level deeper, under PLAIN_ARRAY_ITEM_VALUE, so that an array of scalars reads back as an
// array. Store texts are data: a text that looks like an object or array is read back by the
// data-only JSON reader (submitted form fields end up in the store), never evaluated.
#include "script/engine/objects/QNBObjRT.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "catalogue/store/QNGeneralStorageMap.h"
#include "catalogue/store/QNSKeyList.h"
#include "foundation/log/QNLogTrace.h"
#include "script/ScriptLimits.h"
#include "script/engine/objects/ObjJsonReader.h"
#include "script/engine/objects/ObjKeys.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"

using QNB::OBVal;

namespace {

QNSKeyList StorageChildKeys(const QNSKeyList& keys, int32_t key) {
  QNSKeyList child(keys);
  child.Append(key);
  return child;
}

// The store levels a member adds below its table: one, two for an array inside a pure array.
int StorageMemberStep(const Symt& table, const OBVal& member) {
  return table.IsPureArray() && member.IsObject() && member.GetObject()->IsPureArray() ? 2 : 1;
}

// The level of a scalar's node relative to where it is written: an array element one deeper.
int StorageScalarStep(int32_t lastKey) { return lastKey >= 0 ? 1 : 0; }

// Whether writing the value below the keys stays within QNB::kMaxStoreLevels, found before anything
// is written so that a refused value leaves the store as it was. The walk follows the writer's
// rules (functions write nothing, a table met again on its own path is skipped) with a work list,
// since script values can nest without bound, and remembers the height of every finished table,
// so a table shared by many members costs one walk.
class CStoreLevelCheck {
public:
  bool Fits(const OBVal& value) {
    if (value.HasFunction() || !value.IsObject()) return true;  // a scalar adds one level at most
    if (!Open(value.GetObject(), 0)) return false;
    while (!m_open.empty()) {
      SOpen& open = m_open.back();
      const Symt::MemberMap& members = open.table->GetMembers();
      const auto next = open.started ? members.upper_bound(open.lastStored) : members.begin();
      if (next == members.end()) {
        const int height = open.height;
        m_onPath.erase(open.table);
        m_heights[open.table] = height;
        m_open.pop_back();
        if (!m_open.empty())
          m_open.back().height = std::max(m_open.back().height, m_open.back().pending + height);
        continue;
      }
      open.started = true;
      open.lastStored = next->first;
      const OBVal& member = *next->second;
      if (member.HasFunction()) continue;
      const int step = StorageMemberStep(*open.table, member);
      if (!member.IsObject()) {
        const int32_t key = open.table->KeyOfStored(next->first);
        const int height = step + StorageScalarStep(key);
        if (open.level + height > QNB::kMaxStoreLevels) return false;
        open.height = std::max(open.height, height);
        continue;
      }
      Symt* child = member.GetObject();
      if (m_onPath.count(child) != 0) continue;
      const auto known = m_heights.find(child);
      if (known != m_heights.end()) {
        if (open.level + step + known->second > QNB::kMaxStoreLevels) return false;
        open.height = std::max(open.height, step + known->second);
        continue;
      }
      open.pending = step;
      if (!Open(child, open.level + step)) return false;
    }
    return true;
  }

private:
  struct SOpen {
    const Symt* table;
    int level;        // of the table's node below the keys
    int height = 0;   // the deepest level below the table's node found so far
    int pending = 0;  // the step to the member table being walked
    bool started = false;
    int32_t lastStored = 0;
  };

  bool Open(const Symt* table, int level) {
    // An empty table creates its node through a temporary child one level deeper.
    const int height = table->IsEmpty() ? 1 : 0;
    if (level + height > QNB::kMaxStoreLevels) return false;
    m_onPath.insert(table);
    m_open.push_back(SOpen{table, level, height});
    return true;
  }

  std::vector<SOpen> m_open;
  std::unordered_set<const Symt*> m_onPath;
  std::unordered_map<const Symt*, int> m_heights;
};

class CStoreWriter {
public:
  explicit CStoreWriter(QNSStorageMap& store) : m_store(store) {}

  // level: of the keys' node below the node the write started at.
  bool Write(const QNSKeyList& keys, const OBVal& value, int level) {
    const QNB::CObjRTKeys& names = QNB::ObjRTKeys();
    if (value.HasFunction()) return true;
    if (value.IsObject()) {
      const Symt* table = value.GetObject();
      if (!m_writing.insert(table).second) return true;  // reached again within this write
      bool written = true;
      if (table->IsEmpty()) {
        const QNSKeyList temporary = StorageChildKeys(keys, names.tempParam);
        written = level + 1 <= QNB::kMaxStoreLevels && m_store.SetBool(temporary, false);
        // The probe entry may not have been made; either way it is gone now.
        (void)m_store.Remove(temporary);
      } else {
        for (const auto& [stored, member] : table->GetMembers()) {
          const int32_t key = table->KeyOfStored(stored);
          QNSKeyList memberKeys = StorageChildKeys(keys, key);
          const int step = StorageMemberStep(*table, *member);
          if (step == 2) memberKeys.Append(names.plainArrayItemValue);
          // The level check has passed, so this only stops what it could not foresee.
          written =
              level + step <= QNB::kMaxStoreLevels && Write(memberKeys, *member, level + step) && written;
        }
      }
      m_writing.erase(table);
      return written;
    }
    if (!keys.IsEmpty() && keys.Back() >= 0) {
      return level + 1 <= QNB::kMaxStoreLevels &&
             WriteScalar(StorageChildKeys(keys, names.plainArrayItemValue), value);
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

// Whether the store tree below the keys stays within QNB::kMaxStoreLevels (a work list: the store
// may hold deeper trees than any script wrote, from an import or a submitted path).
bool StorageTreeFits(const QNSKeyList& keys, QNSStorageMap& store) {
  std::vector<std::pair<QNSKeyList, int>> pending{{keys, 0}};
  while (!pending.empty()) {
    auto [nodeKeys, level] = std::move(pending.back());
    pending.pop_back();
    const int kind = store.GetKind(nodeKeys);
    if (kind != kNodeObject && kind != kNodeArray) continue;
    const int count = store.GetCount(nodeKeys);
    if (count > 0 && level + 1 > QNB::kMaxStoreLevels) return false;
    for (int i = 0; i < count; ++i) {
      int32_t key = 0;
      if (store.GetKeyAt(nodeKeys, i, key)) pending.emplace_back(StorageChildKeys(nodeKeys, key), level + 1);
    }
  }
  return true;
}

}  // namespace

bool QNBObjRT::ToStorage(const QNSKeyList& keys, const OBVal& value, QNSStorageMap& store,
                         bool /*typeMarker*/, bool write) {
  if (!keys.IsValid()) return false;
  if (!write) {
    // There may be nothing stored there.
    (void)store.Remove(keys);
    return true;
  }
  if (!FitsStoreLevels(keys, value)) return false;
  CStoreWriter writer(store);
  return writer.Write(keys, value, 0);
}

bool QNBObjRT::FitsStoreLevels(const QNSKeyList& keys, const OBVal& value) {
  CStoreLevelCheck check;
  if (check.Fits(value)) return true;
  QNLogTrace::GetInstance().GetStream() << "[ORBISK: value nests deeper than " << QNB::kMaxStoreLevels
                                        << " store levels, not written to " << keys.GetText() << "]\n";
  return false;
}

bool QNBObjRT::FromStorage(const QNSKeyList& keys, OBVal& target, bool merge, QNSStorageMap& store) {
  if (!keys.IsValid()) return false;
  if (!StorageTreeFits(keys, store)) {
    QNLogTrace::GetInstance().GetStream()
        << "[ORBISK: store tree at " << keys.GetText() << " nests deeper than " << QNB::kMaxStoreLevels
        << " levels, not read]\n";
    return false;
  }
  return ReadStoreNode(keys, target, merge, store, 0);
}

bool QNBObjRT::ReadStoreNode(const QNSKeyList& keys, OBVal& target, bool merge, QNSStorageMap& store,
                             int level) {
  // The tree was measured first; the bound stays as the guard of the recursion.
  if (!keys.IsValid() || level > QNB::kMaxStoreLevels) return false;
  const QNB::CObjRTKeys& names = QNB::ObjRTKeys();
  const int kind = store.GetKind(keys);
  switch (kind) {
    case kNodeNone:
      return false;
    case kNodeBool: {
      bool flag = false;
      // The kind was read above; a value that cannot be read keeps the default.
      (void)store.GetBool(keys, flag);
      target.SetBool(flag);
      return true;
    }
    case kNodeInt: {
      int number = 0;
      // The kind was read above; a value that cannot be read keeps the default.
      (void)store.GetInt(keys, number);
      target.SetInt(number);
      return true;
    }
    case kNodeDouble: {
      double number = 0.0;
      // The kind was read above; a value that cannot be read keeps the default.
      (void)store.GetDouble(keys, number);
      target.SetDouble(number);
      return true;
    }
    case kNodeText: {
      CLunexString text;
      // The kind was read above; a value that cannot be read keeps the default.
      (void)store.GetString(keys, text);
      if (QNB::LooksLikeJsonContainer(text)) {
        OBVal object;
        CLunexString error;
        if (FromJson(text, object, &error) && object.IsObject()) {
          target = std::move(object);
          return true;
        }
        QNLogTrace::GetInstance().GetStream()
            << "[ORBISK: store text is no JSON data, kept as text: " << error << "]\n";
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
      // The kind was read above; a value that cannot be read keeps the default.
      (void)store.GetValueText(keys, text, "0");
      target.SetString(text);
      return true;
    }
  }
  const int count = store.GetCount(keys);
  if (kind == kNodeObject && count == 1) {
    int32_t only = 0;
    if (store.GetKeyAt(keys, 0, only) && only == names.plainArrayItemValue) {
      return ReadStoreNode(StorageChildKeys(keys, only), target, merge, store, level + 1);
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
    if (!ReadStoreNode(StorageChildKeys(keys, key), member, merge, store, level + 1)) continue;
    table->Insert(key, new OBVal(std::move(member)), Symt::kTakeOver);
  }
  return true;
}
