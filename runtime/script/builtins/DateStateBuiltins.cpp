// DateStateBuiltins.cpp - the current date written into the store, and saved states.
//
// The date keys go under the technical-value path of the section and key arguments. Dates are
// local time and formatted in the "C" locale, whatever locale a script chose, so "TIME" reads
// the same on every machine. A saved state is a deep copy of a session-relative sub-tree under
// STATE.<name> with the path it came from under STATE_PATH.<name>; a roll-back copies it back
// and leaves it in place, so the same state can be restored again until killstate removes it.
#include "script/builtins/DateStateBuiltins.h"

#include <locale.h>
#include <time.h>

#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "script/ScriptLimits.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

constexpr const char* kDefaultTimeFormat = "%Y%m%d.%H%M%S";

CLunexString FormatTimeInCLocale(const char* format, const struct tm& moment) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  std::vector<char> buffer(64);
  while (buffer.size() <= kMaxTimeTextSize) {
    const size_t length = cLocale != static_cast<locale_t>(0)
                              ? strftime_l(buffer.data(), buffer.size(), format, &moment, cLocale)
                              : strftime(buffer.data(), buffer.size(), format, &moment);
    if (length != 0) return CLunexString(buffer.data(), length);
    buffer.resize(buffer.size() * 4);
  }
  return {};
}

// Writes the seven date keys of the current moment under the target path of arguments 1
// (section) and 2 (key) and returns the "TIME" text.
CLunexString WriteCurrentDate(QNBExecContext& context, TreeNode& call, const CLunexString& format) {
  const CLunexString section = ArgText(context, call, 1);
  const CLunexString key = ArgText(context, call, 2);
  const CLunexString target = TechValuePath(context, key, section);
  const time_t now = time(nullptr);
  struct tm moment {};
  (void)localtime_r(&now, &moment);
  const struct {
    const char* name;
    int value;
  } fields[] = {{"YEAR", moment.tm_year + 1900}, {"MONTH", moment.tm_mon + 1}, {"DAY", moment.tm_mday},
                {"HOUR", moment.tm_hour},        {"MINUTE", moment.tm_min},    {"SECOND", moment.tm_sec}};
  for (const auto& field : fields) (void)CQNSStore::SetInt(JoinStorePath(target, field.name), field.value);
  const CLunexString time = FormatTimeInCLocale(format.empty() ? kDefaultTimeFormat : format.c_str(), moment);
  (void)CQNSStore::SetString(JoinStorePath(target, "TIME"), time);
  return time;
}

void DateGetDate(QNBExecContext& context, TreeNode& call) { (void)WriteCurrentDate(context, call, ""); }

void DateGetDateString(QNBExecContext& context, TreeNode& call) {
  const CLunexString format = ArgText(context, call, 3);
  call.SetValue(OBVal(WriteCurrentDate(context, call, format)));
}

// STATE.<name> or STATE_PATH.<name> under the session path.
CLunexString StatePath(QNBExecContext& context, const char* kind, const CLunexString& name) {
  return SinglePath(context, JoinStorePath(kind, name));
}

void StateSave(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  const CLunexString path = ArgText(context, call, 2);
  const CLunexString copy = StatePath(context, "STATE", name);
  (void)CQNSStore::Remove(copy);
  (void)CQNSStore::Copy(SinglePath(context, path), copy);
  (void)CQNSStore::SetString(StatePath(context, "STATE_PATH", name), path);
}

void StateRollback(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  CLunexString path;
  if (!CQNSStore::GetString(StatePath(context, "STATE_PATH", name), path) || path.empty()) return;
  const CLunexString target = SinglePath(context, path);
  (void)CQNSStore::Remove(target);
  (void)CQNSStore::Copy(StatePath(context, "STATE", name), target);
}

void StateKill(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  (void)CQNSStore::Remove(StatePath(context, "STATE", name));
  (void)CQNSStore::Remove(StatePath(context, "STATE_PATH", name));
}

constexpr SBuiltinRow kDateStateBuiltins[] = {
    {"getdate", false, 2, true, DateGetDate}, {"getdatestring", true, 3, true, DateGetDateString},
    {"savestate", false, 2, true, StateSave}, {"rollback", false, 1, true, StateRollback},
    {"killstate", false, 1, true, StateKill},
};

const CBuiltinTable g_dateStateBuiltins(kDateStateBuiltins);

}  // namespace

[[gnu::section(".text.startup")]] int LinkDateStateBuiltins() {
  return static_cast<int>(g_dateStateBuiltins.Size());
}

}  // namespace QNB
