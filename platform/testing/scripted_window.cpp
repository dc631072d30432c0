#include "platform/testing/scripted_window.h"

#include "platform/pushed_events.h"

namespace platform {

bool ScriptedWindow::Open() { return true; }

bool ScriptedWindow::Create(const WindowParams& params) {
  title = params.title ? params.title : "";
  fullscreen = params.fullscreen;
  frame_width = params.frame_width;
  frame_height = params.frame_height;
  created = true;
  return true;
}

void ScriptedWindow::Destroy() { created = false; }
bool ScriptedWindow::IsCreated() const { return created; }
void ScriptedWindow::SetTitle(const char* t) { title = t ? t : ""; }
bool ScriptedWindow::SetIcon(const char*) { return true; }

void ScriptedWindow::SetMode(bool full, int w, int h) {
  fullscreen = full;
  frame_width = w;
  frame_height = h;
}

bool ScriptedWindow::IsFullscreen() const { return fullscreen; }
void ScriptedWindow::SetCursorVisible(bool visible) { cursor_visible = visible; }

// The warp's move joins the pushed events in the order things happened, as
// a system queues the motion of a warp at once: a move a test pushes after
// the warp wins, and the warp wins over the moves pushed before it.
void ScriptedWindow::WarpMouse(int x, int y) {
  Event move;
  move.type = EventType::MouseMove;
  move.x = x;
  move.y = y;
  PushedEvents().push_back(move);
}

void ScriptedWindow::ScreenToClient(int*, int*) const {}

void ScriptedWindow::DesktopSize(int* w, int* h) const {
  *w = 1024;
  *h = 768;
}

void ScriptedWindow::Pump() {
  auto& pushed = PushedEvents();
  while (!pushed.empty()) {
    ready_.push_back(pushed.front());
    pushed.pop_front();
  }
}

bool ScriptedWindow::Poll(Event* event) {
  if (ready_.empty()) return false;
  *event = ready_.front();
  ready_.pop_front();
  keys_.Apply(*event);
  return true;
}

bool ScriptedWindow::IsKeyDown(int key) const { return keys_.IsDown(key); }
bool ScriptedWindow::IsKeyToggled(int key) const { return keys_.IsToggled(key); }
void* ScriptedWindow::NativeHandle() const { return nullptr; }

void ScriptedWindow::FrameSize(int* w, int* h) const {
  *w = frame_width;
  *h = frame_height;
}

void ScriptedWindow::DrawableSize(int* w, int* h) const {
  *w = frame_width;
  *h = frame_height;
}

}  // namespace platform
