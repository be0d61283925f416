// CQNRange.cpp - the element array, the value range, its iterator and its list text.
#include "catalogue/objects/CQNRange.h"

#include <cstdlib>

#include "catalogue/CatalogueLimits.h"
#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNIntervall.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"

namespace {

constexpr const char* kRangeCheckedName = "CHECKED";

// Splits a dotted name at its first '.'; rest is empty when there is none.
void RangeSplitName(const CLunexString& name, CLunexString& first, CLunexString& rest) {
  rest.Empty();
  // Without a dot the whole name is the first part and rest stays empty.
  (void)name.SplitAt('.', first, rest);
}

// A position is "0" or a decimal number without leading zeros, below the element count. Nine
// digits are more than any allowed size needs and keep the number inside an int.
bool RangeParsePosition(const CLunexString& text, int size, int& position) {
  if (text.IsEmpty() || text.GetLength() > 9) return false;
  if (text[0] == '0' && text.GetLength() > 1) return false;
  int number = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    number = number * 10 + (ch - '0');
  }
  if (number >= size) return false;
  position = number;
  return true;
}

CLunexString RangeFormatValue(const CVariant& value, IFormat* format) {
  if (format == nullptr) return value.ToString(-1);
  CLunexString text;
  format->FormatValue(text, value);
  return text;
}

// The object's state flags made exactly those of the tag word (the type stays the object's).
void RangeKeepStateFlags(CVariant& value, uint32_t tagWord) {
  constexpr uint32_t kStateMask = ~CVariant::kTypeMask;
  // The masks hold state bits only, which SetStateFlags always takes.
  (void)value.SetStateFlags(kStateMask & ~tagWord, false);
  (void)value.SetStateFlags(kStateMask & tagWord, true);
}

// An element's share of Contains and IndexOf: a set element by its Contains, another object by
// its key value, a plain element by equality.
bool RangeElementContains(const CVariant& element, const CVariant& value) {
  if (element.GetType() != CVariant::kTypeObject) return element == value;
  IQNObject* object = element.GetObject();
  if (object == nullptr) return false;
  if (const IQNSet* set = dynamic_cast<const IQNSet*>(object)) return set->Contains(value);
  return object->GetKeyValue(nullptr) == value;
}

CQNObjectFactory& RangeFactory() { return CQNObjectFactory::Instance(); }

}  // namespace

// --- CVariantArrayEx ---

CVariantArrayEx::~CVariantArrayEx() { Clear(); }

CVariant* CVariantArrayEx::GetElement(int position) {
  if (position < 0 || position >= GetSize()) return nullptr;
  return &m_elements[static_cast<size_t>(position)];
}

const CVariant* CVariantArrayEx::GetElement(int position) const {
  if (position < 0 || position >= GetSize()) return nullptr;
  return &m_elements[static_cast<size_t>(position)];
}

int CVariantArrayEx::Add(const CVariant& value) { return InsertAt(GetSize(), value); }

int CVariantArrayEx::InsertAt(int position, const CVariant& value) {
  if (!AdoptObject(value)) return -1;
  if (position < 0) position = 0;
  if (position > GetSize()) position = GetSize();
  m_elements.insert(m_elements.begin() + position, value);
  return position;
}

bool CVariantArrayEx::SetAt(int position, const CVariant& value) {
  CVariant* element = GetElement(position);
  if (element == nullptr) return false;
  IQNObject* held = element->GetObject();
  if (held == nullptr || held != value.GetObject()) {
    if (!AdoptObject(value)) return false;
    DestroyOwnedObject(*element);
  }
  *element = value;
  return true;
}

bool CVariantArrayEx::RemoveAt(int position) {
  CVariant* element = GetElement(position);
  if (element == nullptr) return false;
  const CVariant removed = *element;
  m_elements.erase(m_elements.begin() + position);
  DestroyOwnedObject(removed);
  return true;
}

bool CVariantArrayEx::SetSize(int n) {
  if (n < 0 || n > kMaxRangeElements) {
    QNLogTrace::GetInstance().GetStream()
        << "[RANGE: SetSize: " << n << " elements refused (at most " << kMaxRangeElements << ")]\n";
    return false;
  }
  // The last position always exists.
  while (GetSize() > n) (void)RemoveAt(GetSize() - 1);
  m_elements.resize(static_cast<size_t>(n));
  return true;
}

