// CPictureEx.cpp - picture loading, the memory surface and the animation thread.
#include "shell/windows/CPictureEx.h"

#include <chrono>
#include <utility>

#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "shell/ShellLimits.h"
#include "shell/pictures/GifBlocks.h"

namespace {

// Decodes a picture into memory and shows it through one surface that Paint copies. Loading clears
// the old state, decodes either one still picture or a list of GIF frames, and then prepares the
// surface; Show needs that done first. For an animation, Show starts a thread that draws, waits
// and disposes frame by frame until StopAnimation signals and joins it. The frame list has no lock
// of its own: it is changed only while that thread is not running.
bool IsPictureSizeAllowed(int width, int height) {
  // Widened before the multiplication, since 65535 x 65535 is 4294836225 and would overflow a
  // 32-bit int.
  return static_cast<int64_t>(width) * height <= kMaxPicturePixels;
}

}  // namespace

CPictureEx::~CPictureEx() { Clear(); }

bool CPictureEx::LoadFromFile(const CLunexString& path) {
  CLunexString bytes;
  // A file that cannot be read returns before LoadFromMemory clears anything, so the picture
  // loaded earlier stays.
  if (!ReadTextFile(path, bytes)) {
    QNLogTrace::GetInstance().GetStream() << "CPictureEx::LoadFromFile(): cannot read " << path << "\n";
    return false;
  }
  return LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool CPictureEx::LoadFromResource(const CLunexString& resourceName) {
  QNLogTrace::GetInstance().GetStream()
      << "CPictureEx::LoadFromResource(): no resource " << resourceName << "\n";
  return false;
}

bool CPictureEx::LoadFromMemory(const uint8_t* data, size_t size) {
  // The old picture goes before the new data is looked at, so a load that fails from here on does
  // not bring it back.
  Clear();
  if (data == nullptr || size == 0) return false;
  if (!IsGifData(data, size)) {
    auto still = std::make_unique<CDIB>();
    if (!still->LoadFromMemory(data, size, false, kMaxPicturePixels)) return false;
    m_still = std::move(still);
    return PrepareSurface(m_still->GetWidth(), m_still->GetHeight());
  }
  m_isGif = true;
  CGifScreen screen;
  if (!ReadGifScreen(data, size, screen) || !IsPictureSizeAllowed(screen.width, screen.height)) return false;
  const int frameCount = CountGifFrames(data, size, screen);
  if (frameCount == 0) return false;
  if (frameCount == 1) {
    size_t offset = screen.headerSize;
    CGifFrameBytes frame;
    if (!ExtractGifFrame(data, size, screen, offset, frame) || !IsGifFrameOnScreen(frame, screen))
      return false;
    // The decoder gets the frame as cut out, never the file: blocks after the one whole frame
    // (an image reaching outside the screen, cut off or broken) would be decoded too, and the
    // decoder writes such an image past its canvas.
    auto still = std::make_unique<CDIB>();
    if (!still->LoadFromMemory(frame.gif.data(), frame.gif.size(), true, kMaxPicturePixels)) return false;
    m_still = std::move(still);
    return PrepareSurface(screen.width, screen.height);
  }
  if (!LoadAnimation(data, size)) return false;
  return PrepareSurface(screen.width, screen.height);
}

bool CPictureEx::LoadAnimation(const uint8_t* data, size_t size) {
  CGifScreen screen;
  if (!ReadGifScreen(data, size, screen)) return false;
  size_t offset = screen.headerSize;
  CGifFrameBytes bytes;
  int64_t decodedPixels = 0;
  while (ExtractGifFrame(data, size, screen, offset, bytes)) {
    const int64_t framePixels = int64_t{bytes.width} * bytes.height;
    // The budget is checked before a frame is decoded, and a frame that is then left out has still
    // used its share. Reaching the limit ends the loop but not the load, provided at least one
    // frame was kept.
    if (decodedPixels + framePixels > kMaxAnimationPixels) {
      // The frames decoded so far still play; the rest would take memory no real animation needs.
      QNLogTrace::GetInstance().GetStream()
          << "CPictureEx::LoadAnimation(): frames after the first " << m_frames.size()
          << " left out, the animation's frames would exceed " << kMaxAnimationPixels << " pixels\n";
      break;
    }
    decodedPixels += framePixels;
    CPictureFrame frame;
    frame.picture = std::make_unique<CDIB>();
    // A frame that does not decode is left out; the others still play.
    if (!IsGifFrameOnScreen(bytes, screen) ||
        !frame.picture->LoadFromMemory(bytes.gif.data(), bytes.gif.size(), false, kMaxPicturePixels)) {
      continue;
    }
    frame.width = bytes.width;
    frame.height = bytes.height;
    frame.left = bytes.left;
    frame.top = bytes.top;
    frame.delay = bytes.delay;
    frame.disposal = bytes.disposal;
    m_frames.push_back(std::move(frame));
  }
  return !m_frames.empty();
}

bool CPictureEx::PrepareSurface(int width, int height) {
  if (!IsPictureSizeAllowed(width, height)) {
    QNLogTrace::GetInstance().GetStream() << "CPictureEx::PrepareSurface(): a picture of " << width << " x "
                                          << height << " pixels is too large\n";
    return false;
  }
  SetClientSize(width, height);
  std::lock_guard<std::mutex> guard(m_surfaceLock);
  m_width = width;
  m_height = height;
  m_background = kSystemButtonFaceColor;
  // The surface starts in the menu colour; the button face colour in m_background is what disposal
  // and the restart of the animation fill with.
  m_surface = CRgbRaster(width, height, kSystemMenuColor);
  m_surfaceReady = true;
  return true;
}

bool CPictureEx::Show() {
  if (!m_surfaceReady) return false;
  if (IsAnimated()) {
    // The thread stays joinable until StopAnimation joins it, so a second Show does not start
    // another. Assigning to a joinable std::thread would end the program.
    if (!m_animation.joinable()) m_animation = std::thread(&CPictureEx::RunAnimation, this);
    return false;
  }
  if (m_still == nullptr) return false;
  {
    std::lock_guard<std::mutex> guard(m_surfaceLock);
    m_still->DrawTo(m_surface, 0, 0, m_width, m_height);
  }
  Invalidate(false);
  return true;
}

void CPictureEx::StopAnimation() {
  if (!m_animation.joinable()) return;
  {
    std::lock_guard<std::mutex> guard(m_stopLock);
    // Set under the lock the waiting thread uses, so the signal cannot fall between its test of
    // the flag and its sleep and be lost.
    m_stopSignalled = true;
  }
  m_stopEvent.notify_all();
  // The surface lock must not be held here: the thread may need it to finish its step, and the
  // join would then never return.
  m_animation.join();
  std::lock_guard<std::mutex> guard(m_stopLock);
  // Reset only after the join; earlier, the thread could miss the stop, and if left set, the next
  // Show's thread would end at once.
  m_stopSignalled = false;
}

void CPictureEx::Clear() {
  // Must come first, because the thread reads m_frames without a lock and holds a reference to the
  // current frame.
  StopAnimation();
  m_still.reset();
  m_frames.clear();
  std::lock_guard<std::mutex> guard(m_surfaceLock);
  m_surface = CRgbRaster();
  m_savedArea.reset();
  m_width = 0;
  m_height = 0;
  m_background = 0xFFFFFF;
  m_currentFrame = 0;
  m_isGif = false;
  m_surfaceReady = false;
}

void CPictureEx::Destroy() {
  // The thread invalidates the window after each drawn frame, so it has to end before the window
  // is forgotten.
  StopAnimation();
  CShellWindow::Destroy();
}

void CPictureEx::Paint(CRgbRaster& surface) const {
  std::lock_guard<std::mutex> guard(m_surfaceLock);
  surface.CopyFrom(m_surface, 0, 0);
}

bool CPictureEx::IsStopRequested() {
  std::lock_guard<std::mutex> guard(m_stopLock);
  return m_stopSignalled;
}

bool CPictureEx::WaitForStop(int milliseconds) {
  std::unique_lock<std::mutex> lock(m_stopLock);
  if (milliseconds < 0) {
    m_stopEvent.wait(lock, [this] { return m_stopSignalled; });
    return true;
  }
  // Gives the flag's state: true as soon as a stop is signalled, false when the time runs out. The
  // predicate also covers wake-ups without a signal.
  return m_stopEvent.wait_for(lock, std::chrono::milliseconds(milliseconds),
                              [this] { return m_stopSignalled; });
}

void CPictureEx::ApplyDisposal(const CPictureFrame& frame) {
  if (frame.disposal == 2) {
    m_surface.FillRect(frame.left, frame.top, frame.left + frame.width, frame.top + frame.height,
                       m_background);
  } else if (frame.disposal == 3 && m_savedArea.has_value()) {
    // The saved area is used once and dropped, so a later call without a new save changes nothing.
    m_surface.CopyFrom(*m_savedArea, frame.left, frame.top);
    m_savedArea.reset();
  }
}

void CPictureEx::RunAnimation() {
  {
    std::lock_guard<std::mutex> guard(m_surfaceLock);
    // A stop leaves the loop before the shown frame is disposed of, so the next run makes up for
    // it here. For disposal 3 this puts the old content back first; otherwise the save below would
    // capture the frame's own pixels.
    ApplyDisposal(m_frames[m_currentFrame.load()]);
  }
  while (!IsStopRequested()) {
    const CPictureFrame& frame = m_frames[m_currentFrame.load()];
    if (frame.picture != nullptr) {
      {
        std::lock_guard<std::mutex> guard(m_surfaceLock);
        // Saved before the frame is drawn, as the crop must hold what lies under it.
        if (frame.disposal == 3)
          m_savedArea = m_surface.Crop(frame.left, frame.top, frame.width, frame.height);
        frame.picture->DrawTo(m_surface, frame.left, frame.top, frame.width, frame.height);
      }
      // Done after the surface lock is released, since Paint takes the same lock.
      Invalidate(false);
    }
    if (IsStopRequested() || WaitForStop(GifFrameWaitMilliseconds(frame.delay))) return;
    std::lock_guard<std::mutex> guard(m_surfaceLock);
    ApplyDisposal(frame);
    // fetch_add gives the old index: with 3 frames, 2 + 1 reaches 3 and the index returns to 0.
    // The whole surface is then filled, so that no round starts on the remains of the one before.
    if (m_currentFrame.fetch_add(1) + 1 >= m_frames.size()) {
      m_currentFrame = 0;
      m_surface.FillRect(0, 0, m_width, m_height, m_background);
    }
  }
}
