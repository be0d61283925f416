// MarloProtocolLog.h - the protocol log "Marlo.prt": every telegram byte sent and received.
//
// Opened only when the program runs with "/DEBUG"; closed, every operation does nothing. The
// file is plain text with CR LF line ends. A byte line starts with a prefix: the line number
// right-aligned in 5 characters, " R: " (received) or " S: " (sent), the time of day "%H:%M:%S"
// and a blank; each byte follows as "<" two upper-case hex digits ">". A change of direction
// starts a new line; text and status lines have no prefix. The first line is a received prefix
// with the caption of the eight header bytes, the last "** ENDE **". What is written goes to the
// file at once, so a log of a program that dies is complete up to its last byte.
//
// Secrets are never logged: a byte sent as part of a password is written as "<**>".
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

class CMarloProtocolLog {
public:
  // The clock the prefixes read; the local time of day by default.
  using TimeSource = std::function<std::tm()>;

  CMarloProtocolLog() = default;
  ~CMarloProtocolLog() { CloseLog(); }
  CMarloProtocolLog(const CMarloProtocolLog&) = delete;
  CMarloProtocolLog& operator=(const CMarloProtocolLog&) = delete;

  // Creates (overwrites) the file and writes the caption line; false when it cannot be made.
  [[nodiscard]] bool OpenLog(const std::string& path);
  void CloseLog();
  bool IsOpen() const { return m_file != nullptr; }
  void SetTimeSource(TimeSource source) { m_time = std::move(source); }

  // Writes the byte in the direction (true: received), starting a new line when it changes.
  void LogByte(bool received, uint8_t byte);
  // A sent byte that belongs to a secret: written as "<**>".
  void LogSecretByte();
  // Ends the line and starts a sent line (before a telegram is sent).
  void LogNewLine();
  // Appends the text to the current line and ends it.
  void LogText(std::string_view text);
  // Ends the current line and writes the text, which stays open.
  void LogStatus(std::string_view text);

private:
  void LogLinePrefix();
  void EndLine();
  void Put(std::string_view text);

  std::FILE* m_file = nullptr;
  uint32_t m_lineNumber = 0;
  bool m_received = true;
  TimeSource m_time;
};
