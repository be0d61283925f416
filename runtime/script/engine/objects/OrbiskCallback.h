// OrbiskCallback.h - the host's handle on a script handler: an object whose methods handle
// events, or a single function.
//
// Host code writes the data of an event into members of the handler object (SetMember), runs
// the handler by the event's key (Invoke) and reads results back (GetMember); no arguments are
// passed. The callback holds its own reference to the handler object, so the object stays
// alive when the script value it came from is reassigned or released. The execution context
// is not owned: it must outlive every Invoke.
#pragma once

#include <cstdint>
#include <memory>

#include "script/engine/values/OBVal.h"

class QNBExecContext;

class OrbiskCallback {
public:
  // The value of `this` in the context's current scope becomes the handler; when it is no
  // object the callback is empty.
  explicit OrbiskCallback(QNBExecContext& context);
  // A callback that calls the function value (when it holds one) instead of looking up
  // members; empty otherwise.
  OrbiskCallback(QNBExecContext& context, const QNB::OBVal& function);
  // A callback whose handler is the given object (a program object's own script value); empty
  // when the value is no object.
  static std::unique_ptr<OrbiskCallback> ForObject(QNBExecContext& context, const QNB::OBVal& object);
  OrbiskCallback(const OrbiskCallback&) = default;
  OrbiskCallback& operator=(const OrbiskCallback&) = delete;
  virtual ~OrbiskCallback();

  // No handler object and no function.
  bool IsEmpty() const noexcept { return !m_handler.IsObject() && !m_function.HasFunction(); }

  // Runs the handler for the event. With a function: calls it with the event key's name as
  // its argument and answers the truth of its result. Otherwise: the handler's member of that
  // key, when it is a script function or a class method, runs with the handler as `this`;
  // true when a handler ran.
  [[nodiscard]] bool Invoke(int32_t eventKey);

  // Writes a copy of the value as the handler object's member (nothing when empty).
  void SetMember(int32_t key, const QNB::OBVal& value);
  // A copy of the handler object's member; integer 0 when missing.
  QNB::OBVal GetMember(int32_t key) const;

private:
  QNBExecContext& m_context;
  QNB::OBVal m_handler;   // the handler object (a shared reference to its table) or undefined
  QNB::OBVal m_function;  // the function to call instead, or undefined
};
