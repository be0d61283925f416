// CCorvaneWorker.cpp - the request block, the posting protocol and the worker's loop.
#include "selection-client/corvane/CCorvaneWorker.h"

#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <exception>

#include "foundation/log/QNLogTrace.h"
#include "selection-client/corvane/CCorvaneDLLWrapper.h"
#include "selection-client/data/SelectionCatalogueData.h"

namespace {

// The library may still be finishing its shutdown when Deinit returns.
constexpr std::chrono::milliseconds kPauseAfterDeinit{100};

// Asks for a priority above the normal one. Ordinary users are usually refused; the worker then
// runs at normal priority.
void RaiseThreadPriority() {
  // On Linux a who of 0 means the calling thread, so this has to run on the worker itself. A nice
  // value of -1 is one step above the default 0. errno is read at once, before logging can change
  // it.
  const int error = setpriority(PRIO_PROCESS, 0, -1) == 0 ? 0 : errno;
  if (error != 0) {
    QNLogTrace::GetInstance().Printf("CCorvaneWorker - the worker's priority above normal was refused (%d)\n",
                                     error);
  }
}

}  // namespace

// The block is built on the first call, and the language makes that first construction
// thread-safe. Stop must have joined the thread before the process destroys the block, because
// destroying a joinable std::thread ends the program.
CCorvaneWorker& CCorvaneWorker::GetInstance() {
  static CCorvaneWorker block;
  return block;
}

// The pointers belong to the posters and are good only while their call blocks. Clearing them
// keeps an argument of an earlier request from satisfying CheckArguments for this one. The type,
// list kind, voltage and last result stay as they are.
void CCorvaneWorker::ClearArguments() {
  m_parameters = nullptr;
  m_motor = nullptr;
  m_controller = nullptr;
  m_supply = nullptr;
  m_speeds = nullptr;
  m_duration = nullptr;
  m_drives = nullptr;
  m_holdTable = false;
  m_points = nullptr;
  m_curves = nullptr;
  m_cooling = nullptr;
  m_driveFamily = nullptr;
  m_products = nullptr;
  m_texts = nullptr;
}

// Decides whether RunRequest may dereference the pointers, so each case must name every pointer
// its counterpart there uses. The size query leaves out m_controller because GetMotorSizes posts
// null for it. A new request type is refused until it gets a case here.
bool CCorvaneWorker::CheckArguments() const {
  switch (m_type) {
    case kRequestInit:
    case kRequestDeinit:
    case kRequestLastError:
    case kRequestReleaseTable:
      return true;
    case kRequestFindCombinations:
      return m_duration && m_drives && m_parameters && m_motor && m_controller && m_supply;
    case kRequestCharacteristicLines:
      return m_curves && m_parameters && m_motor && m_controller && m_supply;
    case kRequestWorkingPoints:
      return m_points && m_speeds && m_parameters && m_motor && m_controller && m_supply;
    case kRequestMotorSizes:
      return m_texts && m_cooling && m_driveFamily && m_motor;
    case kRequestMotorTypes:
    case kRequestRegulatorTypes:
      return m_texts && m_cooling && m_driveFamily && m_motor && m_controller;
    case kRequestAdditionalComponents:
    case kRequestRegulatorsForAdditionalComponents:
      return m_texts && m_products;
    default:
      return false;
  }
}

void CCorvaneWorker::SetCalculation(int32_t type, const CCorvaneParameters* parameters,
                                    const CLunexString* motor, const CLunexString* controller,
                                    const CLunexString* supply, int32_t listKind) {
  // Nothing is cleared here. Leftovers of other request types stay in the block, but each pointer
  // CheckArguments wants for a calculation is overwritten, either here or by the caller just
  // before.
  m_type = type;
  m_parameters = parameters;
  m_motor = motor;
  m_controller = controller;
  m_supply = supply;
  m_listKind = listKind;
}

// Expects the caller to hold both mutexes and to have filled the block. The wait releases m_lock
// so the worker can take the request, and owns it again on return, so the result is read before
// another poster can store anything.
bool CCorvaneWorker::PostLocked(std::unique_lock<std::mutex>& lock) {
  // Without the thread nobody would ever answer.
  if (!m_thread.joinable()) {
    QNLogTrace::GetInstance().Printf("CCorvaneWorker - request %d refused: the worker is not running\n",
                                     static_cast<int>(m_type));
    return false;
  }
  // Must be reset before the wait, or the flag of the previous request would end it at once and
  // hand back the old result. Both flags also cover spurious wake-ups and a signal sent before the
  // other side waits.
  m_requestDone = false;
  m_requestPending = true;
  const auto posted = std::chrono::steady_clock::now();
  m_requestSignal.notify_one();
  m_doneSignal.wait(lock, [this] { return m_requestDone; });
  // The array has kLastRequest + 1 slots, so types 0 to 11 fit. The time includes any clean-up the
  // worker was still doing: 30 ms of clean-up followed by a 200 ms request adds 230 ms and one
  // count. Failed requests count too.
  if (m_type >= 0 && m_type <= kLastRequest) {
    CRequestTotals& totals = m_totals[static_cast<size_t>(m_type)];
    ++totals.count;
    totals.waited += std::chrono::steady_clock::now() - posted;
  }
  return m_result;
}

