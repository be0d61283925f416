// CQNSStore.cpp - the path operations of the value store and its root.
//
// Each operation parses its path with the store's settings (names interned, "ROOT" before an
// index restarts the path) and calls the operation on key lists of the map it was given.
#include "catalogue/store/CQNSStore.h"

#include <string>
#include <vector>

#include "catalogue/CatalogueLimits.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNObject.h"
#include "catalogue/store/QNStringtable.h"
#include "catalogue/store/StoreValues.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/FormatCheck.h"
#include "platform/framework/CString.h"

namespace {

// Null means that no probe is installed, and IsMetricUnitSystem then answers metric. The pointer
// is shared by all stores, so SetMetricUnitSystemProbe changes the answer for each of them, and
// setting null brings the default back.
CQNSStore::MetricUnitSystemProbe g_metricUnitSystemProbe = nullptr;

// The dot is added even after an empty path, and a dot inside the name is not escaped. The result
// is a string of its own, so a caller may pass it straight on as a path argument: the temporary
// lives until that call returns.
std::string JoinStorePath(std::string_view path, std::string_view name) {
  std::string joined(path);
  joined += '.';
  joined += name;
  return joined;
}

}  // namespace

// The root is created on the first call and never deleted, so code that runs during program exit,
// such as the destructor of a static object, can still reach it.
CQNSStore& CQNSStore::Root() {
  static CQNSStore* root = new CQNSStore();
  return *root;
}

void CQNSStore::SetMetricUnitSystemProbe(MetricUnitSystemProbe probe) { g_metricUnitSystemProbe = probe; }

// The probe is asked on each call and nothing is cached, so a switch of the unit system takes
// effect with the next object stored.
bool CQNSStore::IsMetricUnitSystem() {
  return g_metricUnitSystemProbe == nullptr || g_metricUnitSystemProbe();
}

// --- Setters ---

bool CQNSStore::SetString(CQNSTextArg path, CQNSTextArg text, QNSStorageMap& map) {
  return map.SetString(QNSKeyList(path), text.View());
}

bool CQNSStore::SetInt(CQNSTextArg path, int value, QNSStorageMap& map) {
  return map.SetInt(QNSKeyList(path), value);
}

bool CQNSStore::SetDouble(CQNSTextArg path, double value, QNSStorageMap& map) {
  return map.SetDouble(QNSKeyList(path), value);
}

bool CQNSStore::SetBool(CQNSTextArg path, bool value, QNSStorageMap& map) {
  return map.SetBool(QNSKeyList(path), value);
}

bool CQNSStore::SetValueText(CQNSTextArg path, CQNSTextArg text, QNSStorageMap& map) {
  return map.SetValueText(QNSKeyList(path), text.View());
}

// With clone set, the store gets a copy that it owns, whatever ownership the caller named, and the
// caller keeps the original. Without clone, the object itself goes in under the given ownership. A
// false result leaves the caller's object with the caller; this relies on the map not keeping an
// object it refuses.
bool CQNSStore::SetObject(CQNSTextArg path, IQNObject* object, bool clone, EStoreOwnership ownership,
                          QNSStorageMap& map) {
  if (object == nullptr) return false;
  IQNObject* stored = object;
  if (clone) {
    stored = object->Clone();
    if (stored == nullptr) return false;
    ownership = EStoreOwnership::Own;
  }
  // The tagging switch is a member of CQNSStore, so a plain QNSStorageMap gives a null pointer
  // here and its objects are stored with their unit system as it is.
  const auto* store = dynamic_cast<const CQNSStore*>(&map);
  if (store != nullptr && store->m_unitSystemTagging) {
    // This runs on the object that is about to be stored. Without clone that is the caller's own
    // object, which stays changed even if the map then refuses it.
    stored->ChangeUnitSystem(CLunexString(IsMetricUnitSystem() ? "SI" : "US"));
  }
  if (map.SetObject(QNSKeyList(path), stored, ownership)) return true;
  // The two pointers differ only when a clone was made. That clone has no owner after a refusal
  // and goes back through the object factory.
  if (stored != object) CQNObjectFactory::Instance().Destroy(stored);
  return false;
}

bool CQNSStore::SetTechVal(CQNSTextArg path, double value, CQNSTextArg unit, CQNSTextArg profile,
                           QNSStorageMap& map) {
  // The constructor takes the profile before the unit, the reverse of this method's parameters.
  // Both texts are passed with their length because a view need not end in a null character.
  const CQNTechvalue built(CLunexString(profile.View().data(), profile.View().size()),
                           CLunexString(unit.View().data(), unit.View().size()), value);
  return SetTechVal(path, built, map);
}

