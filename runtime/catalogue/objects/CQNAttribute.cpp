// CQNAttribute.cpp - attribute values by name, selection from the range, ownership of sub-objects.
#include "catalogue/objects/CQNAttribute.h"

#include "catalogue/format/CFormatServer.h"
#include "catalogue/format/IFormat.h"
#include "catalogue/objects/COpFSReference.h"
#include "catalogue/objects/COpTranslator.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNRange.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// Installed by the data server and the configurator; read and written on the catalogue thread.
CFormatServer* g_attributeFormatServer = nullptr;
CQNAttributeServices::ConditionLookupFunction g_attributeConditionLookup = nullptr;
bool g_attributeNotificationOn = false;

// The kinds TransformForKind is asked for by "TRANS" and "TRANS_A"; 0 stands for Transform.
constexpr int kAttributeTransformPlain = 0;
constexpr int kAttributeTransformTrans = -8;
constexpr int kAttributeTransformTransA = -23;

constexpr const char* kAttributeRemovedMarker = "QN_REMOVED";

void AttributeSplitName(const CLunexString& name, CLunexString& first, CLunexString& rest) {
  rest.Empty();
  // Without a dot the whole name is the first part and rest stays empty.
  (void)name.SplitAt('.', first, rest);
}

bool AttributeIsOperator(const IQNObject* object) {
  if (object == nullptr) return false;
  switch (object->GetTypeId()) {
    case kObjTypeOpTranslator:
    case kObjTypeOpFSReference:
    case kObjTypeOpDereferencer:
    case kObjTypeOpTechvalue:
    case kObjTypeOpTextReplacer:
      return true;
    default:
      return false;
  }
}

CLunexString AttributeFormatWith(IFormat* format, const CVariant& value) {
  CLunexString text;
  format->FormatValue(text, value);
  return text;
}

// True when the object hangs somewhere below the holder in the owner chain.
bool AttributeHangsBelow(const IQNObject* object, const IQNObject* holder) {
  for (const IQNObject* up = object->GetOwner(-1); up != nullptr; up = up->GetOwner(-1)) {
    if (up == holder) return true;
  }
  return false;
}

// The range SetRange is to hold: the object itself when it is a range, or a factory copy of it.
CQNRange* AttributeMakeRange(IQNObject* range, bool copyRange) {
  if (range == nullptr) return nullptr;
  if (!copyRange) return dynamic_cast<CQNRange*>(range);
  if (range->GetTypeId() != kObjTypeRange) return nullptr;
  IQNObject* copied = CQNObjectFactory::Instance().CreateFrom(range, nullptr, CQNObjectFactory::kCreateCopy);
  CQNRange* copiedRange = dynamic_cast<CQNRange*>(copied);
  if (copiedRange == nullptr) {
    CQNObjectFactory::Instance().Destroy(copied);
    QNLogTrace::GetInstance().GetStream() << "[ATTRIBUTE: SetRange: the range could not be copied]\n";
  }
  return copiedRange;
}

// A factory copy of a range for a new holder, or null (logged) when none could be made.
CQNRange* AttributeCopyRange(CQNRange* source, IQNObject* holder) {
  if (source == nullptr) return nullptr;
  IQNObject* copied = CQNObjectFactory::Instance().CreateFrom(source, holder, CQNObjectFactory::kCreateCopy);
  CQNRange* copiedRange = dynamic_cast<CQNRange*>(copied);
  if (copiedRange == nullptr) {
    CQNObjectFactory::Instance().Destroy(copied);
    QNLogTrace::GetInstance().GetStream() << "[ATTRIBUTE: copy: the range could not be copied]\n";
  }
  return copiedRange;
}

void AttributeDeleteOwnedRange(CQNRange* range, const IQNObject* holder) {
  if (range != nullptr && range->GetOwner(-1) == holder) CQNObjectFactory::Instance().Destroy(range);
}

}  // namespace

// --- CQNAttributeServices ---

void CQNAttributeServices::SetFormatServer(CFormatServer* formatServer) {
  g_attributeFormatServer = formatServer;
}

