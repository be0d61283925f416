// CPictureEx.h - the picture control: a still picture, or an animated GIF on a thread of its own.
//
// States: empty -> loaded (picture decoded, surface ready) -> animating (thread running) ->
// stopped -> cleared by the next load, Clear or destruction.
//
// Design notes:
// 1. Loading decodes everything at once: a still picture (BMP, JPEG, icon, or a GIF of one
//    frame, played onto its logical screen) or, for a GIF of several frames, one picture per
//    frame cut out of the data (GifBlocks.h). A frame reaching outside the logical screen is not
//    decoded. The window takes the picture's size.
// 2. The memory surface holds what the window shows. The animation thread draws frames into it
//    and invalidates the window; Paint copies it. One lock guards the surface and the saved area
//    of a frame whose disposal restores what was under it, so a paint never sees half a frame.
// 3. The stop event is a flag under a lock with a condition variable: StopAnimation sets it and
//    wakes the thread, which ends within one wait, and joins it. The current frame survives a
//    stop, so the next Show continues from it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "results/pictures/CDIB.h"
#include "results/pictures/CRgbRaster.h"
#include "shell/windows/CShellWindow.h"

struct CPictureFrame {
  std::unique_ptr<CDIB> picture;
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  // Hundredths of a second; -1 without a control extension (held until the animation stops).
  int delay = -1;
  int disposal = 0;
};

class CPictureEx : public CShellWindow {
public:
  CPictureEx() = default;
  // Clears (stopping the animation).
  ~CPictureEx() override;

  // The whole file through LoadFromMemory; false when it cannot be read.
  [[nodiscard]] bool LoadFromFile(const CLunexString& path);
  // The program carries no picture resources: false.
  [[nodiscard]] bool LoadFromResource(const CLunexString& resourceName);
  // Clears, then decodes the bytes (design note 1) and prepares the surface. False when nothing
  // decodes: not a picture, a GIF without a whole frame, or no frame that decodes. The caller
  // keeps the bytes.
  [[nodiscard]] bool LoadFromMemory(const uint8_t* data, size_t size);
  // Nothing and false unless the surface is ready. An animation starts its thread and gives
  // false; a still picture is drawn into the surface, the window invalidated, true.
  [[nodiscard]] bool Show();
  bool IsAnimated() const { return m_isGif && m_frames.size() > 1; }
  // Ends a running animation and waits for its thread.
  void StopAnimation();
  // Stops, releases every picture and the surfaces, and resets every field.
  void Clear();
  // Stops the animation, then forgets the window.
  void Destroy() override;

  // The memory surface (picture size) copied to the surface's origin.
  void Paint(CRgbRaster& surface) const;

  int GetPictureWidth() const { return m_width; }
  int GetPictureHeight() const { return m_height; }
  uint32_t GetBackgroundColor() const { return m_background; }
  const std::vector<CPictureFrame>& GetFrames() const { return m_frames; }
  size_t GetCurrentFrame() const { return m_currentFrame; }

private:
  [[nodiscard]] bool PrepareSurface(int width, int height);
  [[nodiscard]] bool LoadAnimation(const uint8_t* data, size_t size);
  void RunAnimation();
  // The frame's disposal: 2 fills its rectangle with the background, 3 puts back what was under
  // it. The surface lock is held by the caller.
  void ApplyDisposal(const CPictureFrame& frame);
  bool IsStopRequested();
  // True when the stop event came within the time (-1: however long).
  bool WaitForStop(int milliseconds);

  int m_width = 0;
  int m_height = 0;
  uint32_t m_background = 0xFFFFFF;
  // Advanced by the animation thread, read by the window's.
  std::atomic<size_t> m_currentFrame = 0;
  bool m_isGif = false;
  bool m_surfaceReady = false;
  std::unique_ptr<CDIB> m_still;
  std::vector<CPictureFrame> m_frames;

  mutable std::mutex m_surfaceLock;
  CRgbRaster m_surface;
  std::optional<CRgbRaster> m_savedArea;

  std::thread m_animation;
  std::mutex m_stopLock;
  std::condition_variable m_stopEvent;
  bool m_stopSignalled = false;
};
