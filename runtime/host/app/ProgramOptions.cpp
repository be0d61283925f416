// ProgramOptions.cpp - "--help", "--port=N" and the refusal of unknown options.
#include "host/app/ProgramOptions.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace {

// Decides from the command line whether the program goes on to run, prints its usage or refuses to
// start. AnswerProgramOptions drops the program name, has CheckProgramOptions judge the rest, then
// prints the resulting message and returns an exit status, or -1 for a normal run. The port is
// only validated here; its value is not kept.
constexpr std::string_view kPortOption = "--port=";

constexpr char kProgramUsage[] =
    "usage: mekasto [--port=N] [ARGUMENT...]\n"
    "       mekasto --help\n"
    "\n"
    "Runs the catalogue in the program's own folder. Its start script (INIT_CATALOG, init.ob or\n"
    "init.js) sets it up and chooses the mode: batch mode ends after the run script, server-only\n"
    "mode serves until it is stopped, and otherwise the pages open in the browser.\n"
    "\n"
    "Options:\n"
    "  --port=N  the first port the server tries (1 to 65535); the next free one is taken when N\n"
    "            is in use. The sizing and demo catalogues read it as the first argument.\n"
    "  --help    prints this text and exits\n"
    "  --        ends the options: the arguments after it are not checked\n"
    "\n"
    "Every argument of a run, --port=N and -- included, reaches the scripts as\n"
    "CATALOG.CMDLINE[i].PARAM, i = 0 for the first.\n";

bool IsPortNumber(std::string_view text) {
  unsigned port = 0;
  // Parsing stops at the first non-digit, so the end must match too: "80a" stops at "a" and fails.
  // "70000" parses but fails the range, and a number too big for unsigned sets the error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  return error == std::errc() && end == text.data() + text.size() && !text.empty() && text[0] != '+' &&
         port >= 1 && port <= 65535;
}

CProgramOptionsCheck RefuseProgramOption(const std::string& reason) {
  return {EProgramOptionsAction::Refuse, "mekasto: " + reason + " (mekasto --help lists the options)"};
}

}  // namespace

// The first deciding argument wins: "--help --bad" shows the usage, "--bad --help" is refused.
// "--port" without "=" counts as unknown.
CProgramOptionsCheck CheckProgramOptions(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    // Plain arguments and single-dash ones such as "-x" pass unchecked.
    if (argument.rfind("--", 0) != 0) continue;
    if (argument == "--help") return {EProgramOptionsAction::ShowUsage, kProgramUsage};
    if (argument.rfind(kPortOption, 0) == 0) {
      if (!IsPortNumber(std::string_view(argument).substr(kPortOption.size())))
        return RefuseProgramOption("'" + argument + "' needs a port number from 1 to 65535");
      continue;
    }
    return RefuseProgramOption("unknown option '" + argument + "'");
  }
  return {};
}

int AnswerProgramOptions(int argc, const char* const* argv) {
  // With argc 0 both iterators equal argv, giving an empty list.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  const CProgramOptionsCheck check = CheckProgramOptions(arguments);
  switch (check.action) {
    case EProgramOptionsAction::Run:
      return -1;
    case EProgramOptionsAction::ShowUsage:
      std::fputs(check.message.c_str(), stdout);
      // Output is buffered, so a failed write may show only at the flush; it then changes the exit
      // status.
      return std::fflush(stdout) == 0 ? kProgramUsageShown : kProgramOptionRefused;
    case EProgramOptionsAction::Refuse:
      std::fprintf(stderr, "%s\n", check.message.c_str());
      return kProgramOptionRefused;
  }
  return -1;
}
