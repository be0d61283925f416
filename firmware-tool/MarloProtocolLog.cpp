// MarloProtocolLog.cpp - the protocol log's lines.
#include "firmware-tool/MarloProtocolLog.h"

namespace {

// Writes a line-oriented text log of the bytes exchanged, with a numbered and timed prefix on byte
// lines. OpenLog must succeed first, since a null m_file turns the writing methods into no-ops.
// The current line is normally left open: m_received holds its direction, and the next byte either
// joins it or ends it and starts a new one. Output passes through Put, which flushes each piece.
constexpr std::string_view kCaption = " Start CS  DatL  DatlW Cntrl Dien AdrS AdrE";
constexpr std::string_view kLastLine = "** ENDE **";
constexpr std::string_view kLineEnd = "\r\n";

std::tm LocalTimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  (void)localtime_r(&now, &local);  // a failure leaves midnight in the prefix, nothing worse
  return local;
}

}  // namespace

bool CMarloProtocolLog::OpenLog(const std::string& path) {
  // Reopening first finishes a log that is still open, with its last line and its handle closed.
  CloseLog();
  // Binary mode keeps the CR LF pairs exactly as written.
  m_file = std::fopen(path.c_str(), "wb");
  if (m_file == nullptr) return false;
  m_lineNumber = 0;
  m_received = true;
  LogLinePrefix();
  Put(kCaption);
  return true;
}

void CMarloProtocolLog::CloseLog() {
  if (m_file == nullptr) return;
  EndLine();
  Put(kLastLine);
  Put(kLineEnd);
  (void)std::fclose(m_file);  // written and flushed line by line already
  m_file = nullptr;
}

void CMarloProtocolLog::Put(std::string_view text) {
  if (m_file == nullptr) return;
  (void)std::fwrite(text.data(), 1, text.size(), m_file);  // a full disk costs the log, not the line
  (void)std::fflush(m_file);
}

void CMarloProtocolLog::EndLine() { Put(kLineEnd); }

void CMarloProtocolLog::LogLinePrefix() {
  if (m_file == nullptr) return;
  // Only prefixed lines are counted. The seventh, sent at 14:03:09, starts "    7 S: 14:03:09 ".
  ++m_lineNumber;
  const std::tm time = m_time ? m_time() : LocalTimeOfDay();
  char clock[16] = {};
  (void)std::strftime(clock, sizeof(clock), "%H:%M:%S", &time);  // always fits eight characters
  char prefix[48];
  const int length = std::snprintf(prefix, sizeof(prefix), "%5u%s%s ", static_cast<unsigned>(m_lineNumber),
                                   m_received ? " R: " : " S: ", clock);
  if (length > 0) Put(std::string_view(prefix, static_cast<size_t>(length)));
}

void CMarloProtocolLog::LogByte(bool received, uint8_t byte) {
  if (m_file == nullptr) return;
  if (received != m_received) {
    EndLine();
    m_received = received;
    LogLinePrefix();
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  // The array has no terminating zero, so its size must go along with it. Byte 3A becomes "<3A>".
  const char text[4] = {'<', kHex[byte >> 4], kHex[byte & 0x0F], '>'};
  Put(std::string_view(text, sizeof(text)));
}

void CMarloProtocolLog::LogSecretByte() {
  if (m_file == nullptr) return;
  if (m_received) {
    EndLine();
    m_received = false;
    LogLinePrefix();
  }
  Put("<**>");
}

void CMarloProtocolLog::LogNewLine() {
  if (m_file == nullptr) return;
  EndLine();
  // Set before the prefix, which prints it; sent bytes that follow then join this line instead of
  // opening another.
  m_received = false;
  LogLinePrefix();
}

void CMarloProtocolLog::LogText(std::string_view text) {
  Put(text);
  EndLine();
}

void CMarloProtocolLog::LogStatus(std::string_view text) {
  EndLine();
  Put(text);
}
