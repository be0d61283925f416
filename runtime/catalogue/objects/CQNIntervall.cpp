// CQNIntervall.cpp - interval bounds, their ownership, and the membership and relation tests.
#include "catalogue/objects/CQNIntervall.h"

#include <cmath>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// "LBOUND.VALUE" gives "LBOUND" and "VALUE". The accessors below pass first to FindBound and hand
// rest to an object bound.
void IntervallSplitName(const CLunexString& name, CLunexString& first, CLunexString& rest) {
  rest.Empty();
  // Without a dot the whole name is the first part and rest stays empty.
  (void)name.SplitAt('.', first, rest);
}

// The value a bound stands for in a comparison.
CVariant IntervallBoundKey(const CVariant& bound) {
  IQNObject* object = bound.GetObject();
  return object != nullptr ? object->GetKeyValue(nullptr) : bound;
}

}  // namespace

// --- CQNIntervall ---

CQNIntervall::CQNIntervall() : CQNSet(kSetIntervalSet) {}

CQNIntervall::CQNIntervall(uint8_t setFlags) : CQNSet(setFlags) {}

CQNIntervall::CQNIntervall(const CVariant& lower, const CVariant& upper, bool lowerIncluded,
                           bool upperIncluded)
    : CQNSet(kSetIntervalSet) {
  // Both bounds are still empty here, so nothing is destroyed. Storing an object does not set its
  // owner link; the interval destroys it later only if that link points here by then.
  SetBounds(lower, upper, lowerIncluded, upperIncluded);
}

// Copying the variants alone would leave two intervals holding one object, which disappears with
// its owner. CopyBound gives this interval objects of its own.
CQNIntervall::CQNIntervall(const CQNIntervall& other) : IQNObject(), CQNSet(other) {
  m_lower = CopyBound(other.m_lower);
  m_upper = CopyBound(other.m_upper);
}

// Without the self test the two releases would destroy the very bounds that are copied afterwards.
// The owner link of this interval is left as it is.
CQNIntervall& CQNIntervall::operator=(const CQNIntervall& other) {
  if (this == &other) return *this;
  ReleaseBound(m_lower);
  ReleaseBound(m_upper);
  m_setFlags = other.m_setFlags;
  m_lower = CopyBound(other.m_lower);
  m_upper = CopyBound(other.m_upper);
  return *this;
}

CQNIntervall::~CQNIntervall() {
  ReleaseBound(m_lower);
  ReleaseBound(m_upper);
}

// Virtual so that GetValue, SetValue and SetValueText, written once here, also reach the bound a
// derived class adds. Names are compared whole, without any rest.
CVariant* CQNIntervall::FindBound(const CLunexString& name) {
  if (name == "LBOUND") return &m_lower;
  if (name == "UBOUND") return &m_upper;
  return nullptr;
}

// An object owned elsewhere is only let go. The bound is emptied in both cases, so releasing it
// again finds no object to destroy.
void CQNIntervall::ReleaseBound(CVariant& bound) {
  IQNObject* object = bound.GetObject();
  if (object != nullptr && object->GetOwner(-1) == this) CQNObjectFactory::Instance().Destroy(object);
  bound = CVariant();
}

void CQNIntervall::ReplaceBound(CVariant& bound, const CVariant& value) {
  IQNObject* held = bound.GetObject();
  // When the value holds the object already stored here, releasing first would destroy it and the
  // assignment below would store a dead pointer.
  if (held == nullptr || held != value.GetObject()) ReleaseBound(bound);
  bound = value;
}

// The factory receives this interval as owner, which is what lets ReleaseBound destroy the copy
// later. A failed copy is logged and the result holds no object; the caller is not told otherwise.
CVariant CQNIntervall::CopyBound(const CVariant& source) {
  IQNObject* object = source.GetObject();
  if (object == nullptr) return source;
  CVariant copied(CQNObjectFactory::Instance().CreateFrom(object, this, CQNObjectFactory::kCreateCopy));
  if (copied.GetObject() == nullptr) {
    QNLogTrace::GetInstance().GetStream()
        << "[INTERVAL: copy: a bound of type " << object->GetTypeId() << " could not be copied]\n";
  }
  return copied;
}

void CQNIntervall::SetBounds(const CVariant& lower, const CVariant& upper, bool lowerIncluded,
                             bool upperIncluded) {
  ReplaceBound(m_lower, lower);
  ReplaceBound(m_upper, upper);
  SetSetFlags(kSetLowerIncluded, lowerIncluded);
  SetSetFlags(kSetUpperIncluded, upperIncluded);
}

CVariant CQNIntervall::GetLowerKey() const { return IntervallBoundKey(m_lower); }