void CVariantArrayEx::Clear() {
  // Taken out first: an element's destructor may reach back into its holder.
  std::vector<CVariant> elements;
  elements.swap(m_elements);
  for (const CVariant& element : elements) DestroyOwnedObject(element);
}

int CVariantArrayEx::Find(const CLunexString& text) const {
  if (m_elements.empty()) return 0;
  const CVariant& first = m_elements.front();
  int keyType = first.GetType();
  if (keyType == CVariant::kTypeObject) {
    IQNObject* object = first.GetObject();
    keyType = object != nullptr ? object->GetKeyValue(nullptr).GetType() : CVariant::kTypeNone;
  }
  CVariant wanted;
  if (!wanted.Parse(keyType, text.c_str(), true)) return GetSize();
  for (int position = 0; position < GetSize(); ++position) {
    const CVariant& element = m_elements[static_cast<size_t>(position)];
    if (element.GetType() == CVariant::kTypeObject) {
      IQNObject* object = element.GetObject();
      if (object != nullptr && object->GetKeyValue(nullptr) == wanted) return position;
    } else if (element == wanted) {
      return position;
    }
  }
  return GetSize();
}

bool CVariantArrayEx::IsOwnedElement(const CVariant& element) const {
  IQNObject* object = element.GetObject();
  return object != nullptr && object->GetOwner(-1) == m_elementHolder;
}

void CVariantArrayEx::DestroyOwnedObject(const CVariant& element) {
  if (IsOwnedElement(element)) RangeFactory().Destroy(element.GetObject());
}

bool CVariantArrayEx::AdoptObject(const CVariant& value) {
  IQNObject* object = value.GetObject();
  if (object == nullptr) return true;
  for (const IQNObject* up = m_elementHolder; up != nullptr; up = up->GetOwner(-1)) {
    if (up == object) {
      QNLogTrace::GetInstance().GetStream() << "[RANGE: an object of type " << object->GetTypeId()
                                            << " cannot become an element of a range it holds]\n";
      return false;
    }
  }
  // SetOwner refuses only an owner cycle, which it logs; the object then keeps its owner.
  if (m_elementHolder != nullptr && object->GetOwner(-1) == nullptr) (void)object->SetOwner(m_elementHolder);
  return true;
}

// --- CQNRange ---

CQNRange::CQNRange() : CQNSet(kSetFlag01), m_sourceRange(this) { SetElementHolder(this); }

CQNRange::CQNRange(const CQNRange& other)
    : CVariantArrayEx(),
      CQNSet(other),
      IQNObject(),
      IIterable(),
      m_sourceRange(this),
      m_keyText(other.m_keyText),
      m_comparator(other.m_comparator),
      m_firstNumber(other.m_firstNumber),
      m_secondNumber(other.m_secondNumber) {
  SetElementHolder(this);
  for (int position = 0; position < other.GetSize(); ++position) {
    const CVariant& element = *other.GetElement(position);
    IQNObject* object = element.GetObject();
    if (object == nullptr) {
      // A copy in a new range cannot own that range, so Add takes it.
      (void)Add(element);
      continue;
    }
    CVariant copied(RangeFactory().CreateFrom(object, this, CQNObjectFactory::kCreateCopy));
    if (copied.GetObject() == nullptr) {
      QNLogTrace::GetInstance().GetStream() << "[RANGE: copy: element " << position << " of type "
                                            << object->GetTypeId() << " could not be copied]\n";
    }
    RangeKeepStateFlags(copied, element.GetTagWord());
    // A copy in a new range cannot own that range, so Add takes it.
    (void)Add(copied);
  }
}

CQNRange::~CQNRange() {
  Clear();
  if (m_sourceRange != this) RangeFactory().Destroy(m_sourceRange);
}

bool CQNRange::SplitPosition(const CLunexString& name, int& position, CLunexString& rest) const {
  CLunexString first;
  RangeSplitName(name, first, rest);
  return RangeParsePosition(first, GetSize(), position);
}

