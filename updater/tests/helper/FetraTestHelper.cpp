// FetraTestHelper.cpp - a program the updater's tests start, close and have started, under any name.
//
// It records its id and arguments in "<its file>.<id>.record" (line 1 the id, then one line per
// argument), written to a temporary name first and renamed, so a test that sees the file sees it
// whole. By the name it was copied to it then behaves: a name containing "marker" ends at once; a
// name containing "stubborn" ignores SIGTERM (set before the record is written) and waits; any
// other waits until a signal ends it. None lives longer than a minute, so a failed test leaves
// nothing running for long.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  char exe[4096];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (length <= 0) return 2;
  const std::string file(exe, static_cast<size_t>(length));
  const std::string name = file.substr(file.find_last_of('/') + 1);
  if (name.find("stubborn") != std::string::npos) signal(SIGTERM, SIG_IGN);
  alarm(60);

  const std::string record = file + "." + std::to_string(getpid()) + ".record";
  const std::string partial = record + ".partial";
  std::FILE* out = std::fopen(partial.c_str(), "w");
  if (out == nullptr) return 3;
  std::fprintf(out, "%d\n", static_cast<int>(getpid()));
  for (int i = 1; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  if (std::fclose(out) != 0 || std::rename(partial.c_str(), record.c_str()) != 0) return 4;

  if (name.find("marker") != std::string::npos) return 0;
  for (;;) pause();
}
