// ObjectClassTable.h - the rows the object factory makes catalogue objects from.
//
// The factory knows no class of its own: it finds the row of a type id and calls the row's
// functions. The table (classes/ObjectClassTable.cpp) includes the header of every class and so
// stands above all of them, while the factory stays below: any object class may include the
// factory without the factory including it back. The table is a plain function the factory
// calls, so the linker always keeps it; nothing registers itself at start-up.
#pragma once

#include <span>

class IQNObject;

struct CObjectClassRow {
  int typeId;
  // A new object of the class in its default state.
  IQNObject* (*create)();
  // A copy made by the class's copy constructor; null when the source is not of the class.
  IQNObject* (*copy)(const IQNObject& source);
  // Gives a new object of the class the shape of the source (CQNObjectFactory::kCreateShaped);
  // null for classes that take nothing from the source.
  void (*shape)(IQNObject& created, const IQNObject& source);
};

// One row per type id that names a class; ids without a row give no object.
std::span<const CObjectClassRow> GetObjectClassTable();