CFormatServer* CQNAttributeServices::GetFormatServer() { return g_attributeFormatServer; }

void CQNAttributeServices::SetConditionLookup(ConditionLookupFunction lookup) {
  g_attributeConditionLookup = lookup;
}

CQNAttributeServices::ConditionLookupFunction CQNAttributeServices::GetConditionLookup() {
  return g_attributeConditionLookup;
}

void CQNAttributeServices::SetNotificationSwitch(bool on) { g_attributeNotificationOn = on; }

bool CQNAttributeServices::IsNotificationOn() { return g_attributeNotificationOn; }

namespace {

bool AttributeFormatFromText(const CLunexString& text, IFormat*& format) {
  CFormatServer* server = CQNAttributeServices::GetFormatServer();
  if (server == nullptr) {
    QNLogTrace::GetInstance().GetStream() << "[ATTRIBUTE: FORMAT: no format server]\n";
    return false;
  }
  format = server->Get(text);
  return true;
}

bool AttributeConditionFromText(const CLunexString& text, void*& condition) {
  CQNAttributeServices::ConditionLookupFunction lookup = CQNAttributeServices::GetConditionLookup();
  if (lookup == nullptr) {
    QNLogTrace::GetInstance().GetStream() << "[ATTRIBUTE: CONDITION: no condition server]\n";
    return false;
  }
  condition = lookup(text);
  return condition != nullptr;
}

}  // namespace

namespace {

// Whether an attribute's or pre-attribute's "RANGE" or "OPERATOR" slot would leave `object` held
// by nothing. The range slot keeps only a range; offered anything else it clears itself and keeps
// nothing. The operator slot shares its operator and never deletes it, so it keeps only an
// operator that has an owner of its own.
bool AttributeSlotDropsObject(const IQNObject* holder, const CLunexString& name, const IQNObject* object) {
  if (dynamic_cast<const CQNAttribute*>(holder) == nullptr &&
      dynamic_cast<const CQNPreAttribute*>(holder) == nullptr)
    return false;
  if (name == "RANGE") return dynamic_cast<const CQNRange*>(object) == nullptr;
  if (name == "OPERATOR") return !AttributeIsOperator(object) || object->GetOwner(-1) == nullptr;
  return false;
}

// The object a name set on `receiver` ends at, which keeps what the name is given: the receiver
// itself for a plain name; for a dotted one the object the receiver answers for the name up to
// its last dot (null when that answer is no object). `slot` gets the last name.
IQNObject* ObjectHoldingSlot(IQNObject* receiver, const CLunexString& name, CLunexString& slot) {
  const int dot = name.ReverseFind('.');
  if (dot < 0) {
    slot = name;
    return receiver;
  }
  slot = name.Mid(dot + 1);
  CVariant below;
  if (!receiver->GetValue(name.Left(dot), below, nullptr) || below.GetType() != CVariant::kTypeObject)
    return nullptr;
  return below.GetObject();
}

}  // namespace

bool HandObjectToSlot(IQNObject* receiver, const CLunexString& name, const CVariant& value) {
  IQNObject* object = value.GetObject();
  if (receiver == nullptr || object == nullptr) return false;
  CLunexString slot;
  IQNObject* holder = ObjectHoldingSlot(receiver, name, slot);
  if (holder != nullptr && AttributeSlotDropsObject(holder, slot, object)) return false;
  const int dot = name.ReverseFind('.');
  if (holder == nullptr) {
    // A plain value on the way keeps nothing; a receiver that took the object anyway would keep
    // it somewhere the name does not say.
    CVariant below;
    if (receiver->GetValue(name.Left(dot), below, nullptr)) return false;
  }
  if (!receiver->SetValue(name, value, nullptr)) return false;
  // A holder that takes what it keeps (a container entry) has become the owner already.
  if (object->GetOwner(-1) != nullptr) return true;
  // The receiver may have made the objects on the way (a container's new child) only now.
  if (holder == nullptr) holder = ObjectHoldingSlot(receiver, name, slot);
  if (holder == nullptr || holder == object) {
    // The object is kept by something the path does not show (an interval's bound: an interval
    // answers no empty name), which would free it never. It is taken back when the name lets go
    // of it; only where that cannot be seen does the receiver become its owner.
    const auto keeps = [&] {
      CVariant held;
      return receiver->GetValue(name, held, nullptr) && held.GetObject() == object;
    };
    if (keeps()) {
      (void)receiver->SetValue(name, CVariant(), nullptr);
      if (!keeps()) return false;
    }
    holder = receiver;
  }
  // SetOwner refuses only an owner cycle (a holder below the object), which it logs.
  if (holder != object) (void)object->SetOwner(holder);
  return true;
}

