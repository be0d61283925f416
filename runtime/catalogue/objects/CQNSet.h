// CQNSet.h - the set interface that ranges and intervals share, and its flag byte.
//
// Kept apart from the range so that code which only reads or writes the set flags (the XML
// object form) needs neither the range nor the interval.
#pragma once

#include <cstdint>

class CVariant;

// The set interface of ranges and intervals.
class IQNSet {
public:
  virtual ~IQNSet() = default;
  virtual bool Contains(const CVariant& value) const = 0;
  virtual bool IsEmpty() const = 0;
  // Set flag 0x20; no operation of the object model interprets it.
  virtual bool HasFlag20() const = 0;
  // Set flag 0x40: the set is one interval (a range after SetInterval, a plain interval).
  virtual bool IsIntervalSet() const = 0;
  // The relation of this set to another; its meaning is each class's own (see there).
  virtual bool TestSet(const IQNSet& other) const = 0;
};

// IQNSet with a flag byte and the answers of a set that holds nothing.
class CQNSet : public IQNSet {
public:
  static constexpr uint8_t kSetFlag01 = 0x01;
  static constexpr uint8_t kSetLowerIncluded = 0x04;  // intervals: the lower bound belongs to the set
  static constexpr uint8_t kSetUpperIncluded = 0x08;  // intervals: the upper bound belongs to the set
  static constexpr uint8_t kSetFlag20 = 0x20;
  static constexpr uint8_t kSetIntervalSet = 0x40;

  bool Contains(const CVariant& /*value*/) const override { return false; }
  bool IsEmpty() const override { return true; }
  bool HasFlag20() const override { return (m_setFlags & kSetFlag20) != 0; }
  bool IsIntervalSet() const override { return (m_setFlags & kSetIntervalSet) != 0; }

  uint8_t GetSetFlags() const { return m_setFlags; }
  void SetSetFlags(uint8_t mask, bool on) { m_setFlags = on ? (m_setFlags | mask) : (m_setFlags & ~mask); }

protected:
  explicit CQNSet(uint8_t setFlags = 0) : m_setFlags(setFlags) {}
  CQNSet(const CQNSet&) = default;
  CQNSet& operator=(const CQNSet&) = default;

  uint8_t m_setFlags;
};
