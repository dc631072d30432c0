// Counts the pixels each frame covers, by how the device has to draw them,
// in the main menu (the whole program's start-up, then the menu) and in play
// (the bot on level 1 of pack 1, fixed seed), on the recording device. Run it
// in the bin folder (the data is read from there).
//
// Areas are taken as drawn in frame pixels (the engine's 2D projection) and
// cut to the frame. Quads are sorted as the OpenGL device sorts them:
// "hidden" with alpha 0 at every corner (not sent), "opaque" with alpha 255
// at every corner, the normal blend and a texture (or none) of alpha 255
// wherever the quad reads it (drawn unblended), "blended" or "additive"
// otherwise; a large quad the device cuts into pieces counts each piece as
// it is drawn and the rest as hidden. Each line gives the mean per frame in
// frames' worth of pixels (800 x 600 = 1.0).
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "game/play/game_state.h"
#include "platform/opengl/quad_fill.h"
#include "platform/opengl/quad_split.h"
#include "platform/testing/recording_graphics.h"
#include "tests/support/bot.h"
#include "tests/support/bot_runs.h"
#include "tests/support/play_harness.h"

namespace {

using platform::DeviceVertex;
using platform::RecordingGraphicsDevice;

struct Fill {
  double hidden = 0, opaque = 0, blended = 0, additive = 0;
  int frames = 0;
  // The device's transforms and viewport, carried from frame to frame.
  platform::Matrix4 view = platform::Matrix4::Identity();
  platform::Matrix4 projection = platform::Matrix4::Identity();
  platform::ScreenMapping mapping{platform::Matrix4::Identity(), {0, 0, 800, 600}};
};

struct Point {
  double x, y;
};

// The area of the quad inside the rectangle [x0, x1] x [y0, y1].
double AreaIn(const DeviceVertex* v, double x0, double y0, double x1, double y1) {
  std::vector<Point> poly = {
      {v[0].x, v[0].y}, {v[1].x, v[1].y}, {v[2].x, v[2].y}, {v[3].x, v[3].y}};
  auto clip = [&](auto inside, auto cross) {
    std::vector<Point> out;
    for (size_t i = 0; i < poly.size(); i++) {
      Point a = poly[i], b = poly[(i + 1) % poly.size()];
      bool ia = inside(a), ib = inside(b);
      if (ia) out.push_back(a);
      if (ia != ib) out.push_back(cross(a, b));
    }
    poly = out;
  };
  auto at_x = [](Point a, Point b, double x) {
    double t = (x - a.x) / (b.x - a.x);
    return Point{x, a.y + t * (b.y - a.y)};
  };
  auto at_y = [](Point a, Point b, double y) {
    double t = (y - a.y) / (b.y - a.y);
    return Point{a.x + t * (b.x - a.x), y};
  };
  clip([&](Point p) { return p.x >= x0; },
       [&](Point a, Point b) { return at_x(a, b, x0); });
  clip([&](Point p) { return p.x <= x1; },
       [&](Point a, Point b) { return at_x(a, b, x1); });
  clip([&](Point p) { return p.y >= y0; },
       [&](Point a, Point b) { return at_y(a, b, y0); });
  clip([&](Point p) { return p.y <= y1; },
       [&](Point a, Point b) { return at_y(a, b, y1); });
  double area = 0;
  for (size_t i = 0; i < poly.size(); i++) {
    Point a = poly[i], b = poly[(i + 1) % poly.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return std::abs(area) / 2;
}

double AreaInFrame(const DeviceVertex* v, double w, double h) {
  return AreaIn(v, 0, 0, w, h);
}

// The texture's alpha blocks as the OpenGL device notes them; null where it
// does not know them (a render target's texture).
const platform::AlphaBlocks* BlocksOf(
    RecordingGraphicsDevice& device, platform::TextureId id,
    std::map<platform::TextureId, platform::AlphaBlocks>* blocks) {
  auto it = device.textures.find(id);
  if (id == 0 || it == device.textures.end()) return nullptr;
  for (const auto& t : device.targets)
    if (t.second.texture == id) return nullptr;
  auto known = blocks->find(id);
  if (known != blocks->end()) return &known->second;
  platform::AlphaBlocks& b = (*blocks)[id];
  const auto& s = it->second;
  const bool alpha = s.format == platform::PixelFormat::A8R8G8B8 ||
                     s.format == platform::PixelFormat::A1R5G5B5;
  b.Reset(s.width, s.height, !alpha);
  if (alpha && !s.pixels.empty())
    b.Write(0, 0, s.width, s.height, s.pixels.data(), s.width);
  return &b;
}

// The texture's opaque rows as the OpenGL device notes them.
const platform::OpaqueRows* RowsOf(
    RecordingGraphicsDevice& device, platform::TextureId id,
    std::map<platform::TextureId, platform::OpaqueRows>* rows) {
  if (id == 0) return nullptr;
  auto known = rows->find(id);
  if (known != rows->end()) return &known->second;
  platform::OpaqueRows& r = (*rows)[id];
  auto it = device.textures.find(id);
  if (it == device.textures.end()) return &r;
  const auto& s = it->second;
  const bool alpha = s.format == platform::PixelFormat::A8R8G8B8 ||
                     s.format == platform::PixelFormat::A1R5G5B5;
  r.Reset(s.width, s.height, !alpha);
  bool target = false;
  for (const auto& t : device.targets) target |= t.second.texture == id;
  if (alpha && !target && !s.pixels.empty())
    r.Write(0, 0, s.width, s.height, s.pixels.data(), s.width);
  return &r;
}

bool TextureOpaque(RecordingGraphicsDevice& device, platform::TextureId id) {
  std::map<platform::TextureId, platform::OpaqueRows> rows;
  const platform::OpaqueRows* r = RowsOf(device, id, &rows);
  return !r || r->Covers(0, 0, r->width() - 1, r->height() - 1);
}

void CountFrame(RecordingGraphicsDevice& device, Fill* fill) {
  const double w = 800, h = 600;
  std::map<platform::TextureId, platform::OpaqueRows> rows;
  std::map<platform::TextureId, platform::AlphaBlocks> blocks;
  std::vector<platform::FillPiece> pieces;
  platform::ScreenMapping& mapping = fill->mapping;
  platform::Matrix4 &view = fill->view, &projection = fill->projection;
  size_t next_draw = 0;
  std::vector<platform::QuadFill> fills;
  for (const auto& call : device.calls) {
    if (call.kind == platform::CallKind::SetTransform) {
      (call.a == static_cast<int>(platform::TransformKind::View) ? view : projection) =
          call.matrix;
      mapping.view_projection = view * projection;
    } else if (call.kind == platform::CallKind::SetViewport) {
      mapping.viewport[0] = call.a;
      mapping.viewport[1] = call.b;
      mapping.viewport[2] = call.c;
      mapping.viewport[3] = call.d;
    }
    if (call.kind != platform::CallKind::Draw || next_draw >= device.draws.size())
      continue;
    const auto& d = device.draws[next_draw++];
    if (d.kind != platform::PrimitiveKind::Quads) continue;
    const platform::OpaqueRows* r = RowsOf(device, d.texture, &rows);
    const auto wrap = device.textures.count(d.texture) && device.textures[d.texture].wrap;
    platform::ClassifyQuads(d.vertices.data(), d.count, !d.dest_blend_one, r, wrap,
                            mapping, &fills);
    const platform::AlphaBlocks* b = BlocksOf(device, d.texture, &blocks);
    for (int q = 0; q < d.count; q++) {
      const DeviceVertex* v = &d.vertices[static_cast<size_t>(4 * q)];
      const double area = AreaInFrame(v, w, h) / (w * h);
      const uint32_t all = v[0].color & v[1].color & v[2].color & v[3].color;
      if (b && fills[static_cast<size_t>(q)] == platform::QuadFill::Blended &&
          platform::LargeEnoughToSplit(v, mapping) &&
          platform::OnTexelCentres(v, mapping, b->width(), b->height()) &&
          platform::SplitQuad(v, mapping, *b, wrap,
                              !d.dest_blend_one && all >> 24 == 0xFFu, 800, 600,
                              &pieces)) {
        double drawn = 0;
        for (const platform::FillPiece& p : pieces) {
          const double a = AreaIn(v, p.x0, p.y0, p.x1, p.y1) / (w * h);
          drawn += a;
          if (p.fill == platform::QuadFill::Opaque)
            fill->opaque += a;
          else
            (d.dest_blend_one ? fill->additive : fill->blended) += a;
        }
        fill->hidden += std::max(area - drawn, 0.0);
        continue;
      }
      switch (fills[static_cast<size_t>(q)]) {
        case platform::QuadFill::Hidden:
          fill->hidden += area;
          break;
        case platform::QuadFill::Opaque:
          fill->opaque += area;
          break;
        case platform::QuadFill::Blended:
          (d.dest_blend_one ? fill->additive : fill->blended) += area;
          break;
      }
    }
  }
  fill->frames++;
}

// With FILL_DETAIL set: the draws of one frame that cover most (opaque: the
// texture is, throughout).
void Detail(RecordingGraphicsDevice& device) {
  for (const auto& d : device.draws) {
    if (d.kind != platform::PrimitiveKind::Quads) continue;
    double area = 0;
    uint32_t lo = 255, hi = 0;
    for (int q = 0; q < d.count; q++) {
      const DeviceVertex* v = &d.vertices[static_cast<size_t>(4 * q)];
      area += AreaInFrame(v, 800, 600) / (800 * 600);
      for (int k = 0; k < 4; k++) {
        lo = std::min(lo, v[k].color >> 24);
        hi = std::max(hi, v[k].color >> 24);
      }
    }
    if (area < 0.05) continue;
    int w = 0, h = 0;
    device.TextureSize(d.texture, &w, &h);
    printf("  texture %u %dx%d opaque %d  add %d  alpha %u..%u  quads %d  area %.2f\n",
           d.texture, w, h, TextureOpaque(device, d.texture) ? 1 : 0,
           d.dest_blend_one ? 1 : 0, lo, hi, d.count, area);
  }
}

void Print(const char* what, const Fill& f) {
  const double n = std::max(f.frames, 1);
  printf(
      "%-10s %4d frames  hidden %.2f  opaque %.2f  blended %.2f  additive %.2f"
      "  (all blended before: %.2f, blended now: %.2f)\n",
      what, f.frames, f.hidden / n, f.opaque / n, f.blended / n, f.additive / n,
      (f.hidden + f.opaque + f.blended + f.additive) / n, (f.blended + f.additive) / n);
}

}  // namespace

int main() {
  using namespace test_support;
  {
    PlayHarness harness;
    if (!harness.ok() || !harness.StartGame()) return 1;
    FrontEndRun run(harness);
    if (!run.ReachMainMenu()) {
      fprintf(stderr, "%s\n", run.error().c_str());
      return 1;
    }
    harness.Run(60);  // past the menu's opening
    Fill menu;
    menu.view = harness.engine.device->view;
    menu.projection = harness.engine.device->projection;
    menu.mapping.view_projection = menu.view * menu.projection;
    std::copy(harness.engine.device->viewport, harness.engine.device->viewport + 4,
              menu.mapping.viewport);
    harness.Run(240, nullptr, [&](int i) {
      CountFrame(*harness.engine.device, &menu);
      if (i == 120 && getenv("FILL_DETAIL")) Detail(*harness.engine.device);
    });
    Print("main menu", menu);
    harness.EndGame();
  }
  {
    PlayHarnessOptions options;
    options.seed = 7;
    options.frame_delta = 1.0f / kBotFramesPerSecond;
    options.fps = kBotFramesPerSecond;
    PlayHarness harness(options);
    if (!harness.ok() || !harness.LoadGameData(true)) return 1;
    harness.BeginPackLevel(1, 0);
    Bot bot;
    Fill play;
    harness.Run(1);
    play.view = harness.engine.device->view;
    play.projection = harness.engine.device->projection;
    play.mapping.view_projection = play.view * play.projection;
    std::copy(harness.engine.device->viewport, harness.engine.device->viewport + 4,
              play.mapping.viewport);
    harness.Run(
        1200,
        [&](int) {
          BotMove move = bot.Decide(ViewOfField());
          return PlayInput{move.mouse_x, 500, move.button_down};
        },
        [&](int i) {
          CountFrame(*harness.engine.device, &play);
          if (i == 600 && getenv("FILL_DETAIL")) Detail(*harness.engine.device);
        });
    Print("play", play);
  }
  return 0;
}