// --- CQNAttribute ---

CQNAttribute::CQNAttribute() = default;

CQNAttribute::CQNAttribute(const CQNAttribute& other) : IQNObject() { CopyFrom(other); }

CQNAttribute& CQNAttribute::operator=(const CQNAttribute& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

CQNAttribute::~CQNAttribute() {
  ReleaseExInfo();
  ReleaseRange();
  if (IQNObject* owned = OwnedValueObject()) CQNObjectFactory::Instance().Destroy(owned);
}

IQNObject* CQNAttribute::OwnedValueObject() const {
  IQNObject* object = m_value.GetObject();
  return object != nullptr && object->GetOwner(-1) == this ? object : nullptr;
}

void CQNAttribute::ReleaseReplacedValue(IQNObject* before) {
  if (before != nullptr && m_value.GetObject() != before) CQNObjectFactory::Instance().Destroy(before);
}

void CQNAttribute::CopyFrom(const CQNAttribute& other) {
  IQNObject* before = OwnedValueObject();
  m_value = other.m_value;
  // A copy that shared the original's own object would keep it past the original.
  if (IQNObject* owned = other.OwnedValueObject()) {
    IQNObject* copied = CQNObjectFactory::Instance().CreateFrom(owned, this, CQNObjectFactory::kCreateCopy);
    if (copied == nullptr) {
      QNLogTrace::GetInstance().GetStream()
          << "[ATTRIBUTE: copy: a value object of type " << owned->GetTypeId() << " could not be copied]\n";
      m_value = CVariant();
    } else {
      m_value.SetObject(copied);
    }
  }
  ReleaseReplacedValue(before);
  m_operator = other.m_operator;
  m_format = other.m_format;
  m_condition = other.m_condition;
  m_flags = other.m_flags;
  m_sharedExInfo = other.m_sharedExInfo;
  ReleaseRange();
  m_range = AttributeCopyRange(other.m_range, this);
  ReleaseExInfo();
  if (other.m_exInfo != nullptr) {
    m_exInfo = CQNObjectFactory::Instance().CreateFrom(other.m_exInfo, this, CQNObjectFactory::kCreateCopy);
    if (m_exInfo == nullptr) {
      QNLogTrace::GetInstance().GetStream()
          << "[ATTRIBUTE: copy: the extra information could not be copied]\n";
    }
  }
}

void CQNAttribute::CopyShapeFrom(const CQNAttribute& source) {
  m_operator = source.m_operator;
  IQNObject* before = OwnedValueObject();
  m_value = CVariant::FromTagWord(source.m_value.GetTagWord() & 0xC000FFFFu);
  ReleaseReplacedValue(before);
  m_flags = source.m_flags;
}

void CQNAttribute::NotifyOwner(int phase) {
  if (!CQNAttributeServices::IsNotificationOn()) return;
  // The owner's answer to a notification carries nothing the attribute acts on.
  if (IQNSubject* subject = dynamic_cast<IQNSubject*>(GetOwner(-1))) (void)subject->NotifyObject(phase, this);
}

bool CQNAttribute::TransformByOperator(int kind, CVariant& value, IQNContext* context) {
  auto* op = dynamic_cast<IQNOperator*>(m_operator);
  if (op == nullptr) return false;
  if (kind == kAttributeTransformPlain) return op->Transform(m_value, value, context, this);
  return op->TransformForKind(&kind, m_value, value, context, this);
}

bool CQNAttribute::ReadFileReference(const CLunexString& name, CVariant& value, IQNContext* context) {
  auto* reference = dynamic_cast<COpFSReference*>(m_operator);
  if (reference == nullptr) return false;
  if (name == "FILENAME") {
    COpTranslator* translator = reference->GetTranslator();
    return translator != nullptr && translator->Transform(m_value, value, context, nullptr);
  }
  // The path as it lies on disk: the web alias is for pages, not for reading.
  const bool aliasEnabled = reference->IsAliasEnabled();
  reference->SetAliasEnabled(false);
  CVariant path;
  const bool found = reference->Transform(m_value, path, context, nullptr);
  reference->SetAliasEnabled(aliasEnabled);
  if (name == "ABSPATH") {
    value = path;
    return found;
  }
  // Only a file the path finder found below its search folders is read.
  CLunexString content;
  if (!found || !ReadTextFile(path.ToString(-1), content) || content.IsEmpty()) return false;
  value.SetString(content);
  return true;
}

bool CQNAttribute::IsExInfoBorrowed() const { return m_exInfo != nullptr && m_exInfo->GetOwner(-1) != this; }

void CQNAttribute::ReleaseExInfo() {
  if (m_exInfo != nullptr && !IsExInfoBorrowed()) CQNObjectFactory::Instance().Destroy(m_exInfo);
  m_exInfo = nullptr;
}

void CQNAttribute::BorrowExInfo(IQNObject* exInfo) {
  if (exInfo == m_exInfo) return;
  ReleaseExInfo();
  m_exInfo = exInfo;
}

void CQNAttribute::ReleaseRange() {
  if (m_range == nullptr) return;
  if (m_range->GetOwner(-1) == this) {
    if (IsExInfoBorrowed() && AttributeHangsBelow(m_exInfo, m_range)) m_exInfo = nullptr;
    CQNObjectFactory::Instance().Destroy(m_range);
  }
  m_range = nullptr;
}

bool CQNAttribute::GetValue(const CLunexString& name, CVariant& value, IQNContext* context) {
  if (name.IsEmpty()) {
    value.SetObject(this);
    return true;
  }
  if (name == "TYPE") {
    value = CVariant(GetTypeId());
    return true;
  }
  if (name == "MULTIVALUED") {
    value = CVariant((m_flags & kFlagMultiValued) != 0);
    return true;
  }
  if (name == "FLAGS") {
    value.SetUShort(m_flags);
    return true;
  }
  if (name == "RAW") {
    value = m_value;
    return true;
  }
  if (name == "VALUE" || name == "TRANS" || name == "TRANS_A") {
    if (m_operator == nullptr) {
      value = m_value;
      return true;
    }
    const int kind = name == "VALUE"   ? kAttributeTransformPlain
                     : name == "TRANS" ? kAttributeTransformTrans
                                       : kAttributeTransformTransA;
    return TransformByOperator(kind, value, context);
  }
  if (name == "CONTENT" || name == "FILENAME" || name == "ABSPATH") {
    return ReadFileReference(name, value, context);
  }
  if (name == "PROFILEID") return m_operator != nullptr && m_operator->GetValue("ID", value, context);
  CLunexString first;
  CLunexString rest;
  AttributeSplitName(name, first, rest);
  if (first == "RANGE") return m_range != nullptr && m_range->GetValue(rest, value, context);
  if (first == "OPERATOR") return m_operator != nullptr && m_operator->GetValue(rest, value, context);
  if (first == "EXINFO") return m_exInfo != nullptr && m_exInfo->GetValue(rest, value, context);
  if (first == "SEXINFO") return m_sharedExInfo != nullptr && m_sharedExInfo->GetValue(rest, value, context);
  return m_operator != nullptr && m_operator->GetValue(name, value, context);
}

CLunexString CQNAttribute::GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) {
  if (name.IsEmpty() && format == nullptr) return CLunexString();
  CLunexString first;
  CLunexString rest;
  AttributeSplitName(name, first, rest);
  if (!rest.IsEmpty()) {
    if (first == "EXINFO" || first == "SEXINFO") {
      IQNObject* exInfo = first == "EXINFO" ? m_exInfo : m_sharedExInfo;
      return exInfo != nullptr ? exInfo->GetValueText(rest, format, context) : CLunexString();
    }
    if (first == "RANGE" && rest.Find("EXINFO") >= 0) {
      return m_range != nullptr ? m_range->GetValueText(rest, format, context) : CLunexString();
    }
  }
  CVariant value;
  if (!GetValue(name, value, context)) return CLunexString();
  IFormat* standard = &CFormatStd::Instance();
  if (format == standard && (name == "VALUE" || name == "RAW") && m_format != nullptr) {
    return AttributeFormatWith(m_format, value);
  }
  if (format == nullptr || format == standard) return value.ToString(-1);
  return AttributeFormatWith(format, value);
}

