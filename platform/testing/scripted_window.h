// A window without a windowing system: it delivers only pushed events and
// remembers what the engine asked of it, for tests.
#pragma once

#include <deque>
#include <string>

#include "platform/key_state.h"
#include "platform/window.h"

namespace platform {

class ScriptedWindow final : public Window {
 public:
  bool Open() override;
  bool Create(const WindowParams& params) override;
  void Destroy() override;
  bool IsCreated() const override;
  void SetTitle(const char* title) override;
  bool SetIcon(const char* path) override;
  void SetMode(bool fullscreen, int frame_width, int frame_height) override;
  bool IsFullscreen() const override;
  void SetCursorVisible(bool visible) override;
  void WarpMouse(int x, int y) override;
  void ScreenToClient(int* x, int* y) const override;
  void DesktopSize(int* width, int* height) const override;
  // Pushed events carry their bytes already; the page is only remembered.
  void SetCodePage(CodePage page) override { code_page = page; }
  void Pump() override;
  bool Poll(Event* event) override;
  bool IsKeyDown(int key) const override;
  bool IsKeyToggled(int key) const override;
  void* NativeHandle() const override;
  void FrameSize(int* width, int* height) const override;
  void DrawableSize(int* width, int* height) const override;

  std::string title;
  bool created = false;
  bool fullscreen = false;
  bool cursor_visible = true;
  int frame_width = 0, frame_height = 0;
  CodePage code_page = CodePage::Windows1252;

 private:
  std::deque<Event> ready_;
  KeyState keys_;
};

}  // namespace platform