bool CQNRange::GetValue(const CLunexString& name, CVariant& value, IQNContext* context) {
  if (name.IsEmpty()) {
    value.SetObject(this);
    return true;
  }
  if (name == "TYPE") {
    value = CVariant(GetTypeId());
    return true;
  }
  if (name == "ITERATOR") {
    IIterator* iterator = new CQNRangeIterator(*m_sourceRange);
    value = CVariant(static_cast<void*>(iterator));
    return true;
  }
  if (name == "SIZE") {
    value = CVariant(static_cast<unsigned int>(GetSize()));
    return true;
  }
  if (name == "MIN_INCL" || name == "MAX_INCL") {
    const bool lower = name == "MIN_INCL";
    const CQNIntervall* interval = GetIntervalAt(lower ? 0 : GetSize() - 1);
    value =
        CVariant(interval == nullptr || (lower ? interval->IsLowerIncluded() : interval->IsUpperIncluded()));
    return true;
  }
  CLunexString first;
  CLunexString rest;
  RangeSplitName(name, first, rest);
  if (first == "OWNER") {
    IQNObject* owner = GetOwner(-1);
    return owner != nullptr && owner->GetValue(rest, value, context);
  }
  if (first == "MIN" || first == "MAX") return GetBoundValue(first == "MIN", rest, value, context);
  int position = 0;
  if (!RangeParsePosition(first, GetSize(), position)) return false;
  const CVariant& element = *GetElement(position);
  if (rest == kRangeCheckedName) {
    value = CVariant(element.TestStateFlags(CVariant::kFlagSelected));
    return true;
  }
  if (!rest.IsEmpty() && element.GetType() == CVariant::kTypeObject) {
    IQNObject* object = element.GetObject();
    return object != nullptr && object->GetValue(rest, value, context);
  }
  value = element;
  return element.GetTagWord() != 0;
}

bool CQNRange::GetBoundValue(bool lower, const CLunexString& rest, CVariant& value, IQNContext* context) {
  if (GetSize() == 0) return false;
  const int position = lower ? 0 : GetSize() - 1;
  CVariant bound = *GetElement(position);
  if (const CQNIntervall* interval = GetIntervalAt(position)) {
    bound = lower ? interval->GetLowerBound() : interval->GetUpperBound();
  }
  if (bound.GetType() == CVariant::kTypeObject) {
    IQNObject* object = bound.GetObject();
    return object != nullptr && object->GetValue(rest, value, context);
  }
  value = bound;
  return true;
}

CLunexString CQNRange::GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) {
  // The empty name is the range itself, whose text would be asked of the range again; and an
  // iterator made only to be printed would be lost.
  if (name.IsEmpty() || name == "ITERATOR") return CLunexString();
  int position = 0;
  CLunexString rest;
  if (SplitPosition(name, position, rest)) {
    const CVariant& element = *GetElement(position);
    if (element.GetType() != CVariant::kTypeObject) return RangeFormatValue(element, format);
    IQNObject* object = element.GetObject();
    return object != nullptr ? object->GetValueText(rest, format, context) : CLunexString();
  }
  CVariant value;
  if (!GetValue(name, value, context)) return CLunexString();
  return RangeFormatValue(value, format);
}

bool CQNRange::GrowToSize(int32_t size) {
  if (size <= GetSize()) return false;
  return SetSize(size);
}

bool CQNRange::CheckElement(int position, bool selected) {
  GetElement(position)->SetSelected(selected);
  // An owner without a range choice keeps its value; the element's own flag is set above.
  if (IQNObject* owner = GetOwner(-1)) (void)owner->SelectRangeValue(selected ? position : -1);
  return true;
}

IQNObject* CQNRange::ReplaceByContainer(int position) {
  IQNObject* container = RangeFactory().CreateById(kObjTypeContainer);
  if (container == nullptr) {
    QNLogTrace::GetInstance().GetStream()
        << "[RANGE: element " << position << ": no container could be made for a path below it]\n";
    return nullptr;
  }
  // The container was made just now and holds nothing, so the range cannot be below it.
  (void)container->SetOwner(this);
  // Both callers checked the position with SplitPosition, and the new container cannot own the range.
  (void)SetAt(position, CVariant(container));
  return container;
}

