// QNAccessLog.cpp - the access log and the locale-free protocol dates.
#include "host/server/QNAccessLog.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "host/server/ServerLimits.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileTransfer.h"

namespace {

constexpr const char* kAccessLogMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kAccessLogDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

struct CAccessLogState {
  std::mutex lock;
  // Changed under the lock; read without it first, so that a request with the log off touches no
  // lock the connection loops share.
  std::atomic<bool> enabled{false};
  CLunexString fileName;
};

CAccessLogState& AccessLogState() {
  static CAccessLogState state;
  return state;
}

}  // namespace

namespace {

CLunexString FormatHttpDateNow(std::time_t time) {
  std::tm parts{};
  if (gmtime_r(&time, &parts) == nullptr || parts.tm_mon < 0 || parts.tm_mon > 11 || parts.tm_wday < 0 ||
      parts.tm_wday > 6)
    return {};
  char text[64];
  std::snprintf(text, sizeof(text), "%s, %02d %s %04d %02d:%02d:%02d GMT\r\n", kAccessLogDays[parts.tm_wday],
                parts.tm_mday, kAccessLogMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour,
                parts.tm_min, parts.tm_sec);
  return text;
}

}  // namespace

std::string_view FormatHttpDateView(std::time_t time) {
  // An answer names the same few instants as the answers before it (now, now plus a file's
  // expiry, the file's last write): each thread keeps the last few texts instead of formatting
  // three dates per answer. The text used longest ago gives way to a new one, so a view handed
  // out outlives the next kHttpDatesViewed calls, whichever texts they ask for.
  struct CFormattedDate {
    std::time_t time = 0;
    uint64_t used = 0;
    CLunexString text;
  };
  constexpr size_t kRemembered = kHttpDatesViewed + 1;
  thread_local CFormattedDate remembered[kRemembered];
  thread_local uint64_t uses = 0;
  CFormattedDate* oldest = &remembered[0];
  for (CFormattedDate& entry : remembered) {
    if (entry.time == time && !entry.text.IsEmpty()) {
      entry.used = ++uses;
      return entry.text;
    }
    if (entry.used < oldest->used) oldest = &entry;
  }
  oldest->time = time;
  oldest->used = ++uses;
  oldest->text = FormatHttpDateNow(time);
  return oldest->text;
}

CLunexString FormatHttpDate(std::time_t time) {
  const std::string_view text = FormatHttpDateView(time);
  return CLunexString(text.data(), text.size());
}

void ConfigureAccessLog(bool enabled, const CLunexString& fileName) {
  CAccessLogState& state = AccessLogState();
  std::lock_guard<std::mutex> guard(state.lock);
  state.fileName = fileName;
  state.enabled = enabled && !fileName.IsEmpty();
}

bool IsAccessLogEnabled() {
  CAccessLogState& state = AccessLogState();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.enabled;
}

void WriteAccessLog(const CLunexString& clientAddress, const CLunexString& requestLine, int status,
                    int64_t bytes) {
  CAccessLogState& state = AccessLogState();
  if (!state.enabled.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> guard(state.lock);
  if (!state.enabled) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  CPathStatus status0;
  const size_t dot = state.fileName.rfind('.');
  if (StatPath(state.fileName, status0) && status0.size > kAccessLogRotateSize && dot != std::string::npos &&
      dot > 0) {
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "-%Y%m%d-%H%M%S", &local);
    std::string moved(state.fileName, 0, dot);
    moved += stamp;
    moved.append(state.fileName, dot, std::string::npos);
    (void)RenamePath(state.fileName, moved);  // a failed move keeps appending
  }
  std::FILE* file = std::fopen(ToSystemPath(state.fileName).c_str(), "ab");
  if (file == nullptr) {
    state.enabled = false;
    return;
  }
  const long offsetMinutes = local.tm_gmtoff / 60;
  const long offsetHours = offsetMinutes / 60;
  const long offsetRest = (offsetMinutes < 0 ? -offsetMinutes : offsetMinutes) % 60;
  char bytesText[32] = "-";
  if (bytes > 0) std::snprintf(bytesText, sizeof(bytesText), "%lld", static_cast<long long>(bytes));
  std::fprintf(file, "%s - - [%02d/%s/%04d:%02d:%02d:%02d %c%02ld%02ld] \"%s\" %d %s\n",
               clientAddress.c_str(), local.tm_mday, kAccessLogMonths[local.tm_mon % 12],
               local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, offsetMinutes < 0 ? '-' : '+',
               offsetHours < 0 ? -offsetHours : offsetHours, offsetRest, requestLine.c_str(), status,
               bytesText);
  std::fclose(file);
}
