// CorvaneWorkerBenchmark.cpp - servo-list combination requests over 250, 1,000 and 4,000 motors
// through the worker.
//
// The program's database beside the library is a copy of the invented technical database with
// the generated range of servo-range.sql; the short type "SMP" names all its motors, the
// controller DQS010 and the supply DQV120 the rest of every candidate. Registration goes to a
// temporary store. The call log is off but for the one run that times it; the 250- and
// four-thousand runs beside the thousand show whether the cost per motor stays flat, which the
// counters give directly: "ms_per_motor" over the requests after a range's first, and
// "first_ms_per_motor" for the first request after the worker started on the range, which also
// reads every motor from the database. The runs make different numbers of requests, so one figure
// over both kinds would weigh the first request differently in each range.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/automation/RegistrationStore.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"

namespace {

constexpr int32_t kListKindServo = 5;

[[noreturn]] void FailBenchmarkSetup(const std::string& reason) {
  std::fprintf(stderr, "%s\n", reason.c_str());
  std::abort();
}

// The worker over a generated range of the given number of motors (a multiple of 250), with the
// call log on or off; a change of range regenerates the database and restarts the worker.
class CWorkerBench {
public:
  static CWorkerBench& Instance() {
    static CWorkerBench bench;
    return bench;
  }
  ~CWorkerBench() {
    StopWorker();
    SetMachineRegistrationFile("");
    std::filesystem::remove_all(m_folder);
  }

  void Prepare(int motors, bool callLog) {
    if (motors != m_motors) {
      StopWorker();
      GenerateRange(motors);
      m_motors = motors;
    }
    CCorvaneWorker::SetCallLogging(callLog);
    if (!m_running) {
      if (!CCorvaneWorker::Start()) {
        CLunexString error;
        FailBenchmarkSetup("the worker did not start: " + CCorvaneWorker::GetLastError(error));
      }
      m_running = true;
      m_firstRequestPending = true;
    }
  }

