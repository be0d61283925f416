// SerialPortTest.cpp - the termios line on a pseudo-terminal pair: settings, exclusive use,
// bytes both ways and their count, lost bytes on close, and the write that stalls.
#include "platform/serial/SerialPort.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "platform/tests/support/TempFolder.h"

namespace {

// Drives CTermiosPort over a pseudo-terminal pair, so no hardware is needed: the port opens one
// end by its path, and the test plays the device on the master. ReadMaster and ReceiveOnPort
// gather bytes at their end until the expected count has come or five seconds have passed; after a
// timeout they return what they have, and the caller's comparison fails. CLineTraffic counts the
// bytes under way: the port reports its own side to it, while the test must report what it writes
// and reads at the master.
std::vector<uint8_t> ReadMaster(const CPseudoTerminalPair& pair, size_t expected) {
  std::vector<uint8_t> got;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (got.size() < expected && std::chrono::steady_clock::now() < giveUp) {
    uint8_t buffer[256];
    const ssize_t count = read(pair.GetMaster(), buffer, sizeof(buffer));
    if (count > 0) got.insert(got.end(), buffer, buffer + count);
  }
  return got;
}

// Receive may hand over the bytes in pieces or return 0, so the pieces are appended until enough
// have come. The deadline is looked at only between calls.
std::vector<uint8_t> ReceiveOnPort(CTermiosPort& port, size_t expected) {
  std::vector<uint8_t> got;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (got.size() < expected && std::chrono::steady_clock::now() < giveUp) {
    uint8_t buffer[256];
    const size_t count = port.Receive(buffer, sizeof(buffer));
    got.insert(got.end(), buffer, buffer + count);
  }
  return got;
}

TEST(SerialPortTest, EveryRateOfTheTableReachesTheOtherEndAndOthersAreRefused) {
  CPseudoTerminalPair pair;
  ASSERT_TRUE(pair.Open());
  for (const int rate : {110, 9600, 19200, 38400, 57600, 115200}) {
    SCOPED_TRACE(rate);
    // A new port for each rate: the device admits one holder at a time, so the port of the round
    // before must be gone.
    CTermiosPort port;
    ASSERT_TRUE(port.Open(pair.GetPortPath(), CSerialSettings{rate, ESerialParity::Even}));
    EXPECT_EQ(pair.GetLineSpeed(), rate) << "the master reports the rate its other end runs at";
    // A pseudo-terminal drops PARENB; the port still reports the parity it was asked for.
    EXPECT_EQ(port.GetSettings(), (CSerialSettings{rate, ESerialParity::Even}));
  }
  // termios has constants for 300, 4800 and 230400 as well, so their refusal comes from the port's
  // own choice of rates, not from the system.
  for (const int rate : {0, 300, 4800, 230400}) {
    SCOPED_TRACE(rate);
    CTermiosPort port;
    EXPECT_FALSE(port.Open(pair.GetPortPath(), CSerialSettings{rate, ESerialParity::None}));
    EXPECT_FALSE(port.IsConnected());
  }
}

TEST(SerialPortTest, BytesTravelBothWaysRawAndTheTrafficBalances) {
  CLineTraffic traffic;
  CPseudoTerminalPair pair;
  ASSERT_TRUE(pair.Open());
  CTermiosPort port(&traffic);
  ASSERT_TRUE(port.Open(pair.GetPortPath(), CSerialSettings{9600, ESerialParity::None}));
  // Bytes a cooked line would translate or swallow: CR, LF, XON/XOFF, ^C, ^D, 0x00, 0xFF.
  const std::vector<uint8_t> telegram = {0x02, 0x0D, 0x0A, 0x11, 0x13, 0x03, 0x04, 0x00, 0xFF, 0x7F};
  ASSERT_TRUE(port.Send(telegram.data(), telegram.size()));
  // Send has counted ten bytes in, and they stay in flight until the reader reports them taken,
  // which the test does for the master.
  EXPECT_EQ(traffic.InFlight(), static_cast<long long>(telegram.size()));
  const std::vector<uint8_t> atMaster = ReadMaster(pair, telegram.size());
  traffic.Taken(atMaster.size());
  EXPECT_EQ(atMaster, telegram);

  // In this direction the roles swap: the test counts the ten bytes in, and the port counts them
  // out as it receives them, which brings the balance back to 0.
  traffic.Written(telegram.size());
  ASSERT_EQ(write(pair.GetMaster(), telegram.data(), telegram.size()), static_cast<ssize_t>(telegram.size()));
  EXPECT_EQ(ReceiveOnPort(port, telegram.size()), telegram);
  EXPECT_EQ(traffic.InFlight(), 0);
}

TEST(SerialPortTest, ADeviceHeldByOnePortIsRefusedToASecondUntilClosed) {
  CPseudoTerminalPair pair;
  ASSERT_TRUE(pair.Open());
  CTermiosPort first;
  CTermiosPort second;
  ASSERT_TRUE(first.Open(pair.GetPortPath(), CSerialSettings{}));
  // The tests run as root too, where only the flock keeps the second opener out.
  EXPECT_FALSE(second.Open(pair.GetPortPath(), CSerialSettings{}));
  first.Close();
  EXPECT_TRUE(second.Open(pair.GetPortPath(), CSerialSettings{}));
  second.Close();
  EXPECT_TRUE(first.Open(pair.GetPortPath(), CSerialSettings{})) << "the port opens again after a close";

  CTempFolder folder("serial-port");
  CTermiosPort missing;
  // The folder is new and empty, so this open fails because the path does not exist, not because
  // another port holds it.
  EXPECT_FALSE(missing.Open(folder.PathOf("ttyS9"), CSerialSettings{}));
  EXPECT_FALSE(missing.Send(reinterpret_cast<const uint8_t*>("x"), 1)) << "a closed port sends nothing";
}

TEST(SerialPortTest, BytesLeftUnreadAreLostWithTheLineAndCountedAsTaken) {
  CLineTraffic traffic;
  CPseudoTerminalPair pair;
  ASSERT_TRUE(pair.Open());
  CTermiosPort port(&traffic);
  ASSERT_TRUE(port.Open(pair.GetPortPath(), CSerialSettings{}));
  const uint8_t answer[5] = {0x02, 1, 2, 3, 4};
  traffic.Written(sizeof(answer));
  ASSERT_EQ(write(pair.GetMaster(), answer, sizeof(answer)), 5);
  // Wait until the bytes are queued at the port's end before closing it.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < giveUp) {
    // poll reports waiting bytes without consuming them, so all five are still unread when the
    // port closes.
    pollfd entry{port.GetDescriptor(), POLLIN, 0};
    if (poll(&entry, 1, 10) > 0) break;
  }
  port.Close();
  // Nobody received the five bytes; the balance is 0 only because Close counts the input it drops
  // as taken.
  EXPECT_EQ(traffic.InFlight(), 0);
  ASSERT_TRUE(port.Open(pair.GetPortPath(), CSerialSettings{}));
  uint8_t buffer[16];
  EXPECT_EQ(port.Receive(buffer, sizeof(buffer)), 0u) << "nothing of the old bytes is read after a reopen";
}

TEST(SerialPortTest, AWriteNobodyReadsGivesUpAfterItsStallTime) {
  CPseudoTerminalPair pair;
  ASSERT_TRUE(pair.Open());
  CTermiosPort port;
  ASSERT_TRUE(port.Open(pair.GetPortPath(), CSerialSettings{}));
  // 4 MiB is far more than a pseudo-terminal buffers, so with nobody reading the master the write
  // has to stall part of the way.
  const std::vector<uint8_t> flood(4 * 1024 * 1024, 0x55);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(port.Send(flood.data(), flood.size()));
  const auto took = std::chrono::steady_clock::now() - start;
  // The lower bound shows that Send waited for room and did not give up at the first full buffer;
  // the upper one is wide enough for a busy machine.
  EXPECT_GE(took, std::chrono::milliseconds(450));
  EXPECT_LT(took, std::chrono::seconds(10));
}

}  // namespace