CVariant CQNIntervall::GetUpperKey() const { return IntervallBoundKey(m_upper); }

// "TYPE" is compared before the split, so "TYPE" with a rest is not answered. A rest matters only
// for an object bound: with a plain lower bound of 5, "LBOUND.RAW" gives 5 just as "LBOUND" does.
bool CQNIntervall::GetValue(const CLunexString& name, CVariant& value, IQNContext* context) {
  if (name == "TYPE") {
    value = CVariant(GetTypeId());
    return true;
  }
  CLunexString first;
  CLunexString rest;
  IntervallSplitName(name, first, rest);
  const CVariant* bound = FindBound(first);
  if (bound == nullptr) return false;
  IQNObject* object = bound->GetObject();
  if (!rest.IsEmpty() && object != nullptr) return object->GetValue(rest, value, context);
  value = *bound;
  return true;
}

CLunexString CQNIntervall::GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) {
  CVariant value;
  if (!GetValue(name, value, context)) return CLunexString();
  if (format == nullptr) return value.ToString(-1);
  CLunexString text;
  format->FormatValue(text, value);
  return text;
}

// With a rest the object bound stays and only its inner value changes; without one the whole bound
// is replaced and takes the type of the new value, with no conversion.
bool CQNIntervall::SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) {
  CLunexString first;
  CLunexString rest;
  IntervallSplitName(name, first, rest);
  CVariant* bound = FindBound(first);
  if (bound == nullptr) return false;
  IQNObject* object = bound->GetObject();
  if (!rest.IsEmpty() && object != nullptr) return object->SetValue(rest, value, context);
  ReplaceBound(*bound, value);
  return true;
}

// Unlike SetValue, this keeps the type of a plain bound, because the text is parsed into it. The
// caller gets the result of that parse.
bool CQNIntervall::SetValueText(const CLunexString& name, const CLunexString& text, IQNContext* context) {
  CLunexString first;
  CLunexString rest;
  IntervallSplitName(name, first, rest);
  CVariant* bound = FindBound(first);
  if (bound == nullptr) return false;
  if (IQNObject* object = bound->GetObject()) {
    // Parsing the text into the object's type would throw the object away for a STRING.
    return !rest.IsEmpty() && object->SetValueText(rest, text, context);
  }
  return bound->SetText(text);
}

// Hands out the bound as it is held: an object bound comes back as the object, where GetLowerKey
// would give that object's key value.
CVariant CQNIntervall::GetKeyValue(IQNContext* /*context*/) { return m_lower; }

CVariant CQNIntervall::GetValueCopy(const CLunexString& name, IQNContext* context) {
  CVariant value;
  // A name the interval does not answer gives the empty value.
  (void)GetValue(name, value, context);
  return value;
}

bool CQNIntervall::GetValueList(const CLunexString& /*name*/, IFormat* /*format*/, CLunexStringList& /*list*/,
                                IQNContext* /*context*/) {
  return false;
}

// Plain bounds are passed over, since only objects can be told of the change.
void CQNIntervall::ChangeUnitSystem(const CLunexString& unitSystem) {
  for (const CVariant* bound : {&m_lower, &m_upper}) {
    if (IQNObject* object = bound->GetObject()) object->ChangeUnitSystem(unitSystem);
  }
}

int CQNIntervall::SetProfileUnit(const CLunexString& profile, const CLunexString& unit) {
  int changed = 0;
  for (const CVariant* bound : {&m_lower, &m_upper}) {
    if (IQNObject* object = bound->GetObject()) changed += object->SetProfileUnit(profile, unit);
  }
  return changed;
}

// Only the bounds are resolved to their keys; the value is compared as given, so a caller with an
// object passes its key value, as TestSet does. For [0,5) the value 5 passes 5 >= 0 but fails 5 <
// 5 and is outside.
bool CQNIntervall::Contains(const CVariant& value) const {
  const CVariant lower = GetLowerKey();
  const CVariant upper = GetUpperKey();
  const bool aboveLower = IsLowerIncluded() ? value >= lower : value > lower;
  const bool belowUpper = IsUpperIncluded() ? value <= upper : value < upper;
  return aboveLower && belowUpper;
}

// The type test comes first, so untyped bounds are never compared. [5,5] is not empty, as 5 > 5 is
// false and 5 itself belongs to it; [5,5) is empty because 5 >= 5 holds.
bool CQNIntervall::IsEmpty() const {
  if (m_lower.GetType() == CVariant::kTypeNone || m_upper.GetType() == CVariant::kTypeNone) return true;
  const CVariant lower = GetLowerKey();
  const CVariant upper = GetUpperKey();
  if (IsLowerIncluded() && IsUpperIncluded()) return lower > upper;
  return lower >= upper;
}