bool CQNSStore::SetTechVal(CQNSTextArg path, const CQNTechvalue& value, QNSStorageMap& map) {
  std::unique_ptr<IQNGeneralValue> stored = std::make_unique<CQNSTechValue>(value);
  // The last argument lets an alias at the path be followed, so the value lands on the node it
  // stands for. SetAlias passes false for the opposite effect.
  return map.SetValue(QNSKeyList(path), stored, true);
}

// --- Getters ---

bool CQNSStore::GetString(CQNSTextArg path, CLunexString& out, QNSStorageMap& map) {
  return GetString(path, out, nullptr, map);
}

bool CQNSStore::GetString(CQNSTextArg path, CLunexString& out, const char* rawFlag, QNSStorageMap& map) {
  // A failed read clears the caller's text, so an earlier value cannot be mistaken for a stored
  // one. The CString overloads inherit this, since they copy the cleared text.
  if (map.GetValueText(QNSKeyList(path), out, rawFlag)) return true;
  out.clear();
  return false;
}

bool CQNSStore::GetString(CQNSTextArg path, CString& out, QNSStorageMap& map) {
  return GetString(path, out, nullptr, map);
}

bool CQNSStore::GetString(CQNSTextArg path, CString& out, const char* rawFlag, QNSStorageMap& map) {
  CLunexString text;
  const bool found = GetString(path, text, rawFlag, map);
  out = CString(static_cast<const std::string&>(text));
  return found;
}

// A stored 0 and a failed read both leave 0 in out; only the result tells them apart. GetDouble
// and GetBool follow the same rule with 0.0 and false.
bool CQNSStore::GetInt(CQNSTextArg path, int& out, QNSStorageMap& map) {
  if (map.GetInt(QNSKeyList(path), out)) return true;
  out = 0;
  return false;
}

CLunexString CQNSStore::GetStringOr(CQNSTextArg path, CQNSTextArg fallback, QNSStorageMap& map) {
  CLunexString text;
  // The result decides, not the text: an empty text that was read successfully is returned and
  // does not trigger the fallback.
  if (GetString(path, text, map)) return text;
  return CLunexString(std::string(fallback.View()));
}

int CQNSStore::GetIntOr(CQNSTextArg path, int fallback, QNSStorageMap& map) {
  int value = fallback;
  if (GetInt(path, value, map)) return value;
  // The parameter must be returned here, not the local value, because GetInt has set that to 0 on
  // failure. With a fallback of 7, value goes from 7 to 0 and the caller still gets 7.
  return fallback;
}

bool CQNSStore::GetDouble(CQNSTextArg path, double& out, QNSStorageMap& map) {
  if (map.GetDouble(QNSKeyList(path), out)) return true;
  out = 0.0;
  return false;
}

bool CQNSStore::GetBool(CQNSTextArg path, bool& out, QNSStorageMap& map) {
  if (map.GetBool(QNSKeyList(path), out)) return true;
  out = false;
  return false;
}

bool CQNSStore::GetFormatted(CQNSTextArg path, CLunexString& out, const char* numberFormat,
                             const char* zeroFormat, QNSStorageMap& map) {
  out.clear();
  IQNGeneralValue* value = map.FindNode(QNSKeyList(path), true, false);
  if (value == nullptr) return false;
  // A null format and an empty one both count as not given.
  const bool hasZeroFormat = zeroFormat != nullptr && zeroFormat[0] != '\0';
  const bool hasNumberFormat = numberFormat != nullptr && numberFormat[0] != '\0';
  switch (value->GetKind()) {
    case kNodeTechvalue:
    case kNodeBool:
    case kNodeText:
      // These kinds have their own text form, and both formats are ignored for them.
      return value->ToText(out);
    case kNodeInt: {
      const int number = static_cast<CQNSIntValue*>(value)->Get();
      // The zero format is copied as literal text and never expanded: "-" gives "-", and "%d"
      // would give the characters "%d". Without one, 0 is printed like other numbers.
      if (number == 0 && hasZeroFormat) {
        out = zeroFormat;
        return true;
      }
      // The format comes from the caller and must fit exactly the one int passed below, as a
      // mismatch would make the formatting read a wrong argument. One that fails the check is
      // replaced by "%d", so the call still succeeds.
      const char* format =
          hasNumberFormat && IsSafeFormat(numberFormat, {EFormatArgKind::Int}) ? numberFormat : "%d";
      out.Format(format, number);
      return true;
    }
    case kNodeDouble: {
      const double number = static_cast<CQNSDoubleValue*>(value)->Get();
      // The comparison is exact. Negative zero matches, but 0.001 does not, so with "%.2f" it
      // prints as "0.00" and not as the zero format.
      if (number == 0.0 && hasZeroFormat) {
        out = zeroFormat;
        return true;
      }
      // The fallback "%g" keeps six significant digits: 0.5 gives "0.5", 1234567.0 gives
      // "1.23457e+06".
      const char* format =
          hasNumberFormat && IsSafeFormat(numberFormat, {EFormatArgKind::Double}) ? numberFormat : "%g";
      out.Format(format, number);
      return true;
    }
    default:
      return false;
  }
}