bool CQNRange::SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) {
  // The size and an element's check mark are numbers: an object handed to them would be neither
  // kept nor owned.
  const bool objectValue = value.GetType() == CVariant::kTypeObject;
  if (name == "SIZE") return !objectValue && GrowToSize(value.ToLong());
  int position = 0;
  CLunexString rest;
  if (!SplitPosition(name, position, rest)) return false;
  if (rest == kRangeCheckedName) return !objectValue && CheckElement(position, value.ToBool());
  if (rest.IsEmpty()) return SetAt(position, value);
  const CVariant& element = *GetElement(position);
  if (element.GetType() == CVariant::kTypeObject) {
    IQNObject* object = element.GetObject();
    return object != nullptr && object->SetValue(rest, value, context);
  }
  IQNObject* container = ReplaceByContainer(position);
  return container != nullptr && container->SetValue(rest, value, context);
}

bool CQNRange::SetValueText(const CLunexString& name, const CLunexString& text, IQNContext* context) {
  if (name.IsEmpty()) return FillFromListText(text);
  if (name == "SIZE") return GrowToSize(CVariant(text).ToLong());
  int position = 0;
  CLunexString rest;
  if (!SplitPosition(name, position, rest)) return false;
  if (rest == kRangeCheckedName) return CheckElement(position, CompareNoCase(text.c_str(), "true") == 0);
  CVariant& element = *GetElement(position);
  if (rest.IsEmpty()) {
    if (element.GetType() == CVariant::kTypeObject) return SetAt(position, CVariant(text));
    return element.SetText(text);
  }
  if (element.GetType() == CVariant::kTypeObject) {
    IQNObject* object = element.GetObject();
    return object != nullptr && object->SetValueText(rest, text, context);
  }
  IQNObject* container = ReplaceByContainer(position);
  return container != nullptr && container->SetValueText(rest, text, context);
}

CVariant CQNRange::GetKeyValue(IQNContext* /*context*/) { return CVariant(m_keyText); }

CVariant CQNRange::GetValueCopy(const CLunexString& name, IQNContext* context) {
  CVariant value;
  // A name the range does not answer gives the empty value.
  (void)GetValue(name, value, context);
  return value;
}

bool CQNRange::GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                            IQNContext* context) {
  list.Clear();
  for (int position = 0; position < GetSize(); ++position) {
    const CVariant& element = *GetElement(position);
    if (element.GetType() != CVariant::kTypeObject) {
      list.Add(RangeFormatValue(element, format));
      continue;
    }
    IQNObject* object = element.GetObject();
    list.Add(object != nullptr ? object->GetValueText(name, format, context) : CLunexString());
  }
  return list.GetSize() > 0;
}

bool CQNRange::TestFlags(uint32_t mask) const {
  if ((mask & CVariant::kFlagSelected) == 0) return false;
  for (int position = 0; position < GetSize(); ++position) {
    if (GetElement(position)->TestStateFlags(CVariant::kFlagSelected)) return true;
  }
  return false;
}

bool CQNRange::HasValue(const CLunexString& name) const {
  int position = 0;
  CLunexString rest;
  if (!SplitPosition(name, position, rest)) return false;
  const CVariant& element = *GetElement(position);
  if (element.GetType() != CVariant::kTypeObject) return element.TestStateFlags(CVariant::kFlagPresent);
  IQNObject* object = element.GetObject();
  return object != nullptr && object->HasValue(rest);
}

void CQNRange::ChangeUnitSystem(const CLunexString& unitSystem) {
  for (int position = 0; position < GetSize(); ++position) {
    if (IQNObject* object = GetElement(position)->GetObject()) object->ChangeUnitSystem(unitSystem);
  }
}

int CQNRange::SetProfileUnit(const CLunexString& profile, const CLunexString& unit) {
  int changed = 0;
  for (int position = 0; position < GetSize(); ++position) {
    if (IQNObject* object = GetElement(position)->GetObject())
      changed += object->SetProfileUnit(profile, unit);
  }
  return changed;
}

bool CQNRange::Contains(const CVariant& value) const { return IndexOf(value) >= 0; }

