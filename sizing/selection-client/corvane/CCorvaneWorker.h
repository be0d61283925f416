// CCorvaneWorker.h - the drive-selection worker: the one thread that makes every library call.
//
// The worker owns the library wrapper, created on its own stack, and with it the library's
// objects and the call log. Other threads ask for an operation by filling the one request block
// and waiting until the worker has carried it out; each posting operation is an ordinary
// blocking call that returns the request's success.
//
// Design notes:
// 1. The posting mutex admits one poster at a time, held from storing the request until its
//    result is read, so no poster sees another's result. The block mutex guards the fields;
//    storing the request, waking the worker and waiting for its answer are one step under it
//    (the condition-variable wait hands it to the worker), without time-out.
// 2. The worker is the only thread that touches the wrapper; it never posts to itself.
// 3. An exception escaping a request makes its result 0 and leaves the worker waiting for the
//    next one; when it escapes the stop request, the worker ends anyway.
// 4. States: not started -> Start -> running -> Stop -> stopped (the thread has ended; posting
//    again is not supported).
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "foundation/text/CLunexString.h"

class CCorvaneParameters;
class CCharacteristicCurveTable;
class CDrives;
class CWorkingPointsData;
class CCorvaneDLLWrapper;
class CLunexStringList;

class CCorvaneWorker {
public:
  enum ERequest : int32_t {
    kRequestInit = 0,
    kRequestDeinit = 1,
    kRequestFindCombinations = 2,
    kRequestCharacteristicLines = 3,
    kRequestWorkingPoints = 4,
    kRequestMotorSizes = 5,
    kRequestMotorTypes = 6,
    kRequestRegulatorTypes = 7,
    kRequestAdditionalComponents = 8,
    kRequestRegulatorsForAdditionalComponents = 9,
    kRequestLastError = 10,
    kRequestReleaseTable = 11,
  };
  static constexpr int32_t kLastRequest = 11;

  // What the requests of one type have cost their posters since the process started: how many
  // the worker answered and how long the posters waited for those answers in all. A caller that
  // times a stage reads the totals before and after it.
  struct CRequestTotals {
    int64_t count = 0;
    std::chrono::nanoseconds waited{0};
  };

  // The request block of the process.
  static CCorvaneWorker& GetInstance();

  // Starts the worker thread and initialises the wrapper on it (call log on); the result of that.
  // False at once when the thread cannot be started.
  [[nodiscard]] static bool Start();
  // Deinitialises the wrapper, waits for the thread to end and returns the deinitialisation's
  // result; false without posting when no worker runs.
  [[nodiscard]] static bool Stop();

  // Posting operations: false when a required argument is null (nothing is called or logged),
  // when no worker runs (one log line) or when the wrapper operation failed.
  // With holdTable the worker holds the library's table until ReleaseHeldTable (or the next
  // FindCombinations) instead of destroying it at once after the answer.
  [[nodiscard]] static bool FindCombinations(uint32_t* duration, CDrives* drives,
                                             const CCorvaneParameters* parameters, const CLunexString* motor,
                                             const CLunexString* controller, const CLunexString* supply,
                                             int32_t listKind, bool holdTable = false);
  // Lets the worker destroy a table FindCombinations held, after answering: the caller goes on at
  // once. Nothing is posted (and true answered) when no table is held.
  static bool ReleaseHeldTable();
  [[nodiscard]] static bool CalculateCharacteristicLines(CCharacteristicCurveTable* curves,
                                                         const CCorvaneParameters* parameters,
                                                         const CLunexString* motor,
                                                         const CLunexString* controller,
                                                         const CLunexString* supply, int32_t listKind);
  [[nodiscard]] static bool GetWorkingPointData(CWorkingPointsData* points, const CLunexString* speeds,
                                                const CCorvaneParameters* parameters,
                                                const CLunexString* motor, const CLunexString* controller,
                                                const CLunexString* supply, int32_t listKind);
  // Catalogue queries (see CCorvaneDLLWrapper).
  [[nodiscard]] static bool GetMotorSizes(CLunexStringList* sizes, const CLunexString* cooling,
                                          const CLunexString* driveFamily, const CLunexString* motorFamily);
  [[nodiscard]] static bool GetMotorTypes(CLunexStringList* types, const CLunexString* cooling,
                                          const CLunexString* driveFamily, const CLunexString* motorFamily,
                                          const CLunexString* controller, double voltage);
  [[nodiscard]] static bool GetRegulatorTypes(CLunexStringList* types, const CLunexString* cooling,
                                              const CLunexString* driveFamily,
                                              const CLunexString* motorFamily, const CLunexString* controller,
                                              double voltage);
  [[nodiscard]] static bool GetAdditionalComponents(CLunexStringList* components,
                                                    const CLunexStringList* products);
  [[nodiscard]] static bool GetRegulatorsForAdditionalComponents(CLunexStringList* controllers,
                                                                 const CLunexStringList* products);
  // The wrapper's last error text (empty when there was none), also returned.
  static CLunexString GetLastError(CLunexString& text);

