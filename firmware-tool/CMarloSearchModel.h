// CMarloSearchModel.h - the drive search dialog ("Suche Antrieb"): its rate boxes, its list of
// the drives found, its buttons, and the search it starts in the engine.
//
// The engine reports through IMarloSearchDialog while it probes; the dialog's shower (a page,
// a test) reads the fields and presses the buttons through the click functions, each of which
// does nothing while its control is disabled.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "firmware-tool/MarloControl.h"
#include "firmware-tool/TCommform.h"

// A drive that answered: its bus address, the index of its rate in the baud table (0 9600 to
// 4 115200) and whether it answered at even parity.
struct CMarloFoundDevice {
  int address = 0;
  int baudIndex = 0;
  bool evenParity = true;
};

class CMarloSearchModel : public IMarloSearchDialog {
public:
  static constexpr int kRateCount = 5;
  static constexpr const char* kRateTexts[kRateCount] = {"9600", "19200", "38400", "57600", "115200"};

  // message shows a message box of the window; abort is the window's "Abbruch".
  CMarloSearchModel(TCommform& engine, std::function<void(std::string_view)> message,
                    std::function<void()> abort);

  // The captions in the window's language, and the connection state at this moment.
  void Activate();
  // "Einheiten suchen".
  void SearchClick();
  // "Abbrechen" while the search runs.
  void AbortClick();
  // A click on a line of the list (-1: none).
  void SelectLine(int line);
  // A double click: "Verbinden" when it is enabled; true when the dialog closed.
  bool DoubleClickLine(int line);
  // "Verbinden": closes with OK; false while it is disabled.
  bool ConnectClick();
  // "Beenden": closes with No; the port is closed unless the program was connected before.
  void CloseClick();
  // Runs a control by its name (the names of Controls, "Rate0".."Rate4" toggle a box and
  // "PointToPoint" the point-to-point box); false when it is disabled or unknown.
  bool RunControl(const std::string& name);

  bool IsOpen() const { return m_open; }
  bool Accepted() const { return m_accepted; }
  bool Searching() const { return m_searching; }
  const std::vector<CMarloFoundDevice>& Found() const { return m_found; }
  const std::vector<std::string>& Lines() const { return m_lines; }
  int SelectedLine() const { return m_selected; }
  const CMarloFoundDevice* Selected() const;
  const std::map<std::string, CMarloControl>& Controls() const { return m_controls; }
  const std::string& Label() const { return m_label; }
  int Gauge() const { return m_gauge; }
  const std::string& CaptionText() const { return m_caption; }

  bool RateBox[kRateCount] = {true, true, true, true, true};
  bool PointToPointBox = true;

  // IMarloSearchDialog
  void ReportDevice(int address, int baudIndex, bool evenParity) override;
  void SetGauge(int position) override { m_gauge = position; }
  bool RateChecked(int baudIndex) const override;
  bool PointToPoint() const override { return PointToPointBox; }
  void SetPointToPoint(bool checked) override { PointToPointBox = checked; }
  void SetLabel(std::string_view text) override { m_label = text; }
  void EndOfScan() override;
  void StartScan() override { SearchClick(); }

private:
  void EnableSettings(bool enabled);
  CMarloControl& Ctl(const std::string& name) { return m_controls[name]; }

  std::string Text(int id) const;

  TCommform& m_engine;
  std::function<void(std::string_view)> m_message;
  std::function<void()> m_abort;
  std::map<std::string, CMarloControl> m_controls;
  std::vector<CMarloFoundDevice> m_found;
  std::vector<std::string> m_lines;
  std::string m_label;
  std::string m_caption;
  int m_selected = -1;
  int m_gauge = 0;
  bool m_wasConnected = false;
  bool m_searching = false;
  bool m_open = false;
  bool m_accepted = false;
};
