// ReceiveFuzz.cpp - libFuzzer target for the serial engine's receive handler.
//
// The first byte picks the command whose answer is awaited (the connect or the error reset), the
// second how the rest is cut into deliveries; the rest arrives as received bytes, on a port that
// only records what is sent. Checked: nothing crashes or writes past the receive buffer, its
// index stays inside it, and a resend never sends a telegram longer than the buffer. Inputs are
// cut at 4 KiB.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "firmware-tool/MarloProtocolLog.h"
#include "firmware-tool/TCommform.h"
#include "platform/framework/CWinApp.h"
#include "platform/serial/SerialPort.h"

namespace {

constexpr size_t kReceiveFuzzMaxBytes = 4096;

void ReceiveFuzzCheck(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "marlo_receive_fuzz: %s\n", what);
  std::abort();
}

class CReceiveFuzzPort : public ISerialPort {
public:
  bool Open(const std::string& /*device*/, const CSerialSettings& settings) override {
    m_settings = settings;
    m_open = true;
    return true;
  }
  void Close() override { m_open = false; }
  bool IsConnected() const override { return m_open; }
  CSerialSettings GetSettings() const override { return m_settings; }
  bool Send(const uint8_t* /*data*/, size_t size) override {
    ReceiveFuzzCheck(size <= kTelegramMaxBytes, "a telegram longer than the buffer was sent");
    return true;
  }
  size_t Receive(uint8_t* /*buffer*/, size_t /*capacity*/) override { return 0; }
  int GetDescriptor() const override { return -1; }

private:
  bool m_open = false;
  CSerialSettings m_settings;
};

class CReceiveFuzzWindow : public IMarloEngineWindow {
public:
  void AddMemoLine(std::string_view /*text*/) override {}
  void AppendToLastMemoLine(std::string_view /*text*/) override {}
  void ReplaceLastMemoLine(std::string_view /*text*/) override {}
  void AdvanceGauge() override {}
  void SaveDriveModule(int /*index*/) override {}
  void CloseMainWindow() override {}
  bool MarkSentModuleDone() override { return false; }
  void ProgramNextModule(uint32_t /*filePosition*/) override {}
  void SetPortPanel(std::string_view /*text*/) override {}
  void ShowWarningPanel(bool /*visible*/) override {}
  void ShowGauge(bool /*visible*/) override {}
  void RefreshModuleList() override {}
  void SetBusy(bool /*busy*/) override {}
  void ShowConnectedNotice(std::string_view /*caption*/) override {}
  void ConnectAndReadModules() override {}
  void AbortCommand() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  if (size > kReceiveFuzzMaxBytes) size = kReceiveFuzzMaxBytes;
  CWinApp loop;
  CReceiveFuzzPort port;
  CReceiveFuzzWindow window;
  CMarloProtocolLog log;
  TCommform engine(loop, port, window, log);
  engine.SettingsFile = "/nonexistent/MARLO.INI";
  engine.OpenPort(true, 1);
  engine.CommandCode = (data[0] & 1) != 0 ? 2 : 19;
  engine.ExecuteCommand();
  const size_t piece = 1 + data[1] % 64;
  for (size_t at = 2; at < size; at += piece) {
    engine.ReceiveData(data + at, std::min(piece, size - at));
    ReceiveFuzzCheck(engine.RxLength >= 0 && engine.RxLength < static_cast<int>(kTelegramMaxBytes),
                     "the receive index left the buffer");
  }
  return 0;
}
