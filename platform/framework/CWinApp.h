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
//
// One-shot timers: SetTimer (from any thread) arms a timer by id, replacing one of the same id;
// once it is due the loop removes it and calls OnTimer on its own thread. Waiting events come
// before due timers, due timers (earliest first, then in the order armed) before idle calls, and
// each timer, like each event, starts idle processing again at 0. Timers count in the time of the
// loop's clock (CLoopClock), which does the waiting as well, so that a test's clock can jump to
// the next due timer instead of sleeping. Timers still armed when "exit" ends the loop never run.
//
// Descriptor watches: WatchDescriptor (on the loop's thread) names a descriptor and a callback
// that the loop calls on its own thread whenever the descriptor is readable (or hung up). A
// watching thread polls the watched descriptors with a wake-up pipe and marks the ready ones; a
// ready descriptor is not polled again until the loop has taken its mark, just before the call,
// so the callback must read what it wants before it returns (a call that finds nothing is
// harmless). Waiting events come first, then ready descriptors in the order watched, then due
// timers. Woken ready descriptors count as a reason to stop waiting, so a test clock that
// jumps only when woken() answers false never jumps past bytes that wait to be read.
//
// RunUntil runs the same loop nested, on the loop's thread, and returns once its condition holds
// (looked at before the first round and after every event, call and timer); a window's wait for a
// command to end or a modal dialog. It answers false when it took "exit", which it puts back so
// that the loops around it end too.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CPollWakeup;

// The time the loop's timers are measured in, and the loop's wait for work. The base class is the
// system's steady clock; a test derives one that moves its time to a due timer at once.
class CLoopClock {
public:
  using TimePoint = std::chrono::steady_clock::time_point;

  CLoopClock() = default;
  virtual ~CLoopClock() = default;
  CLoopClock(const CLoopClock&) = delete;
  CLoopClock& operator=(const CLoopClock&) = delete;

  virtual TimePoint Now() { return std::chrono::steady_clock::now(); }
  // Waits on the signal with the lock held (as condition_variable::wait does) until woken()
  // answers true or, when due is given, the time has reached it; returns early without harm.
  virtual void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& signal, const TimePoint* due,
                    const std::function<bool()>& woken);
};

class CWinApp {
public:
  // The event that ends Run.
  static constexpr const char* kExitEvent = "exit";

  CWinApp();
  virtual ~CWinApp();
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

  // Arms the one-shot timer id to become due delayMs milliseconds (0 and below: at once) from the
  // clock's now, replacing a timer of that id that is still armed; safe from any thread.
  void SetTimer(unsigned id, int delayMs);
  // Disarms the timer id when it is still armed; safe from any thread.
  void KillTimer(unsigned id);
  // The clock the timers run on; null gives back the steady clock. The clock must outlive every
  // Run that uses it; set it before Run starts.
  void SetClock(CLoopClock* clock);
  CLoopClock& GetClock() const { return *m_clock; }

  // Calls onReadable on the loop's thread while the descriptor is readable (see the file comment),
  // replacing a watch of the same descriptor. The descriptor must stay open until it is unwatched.
  void WatchDescriptor(int descriptor, std::function<void()> onReadable);
  // Ends the watch of the descriptor; a mark already set for it is dropped. Returns once the
  // watching thread no longer polls it, so the caller may close it at once.
  void UnwatchDescriptor(int descriptor);
  // The nested run of the file comment.
  [[nodiscard]] bool RunUntil(const std::function<bool()>& done);

  // The program's arguments as main() received them (argv[0] first).
  void SetArguments(int argc, const char* const* argv);
  void SetArguments(std::vector<std::string> arguments) { m_arguments = std::move(arguments); }
  const std::vector<std::string>& GetArguments() const { return m_arguments; }

protected:
  // Handles one posted event other than "exit"; nothing by default.
  virtual void OnEvent(const std::string& /*event*/) {}
  // Handles a due timer, which is no longer armed; nothing by default.
  virtual void OnTimer(unsigned /*id*/) {}

private:
  struct CWatch {
    int descriptor;
    std::shared_ptr<std::function<void()>> onReadable;
    bool ready = false;
  };
  struct CTimer {
    unsigned id;
    CLoopClock::TimePoint due;
    unsigned long long order;  // arming order, for timers due at the same time
  };
  // The earliest armed timer, or null; with the queue lock held.
  const CTimer* EarliestTimer() const;
  // The loop of Run and RunUntil; done is null for Run.
  bool RunLoop(const std::function<bool()>* done);
  // The first watch marked ready, or null; with the queue lock held.
  CWatch* ReadyWatch();
  // The watching thread's body, and its start on the first watch.
  void WatchDescriptors();
  void StartWatching();

  std::mutex m_queueLock;
  std::condition_variable m_queueSignal;
  std::deque<std::string> m_queue;
  std::vector<CTimer> m_timers;
  unsigned long long m_timerOrder = 0;
  // Set when a timer was armed or disarmed, so that a waiting loop looks at the timers again.
  bool m_timersChanged = false;
  std::vector<CWatch> m_watches;
  std::unique_ptr<CPollWakeup> m_watchWakeup;
  std::thread m_watcher;
  bool m_stopWatching = false;
  // The watcher's rounds: an unwatch waits for the poll that may still hold the descriptor.
  unsigned long long m_pollRound = 0;
  bool m_inPoll = false;
  std::condition_variable m_pollDone;
  CLoopClock m_steadyClock;
  CLoopClock* m_clock = &m_steadyClock;
  std::vector<std::string> m_arguments;
};
