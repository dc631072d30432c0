// The main window and its events. The events arrive already shaped as the
// engine's window procedure expects them: keys as Windows virtual-key numbers,
// typed characters joined to their key press as 8-bit bytes of the code page
// the window was given (0 when the page lacks the character), a character that
// came without a key press of its own as a key press of key 0, focus changes
// strictly alternating, and the close box as a close request.
//
// Two backends: the SDL window, and a scripted window with no system window at
// all for tests (platform/testing/backends.h chooses it). Both deliver the events that
// tests queue with PushEvent, ahead of their own, and keep the live key state from what
// they deliver.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/text_encoding.h"

namespace platform {

enum class EventType {
  // A character typed without a key press of its own comes with key 0.
  KeyDown,       // key, scan, repeat, chr; system when Alt is held (or F10)
  KeyUp,         // key, scan; system when Alt is held
  MouseDown,     // key 1, 2 or 4; x, y; double_click for the second press
  MouseUp,       // key 1, 2 or 4; x, y
  MouseMove,     // x, y
  MouseWheel,    // wheel in 1/120 notches (positive away from the user); x, y
  FocusGained,   // the application became active
  FocusLost,     // the application became inactive
  CloseRequest,  // close box, window manager close, Alt+F4 handled by the system
  Terminate,     // the system asks the program to end (a signal): not a question
  Resized,       // width, height: the client area's new size (restored)
};

struct Event {
  EventType type = EventType::MouseMove;
  int key = 0;   // virtual key, or 1/2/4 for mouse buttons
  int scan = 0;  // hardware scan code (set 1), 0 when unknown
  // For Shift, Ctrl and Alt: the key of the side pressed (0xA0 to 0xA5), so
  // the live state knows both sides; 0 when the side is unknown.
  int side_key = 0;
  bool repeat = false;
  bool system = false;
  bool double_click = false;
  int chr = 0;  // 8-bit character of a key press, 0 if none
  int wheel = 0;
  // Mouse positions are in the frame's pixels (mapped back through the full
  // screen scaling); a wheel position is in screen coordinates, see
  // Window::ScreenToClient.
  int x = 0, y = 0;
  int width = 0, height = 0;
};

struct WindowParams {
  const char* title = "";
  int frame_width = 800;  // size of the engine's frame (back buffer)
  int frame_height = 600;
  bool fullscreen = false;
  bool opengl = true;  // create the window for an OpenGL context
};

class Window {
 public:
  virtual ~Window() = default;

  // Starts the windowing system ("registers the class"); false when there is
  // no display. Called once before Create.
  virtual bool Open() = 0;
  virtual bool Create(const WindowParams& params) = 0;
  // Hides the window for good; the system window (and its drawing context) is
  // kept until the object is destroyed, so the device can still be released.
  virtual void Destroy() = 0;
  virtual bool IsCreated() const = 0;

  virtual void SetTitle(const char* title) = 0;
  // Icon from a picture file (the engine's icon resource); false if unusable.
  virtual bool SetIcon(const char* path) = 0;
  // Windowed: a window of the frame's size, centred on the desktop.
  // Full screen: desktop-sized, the frame scaled to fit and letterboxed.
  virtual void SetMode(bool fullscreen, int frame_width, int frame_height) = 0;
  virtual bool IsFullscreen() const = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  // Moves the pointer to a frame position. A MouseMove there is delivered at
  // the next poll even when the windowing system reports no motion.
  virtual void WarpMouse(int x, int y) = 0;
  virtual void ScreenToClient(int* x, int* y) const = 0;
  // Size of the desktop, for centring and for full screen.
  virtual void DesktopSize(int* width, int* height) const = 0;

  // The page typed characters become bytes of from now on; Windows-1252 until
  // set. A character the page lacks types nothing.
  virtual void SetCodePage(CodePage page) = 0;

  // Gathers pending events from the system; then Poll hands them out in order.
  virtual void Pump() = 0;
  virtual bool Poll(Event* event) = 0;

  // Live key state by virtual key (mouse buttons 1, 2, 4 included).
  virtual bool IsKeyDown(int key) const = 0;
  // Toggle state of Caps Lock (0x14), Num Lock (0x90) and Scroll Lock (0x91).
  virtual bool IsKeyToggled(int key) const = 0;

  // The native window for the graphics device; null for the scripted window.
  virtual void* NativeHandle() const = 0;
  // Size of the frame the window shows (the engine's back buffer).
  virtual void FrameSize(int* width, int* height) const = 0;
  // Size of the drawable area in pixels (window pixels, not frame pixels).
  virtual void DrawableSize(int* width, int* height) const = 0;
};

// Where a frame of frame_w x frame_h shows inside an area of area_w x area_h:
// as large as fits with its proportions kept, centred (letterbox).
struct FrameRect {
  int x, y, width, height;
};
FrameRect LetterboxRect(int frame_w, int frame_h, int area_w, int area_h);

// A window of the backend the table names (platform/backends.h).
std::unique_ptr<Window> CreateWindow();

// Queues an event for the next Poll of whichever window exists (tests).
void PushEvent(const Event& event);
// Drops events queued with PushEvent that no window has taken.
void ClearPushedEvents();

}  // namespace platform
