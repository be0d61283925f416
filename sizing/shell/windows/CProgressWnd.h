// CProgressWnd.h - the progress pop-up: a caption, a text, a bar and an optional cancel button.
//
// Headless the window is a record of what it would show: whether it exists and is visible, its
// texts, the bar's range and position, whether it has a cancel button and whether that was
// pressed, and its layout. It lives on the caller's thread. Every shown change also rewrites the
// progress line of a terminal stderr (ProgressLine.h).
//
// The window object outlives its window: Hide destroys the window, Show makes it again. Whether a
// cancel button is wanted is fixed by the first creation; the flag is ignored afterwards.
#pragma once

#include "foundation/text/CLunexString.h"

class CWindow;

class CProgressWnd {
public:
  // The bar's control id, and the id of the cancel button (the dialog's cancel command).
  static constexpr int kProgressBarId = 9999;
  static constexpr int kCancelButtonId = 2;
  // The layout's headless font: the average character width and the line height, in pixels, of
  // the system's default GUI font at 96 dpi; the frame and caption sizes of a sizable window.
  static constexpr int kCharWidth = 7;
  static constexpr int kLineHeight = 16;
  static constexpr int kFrameWidth = 4;
  static constexpr int kFrameHeight = 4;
  static constexpr int kCaptionHeight = 19;
  // The width of the headless screen, of which a window takes a quarter by default.
  static constexpr int kScreenWidth = 1280;
  static constexpr int kMinimumDefaultWidth = 200;

  CProgressWnd() = default;
  virtual ~CProgressWnd() = default;
  CProgressWnd(const CProgressWnd&) = delete;
  CProgressWnd& operator=(const CProgressWnd&) = delete;

  static int DefaultWidth();

  // Whether a cancel button is wanted; only before the window is first created.
  void SetCancelButton(bool wanted);
  void SetCancelText(const CLunexString& text);
  // The text; with relayout an existing window is laid out again at once.
  void SetText(const CLunexString& text, bool relayout);
  void SetTitle(const CLunexString& title);
  // Passed to the bar only when lower < upper and the bar exists.
  void SetRange(int lower, int upper);
  // The width in pixels; 0 or less gives the default width.
  void SetWidth(int width);
  // Creates the window on first use (laid out with word wrapping, the bar at its lower bound)
  // or restores it, and clears the cancelled flag.
  void Show(CWindow* parent);
  // Destroys the window; the object and its settings stay.
  void Hide();
  // Moves the bar by n when its position lies within the range, never past the upper bound
  // (and never below the lower one).
  void Step(int n);
  // The bar back at its lower bound.
  void ResetBar();
  // The user's press of the cancel button (or of Escape); only a window with a cancel button
  // takes it.
  void PressCancel();

  bool IsWindow() const { return m_exists; }
  bool IsWindowVisible() const { return m_exists && m_visible; }
  bool IsCancelled() const { return m_cancelled; }
  bool HasCancelButton() const { return m_exists && m_cancelButtonCreated; }
  const CLunexString& GetText() const { return m_text; }
  const CLunexString& GetTitle() const { return m_title; }
  const CLunexString& GetCancelText() const { return m_cancelText; }
  int GetBarPosition() const { return m_barPosition; }
  int GetWidth() const { return m_width; }
  // The layout: the number of lines of the text rectangle and the window's height.
  int GetTextLines() const { return m_textLines; }
  int GetWindowHeight() const { return m_windowHeight; }

private:
  void Layout(bool wrap);
  void ShowProgressLine() const;

  bool m_cancelled = false;
  CWindow* m_parent = nullptr;
  bool m_cancelButtonWanted = true;
  bool m_everCreated = false;
  bool m_cancelButtonCreated = false;
  bool m_exists = false;
  bool m_visible = false;
  bool m_barExists = false;
  CLunexString m_text;
  CLunexString m_title;
  CLunexString m_cancelText;
  int m_width = DefaultWidth();
  int m_lower = 0;
  int m_upper = 0;
  int m_barLower = 0;
  int m_barUpper = 0;
  int m_barPosition = 0;
  int m_textLines = 0;
  int m_windowHeight = 0;
};
