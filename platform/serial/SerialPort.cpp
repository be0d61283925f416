// SerialPort.cpp - the termios line and the pseudo-terminal pair.
#include "platform/serial/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/PlatformLimits.h"

namespace {

struct CSpeedEntry {
  int rate;
  speed_t code;
};
constexpr CSpeedEntry kSerialSpeeds[] = {{110, B110},     {9600, B9600},   {19200, B19200},
                                         {38400, B38400}, {57600, B57600}, {115200, B115200}};

bool FindSpeedCode(int rate, speed_t& code) {
  for (const CSpeedEntry& entry : kSerialSpeeds) {
    if (entry.rate == rate) {
      code = entry.code;
      return true;
    }
  }
  return false;
}

int RateOfSpeedCode(speed_t code) {
  for (const CSpeedEntry& entry : kSerialSpeeds) {
    if (entry.code == code) return entry.rate;
  }
  return 0;
}

// Unix98 pseudo-terminal ends have the device majors 136 to 143.
bool IsPseudoTerminal(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISCHR(status.st_mode)) return false;
  const unsigned deviceMajor = major(status.st_rdev);
  return deviceMajor >= 136 && deviceMajor <= 143;
}

// Raw 8N1 or 8E1 at the rate, no handshake, reads that never wait. A pseudo-terminal carries no
// parity: Linux clears PARENB there and refuses it once cleared, so it is not asked for.
bool ApplyLineSettings(int descriptor, const CSerialSettings& settings) {
  speed_t code = B0;
  if (!FindSpeedCode(settings.speed, code)) return false;
  termios attributes{};
  if (tcgetattr(descriptor, &attributes) != 0) return false;
  cfmakeraw(&attributes);
  attributes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
  attributes.c_cflag |= CS8 | CREAD | CLOCAL;
  if (settings.parity == ESerialParity::Even && !IsPseudoTerminal(descriptor)) attributes.c_cflag |= PARENB;
  attributes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  attributes.c_cc[VMIN] = 0;
  attributes.c_cc[VTIME] = 0;
  if (cfsetispeed(&attributes, code) != 0 || cfsetospeed(&attributes, code) != 0) return false;
  return tcsetattr(descriptor, TCSANOW, &attributes) == 0;
}

long long MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

bool IsSerialSpeed(int speed) {
  speed_t code = B0;
  return FindSpeedCode(speed, code);
}

CTermiosPort::~CTermiosPort() { Close(); }

bool CTermiosPort::Open(const std::string& device, const CSerialSettings& settings) {
  Close();
  if (!IsSerialSpeed(settings.speed)) return false;
  const int descriptor = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  // TIOCEXCL refuses later openers but root; the flock refuses everyone who asks for it.
  if (ioctl(descriptor, TIOCEXCL) != 0 || flock(descriptor, LOCK_EX | LOCK_NB) != 0 ||
      !ApplyLineSettings(descriptor, settings)) {
    close(descriptor);
    return false;
  }
  // A pseudo-terminal has no modem lines and answers ENOTTY or EINVAL: nothing to clear there.
  const int dtr = TIOCM_DTR;
  if (ioctl(descriptor, TIOCMBIC, &dtr) != 0 && errno != ENOTTY && errno != EINVAL) {
    close(descriptor);
    return false;
  }
  m_descriptor = descriptor;
  m_settings = settings;
  DiscardUnread();  // what arrived while no one held the line is lost, as on a real port
  return true;
}

void CTermiosPort::DiscardUnread() {
  // Bytes dropped unread count as taken, so that the traffic balances.
  int pending = 0;
  if (ioctl(m_descriptor, FIONREAD, &pending) == 0 && pending > 0 && m_traffic != nullptr) {
    m_traffic->Taken(static_cast<size_t>(pending));
  }
  (void)tcflush(m_descriptor, TCIFLUSH);  // nothing is left to lose when it fails
}

void CTermiosPort::Close() {
  if (m_descriptor < 0) return;
  // Bytes that arrived and were never read are lost with the line, as on a real port.
  DiscardUnread();
  // The exclusive mark belongs to the terminal, not to this descriptor: it is taken off so that
  // the next opener (this port again after a speed change) is let in.
  (void)ioctl(m_descriptor, TIOCNXCL);  // closing frees the flock in any case
  close(m_descriptor);
  m_descriptor = -1;
}

bool CTermiosPort::Send(const uint8_t* data, size_t size) {
  if (m_descriptor < 0) return false;
  size_t sent = 0;
  auto lastProgress = std::chrono::steady_clock::now();
  while (sent < size) {
    if (m_traffic != nullptr) m_traffic->Written(size - sent);
    const ssize_t written = write(m_descriptor, data + sent, size - sent);
    const size_t done = written > 0 ? static_cast<size_t>(written) : 0;
    // Counted before the write, so that the peer can never read a byte not yet counted.
    if (m_traffic != nullptr) m_traffic->Taken(size - sent - done);
    if (written < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (done > 0) {
      sent += done;
      lastProgress = std::chrono::steady_clock::now();
      continue;
    }
    const long long left = kSerialWriteStallMs - MillisecondsSince(lastProgress);
    if (left <= 0) return false;
    pollfd entry{m_descriptor, POLLOUT, 0};
    (void)poll(&entry, 1, static_cast<int>(left));  // the loop checks the stall time again
  }
  return true;
}

size_t CTermiosPort::Receive(uint8_t* buffer, size_t capacity) {
  if (m_descriptor < 0 || capacity == 0) return 0;
  const ssize_t got = read(m_descriptor, buffer, std::min(capacity, kSerialReadChunkBytes));
  if (got <= 0) return 0;
  if (m_traffic != nullptr) m_traffic->Taken(static_cast<size_t>(got));
  return static_cast<size_t>(got);
}

bool CPseudoTerminalPair::Open() {
  Close();
  int master = -1;
  int other = -1;
  char name[128] = {};
  if (openpty(&master, &other, name, nullptr, nullptr) != 0) return false;
  // Raw from the start: the line discipline must not echo or translate what the drive sends
  // before the port has set the line up.
  termios attributes{};
  if (tcgetattr(other, &attributes) == 0) {
    cfmakeraw(&attributes);
    (void)tcsetattr(other, TCSANOW, &attributes);  // the port sets the line up again on open
  }
  const int flags = fcntl(master, F_GETFL);
  if (flags < 0 || fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0 ||
      fcntl(master, F_SETFD, FD_CLOEXEC) != 0 || fcntl(other, F_SETFD, FD_CLOEXEC) != 0) {
    close(master);
    close(other);
    return false;
  }
  m_master = master;
  m_keeper = other;
  m_portPath = name;
  return true;
}

void CPseudoTerminalPair::Close() {
  if (m_keeper >= 0) close(m_keeper);
  if (m_master >= 0) close(m_master);
  m_keeper = -1;
  m_master = -1;
  m_portPath.clear();
}

int CPseudoTerminalPair::GetLineSpeed() const {
  termios attributes{};
  if (m_master < 0 || tcgetattr(m_master, &attributes) != 0) return 0;
  return RateOfSpeedCode(cfgetospeed(&attributes));
}
