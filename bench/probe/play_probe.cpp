// Loaded into the real game program by bench_play (LD_PRELOAD). At each
// present (a swap or a software renderer's copy) it writes "P <ns>" to the
// file descriptor TOLMARIC_PROBE_FD names, then plays the part of the
// player for the next frame by putting mouse events into SDL's queue, as
// the system would: from the main menu it clicks the level packs, pack 1 and
// its new game, as a player does; on the first frame of play it seeds the
// engine's random generator (TOLMARIC_PROBE_SEED) and writes "S <ns>"; from
// then on the test bot plays, shown the field read from the program's own
// records, and lives are topped up to 3 so that it never runs out. When the
// level ends (cleared) it writes "C <ns>" and leaves the mouse alone.
//
// The records and the few functions it uses (the control under a click, the
// live ball speed, the seed) are found by name in the program's own symbol
// table; their layouts, and the object kinds' table (which objects are
// capsules and which count toward clearing), are this source tree's.
// What cannot be found is written as "E <what>" and the probe plays no part.
//
// Fill: in every n-th frame (TOLMARIC_PROBE_FILL_EVERY, 0 for none) each
// run of draw calls in one blend state is wrapped in a query of the samples
// it passed, so the driver itself counts the pixels drawn: "F <ns of the
// frame's present> <opaque> <blended> <additive>", with blending off, the
// normal blend and the additive one. Results are collected a few frames
// later, once the driver has them, so nothing waits for them.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "engine/toolkit/gui_control.h"
#include "engine/toolkit/gui_manager.h"
#include "game/frontend/menu_flow.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/menu_transition.h"
#include "game/play/game_state.h"
#include "game/play/object_kinds.h"
#include "platform/testing/sdl_event_injection.h"
#include "tests/support/bot.h"
#include "tests/support/bot_view.h"

namespace {

namespace inject = platform::sdl_injection;

long long NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

int EnvInt(const char* name, int fallback) {
  const char* text = getenv(name);
  return text ? atoi(text) : fallback;
}

int OutputFd() {
  static const int fd = EnvInt("TOLMARIC_PROBE_FD", -1);
  return fd;
}

void Write(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Write(const char* format, ...) {
  if (OutputFd() < 0) return;
  char line[160];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n > 0) (void)!write(OutputFd(), line, static_cast<size_t>(n));
}

// --- The program's own symbols ---------------------------------------------

uintptr_t LoadBias() {
  uintptr_t bias = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        *static_cast<uintptr_t*>(out) = info->dlpi_addr;
        return 1;  // the first object is the program itself
      },
      &bias);
  return bias;
}

// The addresses of `names` in the program's symbol table (0: not there).
std::vector<uintptr_t> FindSymbols(const std::vector<const char*>& names) {
  std::vector<uintptr_t> found(names.size(), 0);
  int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return found;
  struct stat st {};
  void* map =
      fstat(fd, &st) == 0 && st.st_size > 0
          ? mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
          : MAP_FAILED;
  close(fd);
  if (map == MAP_FAILED) return found;
  const auto* base = static_cast<const unsigned char*>(map);
  const size_t size = static_cast<size_t>(st.st_size);
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(base);
  if (size >= sizeof(Elf64_Ehdr) && memcmp(header->e_ident, ELFMAG, SELFMAG) == 0 &&
      header->e_ident[EI_CLASS] == ELFCLASS64 &&
      header->e_shoff + header->e_shnum * sizeof(Elf64_Shdr) <= size) {
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(base + header->e_shoff);
    const uintptr_t bias = LoadBias();
    for (int s = 0; s < header->e_shnum; ++s) {
      const Elf64_Shdr& symtab = sections[s];
      if (symtab.sh_type != SHT_SYMTAB || symtab.sh_link >= header->e_shnum) continue;
      const Elf64_Shdr& strtab = sections[symtab.sh_link];
      if (symtab.sh_offset + symtab.sh_size > size ||
          strtab.sh_offset + strtab.sh_size > size)
        continue;
      const auto* symbols = reinterpret_cast<const Elf64_Sym*>(base + symtab.sh_offset);
      const char* strings = reinterpret_cast<const char*>(base + strtab.sh_offset);
      for (size_t i = 0; i < symtab.sh_size / sizeof(Elf64_Sym); ++i) {
        if (symbols[i].st_name >= strtab.sh_size || symbols[i].st_value == 0) continue;
        const char* name = strings + symbols[i].st_name;
        for (size_t k = 0; k < names.size(); ++k)
          if (!found[k] && strcmp(name, names[k]) == 0)
            found[k] = bias + symbols[i].st_value;
      }
    }
  }
  munmap(map, size);
  return found;
}

