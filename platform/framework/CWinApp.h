// CWinApp.h - the application base: the start-up and shut-down operations and an event loop.
//
// The program's application object derives from this class and overrides its operations; the
// program's main() calls InitInstance, then Run while the application wants a loop, then
// ExitInstance. Run is a plain event loop over a queue guarded by a mutex and a condition
// variable: any thread may post an event, the loop hands each to OnEvent on its own thread in the
// order posted and returns when it takes the event "exit". While the queue is empty the loop calls
// OnIdle with a count that starts at 0 and grows by one per call, until OnIdle answers false; then
// it sleeps until the next event, after which idle processing starts again at 0. Nothing in the
// loop waits for a user.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class CWinApp {
public:
  // The event that ends Run.
  static constexpr const char* kExitEvent = "exit";

  CWinApp() = default;
  virtual ~CWinApp() = default;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Start-up; false ends the program without an event loop.
  virtual bool InitInstance() { return true; }
  // The event loop (see the file comment); answers 0 when "exit" ends it.
  virtual int Run();
  // Idle work while no event waits; true asks for another call.
  virtual bool OnIdle(long /*count*/) { return false; }
  // Shut-down; answers the program's exit status.
  virtual int ExitInstance() { return 0; }

  // Queues an event for the loop; safe from any thread, also before Run starts.
  void PostEvent(const std::string& event);

  // The program's arguments as main() received them (argv[0] first).
  void SetArguments(int argc, const char* const* argv);
  void SetArguments(std::vector<std::string> arguments) { m_arguments = std::move(arguments); }
  const std::vector<std::string>& GetArguments() const { return m_arguments; }

protected:
  // Handles one posted event other than "exit"; nothing by default.
  virtual void OnEvent(const std::string& /*event*/) {}

private:
  std::mutex m_queueLock;
  std::condition_variable m_queueSignal;
  std::deque<std::string> m_queue;
  std::vector<std::string> m_arguments;
};
