// The SDL2 window. Pump gathers SDL's events and translates them in order:
// a key press takes the typed character of the text event that follows it,
// and text that no key press took is typed character by character as key 0;
// focus changes are passed on only when the state changes, and mouse
// positions are mapped from the window into the frame's pixels.
//
// In full screen the window's size is asked of the X server at every pump:
// SDL reports the desktop's size as soon as it asks a window manager for full
// screen, before (or whether) the server's window has it. Where no window
// manager runs, a window switched to full screen after it was made is
// placed over its display directly.
#include "platform/sdl/window.h"

#include <SDL.h>

#include <cmath>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/key_state.h"
#include "platform/pushed_events.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/x11_geometry.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

constexpr int kVkF10 = 0x79;

int ButtonKey(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

class SdlWindow final : public Window {
 public:
  ~SdlWindow() override {
    if (window_) SDL_DestroyWindow(window_);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open() override {
    if (video_started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      SetFailureReason(std::string("no video: ") + SDL_GetError());
      return false;
    }
    video_started_ = true;
    return true;
  }

  bool Create(const WindowParams& params) override {
    if (!video_started_) return false;
    if (!CanBeSeen()) return false;
    frame_w_ = params.frame_width;
    frame_h_ = params.frame_height;
    fullscreen_ = params.fullscreen;
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (params.opengl) {
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
      flags |= SDL_WINDOW_OPENGL;
    }
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const char* title = params.title ? params.title : "";
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               frame_w_, frame_h_, flags);
    if (!window_ && (flags & SDL_WINDOW_OPENGL)) {
      // Without OpenGL the window still opens; the device then reports that
      // it has no graphics, which says more than a missing window.
      window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 frame_w_, frame_h_, flags & ~SDL_WINDOW_OPENGL);
    }
    if (!window_) {
      SetFailureReason(std::string("no window: ") + SDL_GetError());
      return false;
    }
    created_ = true;
    if (fullscreen_) AskServerSize();
    SDL_StartTextInput();
    SDL_Keymod mod = SDL_GetModState();
    keys_.SetToggled(0x14, (mod & KMOD_CAPS) != 0);
    keys_.SetToggled(0x90, (mod & KMOD_NUM) != 0);
    return true;
  }

  void Destroy() override {
    if (!created_) return;
    created_ = false;
    SDL_StopTextInput();
    if (window_) SDL_HideWindow(window_);
    SetCursorVisible(true);
  }

  bool IsCreated() const override { return created_; }

  void SetTitle(const char* title) override {
    if (window_) SDL_SetWindowTitle(window_, title ? title : "");
  }

  bool SetIcon(const char* path) override {
    if (!window_ || !path) return false;
    std::string data;
    Image image;
    if (!ReadWholeFile(path, &data) ||
        !DecodeImage(data.data(), data.size(), 1024, &image))
      return false;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    return true;
  }

  void SetMode(bool fullscreen, int frame_width, int frame_height) override {
    if (!window_) return;
    frame_w_ = frame_width;
    frame_h_ = frame_height;
    if (fullscreen && !fullscreen_) {
      // Back to windowed mode, the window returns to where it was.
      SDL_GetWindowPosition(window_, &windowed_x_, &windowed_y_);
      has_windowed_position_ = true;
    }
    fullscreen_ = fullscreen;
    if (fullscreen) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      // A window made before is only asked to fill the screen, and where no
      // window manager runs nobody grants that: it is placed over its display
      // as well (a window manager takes the placement as one more request).
      SDL_Rect bounds;
      int display = SDL_GetWindowDisplayIndex(window_);
      if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0)
        X11CoverArea(window_, bounds.x, bounds.y, bounds.w, bounds.h);
      AskServerSize();
    } else {
      server_size_known_ = false;
      SDL_SetWindowFullscreen(window_, 0);
      SDL_SetWindowSize(window_, frame_width, frame_height);
      if (has_windowed_position_) {
        SDL_SetWindowPosition(window_, windowed_x_, windowed_y_);
      } else {
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      }
    }
  }

  bool IsFullscreen() const override { return fullscreen_; }

  void SetCursorVisible(bool visible) override {
    if (visible == cursor_visible_) return;
    cursor_visible_ = visible;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  }

  void WarpMouse(int x, int y) override {
    if (!window_) return;
    FrameRect r = View();
    if (r.width <= 0 || r.height <= 0) return;
    double wx = r.x + (x + 0.5) * r.width / frame_w_;
    double wy = r.y + (y + 0.5) * r.height / frame_h_;
    SDL_WarpMouseInWindow(window_, static_cast<int>(std::floor(wx)),
                          static_cast<int>(std::floor(wy)));
    warp_pending_ = true;
    warp_x_ = x;
    warp_y_ = y;
  }

  void ScreenToClient(int* x, int* y) const override {
    int wx = 0, wy = 0;
    if (window_) SDL_GetWindowPosition(window_, &wx, &wy);
    *x -= wx;
    *y -= wy;
  }

  void DesktopSize(int* width, int* height) const override {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      *width = mode.w;
      *height = mode.h;
    } else {
      *width = frame_w_;
      *height = frame_h_;
    }
  }

  void SetCodePage(CodePage page) override { code_page_ = page; }

  void Pump() override {
    auto& pushed = PushedEvents();
    while (!pushed.empty()) {
      ready_.push_back(pushed.front());
      pushed.pop_front();
    }
    if (!video_started_) return;

    std::vector<SDL_Event> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) events.push_back(e);
    if (fullscreen_) AskServerSize();

    bool warp_seen = false;
    bool close_asked = false;
    for (size_t i = 0; i < events.size(); i++) {
      const SDL_Event& ev = events[i];
      switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          Event out;
          bool down = ev.type == SDL_KEYDOWN;
          out.type = down ? EventType::KeyDown : EventType::KeyUp;
          out.key = VirtualKeyFromSdl(ev.key.keysym.scancode, ev.key.keysym.sym);
          out.repeat = down && ev.key.repeat != 0;
          // What a press typed comes as a text event right behind it.
          std::string_view typed;
          bool has_text =
              down && i + 1 < events.size() && events[i + 1].type == SDL_TEXTINPUT;
          if (has_text) typed = events[++i].text.text;
          if (out.key != 0) {
            out.scan = ScanCodeFromSdl(ev.key.keysym.scancode);
            out.side_key = SideKeyFromSdl(ev.key.keysym.scancode);
            out.system = (ev.key.keysym.mod & KMOD_ALT) != 0 || out.key == kVkF10;
            if (down)
              out.chr = has_text ? CodePointTo8Bit(TakeCodePoint(&typed), code_page_)
                                 : ControlCharacter(out.key);
            ready_.push_back(out);
          }
          // The rest of the text, or all of it where the key has no number,
          // types character by character.
          QueueTypedText(typed, out.repeat);
          break;
        }
        case SDL_TEXTINPUT:
          // Text that no key press took: typed by character (input methods,
          // on-screen keyboards, remote desktops).
          QueueTypedText(ev.text.text, false);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          Event out;
          out.key = ButtonKey(ev.button.button);
          if (out.key == 0) break;
          out.type =
              ev.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
          out.double_click = out.type == EventType::MouseDown && ev.button.clicks >= 2 &&
                             ev.button.clicks % 2 == 0;
          MapToFrame(ev.button.x, ev.button.y, &out.x, &out.y);
          ready_.push_back(out);
          break;
        }
        case SDL_MOUSEMOTION: {
          Event out;
          out.type = EventType::MouseMove;
          MapToFrame(ev.motion.x, ev.motion.y, &out.x, &out.y);
          if (warp_pending_ && out.x == warp_x_ && out.y == warp_y_) warp_seen = true;
          ready_.push_back(out);
          break;
        }
        case SDL_MOUSEWHEEL: {
          // A sideways scroll is a message of its own that the window
          // procedure leaves alone: no wheel event.
          if (ev.wheel.y == 0 && ev.wheel.preciseY == 0.0f) break;
          Event out;
          out.type = EventType::MouseWheel;
          int y = ev.wheel.y;
          if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
          out.wheel = y * 120;
          int mx = 0, my = 0;
          SDL_GetMouseState(&mx, &my);
          MapToFrame(mx, my, &out.x, &out.y);
          int wx = 0, wy = 0;
          SDL_GetWindowPosition(window_, &wx, &wy);
          out.x += wx;
          out.y += wy;
          ready_.push_back(out);
          break;
        }
        case SDL_WINDOWEVENT:
          HandleWindowEvent(ev.window, &close_asked);
          break;
        case SDL_QUIT:
          // After the close of the last window it was asked already; on its
          // own it comes from a signal (Ctrl+C, kill), which ends the program.
          if (!close_asked && created_) {
            Event out;
            out.type = EventType::Terminate;
            ready_.push_back(out);
            close_asked = true;
          }
          break;
        default:
          break;
      }
    }
    if (warp_pending_) {
      if (!warp_seen) {
        Event out;
        out.type = EventType::MouseMove;
        out.x = warp_x_;
        out.y = warp_y_;
        ready_.push_back(out);
      }
      warp_pending_ = false;
    }
  }

  bool Poll(Event* event) override {
    while (!ready_.empty()) {
      Event e = ready_.front();
      ready_.pop_front();
      // Focus changes alternate strictly, whatever the system sent.
      if (e.type == EventType::FocusGained || e.type == EventType::FocusLost) {
        bool now = e.type == EventType::FocusGained;
        if (now == focused_) continue;
        focused_ = now;
      }
      keys_.Apply(e);
      *event = e;
      return true;
    }
    return false;
  }

  bool IsKeyDown(int key) const override { return keys_.IsDown(key); }
  bool IsKeyToggled(int key) const override { return keys_.IsToggled(key); }
  void* NativeHandle() const override { return window_; }

  void FrameSize(int* width, int* height) const override {
    *width = frame_w_;
    *height = frame_h_;
  }

  void DrawableSize(int* width, int* height) const override {
    *width = frame_w_;
    *height = frame_h_;
    if (server_size_known_) {
      *width = server_w_;
      *height = server_h_;
    } else if (window_) {
      SDL_GL_GetDrawableSize(window_, width, height);
    }
  }

 private:
  // Where no display opens, SDL falls back to drivers whose windows nobody
  // sees, and the program would run unseen until killed. Those drivers are
  // for whoever names them (tests, tools); chosen by SDL itself they mean
  // there is no display.
  static bool CanBeSeen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!driver || (named && named[0])) return true;
    const std::string name(driver);
    if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
    SetFailureReason("no display: nothing shows a window of SDL's \"" + name +
                     "\" video driver (set SDL_VIDEODRIVER to use it on purpose)");
    return false;
  }

  // Each character of the text that the code page has, as a key press of
  // key 0 that types it; the others are dropped.
  void QueueTypedText(std::string_view text, bool repeat) {
    while (!text.empty()) {
      int chr = CodePointTo8Bit(TakeCodePoint(&text), code_page_);
      if (chr == 0) continue;
      Event out;
      out.type = EventType::KeyDown;
      out.chr = chr;
      out.repeat = repeat;
      ready_.push_back(out);
    }
  }

  // On X11 a window's pixels and its coordinates are the same units.
  void AskServerSize() {
    server_size_known_ = X11WindowSize(window_, &server_w_, &server_h_);
  }

  FrameRect View() const {
    int w = frame_w_, h = frame_h_;
    if (server_size_known_) {
      w = server_w_;
      h = server_h_;
    } else if (window_) {
      SDL_GetWindowSize(window_, &w, &h);
    }
    return LetterboxRect(frame_w_, frame_h_, w, h);
  }

  void MapToFrame(int wx, int wy, int* fx, int* fy) const {
    FrameRect r = View();
    if (r.width <= 0 || r.height <= 0) {
      *fx = wx;
      *fy = wy;
      return;
    }
    long x = std::lrint(std::floor(static_cast<double>(wx - r.x) * frame_w_ / r.width));
    long y = std::lrint(std::floor(static_cast<double>(wy - r.y) * frame_h_ / r.height));
    // Positions on the bars belong to the nearest edge of the frame.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x > frame_w_ - 1) x = frame_w_ - 1;
    if (y > frame_h_ - 1) y = frame_h_ - 1;
    *fx = static_cast<int>(x);
    *fy = static_cast<int>(y);
  }

  void HandleWindowEvent(const SDL_WindowEvent& we, bool* close_asked) {
    Event out;
    switch (we.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.type = EventType::FocusGained;
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        out.type = EventType::FocusLost;
        break;
      case SDL_WINDOWEVENT_CLOSE:
        if (*close_asked || !created_) return;
        out.type = EventType::CloseRequest;
        *close_asked = true;
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
          return;
        out.type = EventType::Resized;
        out.width = we.data1;
        out.height = we.data2;
        break;
      default:
        return;
    }
    ready_.push_back(out);
  }

  SDL_Window* window_ = nullptr;
  bool video_started_ = false;
  bool created_ = false;
  bool fullscreen_ = false;
  bool focused_ = true;
  bool cursor_visible_ = true;
  int frame_w_ = 800, frame_h_ = 600;
  bool server_size_known_ = false;  // full screen on X11: the server's size
  int server_w_ = 0, server_h_ = 0;
  bool has_windowed_position_ = false;
  CodePage code_page_ = CodePage::Windows1252;
  int windowed_x_ = 0, windowed_y_ = 0;
  bool warp_pending_ = false;
  int warp_x_ = 0, warp_y_ = 0;
  std::deque<Event> ready_;
  KeyState keys_;
};

}  // namespace

std::unique_ptr<Window> CreateSdlWindow() { return std::make_unique<SdlWindow>(); }

}  // namespace platform