bool CQNSStore::GetTechVal(CQNSTextArg path, double& value, CLunexString& unit, CLunexString& profile,
                           QNSStorageMap& map) {
  value = 0.0;
  unit.clear();
  profile.clear();
  const CQNTechvalue* held = GetStoredTechvalue(map.FindNode(QNSKeyList(path), true, false));
  if (held == nullptr) return false;
  unit = held->GetUnit();
  // The number is read in the value's own unit, so the unit has to be fetched first; the pair
  // belongs together.
  value = held->GetValue(unit);
  profile = held->GetUnitProfile();
  return true;
}

// Unlike the other getters, this overload leaves out untouched when it fails. On success it hands
// over unit and number only, not the profile.
bool CQNSStore::GetTechVal(CQNSTextArg path, CQNTechvalue& out, QNSStorageMap& map) {
  const CQNTechvalue* held = GetStoredTechvalue(map.FindNode(QNSKeyList(path), true, false));
  if (held == nullptr) return false;
  const CLunexString unit = held->GetUnit();
  out.SetUnitAndValue(unit, held->GetValue(unit));
  return true;
}

bool CQNSStore::GetObject(CQNSTextArg path, IQNObject*& out, QNSStorageMap& map) {
  out = nullptr;
  return map.GetObject(QNSKeyList(path), out);
}

// --- Objects in the store ---

bool CQNSStore::FindObjectNode(CQNSTextArg path, IQNObject*& object, CLunexString& rest, QNSStorageMap& map) {
  // The path may run on past an object in the store; rest then receives the remainder, which
  // GetObjectValue and SetObjectValue pass to the object as the name of the value.
  object = nullptr;
  rest.clear();
  return map.FindObjectNode(QNSKeyList(path), object, rest);
}

bool CQNSStore::GetObjectValue(CQNSTextArg path, CVariant& out, IQNContext* context, QNSStorageMap& map) {
  IQNObject* object = nullptr;
  CLunexString rest;
  if (!FindObjectNode(path, object, rest, map) || object == nullptr) return false;
  return object->GetValue(rest, out, context);
}

bool CQNSStore::SetObjectValue(CQNSTextArg path, const CVariant& value, IQNContext* context,
                               QNSStorageMap& map) {
  IQNObject* object = nullptr;
  CLunexString rest;
  if (!FindObjectNode(path, object, rest, map) || object == nullptr) return false;
  return object->SetValue(rest, value, context);
}

bool CQNSStore::StoreVariant(const CVariant& value, CQNSTextArg path, QNSStorageMap& map) {
  return StoreVariantAt(value, path, map, 0);
}

bool CQNSStore::StoreVariantAt(const CVariant& value, CQNSTextArg path, QNSStorageMap& map, int depth) {
  // The flag is tested before the type, so an empty variant of whatever type is stored as an empty
  // text.
  if (value.TestStateFlags(CVariant::kFlagEmpty)) return SetString(path, "", map);
  switch (value.GetType()) {
    case CVariant::kTypeBool:
      return SetBool(path, value.ToBool(), map);
    case CVariant::kTypeChar:
    case CVariant::kTypeUChar:
    case CVariant::kTypeInt:
    case CVariant::kTypeUInt:
    case CVariant::kTypeShort:
    case CVariant::kTypeUShort:
    case CVariant::kTypeLong:
    case CVariant::kTypeULong:
    case CVariant::kTypePointer:
      return SetInt(path, value.ToInt(), map);
    case CVariant::kTypeFloat:
    case CVariant::kTypeDouble:
      return SetDouble(path, value.ToDouble(), map);
    case CVariant::kTypeString:
      return SetString(path, value.ToString(-1), map);
    case CVariant::kTypeObject:
      // Depth rises by one for each object inside another: container entries come through here
      // with their container's depth and leave with one more. The result is false for an object
      // even when its values were written.
      return StoreObjectAt(path, value.GetObject(), map, depth + 1);
    default:
      return false;
  }
}

