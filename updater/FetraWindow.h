// FetraWindow.h - the updater's dialog as its steps see it, and the headless record of it.
//
// The steps read and write the dialog's fields and buttons only through IFetraWindow, so a
// graphical dialog can take the record's place. The record keeps caption, the three fields, the
// bar, the two lines and every button's enabled state. Only the loop's thread touches it.
// Without "--hide" and with a terminal on the output, every change of the status line, the
// progress line or the bar prints one line there, so a user at a terminal sees the run go on.
#pragma once

#include <cstdio>
#include <map>
#include <string>

// The dialog's control ids.
enum EFetraControl : int {
  kFetraButtonExit = 2,
  kFetraFieldSource = 1000,
  kFetraFieldTarget = 1001,
  kFetraButtonStart = 1002,
  kFetraButtonStop = 1003,
  kFetraProgressBar = 1004,
  kFetraStatusLine = 1005,
  kFetraProgressLine = 1006,
  kFetraFieldExtractTo = 1007,
  kFetraButtonAbout = 1008,
};

class IFetraWindow {
public:
  virtual ~IFetraWindow() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual std::string GetCaption() const = 0;
  // The text of a field or line.
  virtual void SetControlText(int control, const std::string& text) = 0;
  virtual std::string GetControlText(int control) const = 0;
  // The bar's position, 0 to 100.
  virtual void SetProgressPosition(int percent) = 0;
  virtual int GetProgressPosition() const = 0;
  virtual void EnableControl(int control, bool enable) = 0;
  virtual bool IsControlEnabled(int control) const = 0;
};

class CFetraHeadlessWindow : public IFetraWindow {
public:
  // The caption of the dialog as it opens.
  static constexpr const char* kInitialCaption = "Fetra: Downloading Update...";

  // Changes are printed to output when it is given (null: nothing printed).
  explicit CFetraHeadlessWindow(std::FILE* output = nullptr);

  // Prints to the standard output exactly when it is a terminal and the run is not hidden.
  static std::FILE* TerminalOutput(bool hidden);

  void SetCaption(const std::string& caption) override { m_caption = caption; }
  std::string GetCaption() const override { return m_caption; }
  void SetControlText(int control, const std::string& text) override;
  std::string GetControlText(int control) const override;
  void SetProgressPosition(int percent) override;
  int GetProgressPosition() const override { return m_position; }
  void EnableControl(int control, bool enable) override { m_enabled[control] = enable; }
  bool IsControlEnabled(int control) const override;

private:
  std::FILE* m_output;
  std::string m_caption = kInitialCaption;
  std::map<int, std::string> m_texts;
  std::map<int, bool> m_enabled;
  int m_position = 0;
};
