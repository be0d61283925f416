// CQNIntervall.h - intervals and intervals with a step, the set elements of value ranges.
//
// An interval has a lower and an upper bound ("LBOUND", "UBOUND"), each inclusive or not (set
// flags 0x04 and 0x08). A bound is a plain value or an object (an attribute or technical value
// made from the range's owner); an object bound belongs to the interval only while its owner link
// points to the interval, and the interval destroys exactly those bounds. Wherever bounds are
// compared, an object bound stands for its key value (its GetKeyValue): an object has no number of
// its own, and comparing its empty text would put every number outside the interval.
//
// The step interval adds a step ("STEP"): a value belongs to it when it lies in the interval and
// is a whole number of steps above the lower bound. A step of 0 makes every value of the interval
// a member (the quotient is the largest double, a whole number), while the interval counts as
// empty; nothing here ever walks an interval step by step.
#pragma once

#include "catalogue/objects/CQNRange.h"

class CQNIntervall : public IQNObject, public CQNSet {
public:
  // Both bounds empty (type 0) and excluded; set flag 0x40.
  CQNIntervall();
  CQNIntervall(const CVariant& lower, const CVariant& upper, bool lowerIncluded, bool upperIncluded);
  // Flags copied; an object bound copied by the factory (owned by the copy), a plain one as it is.
  // The copy is a free object.
  CQNIntervall(const CQNIntervall& other);
  // The same into this interval, whose owned object bounds are destroyed first.
  CQNIntervall& operator=(const CQNIntervall& other);
  // Destroys the owned object bounds.
  ~CQNIntervall() override;

  // --- IQNObject ---
  IQNObject* Clone() const override { return new CQNIntervall(*this); }
  int GetTypeId() const override { return kObjTypeIntervall; }
  // "TYPE" INT of the type id; "LBOUND"/"UBOUND" a copy of the bound, or an object bound's answer
  // for the rest. Anything else, the empty name included, false.
  [[nodiscard]] bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  // GetValue through the format (the value's plain text without one); empty when it fails.
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  // "LBOUND"/"UBOUND": the bound := the value (an owned object bound it held is destroyed), or an
  // object bound's answer for the rest. Anything else false.
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  // "LBOUND"/"UBOUND": a plain bound takes the text by a strict parse into its own type; with a
  // rest an object bound answers. An object bound without a rest refuses (false, unchanged): it
  // has no type the text could be parsed into.
  [[nodiscard]] bool SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* context) override;
  // A copy of the lower bound.
  CVariant GetKeyValue(IQNContext* context) override;
  CVariant GetValueCopy(const CLunexString& name, IQNContext* context) override;
  // False: an interval has no list of values.
  [[nodiscard]] bool GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                  IQNContext* context) override;
  // Passed to object bounds.
  void ChangeUnitSystem(const CLunexString& unitSystem) override;
  // Passed to object bounds; the sum of their answers.
  int SetProfileUnit(const CLunexString& profile, const CLunexString& unit) override;

  bool IsLowerIncluded() const { return (m_setFlags & kSetLowerIncluded) != 0; }
  bool IsUpperIncluded() const { return (m_setFlags & kSetUpperIncluded) != 0; }

  // --- IQNSet ---
  // (lower included ? v >= lower : v > lower) and (upper included ? v <= upper : v < upper), with
  // the comparisons of CVariant.
  bool Contains(const CVariant& value) const override;
  // True when a bound is untyped; otherwise lower > upper with both bounds included, else
  // lower >= upper.
  bool IsEmpty() const override;
  // For another interval: true when it lies wholly above or below this one, where two bounds that
  // meet count as lying apart when both are included (">=" / "<=") and as overlapping otherwise
  // (">" / "<"): [0,5] and [5,9] answer true, [0,5) and (5,9] false. For a range: true when every
  // set element passes this test and this interval contains none of its other elements. Any
  // other set: true.
  bool TestSet(const IQNSet& other) const override;

  // --- Access for the range ---
  const CVariant& GetLowerBound() const { return m_lower; }
  const CVariant& GetUpperBound() const { return m_upper; }
  // The bound as compared: an object bound's key value, a plain bound itself.
  CVariant GetLowerKey() const;
  CVariant GetUpperKey() const;
  // Both bounds and inclusive flags replaced (owned object bounds destroyed first).
  void SetBounds(const CVariant& lower, const CVariant& upper, bool lowerIncluded, bool upperIncluded);

protected:
  // Interval with the given set flags and empty bounds (the step interval's default).
  explicit CQNIntervall(uint8_t setFlags);

  // The named bound ("LBOUND", "UBOUND", for the step interval also "STEP"), or null.
  virtual CVariant* FindBound(const CLunexString& name);
  // Replaces a bound, destroying an owned object it held unless the value holds the same object.
  void ReplaceBound(CVariant& bound, const CVariant& value);
  // Destroys the bound's object when it belongs to this interval; the bound becomes empty.
  void ReleaseBound(CVariant& bound);
  // A copy of the source bound for this interval: an object copied by the factory and owned here.
  CVariant CopyBound(const CVariant& source);

  CVariant m_lower;
  CVariant m_upper;
};

class CQNIntervallStep : public CQNIntervall {
public:
  // Empty bounds and step; only the lower bound included (set flag 0x04).
  CQNIntervallStep();
  CQNIntervallStep(const CVariant& lower, const CVariant& upper, const CVariant& step);
  // As the interval's copy; the step is copied as the bounds are, so that an object step owned by
  // the source does not vanish with it.
  CQNIntervallStep(const CQNIntervallStep& other);
  CQNIntervallStep& operator=(const CQNIntervallStep& other);
  // Destroys the owned object bounds and an owned object step.
  ~CQNIntervallStep() override;

  IQNObject* Clone() const override { return new CQNIntervallStep(*this); }
  int GetTypeId() const override { return kObjTypeIntervallStep; }
  // Also passed to an object step.
  void ChangeUnitSystem(const CLunexString& unitSystem) override;

  // The interval contains the value and (value - lower) / step is a whole number, tested exactly
  // (floor(q) == q). A step of 0 gives the largest double and a step that is no number gives 0,
  // both whole numbers.
  bool Contains(const CVariant& value) const override;
  // True when the interval is empty, the step IsZero, or lower + step > upper.
  bool IsEmpty() const override;
  // Always true.
  bool TestSet(const IQNSet& other) const override;

  const CVariant& GetStep() const { return m_step; }
  // The step as compared: an object step's key value, a plain step itself.
  CVariant GetStepKey() const;

protected:
  CVariant* FindBound(const CLunexString& name) override;

private:
  CVariant m_step;
};