struct Program {
  int16_t* screen = nullptr;
  PlayFieldRecord* field = nullptr;
  BatRecord* bat = nullptr;
  PowerUpsRecord* power_ups = nullptr;
  GameProgressRecord* progress = nullptr;
  Engine** engine = nullptr;
  GuiManager** menu_gui = nullptr;
  GuiManager** pack_gui = nullptr;
  float* pack_panel_offset = nullptr;
  bool* pack_slide_left = nullptr;
  float (*live_ball_speed)() = nullptr;
  GuiControl* (*get_control)(GuiManager*, int) = nullptr;
  void (*set_seed)(Engine*, int) = nullptr;
};

// False (with an "E" line) when the program lacks any of them.
bool FindProgram(Program* p) {
  const std::vector<const char*> names = {"ScreenState",
                                          "PlayField",
                                          "Bat",
                                          "PowerUps",
                                          "GameProgress",
                                          "GameEngine",
                                          "MenuObjects",
                                          "PanelSlide",
                                          "MenuFlow",
                                          "_Z13LiveBallSpeedv",
                                          "_ZN10GuiManager10GetControlEi",
                                          "_ZN10EngineImpl14Random_SetSeedEi"};
  const std::vector<uintptr_t> at = FindSymbols(names);
  bool all = true;
  for (size_t k = 0; k < names.size(); ++k)
    if (!at[k]) {
      Write("E no symbol %s in the program\n", names[k]);
      all = false;
    }
  if (!all) return false;
  p->screen = reinterpret_cast<int16_t*>(at[0]);
  p->field = reinterpret_cast<PlayFieldRecord*>(at[1]);
  p->bat = reinterpret_cast<BatRecord*>(at[2]);
  p->power_ups = reinterpret_cast<PowerUpsRecord*>(at[3]);
  p->progress = reinterpret_cast<GameProgressRecord*>(at[4]);
  p->engine = reinterpret_cast<Engine**>(at[5]);
  p->menu_gui =
      reinterpret_cast<GuiManager**>(at[6] + offsetof(MenuObjectsRecord, MenuGui));
  p->pack_gui =
      reinterpret_cast<GuiManager**>(at[6] + offsetof(MenuObjectsRecord, LevelPackGui));
  p->pack_panel_offset =
      reinterpret_cast<float*>(at[7] + offsetof(PanelSlideRecord, PackPanelOffset));
  p->pack_slide_left =
      reinterpret_cast<bool*>(at[8] + offsetof(MenuFlowRecord, PackSlideLeft));
  p->live_ball_speed = reinterpret_cast<float (*)()>(at[9]);
  p->get_control = reinterpret_cast<GuiControl* (*)(GuiManager*, int)>(at[10]);
  p->set_seed = reinterpret_cast<void (*)(Engine*, int)>(at[11]);
  return true;
}

// --- The player's part -------------------------------------------------------

// The mouse as the harness sends it: a move when the place changes (or is
// asked for), a button event when the button changes.
struct Mouse {
  bool sent = false;
  int x = 0, y = 0;
  bool left = false;

  void Send(float fx, float fy, bool down, bool force_move) {
    const int nx = static_cast<int>(lrintf(fx)), ny = static_cast<int>(lrintf(fy));
    if (!sent || force_move || nx != x || ny != y) inject::MouseMotion(nx, ny);
    if (down != (sent && left)) inject::MouseButton(1, down, 1, nx, ny);
    sent = true;
    x = nx;
    y = ny;
    left = down;
  }
};