bool CQNRange::IsEmpty() const {
  for (int position = 0; position < GetSize(); ++position) {
    if (GetElement(position)->GetType() != CVariant::kTypeNone) return false;
  }
  return true;
}

bool CQNRange::TestSet(const IQNSet& other) const {
  for (int position = 0; position < GetSize(); ++position) {
    const CVariant& element = *GetElement(position);
    IQNObject* object = element.GetObject();
    if (const IQNSet* set = dynamic_cast<const IQNSet*>(object)) {
      if (!set->TestSet(other)) return false;
      continue;
    }
    if (!other.Contains(object != nullptr ? object->GetKeyValue(nullptr) : element)) return false;
  }
  return true;
}

IIterator* CQNRange::CreateIterator() { return new CQNRangeIterator(*m_sourceRange); }

int CQNRange::IndexOf(const CVariant& value) const {
  for (int position = 0; position < GetSize(); ++position) {
    if (RangeElementContains(*GetElement(position), value)) return position;
  }
  return -1;
}

CQNIntervall* CQNRange::GetIntervalAt(int position) const {
  const CVariant* element = GetElement(position);
  return element != nullptr ? dynamic_cast<CQNIntervall*>(element->GetObject()) : nullptr;
}

bool CQNRange::SetInterval(const CVariant& min, const CVariant& max, bool minIncluded, bool maxIncluded) {
  CQNIntervall* interval = GetSize() == 1 ? GetIntervalAt(0) : nullptr;
  if (interval != nullptr) {
    interval->SetBounds(min, max, minIncluded, maxIncluded);
  } else {
    Clear();
    // A new interval cannot own the range, so Add takes it.
    (void)Add(CVariant(new CQNIntervall(min, max, minIncluded, maxIncluded)));
  }
  SetSetFlags(kSetIntervalSet, true);
  return true;
}

bool CQNRange::GetMin(bool& included, CVariant& value) const {
  const CQNIntervall* interval = IsIntervalSet() && GetSize() == 1 ? GetIntervalAt(0) : nullptr;
  if (interval == nullptr) {
    value = CVariant();
    return false;
  }
  included = interval->IsLowerIncluded();
  value = interval->GetLowerBound();
  return true;
}

bool CQNRange::GetMax(bool& included, CVariant& value) const {
  const CQNIntervall* interval = IsIntervalSet() && GetSize() == 1 ? GetIntervalAt(0) : nullptr;
  if (interval == nullptr) {
    value = CVariant();
    return false;
  }
  included = interval->IsUpperIncluded();
  value = interval->GetUpperBound();
  return true;
}

bool CQNRange::AppendCopy(int position) {
  CVariant copied;
  return CopyElement(position, copied) && Add(copied) >= 0;
}

int CQNRange::InsertCopy(int position) {
  CVariant copied;
  if (!CopyElement(position, copied)) return GetSize();
  const int inserted = InsertAt(position + 1, copied);
  return inserted >= 0 ? inserted : GetSize();
}

bool CQNRange::CopyElement(int position, CVariant& copied) {
  const CVariant* element = GetElement(position);
  if (element == nullptr) return false;
  copied = *element;
  IQNObject* object = element->GetObject();
  if (object == nullptr) return true;
  copied.SetObject(RangeFactory().CreateFrom(object, this, CQNObjectFactory::kCreateCopy));
  if (copied.GetObject() == nullptr) {
    QNLogTrace::GetInstance().GetStream()
        << "[RANGE: element " << position << " of type " << object->GetTypeId() << " could not be copied]\n";
    return false;
  }
  RangeKeepStateFlags(copied, element->GetTagWord());
  return true;
}