bool CQNAttribute::SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) {
  if (name == "RAW") {
    NotifyOwner(0);
    IQNObject* before = OwnedValueObject();
    m_value = value;
    ReleaseReplacedValue(before);
    NotifyOwner(1);
    return true;
  }
  // The flags hold a number: an object handed to them would be neither kept nor owned.
  if (value.GetType() == CVariant::kTypeObject && (name == "AUTOSELECT" || name == "FLAGS")) return false;
  if (name == "AUTOSELECT") return SetFlags(kFlagAutoSelect, value.ToBool());
  if (name == "FLAGS") {
    m_flags = static_cast<uint16_t>(value.ToLong() & 0xFFFF);
    return true;
  }
  if (name == "CONDITION") return AttributeConditionFromText(value.ToString(-1), m_condition);
  if (name == "FORMAT") return AttributeFormatFromText(value.ToString(-1), m_format);
  CLunexString first;
  CLunexString rest;
  AttributeSplitName(name, first, rest);
  const bool objectValue = value.GetType() == CVariant::kTypeObject;
  if (first == "RANGE") {
    if (!rest.IsEmpty()) return m_range != nullptr && m_range->SetValue(rest, value, context);
    if (!objectValue) return false;
    CQNRange* range = dynamic_cast<CQNRange*>(value.GetObject());
    if (range != m_range) ReleaseRange();
    m_range = range;
    // A named range is shared through the data description server; a range that has an owner
    // already stays that owner's.
    if (range != nullptr && range->GetKeyText().IsEmpty() && range->GetOwner(-1) == nullptr)
      // SetOwner refuses only an owner cycle, which it logs; the object then keeps its owner.
      (void)range->SetOwner(this);
    return true;
  }
  if (first == "OPERATOR") {
    if (!rest.IsEmpty()) return m_operator != nullptr && m_operator->SetValue(rest, value, context);
    if (!objectValue) return false;
    // Operators are shared and outlive the attributes that hold them (the data description
    // server owns them), so the attribute never becomes an operator's owner: the link would
    // point into a freed attribute once this one is gone. SetOperator always takes the operator.
    (void)SetOperator(AttributeIsOperator(value.GetObject()) ? value.GetObject() : nullptr);
    return true;
  }
  if (first == "EXINFO") {
    if (!rest.IsEmpty()) return m_exInfo != nullptr && m_exInfo->SetValue(rest, value, context);
    if (!objectValue) return false;
    IQNObject* exInfo = value.GetObject();
    if (exInfo != m_exInfo) ReleaseExInfo();
    m_exInfo = exInfo;
    // SetOwner refuses only an owner cycle, which it logs; the object then keeps its owner.
    if (exInfo != nullptr && exInfo->GetOwner(-1) == nullptr) (void)exInfo->SetOwner(this);
    return true;
  }
  if (first == "SEXINFO") {
    if (!rest.IsEmpty()) return m_sharedExInfo != nullptr && m_sharedExInfo->SetValue(rest, value, context);
    if (!objectValue) return false;
    m_sharedExInfo = value.GetObject();
    return true;
  }
  return false;
}

