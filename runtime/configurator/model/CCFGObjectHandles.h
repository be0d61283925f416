// CCFGObjectHandles.h - the numbers by which pages name configuration objects.
//
// A page that lists configuration objects (the configuration tree) names each by a number and
// hands that number back when the user picks the object. The numbers come from this per-process
// table and never from object addresses: a page learns nothing about memory, and a number that a
// page or script makes up resolves to nothing unless it names a live object.
//
// Design notes:
//  1. A number is given on first request and stays with the object until the object is
//     destroyed (CCFGObject's destructor forgets it); numbers are never given twice.
//  2. Like all configurator work the table is used from the one thread that serves catalogue
//     requests and is not locked.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

class CCFGObject;

class CCFGObjectHandles {
public:
  // The object's number as decimal text; empty for null.
  static CLunexString HandleOf(const CCFGObject* object);
  // The live object of a number's decimal text; null for any other text.
  static CCFGObject* Resolve(const CLunexString& handle);
  // Drops the object's number.
  static void Forget(const CCFGObject* object);
};