  // True once after each start of the worker: the next request is the range's first.
  [[nodiscard]] bool TakeFirstRequest() {
    const bool first = m_firstRequestPending;
    m_firstRequestPending = false;
    return first;
  }

private:
  CWorkerBench() {
    char pattern[] = "/tmp/corvane-worker-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) FailBenchmarkSetup("no temporary folder");
    m_folder = pattern;
    setenv("XDG_CONFIG_HOME", (m_folder + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (m_folder + "/state").c_str(), 1);
    SetMachineRegistrationFile(m_folder + "/machine/classes.ini");
    // The worker's own instance is made first, so that it outlives this one, whose end stops it.
    CCorvaneWorker::SetCallLogging(false);
  }

  void StopWorker() {
    if (m_running) static_cast<void>(CCorvaneWorker::Stop());
    m_running = false;
  }

  // The program's database beside the library: the invented one with the servo range added.
  static void GenerateRange(int motors) {
    constexpr int kMotorsPerOption = 250;  // frame sizes x lengths x windings
    if (motors % kMotorsPerOption != 0) FailBenchmarkSetup("a range holds a multiple of 250 motors");
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string database = (program / "corvane_2003_test.db3").string();
    std::filesystem::copy_file(CORVANE_TECHDB_PATH, database,
                               std::filesystem::copy_options::overwrite_existing);
    std::ifstream script(SERVO_RANGE_SCRIPT);
    std::stringstream text;
    text << "CREATE TEMP TABLE servo_range AS SELECT " << motors / kMotorsPerOption << " AS options;\n"
         << script.rdbuf();
    sqlite3* handle = nullptr;
    if (sqlite3_open(database.c_str(), &handle) != SQLITE_OK ||
        sqlite3_exec(handle, text.str().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      FailBenchmarkSetup("cannot generate the servo range in " + database);
    sqlite3_close(handle);
  }

  std::string m_folder;
  int m_motors = 0;
  bool m_running = false;
  bool m_firstRequestPending = false;
};

// FNV-1a over every cell of every row, with a separator after each cell and row, so that a
// changed, moved or missing cell changes it.
uint64_t ChecksumOfRows(const CDrives& drives) {
  std::vector<CLunexStringList> rows;
  drives.WriteRows(rows, false);
  uint64_t hash = 1469598103934665603ULL;
  auto add = [&hash](const std::string& text, char separator) {
    for (const char ch : text) hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ULL;
    hash = (hash ^ static_cast<unsigned char>(separator)) * 1099511628211ULL;
  };
  for (const CLunexStringList& row : rows) {
    for (const CLunexString& cell : row) add(cell, '\t');
    add("", '\n');
  }
  return hash;
}

// The process's peak resident memory in MiB since the last reset ("VmHWM"); -1 when unreadable.
double PeakResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "VmHWM:") == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return -1;
}

// Lets the peak resident memory start again from what the process holds now.
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// What the requests answered before any change for speed: the row count and the checksum of all
// cells of each range. A run that answers anything else is reported as failed, not timed.
struct CReferenceAnswer {
  int motors;
  int rows;
  uint64_t checksum;
};
constexpr CReferenceAnswer kReferenceAnswers[] = {
    {250, 1910, 0xcd53afd39498b26bULL},
    {1000, 7640, 0x666e43bcae8f20fbULL},
    {4000, 30560, 0x5785ea53075aa8b3ULL},
};

// Rows, a checksum of all cells and the peak memory of the requests go beside the time: a change
// that speeds the run up must leave the first two as they were.
void RunFindCombinations(benchmark::State& state, int motors, bool callLog) {
  CWorkerBench::Instance().Prepare(motors, callLog);
  CCorvaneParameters parameters;
  CLunexString motor = "SMP", controller = "DQS010", supply = "DQV120";
  int rows = 0;
  uint64_t checksum = 0;
  double requestSeconds = 0;
  int requests = 0;
  double firstRequestSeconds = -1;
  const bool firstOfRange = CWorkerBench::Instance().TakeFirstRequest();
  ResetPeakResident();
  for (auto _ : state) {
    CDrives drives;
    uint32_t duration = 0;
    const auto start = std::chrono::steady_clock::now();
    const bool found = CCorvaneWorker::FindCombinations(&duration, &drives, &parameters, &motor, &controller,
                                                        &supply, kListKindServo);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (firstOfRange && firstRequestSeconds < 0) {
      firstRequestSeconds = seconds;
    } else {
      requestSeconds += seconds;
      ++requests;
    }
    if (!found) {
      CLunexString error;
      state.SkipWithError(("the request failed: " + CCorvaneWorker::GetLastError(error)).c_str());
      break;
    }
    state.PauseTiming();
    rows = drives.GetRowCount();
    checksum = ChecksumOfRows(drives);
    state.ResumeTiming();
  }
  for (const CReferenceAnswer& reference : kReferenceAnswers) {
    if (reference.motors == motors && (reference.rows != rows || reference.checksum != checksum)) {
      char text[128];
      std::snprintf(text, sizeof(text), "the answer differs from the reference: %d rows, cells %016llx", rows,
                    static_cast<unsigned long long>(checksum));
      state.SkipWithError(text);
    }
  }
  state.counters["drives"] = rows;
  // Wall time per motor of one request, in milliseconds (the request runs on the worker's
  // thread, so the benchmark's own CPU time says nothing of it).
  if (requests > 0) state.counters["ms_per_motor"] = requestSeconds * 1e3 / requests / motors;
  if (firstRequestSeconds >= 0) state.counters["first_ms_per_motor"] = firstRequestSeconds * 1e3 / motors;
  state.counters["peak_MiB"] = PeakResidentMiB();
  char label[32];
  std::snprintf(label, sizeof(label), "cells %016llx", static_cast<unsigned long long>(checksum));
  state.SetLabel(label);
}

void BM_FindCombinationsOverTwoHundredFiftyMotors(benchmark::State& state) {
  RunFindCombinations(state, 250, false);
}
void BM_FindCombinationsOverAThousandMotors(benchmark::State& state) {
  RunFindCombinations(state, 1000, false);
}
void BM_FindCombinationsOverAThousandMotorsWithCallLog(benchmark::State& state) {
  RunFindCombinations(state, 1000, true);
}
// The largest range whose rows still fit the combination table (32,766 rows, about 7.6 per motor).
void BM_FindCombinationsOverFourThousandMotors(benchmark::State& state) {
  RunFindCombinations(state, 4000, false);
}

}  // namespace

BENCHMARK(BM_FindCombinationsOverTwoHundredFiftyMotors)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FindCombinationsOverAThousandMotors)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindCombinationsOverAThousandMotorsWithCallLog)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindCombinationsOverFourThousandMotors)->Unit(benchmark::kMillisecond)->Iterations(2);
