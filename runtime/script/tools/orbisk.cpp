// orbisk.cpp - the command-line runner of Orbisk scripts: `orbisk FILE`.
//
// Runs one script through the script manager with the process's value store and the process
// log, as the runtime host would, so that scripts can be tried, tested and measured from
// outside. The script's echo output goes to stdout and the process log to stderr: the log is
// written to a file of a private temporary folder (mode 0700) and copied to stderr when the
// run is over, since the log's sink is a file. The script's folder becomes the script folder, so
// the scripts it runs by name are found beside it.
//
// Exit status: 0 the script ran; 1 no such script; 2 it did not parse (no tree, or a reported
// syntax error kept it from running); 3 a run-time error ended it; 64 wrong usage.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "foundation/files/QNLogTrace.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"

namespace {

constexpr int kOrbiskRan = 0;
constexpr int kOrbiskNotFound = 1;
constexpr int kOrbiskParseError = 2;
constexpr int kOrbiskRuntimeError = 3;
constexpr int kOrbiskUsage = 64;

int OrbiskRun(const CLunexString& file) {
  QNBExecuter executer;
  CLunexString folder;
  if (executer.ScriptDirectory(file, folder)) (void)executer.SetScriptPath(folder);

  QNB::TextMap texts;
  QNB::OBVal result;
  executer.ExecScript(result, &texts, nullptr, file, nullptr);
  std::cout << texts["ECHO_BUFFER"];
  std::cout.flush();

  if (executer.LastRunFailed()) return kOrbiskRuntimeError;
  const int status = executer.GetLastStatus();
  if (status == QNBExecuter::kStatusNotFound) return kOrbiskNotFound;
  if (status == QNBExecuter::kStatusParseError || !executer.GetRunFlag()) return kOrbiskParseError;
  return kOrbiskRan;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::cerr << "usage: orbisk FILE\n";
    return kOrbiskUsage;
  }
  std::error_code error;
  std::string folder = (std::filesystem::temp_directory_path(error) / "orbisk-XXXXXX").string();
  if (error || mkdtemp(folder.data()) == nullptr) {
    std::cerr << "orbisk: no temporary folder for the log\n";
    return kOrbiskUsage;
  }
  const std::string logFile = folder + "/log.txt";
  QNLogTrace& log = QNLogTrace::GetInstance();
  log.SetFileName(logFile);
  log.SetTimeStampMode(false);
  log.SetAutoFlush(true);
  log.Enable();
  const int exitStatus = OrbiskRun(argv[1]);
  QNLogTrace::Destroy();
  std::ifstream written(logFile, std::ios::binary);
  std::cerr << written.rdbuf();
  std::cerr.flush();
  written.close();
  std::filesystem::remove_all(folder, error);
  return exitStatus;
}
