// CMyTracer.cpp - the trace file of the download code.
#include "foundation/diagnostics/CMyTracer.h"

#include <cstdarg>
#include <ctime>
#include <string>

#include "foundation/files/FileUtil.h"
#include "foundation/files/Utf8Conv.h"
#include "platform/files/FileSystem.h"

namespace {

// The length of the rule that closes a trace.
constexpr int kTracerRuleLength = 153;

// Works on a copy of the name, because MakeValidUtf8 changes its argument in place.
std::string TracerSystemPath(const CString& fileName) {
  CLunexString path(fileName.Str());
  MakeValidUtf8(path);
  return ToSystemPath(path);
}

}  // namespace

CMyTracer::CMyTracer(const CString& fileName) : m_active(!fileName.IsEmpty()), m_fileName(fileName) {}

CMyTracer::~CMyTracer() {
  // The rule goes through Trace, which opens the file if needed, so even an active tracer that
  // wrote nothing before leaves a rule. The file must be closed after it.
  if (m_active) Trace("\n%s\n\n", CString('-', kTracerRuleLength).GetString());
  if (m_file != nullptr) std::fclose(m_file);
}

// Only an open file is measured: a large file left by an earlier run is first appended to and
// moved aside at the next write. If the rename fails, opening with "ab" goes on at the end of the
// same file.
void CMyTracer::MakeFileReady() {
  const std::string path = TracerSystemPath(m_fileName);
  if (m_file != nullptr) {
    CPathStatus status;
    if (StatPath(path, status) && status.size > kTracerRotationSize) {
      std::fclose(m_file);
      m_file = nullptr;
      const std::string oldPath = path + "_";
      std::remove(oldPath.c_str());
      std::rename(path.c_str(), oldPath.c_str());
    }
  }
  if (m_file == nullptr) m_file = FOpenUtf8(m_fileName.Str(), "ab");
}

void CMyTracer::Trace(const char* format, ...) {
  if (!m_active || format == nullptr) return;
  CString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  MakeFileReady();
  if (m_file == nullptr) return;
  std::fwrite(text.GetString(), 1, static_cast<size_t>(text.GetLength()), m_file);
  std::fflush(m_file);
}

void CMyTracer::Write() {
  if (!m_active) return;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // Stays empty when the local time cannot be had; the entry then starts with " -> " alone.
  char stamp[64] = "";
  if (localtime_r(&now, &local) != nullptr)
    std::strftime(stamp, sizeof stamp, "%d.%m.%Y - %H:%M:%S ", &local);
  Trace("\n%s -> ", stamp);
}