bool CCorvaneWorker::Start() {
  CCorvaneWorker& block = GetInstance();
  if (block.m_thread.joinable()) return false;
  // Posting operations take m_postLock first and m_lock second. Keep that order, since two posters
  // locking in opposite orders could block each other for good.
  std::lock_guard posting(block.m_postLock);
  std::unique_lock lock(block.m_lock);
  try {
    // The thread has to exist before PostLocked, which refuses a request when m_thread is not
    // joinable. If the constructor throws, m_thread stays empty and a later Start can try again.
    block.m_thread = std::thread(ThreadProc, &block);
  } catch (const std::system_error& error) {
    QNLogTrace::GetInstance().Printf("CCorvaneWorker::Start - the worker thread could not be started: %s\n",
                                     error.what());
    return false;
  }
  block.ClearArguments();
  block.m_type = kRequestInit;
  // Copied into the request, so switching the call log later affects only the next Start.
  block.m_logging = block.m_callLogging;
  // A false from Init does not end the thread. The worker keeps waiting for requests, and Stop is
  // still needed to join it.
  return block.PostLocked(lock);
}

bool CCorvaneWorker::Stop() {
  CCorvaneWorker& block = GetInstance();
  if (!block.m_thread.joinable()) return false;
  std::lock_guard posting(block.m_postLock);
  std::unique_lock lock(block.m_lock);
  block.ClearArguments();
  block.m_type = kRequestDeinit;
  const bool result = block.PostLocked(lock);
  // The answer arrives before the worker has finished its last clean-up and destroyed the wrapper,
  // and join waits for both. m_postLock stays held meanwhile, so a poster waiting for it then
  // finds no thread and gets false.
  lock.unlock();
  block.m_thread.join();
  return result;
}

bool CCorvaneWorker::FindCombinations(uint32_t* duration, CDrives* drives,
                                      const CCorvaneParameters* parameters, const CLunexString* motor,
                                      const CLunexString* controller, const CLunexString* supply,
                                      int32_t listKind, bool holdTable) {
  CCorvaneWorker& block = GetInstance();
  std::lock_guard posting(block.m_postLock);
  std::unique_lock lock(block.m_lock);
  block.m_duration = duration;
  block.m_drives = drives;
  // Set on each search, so the choice made for an earlier search does not carry over.
  block.m_holdTable = holdTable;
  block.SetCalculation(kRequestFindCombinations, parameters, motor, controller, supply, listKind);
  return block.PostLocked(lock);
}

bool CCorvaneWorker::ReleaseHeldTable() {
  CCorvaneWorker& block = GetInstance();
  std::lock_guard posting(block.m_postLock);
  std::unique_lock lock(block.m_lock);
  // m_tableHeld is the worker's note from its last request, read under m_lock. Without a table the
  // round trip through the worker is saved, and a worker that is not running also counts as
  // nothing to release.
  if (!block.m_tableHeld || !block.m_thread.joinable()) return true;
  block.ClearArguments();
  block.m_type = kRequestReleaseTable;
  return block.PostLocked(lock);
}

bool CCorvaneWorker::CalculateCharacteristicLines(CCharacteristicCurveTable* curves,
                                                  const CCorvaneParameters* parameters,
                                                  const CLunexString* motor, const CLunexString* controller,
                                                  const CLunexString* supply, int32_t listKind) {
  CCorvaneWorker& block = GetInstance();
  std::lock_guard posting(block.m_postLock);
  std::unique_lock lock(block.m_lock);
  // Null arguments are not caught here. They are posted like others, and the worker's
  // CheckArguments turns them into false.
  block.m_curves = curves;
  block.SetCalculation(kRequestCharacteristicLines, parameters, motor, controller, supply, listKind);
  return block.PostLocked(lock);
}

