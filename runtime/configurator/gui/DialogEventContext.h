// DialogEventContext.h - the dispatch of one page event to the application's event handler.
//
// The page's event handling opens one context per event, with the session path and the dialog's
// own name as the action, runs the dialog's event actions and then calls Run with the event's name.
// Run hands the event to the handler the application installed (its catalogue's OnEvent); when the
// handler answers false the session's "DOACTION" becomes "false", so no new page is rendered. A
// context without an action (empty or "0"), one already run, or a handler that throws sets the
// session's submit event "QNSUBMITEVENT" to "DO_NOTHING". Without an installed handler an event
// with an action is logged and dropped.
#pragma once

#include "foundation/text/CLunexString.h"

class DialogEventContext {
public:
  // Answers whether the event was handled well (false: no new page).
  using EventHandler = bool (*)(const CLunexString& sessionPath, const CLunexString& event,
                                const CLunexString& dialogId);

  DialogEventContext(const CLunexString& sessionPath, const CLunexString& action)
      : m_action(action), m_sessionPath(sessionPath) {}

  // The action is not empty and not "0".
  bool HasAction() const { return !m_action.empty() && m_action != "0"; }
  // Dispatches the event once; the action is cleared afterwards.
  void Run(const CLunexString& event);

  // The application's handler (null: none). Set at start-up, before the first request.
  static void SetEventHandler(EventHandler handler);

private:
  void SetSubmitEventDoNothing() const;

  CLunexString m_action;
  CLunexString m_sessionPath;
};
