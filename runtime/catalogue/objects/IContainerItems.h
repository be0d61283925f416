// IContainerItems.h - the entries of a container, for code that only reads them.
//
// The XML formatter writes the entries of every kind of container; it reaches them through this
// view instead of knowing the container classes, so the formatters stay below the object classes
// that use them. The view hands out each entry once, in the container's own order, and changes
// nothing.
#pragma once

class CLunexString;
class CVariant;

class IContainerItemVisitor {
public:
  virtual ~IContainerItemVisitor() = default;
  virtual void VisitItem(const CLunexString& name, const CVariant& value) = 0;
};

class IContainerItems {
public:
  virtual ~IContainerItems() = default;
  // Calls the visitor once per entry, in the order the container keeps its entries.
  virtual void VisitItems(IContainerItemVisitor& visitor) const = 0;
};
