// CCFGObjectHandles.cpp - the per-process table of configurator object numbers.
#include "configurator/model/CCFGObjectHandles.h"

#include <charconv>
#include <string>
#include <unordered_map>

#include "configurator/model/CCFGObject.h"

namespace {

// Gives objects process-wide numbers that can travel as decimal text and be turned back into
// pointers. The two maps mirror each other: NumberOf fills both on first request, Forget empties
// both, and the lookups between them only read. The table does not own the objects, so an object
// must be forgotten before its address becomes invalid.
struct CHandleTable {
  std::unordered_map<const IQNObject*, uint64_t> numbers;
  std::unordered_map<uint64_t, IQNObject*> objects;
  uint64_t next = 1;
};

CHandleTable& HandleTable() {
  static CHandleTable table;
  return table;
}

}  // namespace

uint64_t CCFGObjectHandles::NumberOf(const IQNObject* object) {
  if (object == nullptr) return 0;
  CHandleTable& table = HandleTable();
  auto found = table.numbers.find(object);
  if (found == table.numbers.end()) {
    // The counter only rises, so a forgotten number is not handed out again: an object numbered 1,
    // forgotten and asked for again gets a new, higher number.
    const uint64_t number = table.next++;
    found = table.numbers.emplace(object, number).first;
    table.objects.emplace(number, const_cast<IQNObject*>(object));
  }
  return found->second;
}

IQNObject* CCFGObjectHandles::ObjectOf(uint64_t number) {
  const auto found = HandleTable().objects.find(number);
  return found != HandleTable().objects.end() ? found->second : nullptr;
}

IQNObject* CCFGObjectHandles::ObjectOf(uint64_t number, const CLunexString& session) {
  IQNObject* object = ObjectOf(number);
  // The session is read from the object's configuration at each call, not stored with the number.
  return object != nullptr && SessionOf(object) == session ? object : nullptr;
}

CLunexString CCFGObjectHandles::SessionOf(IQNObject* object) {
  if (object == nullptr) return CLunexString();
  IQNObject* configuration =
      object->GetTypeId() == kObjTypeConfiguration ? object : object->GetOwner(kObjTypeConfiguration);
  return configuration != nullptr ? configuration->GetValueText("SESSION", nullptr, nullptr) : CLunexString();
}

CLunexString CCFGObjectHandles::HandleOf(const IQNObject* object) {
  if (object == nullptr) return CLunexString();
  return CLunexString(std::to_string(NumberOf(object)));
}

CCFGObject* CCFGObjectHandles::Resolve(const CLunexString& handle, const CLunexString& session) {
  uint64_t number = 0;
  const char* end = handle.data() + handle.size();
  const auto [stop, error] = std::from_chars(handle.data(), end, number);
  // The whole text must be a number: "12x" parses as 12 but stops before the x, and an overflowing
  // value sets error.
  if (handle.empty() || error != std::errc() || stop != end) return nullptr;
  return dynamic_cast<CCFGObject*>(ObjectOf(number, session));
}

void CCFGObjectHandles::Forget(const IQNObject* object) {
  CHandleTable& table = HandleTable();
  const auto found = table.numbers.find(object);
  if (found == table.numbers.end()) return;
  // Needs the number held in found, so this erase must come before the one that invalidates the
  // iterator.
  table.objects.erase(found->second);
  table.numbers.erase(found);
}