  // The totals of the request type; all zero for a type above kLastRequest.
  static CRequestTotals GetRequestTotals(int32_t type);

  // The folder the next Start's wrapper puts the call log in, in place of the program's folder;
  // empty for the program's folder.
  static void SetCallLogFolder(const CLunexString& folder) { GetInstance().m_callLogFolder = folder; }
  // Whether the next Start's wrapper writes the call log (on unless switched off).
  static void SetCallLogging(bool on) { GetInstance().m_callLogging = on; }

  // False for a type above 10 and for a request missing a required argument.
  [[nodiscard]] bool CheckArguments() const;
  bool IsRunning() const { return m_thread.joinable(); }

private:
  CCorvaneWorker() = default;
  void ClearArguments();
  // The arguments every calculation request sets over what the block holds.
  // Clears the arguments, sets those of a type-code or size query and posts it.
  [[nodiscard]] bool PostTypeQuery(int32_t type, CLunexStringList* result, const CLunexString* cooling,
                                   const CLunexString* driveFamily, const CLunexString* motorFamily,
                                   const CLunexString* controller, double voltage);
  [[nodiscard]] bool PostProductQuery(int32_t type, CLunexStringList* result,
                                      const CLunexStringList* products);
  void SetCalculation(int32_t type, const CCorvaneParameters* parameters, const CLunexString* motor,
                      const CLunexString* controller, const CLunexString* supply, int32_t listKind);
  // Under the lock: stores nothing itself, wakes the worker and waits for its answer.
  [[nodiscard]] bool PostLocked(std::unique_lock<std::mutex>& lock);
  static void ThreadProc(CCorvaneWorker* block);
  void RunRequest(CCorvaneDLLWrapper& wrapper);

  int32_t m_type = 0;
  bool m_logging = false;
  const CCorvaneParameters* m_parameters = nullptr;
  const CLunexString* m_motor = nullptr;
  const CLunexString* m_controller = nullptr;
  const CLunexString* m_supply = nullptr;
  const CLunexString* m_speeds = nullptr;
  const CLunexString* m_cooling = nullptr;
  const CLunexString* m_driveFamily = nullptr;
  const CLunexStringList* m_products = nullptr;
  double m_voltage = 0.0;
  int32_t m_listKind = 0;
  int32_t m_lastCompleted = 0;
  bool m_result = false;
  uint32_t* m_duration = nullptr;
  CDrives* m_drives = nullptr;
  bool m_holdTable = false;
  // The wrapper holds a table (see ReleaseHeldTable); under m_lock.
  bool m_tableHeld = false;
  CWorkingPointsData* m_points = nullptr;
  CCharacteristicCurveTable* m_curves = nullptr;
  CLunexStringList* m_texts = nullptr;
  CLunexString m_errorText;
  CLunexString m_callLogFolder;
  bool m_callLogging = true;

  std::thread m_thread;
  std::mutex m_postLock;
  std::mutex m_lock;
  std::condition_variable m_requestSignal;
  std::condition_variable m_doneSignal;
  bool m_requestPending = false;
  bool m_requestDone = false;
  // Guarded by m_lock; written by the poster once its answer has come.
  std::array<CRequestTotals, kLastRequest + 1> m_totals{};
};