bool CQNSStore::StoreObject(CQNSTextArg path, IQNObject* object, QNSStorageMap& map) {
  return StoreObjectAt(path, object, map, 0);
}

bool CQNSStore::StoreObjectAt(CQNSTextArg path, IQNObject* object, QNSStorageMap& map, int depth) {
  if (object == nullptr) return false;
  // From StoreObject, which starts at 0, objects at depths 0 to kMaxStoreObjectDepth are stored
  // and the next level is refused. This also ends the recursion for an object that contains
  // itself.
  if (depth > kMaxStoreObjectDepth) {
    // The path is a view without a guaranteed null character, so its length is passed as the
    // precision, which must be an int.
    QNLogTrace::GetInstance().Printf("[CQNSStore: StoreObject: objects nested deeper than %d at %.*s]\n",
                                     kMaxStoreObjectDepth, static_cast<int>(path.View().size()),
                                     path.View().data());
    return false;
  }
  // The type number is written before the contents, and for a type without a branch below it is
  // the only thing stored.
  const int typeId = object->GetTypeId();
  // The writes below report nothing: StoreObject answers false in every case.
  (void)SetInt(JoinStorePath(path.View(), "TYPE"), typeId, map);
  if (typeId == kObjTypeContainer) {
    if (const auto* container = dynamic_cast<const CQNContainer*>(object)) {
      for (const auto& [name, entry] : container->GetEntries()) {
        // An entry the store refuses is left out; the others are still stored.
        (void)StoreVariantAt(entry, JoinStorePath(path.View(), name), map, depth);
      }
    }
  } else if (typeId == kObjTypeAttribute) {
    // Only entries that hold an object are followed; one without leaves no node. This path skips
    // StoreVariantAt, so the depth is raised here.
    for (const char* entry : {"RAW", "VALUE"}) {
      CVariant held;
      if (object->GetValue(CLunexString(entry), held, nullptr) && held.GetObject() != nullptr) {
        // An object the store refuses is left out; the others are still stored.
        (void)StoreObjectAt(JoinStorePath(path.View(), entry), held.GetObject(), map, depth + 1);
      }
    }
  } else if (typeId == kObjTypeTechvalue) {
    // The node that holds "TYPE" gives way to the technical-value node, which tells its type itself.
    CVariant raw;
    CVariant profile;
    // An object without these values stores the empty ones.
    (void)object->GetValue(CLunexString("RAW"), raw, nullptr);
    (void)object->GetValue(CLunexString("PROFILEID"), profile, nullptr);
    (void)SetTechVal(path, raw.ToDouble(), "", profile.ToString(), map);
  }
  return false;
}

// --- The tree ---

bool CQNSStore::Exists(CQNSTextArg path, QNSStorageMap& map) { return map.Exists(QNSKeyList(path)); }

int CQNSStore::GetKind(CQNSTextArg path, QNSStorageMap& map) { return map.GetKind(QNSKeyList(path)); }

int CQNSStore::GetCount(CQNSTextArg path, QNSStorageMap& map) { return map.GetCount(QNSKeyList(path)); }

bool CQNSStore::Copy(CQNSTextArg source, CQNSTextArg target, QNSStorageMap& map) {
  return map.Copy(QNSKeyList(source), QNSKeyList(target));
}

bool CQNSStore::Move(CQNSTextArg source, CQNSTextArg target, QNSStorageMap& map) {
  return map.Move(QNSKeyList(source), QNSKeyList(target));
}

bool CQNSStore::ReindexArray(CQNSTextArg path, QNSStorageMap& map) {
  return map.ReindexArray(QNSKeyList(path));
}

bool CQNSStore::Remove(CQNSTextArg path, QNSStorageMap& map) {
  return map.RemovePath(QNSKeyList(path), true);
}

void CQNSStore::RemoveIfPresent(CQNSTextArg path, QNSStorageMap& map) {
  // A refusal means the path names no node of the store, which is what the caller wants.
  (void)Remove(path, map);
}