enum class Step { Menu, Packs, PackOne, Slide, NewGame, WaitPlay, Play, Off };

struct Player {
  Program program;
  Step step = Step::Menu;
  int click_frame = -1;  // 0..2 while a click runs
  float click_x = 0, click_y = 0;
  Mouse mouse;
  test_support::Bot bot;
  int waited = 0;  // frames in the current step
  bool level_ended = false;
};

Player* ThePlayer() {
  static Player* player = [] {
    auto* p = new Player;
    if (OutputFd() < 0 || !FindProgram(&p->program)) p->step = Step::Off;
    return p;
  }();
  return player;
}

// One frame of a click at the centre of the GUI's control `id` once the GUI
// takes input; true when the click is done.
bool ClickFrame(Player* p, GuiManager* gui, int id) {
  if (p->click_frame < 0) {
    if (!gui || gui->transition != GuiManager::TransitionNone) return false;
    GuiControl* control = p->program.get_control(gui, id);
    if (!control) return false;
    p->click_x = nearbyintf((control->rect.x1 + control->rect.x2) / 2);
    p->click_y = nearbyintf((control->rect.y1 + control->rect.y2) / 2);
    p->click_frame = 0;
  }
  p->mouse.Send(p->click_x, p->click_y, p->click_frame == 1, true);
  if (++p->click_frame < 3) return false;
  p->click_frame = -1;
  return true;
}

void Advance(Player* p, Step next) {
  p->step = next;
  p->waited = 0;
}

// Runs after each present: what the player does before the next frame.
void PlayNextFrame() {
  Player* p = ThePlayer();
  if (p->step == Step::Off) return;
  Program& g = p->program;
  const int16_t screen = *g.screen;
  // A stuck step (a build whose screens differ) gives up instead of hanging.
  if (p->step != Step::Play && ++p->waited > 60 * 60) {
    Write("E stuck at step %d on screen %d\n", static_cast<int>(p->step), screen);
    p->step = Step::Off;
    return;
  }
  switch (p->step) {
    case Step::Menu:
      if (screen == Screen::FirstProfileName) {
        Write("E the first profile's name is asked for\n");
        p->step = Step::Off;
      } else if (screen == Screen::MainMenu && ClickFrame(p, *g.menu_gui, 2)) {
        Advance(p, Step::Packs);
      }
      break;
    case Step::Packs:
      if (screen == Screen::LevelPackSelection) Advance(p, Step::PackOne);
      break;
    case Step::PackOne:
      if (ClickFrame(p, *g.pack_gui, 1)) Advance(p, Step::Slide);
      break;
    case Step::Slide:
      if (*g.pack_panel_offset <= -800 && !*g.pack_slide_left) Advance(p, Step::NewGame);
      break;
    case Step::NewGame: {
      GuiControl* play = *g.pack_gui ? g.get_control(*g.pack_gui, 35) : nullptr;
      if (ClickFrame(p, *g.pack_gui, play && play->visible ? 35 : 36))
        Advance(p, Step::WaitPlay);
      break;
    }
    case Step::WaitPlay:
      if (screen != Screen::Playing) break;
      g.set_seed(*g.engine, EnvInt("TOLMARIC_PROBE_SEED", 7));
      Write("S %lld\n", NowNs());
      Advance(p, Step::Play);
      [[fallthrough]];
    case Step::Play: {
      if (g.progress->Lives < 3) g.progress->Lives = 3;
      if (screen != Screen::Playing && screen != Screen::BallLost) {
        if (!p->level_ended) Write("C %lld\n", NowNs());
        p->level_ended = true;
        p->mouse.Send(400, 500, false, false);
        break;
      }
      test_support::BotMove move = p->bot.Decide(test_support::ViewOf(
          {g.field, g.bat, g.power_ups, g.live_ball_speed(), &ObjectClearWeight}));
      p->mouse.Send(move.mouse_x, 500, move.button_down, false);
      break;
    }
    case Step::Off:
      break;
  }
}

