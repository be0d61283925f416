// CCFGObjectHandles.h - the numbers by which pages and scripts name configurator objects.
//
// A page that lists configuration objects (the configuration tree) names each by a number and
// hands that number back when the user picks the object; the configurator's script classes keep
// the number of the object they bind and accept one as a constructor argument. The numbers come
// from this per-process table and never from object addresses: a page learns nothing about
// memory, and a number that a page or script makes up resolves to nothing unless it names a live
// object. A number handed in from outside resolves only for the session the object belongs to (the
// SESSION of its configuration): every session's numbers come from the one table, so a number
// posted or passed in one session may well name an object of another.
//
// Design notes:
//  1. A number is given on first request and stays with the object until the object is
//     destroyed (the destructors of configuration objects, configuration data and configurations
//     forget it); numbers are never given twice, so a number of a destroyed object never names
//     another one.
//  2. Like all configurator work the table is used from the one thread that serves catalogue
//     requests and is not locked.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

class CCFGObject;
class IQNObject;

class CCFGObjectHandles {
public:
  // The object's number as decimal text; empty for null.
  static CLunexString HandleOf(const IQNObject* object);
  // The live configuration object of the session that a number's decimal text names; null for any
  // other text, for a number of another kind of object and for an object of another session.
  static CCFGObject* Resolve(const CLunexString& handle, const CLunexString& session);
  // The object's number (given now when it has none); 0 for null.
  static uint64_t NumberOf(const IQNObject* object);
  // The live object of the number; null for 0 and for a number of no live object. Only for a
  // number taken from NumberOf by the caller itself; a number from outside goes through the
  // session's ObjectOf.
  static IQNObject* ObjectOf(uint64_t number);
  // The live object of the number when it belongs to the session (an object of no session only
  // for the empty session, which no page or page script runs in); null otherwise.
  static IQNObject* ObjectOf(uint64_t number, const CLunexString& session);
  // The session an object belongs to: the SESSION of the configuration it is (or lies in); empty
  // for an object in no configuration, which belongs to no session.
  static CLunexString SessionOf(IQNObject* object);
  // Drops the object's number.
  static void Forget(const IQNObject* object);
};
