// CDirectSelectionProgress.h - the direct search's progress shown by the shell's threaded
// progress dialog.
#pragma once

#include "selection-client/search/IDirectSelectionServices.h"
#include "shell/windows/CProgressManager.h"

// Passes the direct search's progress calls straight on to one progress manager. Prepare comes
// first: it ends any earlier run and starts a fresh one with range 1, position 0 and cancelling
// disabled, so the real range and EnableCancel must follow it.
class CDirectSelectionProgress : public IDirectSelectionProgress {
public:
  void Prepare(const CLunexString& title, const CLunexString& text, const CLunexString& cancelText) override;
  void SetRange(int32_t maximum) override { m_manager.SetRange(maximum); }
  void SetPosition(int32_t position) override { m_manager.SetPos(position); }
  void SetText(const CLunexString& text) override { m_manager.SetText(text); }
  void EnableCancel(bool enable) override { m_manager.EnableCancel(enable); }
  void Show() override { m_manager.Show(); }
  bool IsCancelled() override { return m_manager.IsCancelled(); }
  void Stop() override { m_manager.Stop(); }

private:
  CProgressManager m_manager;
};