// --- Fill -----------------------------------------------------------------

constexpr unsigned kBlend = 0x0BE2, kOne = 1, kSamplesPassed = 0x8914;
constexpr unsigned kQueryResult = 0x8866, kQueryResultAvailable = 0x8867;

enum FillKind { kOpaque, kBlended, kAdditive };

using GenQueries = void (*)(int, unsigned*);
using QueryCall = void (*)(unsigned, unsigned);
using EndQuery = void (*)(unsigned);
using GetQueryObject = void (*)(unsigned, unsigned, unsigned*);
using Enable = void (*)(unsigned);
using BlendFunc = void (*)(unsigned, unsigned);
using DrawArrays = void (*)(unsigned, int, int);
using DrawElements = void (*)(unsigned, int, unsigned, const void*);
using DrawElementsBaseVertex = void (*)(unsigned, int, unsigned, const void*, int);

struct Gl {
  Enable enable = nullptr, disable = nullptr;
  BlendFunc blend_func = nullptr;
  DrawArrays draw_arrays = nullptr;
  DrawElements draw_elements = nullptr;
  DrawElementsBaseVertex draw_elements_base_vertex = nullptr;
  GenQueries gen_queries = nullptr;
  QueryCall begin_query = nullptr;
  EndQuery end_query = nullptr;
  GetQueryObject get_query_object = nullptr;
} gl;

struct FrameQueries {
  long long present_ns = 0;
  std::vector<std::pair<unsigned, FillKind>> queries;
};

struct Fill {
  int every = EnvInt("TOLMARIC_PROBE_FILL_EVERY", 0);
  long long frame = 0;
  bool sampling = false;
  bool blend = false, additive = false;
  bool open = false;  // a query is running
  FillKind open_kind = kOpaque;
  std::vector<unsigned> free_queries;
  FrameQueries current;
  std::deque<FrameQueries> waiting;
} fill;

bool QueriesReady() {
  return gl.gen_queries && gl.begin_query && gl.end_query && gl.get_query_object;
}

void CloseQuery() {
  if (!fill.open) return;
  gl.end_query(kSamplesPassed);
  fill.open = false;
}

// Before each draw of a sampled frame: a query of its own for each run of
// draws in one blend state.
void BeforeDraw() {
  if (!fill.sampling || !QueriesReady()) return;
  const FillKind kind = !fill.blend ? kOpaque : fill.additive ? kAdditive : kBlended;
  if (fill.open && kind == fill.open_kind) return;
  CloseQuery();
  if (fill.free_queries.empty()) {
    unsigned ids[64];
    gl.gen_queries(64, ids);
    fill.free_queries.assign(ids, ids + 64);
  }
  const unsigned id = fill.free_queries.back();
  fill.free_queries.pop_back();
  gl.begin_query(kSamplesPassed, id);
  fill.open = true;
  fill.open_kind = kind;
  fill.current.queries.push_back({id, kind});
}

// Writes the counts of the frames the driver has finished, oldest first.
void CollectFill() {
  while (!fill.waiting.empty()) {
    FrameQueries& f = fill.waiting.front();
    if (!f.queries.empty()) {
      unsigned ready = 0;
      gl.get_query_object(f.queries.back().first, kQueryResultAvailable, &ready);
      if (!ready) return;
    }
    unsigned long long sum[3] = {0, 0, 0};
    for (const auto& [id, kind] : f.queries) {
      unsigned samples = 0;
      gl.get_query_object(id, kQueryResult, &samples);
      sum[kind] += samples;
      fill.free_queries.push_back(id);
    }
    Write("F %lld %llu %llu %llu\n", f.present_ns, sum[kOpaque], sum[kBlended],
          sum[kAdditive]);
    fill.waiting.pop_front();
  }
}

void BeforePresent() {
  if (fill.sampling) CloseQuery();
}

