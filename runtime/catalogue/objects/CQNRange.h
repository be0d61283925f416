// CQNRange.h - value ranges: the allowed values of an attribute, their sets, iterator and events.
//
// A range is an ordered list of CVariant elements: plain values, objects made from the owning
// attribute, and intervals (CQNIntervall.h). Each element carries the state flags the configurator
// and the page builders read (selected, hidden, disabled). Ranges and intervals share the small set
// interface IQNSet (contains, empty, relation to another set).
//
// Ownership invariants:
//  1. An object element belongs to the range only while its owner link points to the range; the
//     range destroys exactly those (through the object factory) when they are replaced, removed,
//     or when the range is cleared or destroyed. An object owned by someone else is only listed.
//  2. A free object (no owner) that enters the element list through the array's own operations is
//     adopted: its owner becomes the range, so every owned element is visible by its owner link.
//  3. An object never becomes an element of itself or of a range it (indirectly) owns; such an
//     insertion is refused, since the two would destroy each other.
#pragma once

#include <cstdint>
#include <vector>

#include "catalogue/objects/CQNSet.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNObject.h"
#include "foundation/text/CLunexString.h"

class CQNIntervall;

// A growable array of values that owns the object elements its holder owns (invariants 1, 2).
// The holder is the catalogue object the array belongs to (the range); an array without holder
// owns the free objects it holds.
class CVariantArrayEx {
public:
  CVariantArrayEx() = default;
  // Destroys the owned object elements.
  virtual ~CVariantArrayEx();
  CVariantArrayEx(const CVariantArrayEx&) = delete;
  CVariantArrayEx& operator=(const CVariantArrayEx&) = delete;

  int GetSize() const { return static_cast<int>(m_elements.size()); }
  // The element at the position, or null outside 0 .. size-1.
  CVariant* GetElement(int position);
  const CVariant* GetElement(int position) const;
  // Appends the value and answers its position; -1 (nothing appended) for an object that would
  // own the holder (invariant 3).
  int Add(const CVariant& value);
  // Inserts before the position (a position at or beyond the size appends); answers the position
  // of the new element, or -1 as Add.
  int InsertAt(int position, const CVariant& value);
  // Replaces the element, destroying an owned object it held (unless the value holds the same
  // object); false outside the array or for a refused object.
  [[nodiscard]] bool SetAt(int position, const CVariant& value);
  // Removes the element, destroying an owned object; false outside the array.
  [[nodiscard]] bool RemoveAt(int position);
  // Grows with empty values or shrinks (destroying owned objects) to exactly n elements; false
  // and no change for a negative n or one above kMaxRangeElements.
  [[nodiscard]] bool SetSize(int n);
  // Destroys every owned object element and empties the array.
  void Clear();
  // The position of the first element equal to the text read strictly in the type of the first
  // element's key value (an object element's GetKeyValue, a plain element's own type); object
  // elements compare by their key value. The size (the end) when none is equal or the array is
  // empty. A strict read keeps a word from matching the number 0.
  int Find(const CLunexString& text) const;

protected:
  void SetElementHolder(IQNObject* holder) { m_elementHolder = holder; }
  // True when the element holds an object that belongs to this array's holder.
  bool IsOwnedElement(const CVariant& element) const;
  // Destroys the element's object when the array owns it; the element itself stays.
  void DestroyOwnedObject(const CVariant& element);
  // Invariants 2 and 3 for a value about to enter the array: false for an object that must not
  // become an element; a free object gets the holder as owner.
  [[nodiscard]] bool AdoptObject(const CVariant& value);

private:
  std::vector<CVariant> m_elements;
  IQNObject* m_elementHolder = nullptr;
};

// The ordering predicate every range carries; its text is kept and copied, nothing reads it.
class CStdCompareSimpleRange {
public:
  bool operator()(const CVariant& a, const CVariant& b) const { return a < b; }
  const CLunexString& GetText() const { return m_text; }
  void SetText(const CLunexString& text) { m_text = text; }

private:
  CLunexString m_text;
};

// The value range (object type 55). Names are split at the first '.'; a position is the text "0"
// or a decimal number without leading zeros below the number of elements.
class CQNRange : public CVariantArrayEx, public CQNSet, public IQNObject, public IIterable {
public:
  CQNRange();
  // Copies the elements in order (object elements by the factory, owned by the copy, keeping the
  // source element's tag word), the set flags, key text, comparator text and the two numbers. The
  // copy is a free object whose source range is itself.
  CQNRange(const CQNRange& other);
  CQNRange& operator=(const CQNRange&) = delete;
  // Destroys the owned object elements and a source range that is another range.
  ~CQNRange() override;