bool CQNRange::MakeListValue(const CLunexString& text, IQNObject* prototype, IQNObject* holder, bool bound,
                             CVariant& value) {
  if (prototype != nullptr) {
    IQNObject* made = RangeFactory().CreateFrom(prototype, holder, CQNObjectFactory::kCreateShaped);
    if (made == nullptr) {
      QNLogTrace::GetInstance().GetStream()
          << "[RANGE: list text: no object could be made like the owner of type " << prototype->GetTypeId()
          << "]\n";
      return false;
    }
    // An object that refuses the text keeps its shaped value, like an empty list entry.
    (void)made->SetValueText("RAW", text, nullptr);
    value = CVariant(made);
    return true;
  }
  if (bound) {
    value = CVariant();
    // A text that reads as no number stays a STRING value holding it, which is what the list keeps.
    (void)value.Parse(CVariant::kTypeDouble, text.c_str(), true);
  } else {
    // The prototype is the owner as a value: an object, here a null one, so the strict read
    // keeps the text as a STRING without the present flag.
    value = CVariant(static_cast<IQNObject*>(nullptr));
    (void)value.SetText(text);
  }
  return true;
}

bool CQNRange::FillFromListText(const CLunexString& text) {
  Clear();
  IQNObject* prototype = GetOwner(-1);
  CLunexStringList tokens;
  tokens.Split(text, ',', true);
  bool allMade = true;
  for (int index = 0; index < tokens.GetSize(); ++index) {
    CLunexString token = tokens[index];
    if (token.IsEmpty() || token[0] != '[') {
      CVariant element;
      if (MakeListValue(token, prototype, this, false, element)) {
        // A value made for this range cannot own it, so Add takes it.
        (void)Add(element);
      } else {
        allMade = false;
      }
      continue;
    }
    token.TrimLeft('[');
    CLunexString upperText;
    if (index + 1 < tokens.GetSize()) {
      upperText = tokens[++index];
      // A list such as "[1,2,3]" names its interval by the first two numbers; the third is left out.
      if (upperText.CountTrimRight(']') == 0 && index + 1 < tokens.GetSize()) ++index;
    }
    // The bounds belong to the interval, so they are made with it as their owner.
    CQNIntervall* interval = new CQNIntervall();
    CVariant lower;
    CVariant upper;
    const bool boundsMade = MakeListValue(token, prototype, interval, true, lower) &&
                            MakeListValue(upperText, prototype, interval, true, upper);
    interval->SetBounds(lower, upper, true, true);
    if (!boundsMade) {
      RangeFactory().Destroy(interval);
      allMade = false;
      continue;
    }
    // A new interval cannot own the range, so Add takes it.
    (void)Add(CVariant(interval));
  }
  return allMade;
}

// --- CQNRangeIterator ---

bool CQNRangeIterator::First() {
  m_position = 0;
  return !IsEnd();
}

bool CQNRangeIterator::Next() {
  if (IsEnd()) return false;
  ++m_position;
  return !IsEnd();
}

bool CQNRangeIterator::GoTo(int /*position*/) { return false; }

bool CQNRangeIterator::Previous() {
  if (m_position > m_range.GetSize()) m_position = m_range.GetSize();
  if (m_position > 0) --m_position;
  return !IsEnd();
}

bool CQNRangeIterator::Last() {
  m_position = m_range.GetSize() > 0 ? m_range.GetSize() - 1 : 0;
  return !IsEnd();
}

bool CQNRangeIterator::IsEnd() const { return m_position >= m_range.GetSize(); }

bool CQNRangeIterator::SetValue(const CLunexString& /*fieldName*/, const CVariant& /*value*/) {
  return false;
}

bool CQNRangeIterator::SetValueText(const CLunexString& /*fieldName*/, const CLunexString& /*text*/) {
  return false;
}

CLunexString CQNRangeIterator::GetValueText(const CLunexString& fieldName, IFormat* format) {
  const CVariant* element = GetCurrentElement();
  if (element == nullptr || m_range.IsIntervalSet()) return CLunexString();
  if (element->GetType() != CVariant::kTypeObject) return RangeFormatValue(*element, format);
  IQNObject* object = element->GetObject();
  return object != nullptr ? object->GetValueText(fieldName, format, nullptr) : CLunexString();
}

bool CQNRangeIterator::GetValue(const CLunexString& fieldName, CVariant& value) {
  const CVariant* element = GetCurrentElement();
  if (element == nullptr || m_range.IsIntervalSet()) return false;
  if (element->GetType() != CVariant::kTypeObject) {
    value = *element;
    return true;
  }
  IQNObject* object = element->GetObject();
  return object != nullptr && object->GetValue(fieldName, value, nullptr);
}
