// CProgressWndControler.h - named settings that drive a progress pop-up on the caller's thread.
//
// The texts ("CANCEL_TEXT", "MAIN_TEXT", "TITLE_TEXT") and flags ("CAN_CANCEL",
// "DELETE_WINDOW_ON_HIDE") are kept by key and reach the window at the next Show; a missing key
// reads as empty or false. The position runs from the range minimum (0) to the maximum; stepping
// past the maximum, or Complete, finishes the run and hides the window, and the next Show starts
// again at the minimum. The window is made on the first Show and kept across hides unless
// "DELETE_WINDOW_ON_HIDE" is set; the controller deletes it.
//
// The shell installs these pop-ups as the foundation's progress windows
// (InstallProgressWindowFactory), so long foundation operations show one.
#pragma once

#include <map>
#include <memory>

#include "foundation/app/IProgressWindow.h"
#include "foundation/text/CLunexString.h"

class CProgressWnd;
class CWindow;

class CProgressWndControler {
public:
  CProgressWndControler();
  virtual ~CProgressWndControler();
  CProgressWndControler(const CProgressWndControler&) = delete;
  CProgressWndControler& operator=(const CProgressWndControler&) = delete;

  void SetCanCancel(bool canCancel);
  void SetCancelText(const CLunexString& text);
  void SetMainText(const CLunexString& text);
  void SetTitleText(const CLunexString& text);
  void SetFlag(const CLunexString& key, bool value);
  void SetText(const CLunexString& key, const CLunexString& text);
  // Sets "MAIN_TEXT" and shows it at once in an existing window.
  void UpdateMainText(const CLunexString& text);
  // Minimum 0, maximum n; an existing window gets the range.
  void SetRange(int n);
  // The window 500 pixels wide; an existing one is laid out again.
  void SetUpdateInterval();
  // Makes the window on first use and shows it with the settings, the position at the minimum.
  // False only when the window object could not be made.
  [[nodiscard]] bool Show(CWindow* parent);
  bool IsVisible() const;
  // Moves the position by n; past the maximum the position stops there and the window hides.
  void StepIt(int n);
  // The position at the maximum; the window hides.
  void Complete();
  // The position at the minimum, the bar at its lower bound.
  void Reset();
  // False unless "CAN_CANCEL" is set; then whether the window's cancel button was pressed.
  bool CheckCancel() const;

  int GetPosition() const { return m_position; }
  // The window, null before the first Show (and after a hide that deleted it).
  CProgressWnd* GetWindow() const { return m_window.get(); }

protected:
  [[nodiscard]] virtual std::unique_ptr<CProgressWnd> CreateWindow();
  virtual void DeleteWindow();
  virtual void SetWindowRange(int lower, int upper);
  virtual void ApplySettings(bool reset);
  // Hides the window; with "DELETE_WINDOW_ON_HIDE" also deletes it.
  virtual void Hide();
  virtual bool IsCancelled() const;
  virtual void Step(int n);
  // The window's bar gets the range and the lower bound as position.
  virtual void Refresh();
  virtual void Finish();

private:
  CLunexString TextOf(const char* key) const;
  bool FlagOf(const char* key) const;

  std::unique_ptr<CProgressWnd> m_window;
  CWindow* m_parent = nullptr;
  std::map<CLunexString, CLunexString> m_texts;
  std::map<CLunexString, bool> m_flags;
  int m_minimum = 0;
  int m_maximum = 0;
  int m_position = 0;
  int m_width;
};

// The foundation's progress window as a pop-up without a parent.
class CProgressPopupWindow final : public IProgressWindow {
public:
  void SetRange(int maximum) override { m_controler.SetRange(maximum); }
  void SetCanCancel(bool canCancel) override { m_controler.SetCanCancel(canCancel); }
  void SetMainText(const CLunexString& text) override { m_controler.SetMainText(text); }
  void SetTitleText(const CLunexString& text) override { m_controler.SetTitleText(text); }
  // A headless window is always made; a missing one would show nothing either way.
  void Show() override { (void)m_controler.Show(nullptr); }
  void StepIt(int count) override { m_controler.StepIt(count); }
  void Complete() override { m_controler.Complete(); }
  void Close() override { m_controler.Complete(); }

  const CProgressWndControler& GetControler() const { return m_controler; }

private:
  CProgressWndControler m_controler;
};

// Installs the pop-up as the foundation's progress window (foundation/app/IProgressWindow.h);
// RemoveProgressWindowFactory restores the foundation's silent one.
void InstallProgressWindowFactory();
void RemoveProgressWindowFactory();
