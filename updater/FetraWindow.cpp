// FetraWindow.cpp - the headless record of the dialog and its terminal lines.
#include "updater/FetraWindow.h"

#include <unistd.h>

// Keeps the dialog's state in memory, texts and enabled flags in maps by control id, and prints
// changes of the two lines and the bar when an output was given. Setters compare with the stored
// value first, so a repeated report prints nothing.
CFetraHeadlessWindow::CFetraHeadlessWindow(std::FILE* output) : m_output(output) {
  // As the dialog opens: Stop disabled until a transfer runs, Start never shown.
  m_enabled[kFetraButtonStop] = false;
}

std::FILE* CFetraHeadlessWindow::TerminalOutput(bool hidden) {
  return !hidden && isatty(STDOUT_FILENO) == 1 ? stdout : nullptr;
}

void CFetraHeadlessWindow::SetControlText(int control, const std::string& text) {
  std::string& stored = m_texts[control];
  if (stored == text) return;
  stored = text;
  // Clearing a line is stored but prints nothing.
  if (m_output == nullptr || text.empty()) return;
  if (control == kFetraStatusLine) std::fprintf(m_output, "Status: %s\n", text.c_str());
  if (control == kFetraProgressLine) std::fprintf(m_output, "Progress: %s\n", text.c_str());
  std::fflush(m_output);
}

std::string CFetraHeadlessWindow::GetControlText(int control) const {
  const auto found = m_texts.find(control);
  return found != m_texts.end() ? found->second : std::string();
}

void CFetraHeadlessWindow::SetProgressPosition(int percent) {
  // Clamped before the comparison, so 150 after 100 is no change.
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  if (percent == m_position) return;
  m_position = percent;
  if (m_output == nullptr) return;
  std::fprintf(m_output, "Progress: %d%%\n", percent);
  std::fflush(m_output);
}

bool CFetraHeadlessWindow::IsControlEnabled(int control) const {
  const auto found = m_enabled.find(control);
  // An id never set counts as enabled; find keeps the lookup from adding a false entry, as
  // operator[] would.
  return found == m_enabled.end() || found->second;
}
