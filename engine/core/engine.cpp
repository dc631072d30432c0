// The engine object: creation and reference count, the typed settings, the
// log file and the last-error text.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/engine_impl.h"
#include "platform/failure.h"
#include "platform/shell_open.h"

// CreateEngine and Release share these two values: the object exists while the count is above
// zero.
EngineImpl* EngineSingleton = nullptr;
int EngineRefCount = 0;

namespace {

// Copies text into a fixed buffer, cutting what does not fit.
template <size_t N>
void CopyBounded(char (&to)[N], const char* from) {
  // A null source copies as an empty string.
  if (!from) from = "";
  std::strncpy(to, from, N - 1);
  // Text longer than N - 1 characters is cut. For example, the 256-byte error_text keeps the first
  // 255 characters.
  to[N - 1] = '\0';
}

}  // namespace

EngineImpl::EngineImpl() {}

Engine* CreateEngine(int version) {
  // A wrong version gives null and adds no reference.
  if (version != EngineInterfaceVersion) return nullptr;
  // Every matching call returns the same object and adds one reference.
  if (!EngineSingleton) EngineSingleton = new EngineImpl();
  EngineRefCount++;
  return EngineSingleton;
}

void EngineImpl::Release() {
  // Only the last reference tears down. For example, after two CreateEngine calls the first
  // Release drops the count to 1 and returns.
  if (--EngineRefCount > 0) return;
  // A window that still exists is shut down before the object goes.
  if (window.main) System_Shutdown();
  Resource_RemoveAllArchives();
  // Clearing the singleton lets a later CreateEngine build a new object. delete this comes last
  // because nothing after it touches members.
  EngineSingleton = nullptr;
  EngineRefCount = 0;
  delete this;
}

const char* EngineImpl::System_GetErrorText() { return error_text; }

void EngineImpl::System_Log(const char* format, ...) {
  // Without a log file, or without a format, nothing is written. Formatted text is cut to 255
  // characters.
  if (!log_file[0] || !format) return;
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // The file is opened in append mode and closed on each call, so every line is flushed as it is
  // written.
  std::FILE* f = std::fopen(log_file, "a");
  if (!f) return;
  std::fputs(text, f);
  std::fputc('\n', f);
  std::fclose(f);
}

void EngineImpl::PostStartError(const char* message) {
  // The reason is only read here, so the PostError call below can still take it for the log.
  const std::string reason = platform::FailureReason();
  // The window title prefixes the message on standard error.
  std::fprintf(stderr, "%s: %s\n", window.title, message ? message : "");
  if (!reason.empty()) std::fprintf(stderr, "  Reason: %s\n", reason.c_str());
  std::fflush(stderr);
  PostError(message);
}

void EngineImpl::PostError(const char* message) {
  if (!message) message = "";
  // error_text is updated even when there is no log file.
  CopyBounded(error_text, message);
  // The reason is taken before the log check, so this happens whether or not a log exists.
  const std::string reason = platform::TakeFailureReason();
  if (!log_file[0]) return;
  std::FILE* f = std::fopen(log_file, "a");
  if (!f) return;
  std::fputs(message, f);
  std::fputc('\n', f);
  // The fixed message says what failed; the platform's reason says why.
  if (!reason.empty()) std::fprintf(f, "  Reason: %s\n", reason.c_str());
  std::fclose(f);
}

bool EngineImpl::System_ShellOpen(const char* target) {
  return platform::ShellOpen(target);
}

void EngineImpl::State_SetBool(EngineState state, bool value) {
  switch (state) {
    case EngineState::Windowed:
      // Before the device exists the value is only stored. Afterwards SetWindowed switches the
      // mode at once.
      if (!graphics.device_created) {
        graphics.windowed = value;
      } else {
        SetWindowed(value);
      }
      break;
    case EngineState::DepthBuffer:
      // The depth-buffer choice is ignored once the device has been created.
      if (!graphics.device_created) graphics.depth_buffer = value;
      break;
    case EngineState::TextureFilter:
      graphics.texture_filter = value;
      if (graphics.device_created) {
        // Primitives already batched are flushed before the filter changes on the device.
        FlushBatch(false);
        graphics.device->SetLinearFilter(value);
      }
      break;
    case EngineState::UseSound:
      // An unchanged value returns early, so sound is never started or stopped twice.
      if (sound.use_sound == value) break;
      sound.use_sound = value;
      // Sound starts or stops only while the main window exists. Otherwise the flag waits for
      // later use.
      if (window.main) {
        if (value) {
          InitSound();
        } else {
          DoneSound();
        }
      }
      break;
    case EngineState::RunWhileInactive:
      window.run_while_inactive = value;
      break;
    case EngineState::HideCursor:
      window.hide_cursor = value;
      break;
    default:
      break;
  }
}

void EngineImpl::State_SetFunc(EngineState state, EngineCallback value) {
  switch (state) {
    case EngineState::FrameFunction:
      window.frame_func = value;
      break;
    case EngineState::FocusLostFunction:
      window.focus_lost_func = value;
      break;
    case EngineState::FocusGainedFunction:
      window.focus_gained_func = value;
      break;
    case EngineState::CloseRequestFunction:
      window.close_request_func = value;
      break;
    default:
      break;
  }
}