// This differs from Remove only in the flag given to RemovePath, so the two are not
// interchangeable.
bool CQNSStore::Delete(CQNSTextArg path, QNSStorageMap& map) {
  return map.RemovePath(QNSKeyList(path), false);
}

bool CQNSStore::SetAlias(CQNSTextArg target, CQNSTextArg aliasPath, bool relative, QNSStorageMap& map) {
  std::string_view targetText = target.View();
  // A relative alias keeps only what follows the alias's parent path. For the alias "A.B.Link" the
  // last dot is at 3 and cut is 4, so the target "A.B.Data" becomes "Data". The prefix is cut by
  // length and not compared, so the caller must name a target below the same parent. An alias path
  // without a dot cuts nothing.
  if (relative) {
    const size_t lastDot = aliasPath.View().rfind('.');
    const size_t cut = lastDot == std::string_view::npos ? 0 : lastDot + 1;
    // A target shorter than the cut gives an empty text; substr would throw for a start beyond the
    // end.
    targetText = cut <= targetText.size() ? targetText.substr(cut) : std::string_view();
  }
  std::unique_ptr<IQNGeneralValue> alias = std::make_unique<CQNSAliasValue>(CQNSAlias(targetText));
  // An alias already at the path is replaced, not followed: following it would put the new alias
  // in place of the node the old one stood for.
  return map.SetValue(QNSKeyList(aliasPath), alias, false);
}

bool CQNSStore::GetAlias(CQNSTextArg path, CLunexString& target, QNSStorageMap& map) {
  target.clear();
  // The alias node itself is wanted here, not the node it stands for, so the lookup does not
  // follow it. Another kind of node gives false and an empty target.
  auto* alias = AsStoreValue<CQNSAliasValue>(map.FindNode(QNSKeyList(path), false, true));
  return alias != nullptr && alias->ToText(target);
}

bool CQNSStore::GetKeyAt(CQNSTextArg path, int index, CLunexString& name, QNSStorageMap& map) {
  int32_t key = 0;
  if (!map.GetKeyAt(QNSKeyList(path), index, key)) {
    name.clear();
    return false;
  }
  // The string table turns both sorts of key into text: negative keys are interned names, the
  // others array indexes.
  name = QNStringtable::Instance().GetName(key);
  return true;
}

// The answer is one more than the largest index, and gaps are not filled: elements 0, 1 and 4 give
// 5. A missing node, a leaf and an empty node give 0. Nothing is reserved, so a second call gives
// the same index until an element is stored.
int CQNSStore::GetNextIndex(CQNSTextArg path, CLunexString& text, QNSStorageMap& map) {
  int next = 0;
  auto* node = AsStoreValue<CQNSNodeValue>(map.FindNode(QNSKeyList(path), true, true));
  if (node != nullptr && !node->Map().GetChildren().empty()) {
    // Children are ordered by key, so the last one has the largest. If it is negative, the node
    // has only named children and the index stays 0. INT32_MAX is excluded because adding one
    // would overflow.
    const int32_t largest = node->Map().GetChildren().rbegin()->first;
    if (largest >= 0 && largest < INT32_MAX) next = largest + 1;
  }
  text = QNStringtable::Instance().GetName(next);
  return next;
}

bool CQNSStore::BuildPath(CQNSTextArg base, CQNSTextArg middle, CQNSTextArg key, CLunexString& out) {
  // This overwrites out before middle and key are read, so neither of them may be a view into out.
  out.assign(base.View());
  if (!middle.View().empty()) {
    out += '.';
    out.append(middle.View());
  }
  // The dot is added even for an empty key, and the loop below strips it again: "A", "B" and ""
  // give "A.B." and then "A.B". An empty base keeps its leading dot, as in ".Key".
  out += '.';
  out.append(key.View());
  while (!out.empty() && out.back() == '.') out.pop_back();
  return true;
}

// This acts on what is already stored at the path and does not consult the tagging switch, which
// matters only when SetObject stores an object.
bool CQNSStore::ChangeUnitSystem(CQNSTextArg path, const CLunexString& unitSystem, QNSStorageMap& map) {
  return map.ChangeUnitSystem(QNSKeyList(path), unitSystem);
}

bool CQNSStore::ChangeUnitProfileUnit(CQNSTextArg path, const CLunexString& profile, const CLunexString& unit,
                                      QNSStorageMap& map) {
  return map.ChangeUnitProfileUnit(QNSKeyList(path), profile, unit);
}
