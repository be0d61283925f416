// TechDataReadBenchmark.cpp - ReadDataCollectionII per candidate over an enlarged technical database.
//
// A list run reads the motor, controller and supply of its candidates, and each read matches the
// working type code against the stored patterns. The copy of the invented database gets 300
// further copies of all its value rows under codes beginning with "Z" (some 48,000 rows), which
// match none of the codes read here, so the timings show what a read costs at a realistic size.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "selection-library/interface/DatabaseSetup.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/techdata/CTechData.h"

namespace {

// Rows the readers never match: every value row again under "Z<copy>" and its code from position 5.
constexpr const char* kEnlargeStatement =
    "WITH RECURSIVE copies(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM copies WHERE n < 300) "
    "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) "
    "SELECT 'Z' || printf('%03d', n) || substr(TYPENSCHLUESSEL, 5), TDID, LFDNR, ZUSATZKOMPONENTE, WERT, "
    "SCHEITEL, Status FROM TECHNISCHEDATEN, copies";

struct CTechDataBenchDatabase {
  CTechDataBenchDatabase() {
    char pattern[] = "/tmp/corvane-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    folder = pattern;
    path = folder + "/techdb.db3";
    std::filesystem::copy_file(CORVANE_TECHDB_PATH, path);
    sqlite3* database = nullptr;
    if (sqlite3_open(path.c_str(), &database) != SQLITE_OK ||
        sqlite3_exec(database, kEnlargeStatement, nullptr, nullptr, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "cannot enlarge %s\n", path.c_str());
      std::abort();
    }
    sqlite3_close(database);
    techData = CInterfacePtr<CTechData>::Adopt(new CTechData());
    CBstr name = CBstr::FromUtf8(std::filesystem::relative(path, GetApplicationFolder()).string());
    if (FAILED(techData->put_Datenbankname(name.Get())) || FAILED(techData->offline_sqlite())) std::abort();
  }
  ~CTechDataBenchDatabase() {
    techData = CInterfacePtr<CTechData>();
    std::filesystem::remove_all(folder);
  }

  std::string folder;
  std::string path;
  CInterfacePtr<CTechData> techData;
};

CTechDataBenchDatabase& TechDataBenchDatabase() {
  static CTechDataBenchDatabase database;
  return database;
}

void ReadTypeCode(benchmark::State& state, const char16_t* typeCode, tdDatenart kind) {
  CTechData& techData = *TechDataBenchDatabase().techData.Get();
  CBstr code(typeCode);
  for (auto _ : state) {
    CInterfacePtr<_Daten> collection;
    if (FAILED(techData.ReadDataCollectionII(code.Get(), kind, nullptr, nullptr, collection.Receive())))
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(collection.Get());
  }
}

// A motor with brake and fan rows, a controller, a supply, a kit motor with its part's rows.
void BM_ReadMotor(benchmark::State& state) { ReadTypeCode(state, u"SMQ092C-3000-1", tdAuswahldaten); }
void BM_ReadController(benchmark::State& state) { ReadTypeCode(state, u"DQC010-1-NN", tdAlles); }
void BM_ReadSupply(benchmark::State& state) { ReadTypeCode(state, u"DQV120-1", tdAlles); }
void BM_ReadKitMotor(benchmark::State& state) { ReadTypeCode(state, u"QXZ4N10-0300-1", tdAuswahldaten); }

}  // namespace

BENCHMARK(BM_ReadMotor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadController)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSupply)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadKitMotor)->Unit(benchmark::kMicrosecond);