void AfterPresent(long long present_ns) {
  if (fill.sampling && QueriesReady()) {
    fill.current.present_ns = present_ns;
    fill.waiting.push_back(std::move(fill.current));
    fill.current = {};
  }
  if (QueriesReady()) CollectFill();
  ++fill.frame;
  fill.sampling = fill.every > 0 && fill.frame % fill.every == 0;
}

void Presented() {
  const long long now = NowNs();
  Write("P %lld\n", now);
  AfterPresent(now);
  PlayNextFrame();
}

// --- The hooks --------------------------------------------------------------

void ProbeEnable(unsigned cap) {
  if (cap == kBlend) fill.blend = true;
  gl.enable(cap);
}

void ProbeDisable(unsigned cap) {
  if (cap == kBlend) fill.blend = false;
  gl.disable(cap);
}

void ProbeBlendFunc(unsigned source, unsigned dest) {
  fill.additive = dest == kOne;
  gl.blend_func(source, dest);
}

void ProbeDrawArrays(unsigned mode, int first, int count) {
  BeforeDraw();
  gl.draw_arrays(mode, first, count);
}

void ProbeDrawElements(unsigned mode, int count, unsigned type, const void* indices) {
  BeforeDraw();
  gl.draw_elements(mode, count, type, indices);
}

void ProbeDrawElementsBaseVertex(unsigned mode, int count, unsigned type,
                                 const void* indices, int base) {
  BeforeDraw();
  gl.draw_elements_base_vertex(mode, count, type, indices, base);
}

using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
CopySubBuffer real_copy_sub_buffer = nullptr;

void ProbeCopySubBuffer(void* display, unsigned long drawable, int x, int y, int w,
                        int h) {
  BeforePresent();
  real_copy_sub_buffer(display, drawable, x, y, w, h);
  Presented();
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Keeps the real function in *slot and hands out the probe's one instead.
template <typename F>
void* Wrap(void* found, F* slot, F probe) {
  *slot = reinterpret_cast<F>(found);
  return reinterpret_cast<void*>(probe);
}

}  // namespace

extern "C" {

void SDL_GL_SwapWindow(void* window) {
  static auto real = Next<void (*)(void*)>("SDL_GL_SwapWindow");
  BeforePresent();
  real(window);
  Presented();
}

void* SDL_GL_GetProcAddress(const char* name) {
  static auto real = Next<void* (*)(const char*)>("SDL_GL_GetProcAddress");
  void* found = real(name);
  if (!found || !name) return found;
  // The query calls the probe makes itself.
  if (!gl.gen_queries) {
    gl.gen_queries = reinterpret_cast<GenQueries>(real("glGenQueries"));
    gl.begin_query = reinterpret_cast<QueryCall>(real("glBeginQuery"));
    gl.end_query = reinterpret_cast<EndQuery>(real("glEndQuery"));
    gl.get_query_object = reinterpret_cast<GetQueryObject>(real("glGetQueryObjectuiv"));
  }
  if (strcmp(name, "glXCopySubBufferMESA") == 0)
    return Wrap(found, &real_copy_sub_buffer, &ProbeCopySubBuffer);
  if (fill.every <= 0) return found;
  if (strcmp(name, "glEnable") == 0) return Wrap(found, &gl.enable, &ProbeEnable);
  if (strcmp(name, "glDisable") == 0) return Wrap(found, &gl.disable, &ProbeDisable);
  if (strcmp(name, "glBlendFunc") == 0)
    return Wrap(found, &gl.blend_func, &ProbeBlendFunc);
  if (strcmp(name, "glDrawArrays") == 0)
    return Wrap(found, &gl.draw_arrays, &ProbeDrawArrays);
  if (strcmp(name, "glDrawElements") == 0)
    return Wrap(found, &gl.draw_elements, &ProbeDrawElements);
  if (strcmp(name, "glDrawElementsBaseVertex") == 0)
    return Wrap(found, &gl.draw_elements_base_vertex, &ProbeDrawElementsBaseVertex);
  return found;
}
}