bool CQNAttribute::SetValueText(const CLunexString& name, const CLunexString& text, IQNContext* context) {
  if (name.Find(kAttributeRemovedMarker) >= 0) return false;
  if (name == "FORMAT") return AttributeFormatFromText(text, m_format);
  if (name == "CONDITION") return AttributeConditionFromText(text, m_condition);
  CLunexString first;
  CLunexString rest;
  AttributeSplitName(name, first, rest);
  if (first == "RANGE")
    return !rest.IsEmpty() && m_range != nullptr && m_range->SetValueText(rest, text, context);
  if (first == "EXINFO" || first == "SEXINFO") {
    IQNObject* exInfo = first == "EXINFO" ? m_exInfo : m_sharedExInfo;
    return !rest.IsEmpty() && exInfo != nullptr && exInfo->SetValueText(rest, text, context);
  }
  if (first == "OPERATOR" && !rest.IsEmpty()) {
    return m_operator != nullptr && m_operator->SetValueText(rest, text, context);
  }
  return SetValueFromText(text);
}

bool CQNAttribute::SetValueFromText(const CLunexString& text) {
  NotifyOwner(0);
  if (m_range != nullptr) {
    const bool multiValued = (m_flags & kFlagMultiValued) != 0;
    if (!multiValued) {
      for (int position = 0; position < m_range->GetSize(); ++position) {
        m_range->GetElement(position)->SetSelected(false);
      }
    }
    if (text.IsEmpty() && IsExInfoBorrowed()) {
      m_exInfo = nullptr;
    } else if (CVariant* element = m_range->GetElement(m_range->Find(text))) {
      if (!multiValued) {
        IQNObject* elementObject = element->GetObject();
        if (IQNObject* exInfo = elementObject != nullptr ? elementObject->GetExInfo() : nullptr)
          BorrowExInfo(exInfo);
      }
      element->SetSelected(true);
      // State flags alone never touch the type code, so SetStateFlags takes them.
      (void)m_value.SetStateFlags(CVariant::kFlagDisabled, element->TestStateFlags(CVariant::kFlagDisabled));
    }
  }
  IQNObject* before = OwnedValueObject();
  const bool parsed = m_value.SetText(text);
  ReleaseReplacedValue(before);
  NotifyOwner(1);
  return parsed;
}

