// DateClass.h - Date: a point in time for scripts, in whole seconds plus a millisecond part, with
// its local and UTC calendar fields, its text forms and free formatting.
//
// It follows the shape of the script language's Date but keeps rules of its own: months count
// from 0; a setter replaces a field out of range by a fixed value instead of carrying it into the
// next field (a year below 1970 becomes 1970, a month 0, a day 1, the others 0); and the object
// is set to now when it is made, whatever the constructor arguments (a script sets it with the
// method "Date").
//
// Local fields are the C library's local break-down of the time (TZ), UTC fields its UTC
// break-down; setting UTC fields converts them exactly (timegm), whatever the daylight-saving
// state of the moment the object was made. The zone offset that getTimezoneOffset answers is the
// one computed when the object was set to now.
//
// Texts are written in the "C" locale, or in the runtime's user locale when asked, never in the
// process locale; a text of 256 bytes or more is given as "".
#pragma once

#include <cstdint>
#include <ctime>

#include "foundation/text/CLunexString.h"
#include "script/bindings/ObjectBind.h"
#include "script/engine/values/OBVal.h"

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class ArgSymt;

// The current time in seconds since the epoch and the millisecond field of the current time.
using DateClock = void (*)(int64_t& seconds, int& milliseconds);
// Replaces the clock every Date reads "now" from; null restores the system clock. For tests.
void SetDateClock(DateClock clock) noexcept;

class Bind_Date final : public ObjectBind {
public:
  // The class factory.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  // Publishes the static functions "UTC" and "getTime" on the class value.
  static void AddStatics(QNBExecContext* context, OBVal* classValue);
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  // Time, milliseconds and zone offset from the clock.
  void InitialiseToNow();

  void SetFromArguments(ArgSymt& arguments);
  // The seconds of the UTC fields from the arguments (from the year on, the rest this date's
  // own), the date unchanged: an integer, or its decimal text beyond 32 bits.
  OBVal UtcSeconds(ArgSymt& arguments);
  // Milliseconds since the epoch.
  double GetTime() const;
  // Above 2147483647 milliseconds, else seconds.
  void SetTime(int64_t value);
  // The strftime text of the local (or with utc the UTC) fields in the "C" or the user locale;
  // "" for a text of kMaxDateTextBytes (ScriptLimits.h) or more.
  CLunexString Format(const CLunexString& format, bool userLocale, bool utc);

  // Sets the fields from index start (0 year .. 6 milliseconds) on from the arguments.
  void SetFields(ArgSymt& arguments, int start, bool utc);
  // One field of the local or UTC break-down (0 year .. 5 seconds).
  int GetField(int field, bool utc);

  int64_t GetSeconds() const noexcept { return m_time; }
  int GetMilliseconds() const noexcept { return m_milliseconds; }
  int GetTimezoneOffset() const noexcept { return m_zoneOffset / 60; }

private:
  // The local or UTC break-down of the time into the calendar scratch; zero fields when the C
  // library cannot break it down.
  void BreakDown(bool utc);

  std::tm m_calendar{};
  int64_t m_time = 0;
  int32_t m_zoneOffset = 0;
  int m_milliseconds = 0;
};

}  // namespace QNB
