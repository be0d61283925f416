// ProgressLine.cpp - progress lines on a terminal stderr.
#include "shell/internal/ProgressLine.h"

#include <unistd.h>

#include <cstdio>

namespace {

bool IsProgressTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace

void WriteProgressLine(const CLunexString& title, const CLunexString& text, int lower, int upper,
                       int position) {
  if (!IsProgressTerminal()) return;
  // With lower 10, upper 50 and position 30 this prints [20/40]; position is not clamped.
  if (lower < upper) {
    // Erasing to the line's end keeps a shorter text from leaving a tail.
    std::fprintf(stderr, "\r\033[K%s: %s [%d/%d]", title.c_str(), text.c_str(), position - lower,
                 upper - lower);
  } else {
    std::fprintf(stderr, "\r\033[K%s: %s", title.c_str(), text.c_str());
  }
  std::fflush(stderr);
}

void EndProgressLine() {
  if (!IsProgressTerminal()) return;
  // Moves off the kept line, so later output starts below.
  std::fputs("\n", stderr);
  std::fflush(stderr);
}