void EngineImpl::State_SetWindow(EngineState state, WindowHandle value) {
  // The parent can be set only before the main window exists.
  if (state == EngineState::ParentWindow && !window.main) window.parent = value;
}

void EngineImpl::State_SetInt(EngineState state, int value) {
  switch (state) {
    case EngineState::ScreenWidth:
      if (!graphics.device_created) graphics.screen_width = value;
      break;
    case EngineState::ScreenHeight:
      if (!graphics.device_created) graphics.screen_height = value;
      break;
    case EngineState::ColorDepth:
      if (!graphics.device_created) graphics.color_depth = value;
      break;
    case EngineState::SampleRate:
      // The library takes the rate only when it starts.
      if (!sound.Loaded()) sound.sample_rate = value;
      break;
    case EngineState::EffectVolume:
      sound.effect_volume = value;
      // The new volume is stored and then applied through ApplyEffectVolume.
      ApplyEffectVolume();
      break;
    case EngineState::MusicVolume:
      sound.music_volume = value;
      ApplyMusicVolume();
      break;
    case EngineState::FrameRateLimit:
      SetFrameRateLimit(value);
      break;
    default:
      break;
  }
}

void EngineImpl::State_SetString(EngineState state, const char* value) {
  switch (state) {
    case EngineState::IconResource:
      window.icon_resource = value;
      if (window.main && window.main->IsCreated()) ApplyIcon();
      break;
    case EngineState::WindowTitle:
      CopyBounded(window.title, value);
      // The stored title reaches a window only once that window has been created.
      if (window.main && window.main->IsCreated()) window.main->SetTitle(window.title);
      break;
    case EngineState::IniFile:
      // A null value clears the ini path. Otherwise the path is resolved through Resource_FullPath
      // and cut to fit.
      if (!value) {
        ini.file[0] = '\0';
      } else {
        CopyBounded(ini.file, Resource_FullPath(value));
      }
      break;
    case EngineState::LogFile: {
      if (!value) {
        log_file[0] = '\0';
        break;
      }
      CopyBounded(log_file, Resource_FullPath(value));
      // Opening the file with "w" empties it. A path that cannot be opened clears log_file, which
      // turns logging off.
      std::FILE* f = log_file[0] ? std::fopen(log_file, "w") : nullptr;
      if (f) {
        std::fclose(f);
      } else {
        log_file[0] = '\0';
      }
      break;
    }
    default:
      break;
  }
}

bool EngineImpl::State_GetBool(EngineState state) {
  switch (state) {
    case EngineState::Windowed:
      return graphics.windowed;
    case EngineState::DepthBuffer:
      return graphics.depth_buffer;
    case EngineState::TextureFilter:
      return graphics.texture_filter;
    case EngineState::UseSound:
      return sound.use_sound;
    case EngineState::RunWhileInactive:
      return window.run_while_inactive;
    case EngineState::HideCursor:
      return window.hide_cursor;
    default:
      return false;
  }
}

EngineCallback EngineImpl::State_GetFunc(EngineState state) {
  switch (state) {
    case EngineState::FrameFunction:
      return window.frame_func;
    case EngineState::FocusLostFunction:
      return window.focus_lost_func;
    case EngineState::FocusGainedFunction:
      return window.focus_gained_func;
    case EngineState::CloseRequestFunction:
      return window.close_request_func;
    default:
      return nullptr;
  }
}

WindowHandle EngineImpl::State_GetWindow(EngineState state) {
  switch (state) {
    case EngineState::MainWindow:
      // Null is returned until the main window has been created.
      return window.main && window.main->IsCreated()
                 ? static_cast<WindowHandle>(window.main.get())
                 : nullptr;
    case EngineState::ParentWindow:
      return window.parent;
    default:
      return nullptr;
  }
}

int EngineImpl::State_GetInt(EngineState state) {
  switch (state) {
    case EngineState::ScreenWidth:
      return graphics.screen_width;
    case EngineState::ScreenHeight:
      return graphics.screen_height;
    case EngineState::ColorDepth:
      return graphics.color_depth;
    case EngineState::SampleRate:
      return sound.sample_rate;
    case EngineState::EffectVolume:
      return sound.effect_volume;
    case EngineState::MusicVolume:
      return sound.music_volume;
    case EngineState::FrameRateLimit:
      return graphics.frame_rate_limit;
    default:
      return 0;
  }
}

const char* EngineImpl::State_GetString(EngineState state) {
  switch (state) {
    case EngineState::IconResource:
      return window.icon_resource;
    case EngineState::WindowTitle:
      return window.title;
    case EngineState::IniFile:
      // An empty path reads back as null rather than as an empty string.
      return ini.file[0] ? ini.file : nullptr;
    case EngineState::LogFile:
      // As with the ini path, no log file gives null.
      return log_file[0] ? log_file : nullptr;
    default:
      return nullptr;
  }
}