CVariant CQNAttribute::GetKeyValue(IQNContext* /*context*/) { return m_value; }

CVariant CQNAttribute::GetValueCopy(const CLunexString& name, IQNContext* context) {
  CVariant value;
  // A name the attribute does not answer gives the empty value.
  (void)GetValue(name, value, context);
  return value;
}

bool CQNAttribute::GetValueList(const CLunexString& /*name*/, IFormat* /*format*/, CLunexStringList& /*list*/,
                                IQNContext* /*context*/) {
  return false;
}

IQNObject* CQNAttribute::SetRange(IQNObject* range, bool copyRange, bool ownRange) {
  CQNRange* next = AttributeMakeRange(range, copyRange);
  if (next != m_range) ReleaseRange();
  m_range = next;
  // A copy made here is known to nobody else: the attribute owns it even without ownRange.
  // SetOwner refuses only an owner cycle, which it logs; the object then keeps its owner.
  if (next != nullptr && (ownRange || copyRange)) (void)next->SetOwner(this);
  return next;
}

IQNObject* CQNAttribute::GetRange() const { return m_range; }

bool CQNAttribute::SetExInfo(IQNObject* exInfo, bool ownExInfo) {
  if (exInfo != m_exInfo) ReleaseExInfo();
  m_exInfo = exInfo;
  // SetOwner refuses only an owner cycle, which it logs; the object then keeps its owner.
  if (ownExInfo && exInfo != nullptr) (void)exInfo->SetOwner(this);
  return true;
}

bool CQNAttribute::SetFlags(uint32_t mask, bool on) {
  const uint16_t ownBits = static_cast<uint16_t>(mask & 0xFFFFu);
  m_flags = on ? static_cast<uint16_t>(m_flags | ownBits) : static_cast<uint16_t>(m_flags & ~ownBits);
  return m_value.SetStateFlags(mask & 0xFFFF0000u, on);
}