bool CCorvaneWorker::GetWorkingPointData(CWorkingPointsData* points, const CLunexString* speeds,
                                         const CCorvaneParameters* parameters, const CLunexString* motor,
                                         const CLunexString* controller, const CLunexString* supply,
                                         int32_t listKind) {
  CCorvaneWorker& block = GetInstance();
  std::lock_guard posting(block.m_postLock);
  std::unique_lock lock(block.m_lock);
  block.m_points = points;
  block.m_speeds = speeds;
  block.SetCalculation(kRequestWorkingPoints, parameters, motor, controller, supply, listKind);
  return block.PostLocked(lock);
}

bool CCorvaneWorker::PostTypeQuery(int32_t type, CLunexStringList* result, const CLunexString* cooling,
                                   const CLunexString* driveFamily, const CLunexString* motorFamily,
                                   const CLunexString* controller, double voltage) {
  // Clears first, unlike the calculations, so a size query really runs with a null controller.
  // m_motor carries the motor family here, not a chosen motor.
  std::lock_guard posting(m_postLock);
  std::unique_lock lock(m_lock);
  ClearArguments();
  m_type = type;
  m_texts = result;
  m_cooling = cooling;
  m_driveFamily = driveFamily;
  m_motor = motorFamily;
  m_controller = controller;
  // The size query takes no voltage; the block keeps the last one.
  if (type != kRequestMotorSizes) m_voltage = voltage;
  return PostLocked(lock);
}

bool CCorvaneWorker::GetMotorSizes(CLunexStringList* sizes, const CLunexString* cooling,
                                   const CLunexString* driveFamily, const CLunexString* motorFamily) {
  CCorvaneWorker& block = GetInstance();
  // The null controller is accepted because CheckArguments does not ask for one with this type.
  return block.PostTypeQuery(kRequestMotorSizes, sizes, cooling, driveFamily, motorFamily, nullptr,
                             block.m_voltage);
}

bool CCorvaneWorker::GetMotorTypes(CLunexStringList* types, const CLunexString* cooling,
                                   const CLunexString* driveFamily, const CLunexString* motorFamily,
                                   const CLunexString* controller, double voltage) {
  return GetInstance().PostTypeQuery(kRequestMotorTypes, types, cooling, driveFamily, motorFamily, controller,
                                     voltage);
}

bool CCorvaneWorker::GetRegulatorTypes(CLunexStringList* types, const CLunexString* cooling,
                                       const CLunexString* driveFamily, const CLunexString* motorFamily,
                                       const CLunexString* controller, double voltage) {
  return GetInstance().PostTypeQuery(kRequestRegulatorTypes, types, cooling, driveFamily, motorFamily,
                                     controller, voltage);
}

bool CCorvaneWorker::PostProductQuery(int32_t type, CLunexStringList* result,
                                      const CLunexStringList* products) {
  // Shared by both product queries, which differ only in the request type. The result list and the
  // products must stay alive until this returns, which the blocking wait ensures for the callers.
  std::lock_guard posting(m_postLock);
  std::unique_lock lock(m_lock);
  ClearArguments();
  m_type = type;
  m_texts = result;
  m_products = products;
  return PostLocked(lock);
}

bool CCorvaneWorker::GetAdditionalComponents(CLunexStringList* components, const CLunexStringList* products) {
  return GetInstance().PostProductQuery(kRequestAdditionalComponents, components, products);
}

bool CCorvaneWorker::GetRegulatorsForAdditionalComponents(CLunexStringList* controllers,
                                                          const CLunexStringList* products) {
  return GetInstance().PostProductQuery(kRequestRegulatorsForAdditionalComponents, controllers, products);
}

CLunexString CCorvaneWorker::GetLastError(CLunexString& text) {
  CCorvaneWorker& block = GetInstance();
  std::lock_guard posting(block.m_postLock);
  std::unique_lock lock(block.m_lock);
  block.ClearArguments();
  block.m_type = kRequestLastError;
  // Without an answer the error text stays empty, which is returned.
  (void)block.PostLocked(lock);
  // Copied while both mutexes are still held, so another poster's request cannot replace the text
  // halfway.
  text = block.m_errorText;
  return text;
}

CCorvaneWorker::CRequestTotals CCorvaneWorker::GetRequestTotals(int32_t type) {
  CCorvaneWorker& block = GetInstance();
  if (type < 0 || type > kLastRequest) return CRequestTotals{};
  // Takes only m_lock, which the worker holds while it carries out a request, so this call can
  // wait as long as that request runs. The totals are returned as a copy.
  std::lock_guard lock(block.m_lock);
  return block.m_totals[static_cast<size_t>(type)];
}

