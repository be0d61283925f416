// ProgramOptions.h - the options of the program's command line, answered before start-up.
//
// Every argument reaches the catalogue's scripts ("CATALOG.CMDLINE"); the program itself knows
// only the options below. Anything else that begins with "--" is refused before the catalogue
// starts, so a mistyped option never runs it (a second server on the next port, say). "--" ends
// the options: the arguments after it reach the scripts unchecked.
#pragma once

#include <string>
#include <vector>

// The exit status of a program that printed its usage, and of one that refused its command line.
constexpr int kProgramUsageShown = 0;
constexpr int kProgramOptionRefused = 2;

enum class EProgramOptionsAction { Run, ShowUsage, Refuse };

struct CProgramOptionsCheck {
  EProgramOptionsAction action = EProgramOptionsAction::Run;
  // The usage text (ShowUsage), or the reason of a refusal as one line without its line end.
  std::string message;
};

// Checks the arguments after the program name, up to a "--": "--help" asks for the usage text;
// "--port=N" needs N from 1 to 65535; any other argument beginning with "--" is refused. Every
// other argument is left to the scripts.
[[nodiscard]] CProgramOptionsCheck CheckProgramOptions(const std::vector<std::string>& arguments);

// Prints the usage on stdout and answers kProgramUsageShown, or prints the refusal on stderr
// and answers kProgramOptionRefused; -1 when the program is to start.
[[nodiscard]] int AnswerProgramOptions(int argc, const char* const* argv);
