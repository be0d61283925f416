// CCorvaneCallLog.cpp - lazy opening, rotation and flushed writes of the call log.
#include "selection-client/corvane/CCorvaneCallLog.h"

#include <cstdarg>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

namespace {
// Length of the dash line that a scope made with separator set writes when it closes.
constexpr int kSeparatorLength = 153;
}

CCorvaneCallLog::CCorvaneCallLog(const CLunexString& path, bool separator)
    : m_active(!path.IsEmpty()), m_separator(separator), m_path(path) {}

CCorvaneCallLog::~CCorvaneCallLog() {
  // Goes through Write, so an inactive scope adds no line here either, and this last write can
  // itself trigger a rotation.
  if (m_separator) Write("\n%s\n\n", std::string(kSeparatorLength, '-').c_str());
}

bool CCorvaneCallLog::PrepareStream() {
  if (!m_active) return false;
  // The file is opened at the first write, not in the constructor. Append mode puts output at the
  // end of the file even when another scope has written in between.
  if (!m_stream.is_open()) m_stream.open(m_path.c_str(), std::ios::out | std::ios::app | std::ios::binary);
  if (!m_stream.is_open()) return false;
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(m_path.c_str(), error);
  if (!error && size > kRotationBytes) {
    m_stream.close();
    const std::string oldGeneration = m_path + "_";
    std::filesystem::remove(oldGeneration, error);
    std::filesystem::rename(m_path.c_str(), oldGeneration, error);
    // Truncation keeps the log bounded when the rename failed: the old text is then dropped
    // instead of growing further.
    m_stream.open(m_path.c_str(), std::ios::out | std::ios::trunc | std::ios::binary);
  }
  return m_stream.is_open();
}

void CCorvaneCallLog::Write(const char* format, ...) {
  if (!PrepareStream()) return;
  CLunexString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  m_stream << text;
  m_stream.flush();
}

void CCorvaneCallLog::WriteTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char stamp[64] = {};
  // If the conversion fails, stamp stays empty and the line is just " -> ".
  if (localtime_r(&now, &local) != nullptr)
    std::strftime(stamp, sizeof stamp, "%d.%m.%Y - %H:%M:%S ", &local);
  Write("\n%s -> ", stamp);
}