  // --- IQNObject ---
  IQNObject* Clone() const override { return new CQNRange(*this); }
  int GetTypeId() const override { return kObjTypeRange; }
  // "" the range; "TYPE" INT 55; "ITERATOR" a new CQNRangeIterator over the source range as a
  // type-13 value holding an IIterator pointer (the caller deletes it); "SIZE" UINT; "OWNER.<rest>" the
  // owner's answer;
  // "<n>" a copy of element n (true when its tag word is not 0), "<n>.CHECKED" BOOL of its
  // selected flag, "<n>.<rest>" an object element's answer; "MIN"/"MAX" the first/last element
  // or the lower/upper bound of an interval there (an object answers the rest); "MIN_INCL" and
  // "MAX_INCL" that bound's inclusive flag (true when the element is no interval).
  [[nodiscard]] bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  // A position: an object element's text of the rest, a plain element through the format (its
  // plain text without one). Other names: GetValue, then the same. An empty text for the empty
  // name (the range itself has no text of its own) and whenever GetValue fails.
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  // "SIZE" grows to the value's ToLong elements (false when the range is already that large);
  // "<n>.CHECKED" sets element n's selected flag and lets the owner select it (or nothing, for
  // false); "<n>" replaces element n (an object value becomes owned); "<n>.<rest>" goes to an
  // object element, a plain element first becoming an empty container. Anything else false.
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  // The empty name re-fills the range from a list text (FillFromListText); "SIZE" as SetValue;
  // "<n>.CHECKED" selects when the text is "true" in any case; "<n>" replaces an object element
  // by a STRING of the text, or parses the text strictly into a plain element's type;
  // "<n>.<rest>" as SetValue.
  [[nodiscard]] bool SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* context) override;
  // STRING of the key text.
  CVariant GetKeyValue(IQNContext* context) override;
  CVariant GetValueCopy(const CLunexString& name, IQNContext* context) override;
  // One text per element: an object element's text of the name, a plain element's through the
  // format; true when the list is not empty.
  [[nodiscard]] bool GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                  IQNContext* context) override;
  // True only when the mask contains the selected flag and some element carries it.
  bool TestFlags(uint32_t mask) const override;
  // The name's first part must be a position: an object element's HasValue of the rest, else the
  // element's present flag.
  bool HasValue(const CLunexString& name) const override;
  void ChangeUnitSystem(const CLunexString& unitSystem) override;
  int SetProfileUnit(const CLunexString& profile, const CLunexString& unit) override;

  // --- IQNSet ---
  // Some element contains the value: a set element by its Contains, another object element by
  // equality with its key value, a plain element by equality.
  bool Contains(const CVariant& value) const override;
  // True when no element has a type code other than 0.
  bool IsEmpty() const override;
  // True when every element passes: a set element must answer TestSet (other) true, any other
  // element (an object by its key value) must be contained in the other set.
  bool TestSet(const IQNSet& other) const override;

  // --- IIterable ---
  // A new iterator over the source range, owned by the caller.
  IIterator* CreateIterator() override;
  int GetCount() const override { return GetSize(); }

  // --- The range's own operations ---
  // Sets or clears set flag 0x01.
  void SetFlag01(bool on) { SetSetFlags(kSetFlag01, on); }
  // The range that "ITERATOR" walks: the range itself unless another was given.
  CQNRange* GetSourceRange() const { return m_sourceRange; }
  // The position of the first element that contains or equals the value (as Contains), or -1.
  int IndexOf(const CVariant& value) const;
  // Makes the range one interval [min, max] with the inclusive flags: a range that is exactly one
  // interval changes its bounds, any other loses every element and gets one new interval. Sets
  // set flag 0x40. Always true.
  [[nodiscard]] bool SetInterval(const CVariant& min, const CVariant& max, bool minIncluded,
                                 bool maxIncluded);
  // The lower (upper) bound and its inclusive flag of a range with flag 0x40 that is exactly one
  // interval; otherwise an empty value, false.
  [[nodiscard]] bool GetMin(bool& included, CVariant& value) const;
  [[nodiscard]] bool GetMax(bool& included, CVariant& value) const;
  // Appends a copy of element n (an object copied by the factory, owned by this range); false
  // when n is outside the range or the object could not be copied.
  [[nodiscard]] bool AppendCopy(int position);
  // Inserts such a copy right after element n and answers its position; the size (the end) when
  // n is outside the range or the object could not be copied.
  int InsertCopy(int position);
  // Re-fills the range from a list text such as "1,2,[5,9]": tokens separated by ','; a token
  // beginning with '[' and the next one ending in ']' make one interval with both bounds
  // included (a following token is skipped when that next one had no ']'). With an owner, every
  // element and bound is a new object shaped like the owner (factory mode 1) whose "RAW" takes the
  // text; without, an element is a STRING of the text without the present flag (the text parsed
  // strictly as an object) and a bound a DOUBLE parsed strictly. False when an object could not
  // be made; the elements made so far stay.
  [[nodiscard]] bool FillFromListText(const CLunexString& text);

  // The range's name. An attribute becomes the owner of a range assigned to it only when the key
  // text is empty: named ranges are shared through the data description server.
  const CLunexString& GetKeyText() const { return m_keyText; }
  void SetKeyText(const CLunexString& keyText) { m_keyText = keyText; }
  CStdCompareSimpleRange& GetComparator() { return m_comparator; }
  // Two numbers kept and copied with the range; no operation of the object model reads them.
  void GetNumbers(int& first, int& second) const {
    first = m_firstNumber;
    second = m_secondNumber;
  }
  void SetNumbers(int first, int second) {
    m_firstNumber = first;
    m_secondNumber = second;
  }

  // The interval element n, or null when it holds no interval.
  CQNIntervall* GetIntervalAt(int position) const;

