// CorvaneWorkerBenchmark.cpp - one servo-list combination request over 1,000 motors through the worker.
//
// The program's database beside the library is a copy of the invented technical database with
// the generated range of servo-range-1000.sql; the short type "SMP" names all 1,000 motors, the
// controller DQS010 and the supply DQV120 the rest of every candidate. Registration goes to a
// temporary store, and the call log is off, so only the selection itself is timed.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/automation/RegistrationStore.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrives.h"

namespace {

constexpr int32_t kListKindServo = 5;

[[noreturn]] void FailBenchmarkSetup(const std::string& reason) {
  std::fprintf(stderr, "%s\n", reason.c_str());
  std::abort();
}

struct CWorkerBenchSetup {
  CWorkerBenchSetup() {
    char pattern[] = "/tmp/corvane-worker-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) FailBenchmarkSetup("no temporary folder");
    folder = pattern;
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
    SetMachineRegistrationFile(folder + "/machine/classes.ini");

    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string database = (program / "corvane_2003_test.db3").string();
    std::filesystem::copy_file(CORVANE_TECHDB_PATH, database,
                               std::filesystem::copy_options::overwrite_existing);
    std::ifstream script(SERVO_RANGE_SCRIPT);
    std::stringstream text;
    text << script.rdbuf();
    sqlite3* handle = nullptr;
    if (sqlite3_open(database.c_str(), &handle) != SQLITE_OK ||
        sqlite3_exec(handle, text.str().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      FailBenchmarkSetup("cannot generate the servo range in " + database);
    sqlite3_close(handle);

    CCorvaneWorker::SetCallLogging(false);
    if (!CCorvaneWorker::Start()) {
      CLunexString error;
      FailBenchmarkSetup("the worker did not start: " + CCorvaneWorker::GetLastError(error));
    }
  }
  ~CWorkerBenchSetup() {
    static_cast<void>(CCorvaneWorker::Stop());
    SetMachineRegistrationFile("");
    std::filesystem::remove_all(folder);
  }

  std::string folder;
};

void BM_FindCombinationsOverAThousandMotors(benchmark::State& state) {
  static CWorkerBenchSetup setup;
  CCorvaneParameters parameters;
  CLunexString motor = "SMP", controller = "DQS010", supply = "DQV120";
  int rows = 0;
  for (auto _ : state) {
    CDrives drives;
    uint32_t duration = 0;
    if (!CCorvaneWorker::FindCombinations(&duration, &drives, &parameters, &motor, &controller, &supply,
                                          kListKindServo)) {
      CLunexString error;
      state.SkipWithError(("the request failed: " + CCorvaneWorker::GetLastError(error)).c_str());
      break;
    }
    rows = drives.GetRowCount();
  }
  state.counters["drives"] = rows;
}

}  // namespace

BENCHMARK(BM_FindCombinationsOverAThousandMotors)->Unit(benchmark::kMillisecond)->Iterations(3);