// Runs on the worker with m_lock held by ThreadProc. The poster is blocked meanwhile, so its
// objects can be filled through the stored pointers. A failed check leaves the wrapper untouched.
void CCorvaneWorker::RunRequest(CCorvaneDLLWrapper& wrapper) {
  if (!CheckArguments()) {
    m_result = false;
    return;
  }
  switch (m_type) {
    case kRequestInit:
      m_result = wrapper.Init(m_logging);
      break;
    case kRequestDeinit:
      m_result = wrapper.Deinit();
      // The pause comes before the answer, so Stop waits at least 100 ms when Deinit returns
      // normally. An exception from Deinit skips it.
      std::this_thread::sleep_for(kPauseAfterDeinit);
      break;
    case kRequestFindCombinations:
      m_result = wrapper.FindCombinations(*m_duration, *m_drives, *m_parameters, *m_motor, *m_controller,
                                          *m_supply, m_listKind, m_holdTable);
      break;
    case kRequestReleaseTable:
      wrapper.ReleaseHeldTable();
      // The call's outcome is not examined, so only an exception makes this request fail.
      m_result = true;
      break;
    case kRequestCharacteristicLines:
      m_result = wrapper.CalculateCharacteristicLines(*m_curves, *m_parameters, *m_motor, *m_controller,
                                                      *m_supply, m_listKind);
      break;
    case kRequestWorkingPoints:
      m_result = wrapper.GetWorkingPointData(*m_points, *m_speeds, *m_parameters, *m_motor, *m_controller,
                                             *m_supply, m_listKind);
      break;
    case kRequestMotorSizes:
      m_result = wrapper.GetMotorSizes(*m_texts, *m_cooling, *m_driveFamily, *m_motor);
      break;
    case kRequestMotorTypes:
      m_result =
          wrapper.GetMotorTypes(*m_texts, *m_cooling, *m_driveFamily, *m_motor, *m_controller, m_voltage);
      break;
    case kRequestRegulatorTypes:
      m_result =
          wrapper.GetRegulatorTypes(*m_texts, *m_cooling, *m_driveFamily, *m_motor, *m_controller, m_voltage);
      break;
    case kRequestAdditionalComponents:
      m_result = wrapper.GetAdditionalComponents(*m_texts, *m_products);
      break;
    case kRequestRegulatorsForAdditionalComponents:
      m_result = wrapper.GetRegulatorsForAdditionalComponents(*m_texts, *m_products);
      break;
    case kRequestLastError:
      m_errorText = wrapper.GetLastError();
      m_result = true;
      break;
    default:
      m_result = false;
      break;
  }
}

void CCorvaneWorker::ThreadProc(CCorvaneWorker* block) {
  if (block == nullptr) return;
  RaiseThreadPriority();
  // Lives on this thread's stack, so it is created, used and destroyed by the same thread. The
  // settings below are made before the loop and so come before the Init request.
  CCorvaneDLLWrapper wrapper;
  wrapper.SetProgramFolder(block->m_callLogFolder);
  const CSelectionCatalogueData& catalogue = GetSelectionCatalogueData();
  // Handed over once per worker start. The loop does not repeat it, so a catalogue loaded later is
  // not passed on by this call.
  wrapper.SetSizeControllers(catalogue.sizeControllerFamily, catalogue.sizeControllers);
  bool stopping = false;
  while (!stopping) {
    std::unique_lock lock(block->m_lock);
    // The predicate also catches a request posted while the worker was still setting up or
    // cleaning up, when nobody was waiting for the signal.
    block->m_requestSignal.wait(lock, [block] { return block->m_requestPending; });
    block->m_requestPending = false;
    try {
      block->RunRequest(wrapper);
      // Reached when no exception escaped, even if the request's result is false.
      block->m_lastCompleted = block->m_type;
    } catch (const std::exception& error) {
      block->m_result = false;
      QNLogTrace::GetInstance().Printf("CCorvaneWorker - Exception occured: %s\n", error.what());
    }
    // Updated before the answer and after exceptions too, so the next ReleaseHeldTable sees the
    // wrapper's actual state.
    block->m_tableHeld = wrapper.HoldsTable();
    // Read while the lock is held, because the next poster may overwrite m_type once it is
    // released. It depends on the type alone, so a failed deinitialisation still ends the loop.
    stopping = block->m_type == kRequestDeinit;
    block->m_requestDone = true;
    // One wake-up is enough: m_postLock lets only one poster wait at a time.
    block->m_doneSignal.notify_one();
    // The caller goes on with its answer while the worker cleans up after it; a request posted
    // meanwhile waits for the clean-up.
    lock.unlock();
    // Works on the wrapper alone and not on the block, which the next poster may already be
    // filling.
    wrapper.ReleaseAnsweredTable();
  }
}