bool CQNAttribute::TestFlags(uint32_t mask) const {
  const uint16_t ownBits = static_cast<uint16_t>(mask & 0xFFFFu);
  return m_value.TestStateFlags(mask & 0xFFFF0000u) && (m_flags & ownBits) == ownBits;
}

bool CQNAttribute::HasValue(const CLunexString& /*name*/) const {
  if (m_value.TestStateFlags(CVariant::kFlagPresent)) return true;
  return m_range != nullptr && m_range->TestFlags(CVariant::kFlagSelected);
}

bool CQNAttribute::SetCondition(void* condition) {
  m_condition = condition;
  return true;
}

bool CQNAttribute::SetOperator(IQNObject* op) {
  m_operator = op;
  return true;
}

bool CQNAttribute::AutoSelect() {
  if (m_range == nullptr || (m_flags & kFlagAutoSelect) == 0) return false;
  // The one element that lacks the flag, or -1 when none or several do.
  auto singleWithout = [this](uint32_t flag) {
    int found = -1;
    for (int position = 0; position < m_range->GetSize(); ++position) {
      if (m_range->GetElement(position)->TestStateFlags(flag)) continue;
      if (found >= 0) return -1;
      found = position;
    }
    return found;
  };
  int candidate = singleWithout(CVariant::kFlagHidden);
  if (candidate < 0) candidate = singleWithout(CVariant::kFlagConfiguratorState);
  if (candidate < 0) return false;
  const CVariant& element = *m_range->GetElement(candidate);
  CVariant key = element;
  if (element.GetType() == CVariant::kTypeObject) {
    IQNObject* object = element.GetObject();
    key = object != nullptr ? object->GetKeyValue(nullptr) : CVariant();
  }
  if (key == m_value) return false;
  return SelectRangeValue(candidate);
}

bool CQNAttribute::SelectRangeValue(int index) {
  if ((m_flags & kFlagMultiValued) != 0) return false;
  if (m_range == nullptr || index < -1 || index >= m_range->GetSize()) return false;
  NotifyOwner(0);
  IQNObject* before = OwnedValueObject();
  if (index == -1) {
    m_value = CVariant::FromTagWord(m_value.GetTagWord());
    // State flags alone never touch the type code, so SetStateFlags takes them.
    (void)m_value.SetStateFlags(CVariant::kFlagPresent | CVariant::kFlagSelected, false);
    if (IsExInfoBorrowed()) m_exInfo = nullptr;
  } else {
    const CVariant& element = *m_range->GetElement(index);
    if (element.GetType() != CVariant::kTypeObject) {
      m_value = element;
    } else if (IQNObject* object = element.GetObject()) {
      m_value = object->GetKeyValue(nullptr);
      // State flags alone never touch the type code, so SetStateFlags takes them.
      (void)m_value.SetStateFlags(CVariant::kFlagSelected, element.TestStateFlags(CVariant::kFlagSelected));
      if (IQNObject* exInfo = object->GetExInfo()) BorrowExInfo(exInfo);
    }
  }
  ReleaseReplacedValue(before);
  NotifyOwner(1);
  return true;
}

int CQNAttribute::UpgradeFromVersion(int storedVersion) {
  if (storedVersion < 2 && m_value.TestStateFlags(CVariant::kFlagMultiSelectPending)) {
    m_flags = static_cast<uint16_t>(m_flags | kFlagMultiValued);
    // State flags alone never touch the type code, so SetStateFlags takes them.
    (void)m_value.SetStateFlags(CVariant::kFlagMultiSelectPending, false);
  }
  return 0;
}

// --- CQNPreAttribute ---

CQNPreAttribute::CQNPreAttribute(const CQNPreAttribute& other)
    : IQNObject(), m_operator(other.m_operator), m_format(other.m_format) {
  m_range = AttributeCopyRange(other.m_range, this);
}

