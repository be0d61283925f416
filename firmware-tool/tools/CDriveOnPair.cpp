// CDriveOnPair.cpp - the in-process drive's line.
#include "firmware-tool/tools/CDriveOnPair.h"

#include <unistd.h>

#include <chrono>

// Carries bytes between the master end of a pseudo-terminal pair and a CSimulatedDrive. After
// Open, the loop calls OnReadable, which feeds the drive. Its answers come back through Write, at
// once or by way of Later and OnTimer, so the loop's timer handler has to pass its ids to OnTimer.
CDriveOnPair::CDriveOnPair(CWinApp& loop, CLineTraffic& traffic, std::function<bool()> evenParity)
    : m_loop(loop), m_traffic(traffic), m_evenParity(std::move(evenParity)) {}

// The watch and the pending timers refer to this object, so they are taken off the loop before it
// goes.
CDriveOnPair::~CDriveOnPair() {
  if (m_pair.GetMaster() >= 0) m_loop.UnwatchDescriptor(m_pair.GetMaster());
  for (const auto& entry : m_later) m_loop.KillTimer(entry.first);
}

bool CDriveOnPair::Open() {
  if (!m_pair.Open()) return false;
  m_loop.WatchDescriptor(m_pair.GetMaster(), [this] { OnReadable(); });
  return true;
}

void CDriveOnPair::OnReadable() {
  uint8_t buffer[512];
  for (;;) {
    const ssize_t count = read(m_pair.GetMaster(), buffer, sizeof(buffer));
    if (count <= 0) return;
    m_traffic.Taken(static_cast<size_t>(count));
    m_heard.insert(m_heard.end(), buffer, buffer + count);
    const int before = m_drive.TelegramCount();
    m_drive.Feed(buffer, static_cast<size_t>(count));
    const long long now =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_loop.GetClock().Now().time_since_epoch())
            .count();
    // One read can complete no telegram or several: a count going from 4 to 6 adds the same time
    // twice.
    m_telegramTimes.insert(m_telegramTimes.end(), static_cast<size_t>(m_drive.TelegramCount() - before), now);
  }
}

void CDriveOnPair::Write(const std::vector<uint8_t>& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // The whole remainder is counted before the write and the part not accepted is taken off after
    // it: of 20 bytes with 12 accepted, Written gets 20 and Taken 8.
    m_traffic.Written(bytes.size() - sent);
    const ssize_t count = write(m_pair.GetMaster(), bytes.data() + sent, bytes.size() - sent);
    const size_t done = count > 0 ? static_cast<size_t>(count) : 0;
    m_traffic.Taken(bytes.size() - sent - done);
    // A pair's buffer holds far more than a telegram; a write that takes nothing means the pair
    // is gone, and the rest is lost as on a cut line.
    if (done == 0) return;
    m_written.insert(m_written.end(), bytes.begin() + static_cast<std::ptrdiff_t>(sent),
                     bytes.begin() + static_cast<std::ptrdiff_t>(sent + done));
    sent += done;
  }
}

void CDriveOnPair::Later(int delayMs, std::function<void()> then) {
  const unsigned id = m_nextTimer++;
  m_later[id] = std::move(then);
  m_loop.SetTimer(id, delayMs);
}

bool CDriveOnPair::OnTimer(unsigned id) {
  const auto found = m_later.find(id);
  if (found == m_later.end()) return id >= kFirstTimerId;
  const std::function<void()> then = std::move(found->second);
  // The entry goes before the call, so the callback may itself call Later.
  m_later.erase(found);
  then();
  return true;
}