private:
  // The element's object when the name's first part is a position, with the rest split off.
  [[nodiscard]] bool SplitPosition(const CLunexString& name, int& position, CLunexString& rest) const;
  // Sets element n's selected flag and tells the owner to select it (or nothing).
  bool CheckElement(int position, bool selected);
  // "SIZE": grows to the size; false when the range is that large already or the size is beyond
  // kMaxRangeElements.
  [[nodiscard]] bool GrowToSize(int32_t size);
  // The value a "MIN" or "MAX" request reads: the first or last element, or that interval's bound.
  [[nodiscard]] bool GetBoundValue(bool lower, const CLunexString& rest, CVariant& value,
                                   IQNContext* context);
  // A copy of element n for this range (an object copied by the factory and owned here, with the
  // element's tag word); false when n is outside or the object could not be copied.
  [[nodiscard]] bool CopyElement(int position, CVariant& copied);
  // Element n replaced by a new empty container that answers the rest; false when none is made.
  IQNObject* ReplaceByContainer(int position);
  // A new element or bound made from the text (FillFromListText); false when no object was made.
  [[nodiscard]] bool MakeListValue(const CLunexString& text, IQNObject* prototype, IQNObject* holder,
                                   bool bound, CVariant& value);

  CQNRange* m_sourceRange;
  CLunexString m_keyText;
  CStdCompareSimpleRange m_comparator;
  int m_firstNumber = 0;
  int m_secondNumber = 0;
};

// A cursor over the elements of a range. The range must outlive the iterator; a range that
// shrinks under it leaves the cursor at the end.
class CQNRangeIterator : public IIterator {
public:
  explicit CQNRangeIterator(CQNRange& range) : m_range(range) {}

  [[nodiscard]] bool First() override;
  [[nodiscard]] bool Next() override;
  // Always false: a range iterator does not jump.
  [[nodiscard]] bool GoTo(int position) override;
  [[nodiscard]] bool Previous() override;
  [[nodiscard]] bool Last() override;
  bool IsEnd() const override;
  // Always false: the iterator only reads.
  [[nodiscard]] bool SetValue(const CLunexString& fieldName, const CVariant& value) override;
  [[nodiscard]] bool SetValueText(const CLunexString& fieldName, const CLunexString& text) override;
  // The field of an object element, or a plain element itself; an empty text at the end and for
  // a range that is one interval.
  CLunexString GetValueText(const CLunexString& fieldName, IFormat* format) override;
  // The same as a value; false at the end, for an interval range and for a null object element.
  [[nodiscard]] bool GetValue(const CLunexString& fieldName, CVariant& value) override;

  // The element under the cursor, or null at the end.
  CVariant* GetCurrentElement() const { return m_range.GetElement(m_position); }

private:
  CQNRange& m_range;
  int m_position = 0;
};

// The notification events of the data server's container tree.
class IQNEvent {
public:
  virtual ~IQNEvent() = default;
  virtual int GetKind() const = 0;
  virtual void* GetSource() const = 0;
  [[nodiscard]] virtual bool GetValue(CVariant& /*value*/) const { return false; }
  [[nodiscard]] virtual bool SetValue(const CVariant& /*value*/) { return false; }
};

class CQNEvent : public IQNEvent {
public:
  CQNEvent(void* source, int kind) : m_source(source), m_kind(kind) {}
  int GetKind() const override { return m_kind; }
  void* GetSource() const override { return m_source; }

private:
  void* m_source;
  int m_kind;
};