CQNPreAttribute::~CQNPreAttribute() { AttributeDeleteOwnedRange(m_range, this); }

bool CQNPreAttribute::GetValue(const CLunexString& name, CVariant& value, IQNContext* context) {
  if (name.IsEmpty()) {
    value.SetObject(this);
    return true;
  }
  if (name == "TYPE") {
    value = CVariant(GetTypeId());
    return true;
  }
  if (name == "PROFILEID" && m_operator != nullptr) return m_operator->GetValue("ID", value, context);
  CLunexString first;
  CLunexString rest;
  AttributeSplitName(name, first, rest);
  if (first == "RANGE" && m_range != nullptr) return m_range->GetValue(rest, value, context);
  if (m_operator == nullptr) return false;
  return m_operator->GetValue(first == "OPERATOR" ? rest : name, value, context);
}

CLunexString CQNPreAttribute::GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) {
  if (name.IsEmpty() && format == nullptr) return CLunexString();
  CVariant value;
  if (!GetValue(name, value, context)) return CLunexString();
  IFormat* standard = &CFormatStd::Instance();
  IFormat* used = format == standard && m_format != nullptr ? m_format : format;
  if (used == nullptr || used == standard) return value.ToString(-1);
  return AttributeFormatWith(used, value);
}

bool CQNPreAttribute::SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) {
  CLunexString first;
  CLunexString rest;
  AttributeSplitName(name, first, rest);
  const bool objectValue = value.GetType() == CVariant::kTypeObject;
  if (first == "RANGE") {
    if (!rest.IsEmpty()) return m_range != nullptr && m_range->SetValue(rest, value, context);
    if (!objectValue) return false;
    CQNRange* range = dynamic_cast<CQNRange*>(value.GetObject());
    if (range != m_range) AttributeDeleteOwnedRange(m_range, this);
    m_range = range;
    // As for an attribute: a free range without a name becomes this object's, so a range read
    // with it (a vector's from a file) goes with it; a named or owned one stays where it is.
    if (range != nullptr && range->GetKeyText().IsEmpty() && range->GetOwner(-1) == nullptr)
      // SetOwner refuses only an owner cycle, which it logs; the object then keeps its owner.
      (void)range->SetOwner(this);
    return true;
  }
  if (first == "OPERATOR") {
    if (!rest.IsEmpty()) return m_operator != nullptr && m_operator->SetValue(rest, value, context);
    if (!objectValue) return false;
    // Shared, as for an attribute: no owner link to this object.
    m_operator = AttributeIsOperator(value.GetObject()) ? value.GetObject() : nullptr;
    return true;
  }
  return false;
}

bool CQNPreAttribute::SetValueText(const CLunexString& name, const CLunexString& text, IQNContext* context) {
  CLunexString first;
  CLunexString rest;
  AttributeSplitName(name, first, rest);
  if (rest.IsEmpty()) return false;
  if (first == "RANGE") return m_range != nullptr && m_range->SetValueText(rest, text, context);
  if (first == "OPERATOR") return m_operator != nullptr && m_operator->SetValueText(rest, text, context);
  return false;
}

CVariant CQNPreAttribute::GetValueCopy(const CLunexString& name, IQNContext* context) {
  CVariant value;
  // A name the attribute does not answer gives the empty value.
  (void)GetValue(name, value, context);
  return value;
}

bool CQNPreAttribute::GetValueList(const CLunexString& /*name*/, IFormat* /*format*/,
                                   CLunexStringList& /*list*/, IQNContext* /*context*/) {
  return false;
}

IQNObject* CQNPreAttribute::SetRange(IQNObject* range, bool copyRange, bool ownRange) {
  CQNRange* next = AttributeMakeRange(range, copyRange);
  if (next != m_range) AttributeDeleteOwnedRange(m_range, this);
  m_range = next;
  // SetOwner refuses only an owner cycle, which it logs; the object then keeps its owner.
  if (next != nullptr && (ownRange || copyRange)) (void)next->SetOwner(this);
  return next;
}

IQNObject* CQNPreAttribute::GetRange() const { return m_range; }