// Answers whether the two sets lie apart. Against [0,5], the interval [7,9] gives true since 7 >=
// 5, while [3,9] gives false because neither 3 >= 5 nor 9 <= 0 holds. A step interval as the other
// set also takes the first branch, where its step plays no part.
bool CQNIntervall::TestSet(const IQNSet& other) const {
  if (const CQNIntervall* interval = dynamic_cast<const CQNIntervall*>(&other)) {
    const CVariant lower = GetLowerKey();
    const CVariant upper = GetUpperKey();
    const CVariant otherLower = interval->GetLowerKey();
    const CVariant otherUpper = interval->GetUpperKey();
    const bool above =
        IsUpperIncluded() && interval->IsLowerIncluded() ? otherLower >= upper : otherLower > upper;
    const bool below =
        IsLowerIncluded() && interval->IsUpperIncluded() ? otherUpper <= lower : otherUpper < lower;
    return above || below;
  }
  if (const CQNRange* range = dynamic_cast<const CQNRange*>(&other)) {
    // The first element that meets this interval ends the loop. With [0,5], a range of 7 and [8,9]
    // gives true, and adding the value 3 makes it false. A range without elements gives true.
    for (int position = 0; position < range->GetSize(); ++position) {
      const CVariant& element = *range->GetElement(position);
      IQNObject* object = element.GetObject();
      // The cast of a null object gives null, so plain elements go on to the Contains test below.
      if (const IQNSet* set = dynamic_cast<const IQNSet*>(object)) {
        if (!TestSet(*set)) return false;
        continue;
      }
      if (Contains(object != nullptr ? object->GetKeyValue(nullptr) : element)) return false;
    }
    return true;
  }
  return true;
}

// --- CQNIntervallStep ---

CQNIntervallStep::CQNIntervallStep() : CQNIntervall(kSetLowerIncluded) {}

// The upper bound is excluded: lower 0, upper 10 and step 2 hold 0, 2, 4, 6 and 8, but not 10. The
// members are new, so the bounds can be stored without a release.
CQNIntervallStep::CQNIntervallStep(const CVariant& lower, const CVariant& upper, const CVariant& step)
    : CQNIntervall(kSetLowerIncluded), m_step(step) {
  m_lower = lower;
  m_upper = upper;
}

CQNIntervallStep::CQNIntervallStep(const CQNIntervallStep& other) : CQNIntervall(other) {
  m_step = CopyBound(other.m_step);
}

CQNIntervallStep& CQNIntervallStep::operator=(const CQNIntervallStep& other) {
  // The base assignment has its own self test, but that only leaves the base part; without this
  // one the step would be released before it is copied.
  if (this == &other) return *this;
  CQNIntervall::operator=(other);
  ReleaseBound(m_step);
  m_step = CopyBound(other.m_step);
  return *this;
}

// The base destructor releases only the two bounds, so the step has to go here.
CQNIntervallStep::~CQNIntervallStep() { ReleaseBound(m_step); }

CVariant* CQNIntervallStep::FindBound(const CLunexString& name) {
  if (name == "STEP") return &m_step;
  return CQNIntervall::FindBound(name);
}

CVariant CQNIntervallStep::GetStepKey() const { return IntervallBoundKey(m_step); }

// The step must change along with the bounds, because Contains divides the distance from the lower
// bound by it.
void CQNIntervallStep::ChangeUnitSystem(const CLunexString& unitSystem) {
  CQNIntervall::ChangeUnitSystem(unitSystem);
  if (IQNObject* object = m_step.GetObject()) object->ChangeUnitSystem(unitSystem);
}

// With double values, lower 1, upper 10 and step 2, the value 7 gives (7 - 1) / 2 = 3 and belongs;
// 6 gives 2.5, whose floor is 2, and does not. Testing the interval first keeps values below the
// lower bound out of the division.
bool CQNIntervallStep::Contains(const CVariant& value) const {
  if (!CQNIntervall::Contains(value)) return false;
  const double steps = ((value - GetLowerKey()) / GetStepKey()).ToDouble();
  return std::floor(steps) == steps;
}

bool CQNIntervallStep::IsEmpty() const {
  if (CQNIntervall::IsEmpty()) return true;
  const CVariant step = GetStepKey();
  // Needed before the sum: with a step of 0, lower + step is just the lower bound and would not
  // exceed the upper one. With 0, 10 and a step of 2, 2 > 10 is false and the interval is not
  // empty.
  if (step.IsZero()) return true;
  return GetLowerKey() + step > GetUpperKey();
}

bool CQNIntervallStep::TestSet(const IQNSet& /*other*/) const { return true; }
