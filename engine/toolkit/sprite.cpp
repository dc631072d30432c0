/*
 * Keeps one Quad whose texture coordinates come from a pixel region divided by the surface size (1
 * x 1 without a texture, so the coordinates stay in pixels). Flips are stored as swapped texture
 * coordinates, so every rebuild of the coordinates must apply them again. Each draw method only
 * works out four screen corners and passes them to RenderCorners, which writes them into the quad
 * and hands it to the engine. Corners run 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
 */
#include "engine/toolkit/sprite.h"

#include <cmath>
#include <utility>

Engine* Sprite::engine = nullptr;

namespace {

void SurfaceSize(Engine* engine, TextureHandle texture, float* w, float* h) {
  // A zero handle or no engine gives a 1 x 1 surface, leaving region coordinates unscaled.
  if (texture == 0 || !engine) {
    *w = *h = 1.0f;
    return;
  }
  *w = static_cast<float>(engine->Texture_GetWidth(texture, false));
  *h = static_cast<float>(engine->Texture_GetHeight(texture, false));
  // A handle the engine does not know reports 0; dividing by it would fill
  // the coordinates with infinities.
  if (*w <= 0) *w = 1.0f;
  if (*h <= 0) *h = 1.0f;
}

}  // namespace

Sprite::Sprite(TextureHandle texture, float region_x, float region_y, float width,
               float height)
    : region_x_(region_x), region_y_(region_y), width_(width), height_(height) {
  engine = engine_reference_.get();
  SurfaceSize(engine, texture, &tex_width_, &tex_height_);
  quad_.tex = texture;
  quad_.blend = BlendMode::Default;
  for (Vertex& v : quad_.v) {
    v.x = v.y = 0;
    v.z = 0.5f;
    // Starts as opaque white at depth 0.5, with no flips.
    v.col = 0xFFFFFFFF;
  }
  SetTextureCoords(region_x, region_y, width, height);
}

void Sprite::SetTextureCoords(float x, float y, float w, float h) {
  // A region at x 32, width 64, on a 256-wide texture gives left 0.125 and right 0.375.
  float left = x / tex_width_, top = y / tex_height_;
  float right = (x + w) / tex_width_, bottom = (y + h) / tex_height_;
  quad_.v[0].tu = left;
  quad_.v[0].tv = top;
  quad_.v[1].tu = right;
  quad_.v[1].tv = top;
  quad_.v[2].tu = right;
  quad_.v[2].tv = bottom;
  quad_.v[3].tu = left;
  quad_.v[3].tv = bottom;
  // Recomputing resets the coordinates to unflipped, so the current flips are applied again.
  if (flip_x_) SwapX();
  if (flip_y_) SwapY();
}

void Sprite::SwapX() {
  // Exchanges the left and right corners of both rows, 0 with 1 and 3 with 2.
  std::swap(quad_.v[0].tu, quad_.v[1].tu);
  std::swap(quad_.v[0].tv, quad_.v[1].tv);
  std::swap(quad_.v[3].tu, quad_.v[2].tu);
  std::swap(quad_.v[3].tv, quad_.v[2].tv);
}

void Sprite::SwapY() {
  // Exchanges the top and bottom corners of both columns, 0 with 3 and 1 with 2.
  std::swap(quad_.v[0].tu, quad_.v[3].tu);
  std::swap(quad_.v[0].tv, quad_.v[3].tv);
  std::swap(quad_.v[1].tu, quad_.v[2].tu);
  std::swap(quad_.v[1].tv, quad_.v[2].tv);
}

void Sprite::Render(float x, float y) {
  // The hot spot lands on (x, y).
  float left = x - hot_x_, top = y - hot_y_;
  RenderCorners(left, top, left + width_, top, left + width_, top + height_, left,
                top + height_);
}

void Sprite::PlaceTransformed(float x, float y, float rotation, float hscale,
                              float vscale, float* xs, float* ys) const {
  // Corner offsets from the hot spot, scaled. Width 32, hot spot 16 and scale 2 give -32 and 32.
  float left = -hot_x_ * hscale, top = -hot_y_ * vscale;
  float right = (width_ - hot_x_) * hscale, bottom = (height_ - hot_y_) * vscale;
  const float ox[4] = {left, right, right, left};
  const float oy[4] = {top, top, bottom, bottom};
  // An exact zero skips the trigonometry.
  if (rotation == 0.0f) {
    for (int i = 0; i < 4; ++i) {
      xs[i] = x + ox[i];
      ys[i] = y + oy[i];
    }
    return;
  }
  float c = std::cos(rotation), s = std::sin(rotation);
  for (int i = 0; i < 4; ++i) {
    // Rotates each offset about the hot spot, which stays at (x, y).
    xs[i] = x + ox[i] * c - oy[i] * s;
    ys[i] = y + ox[i] * s + oy[i] * c;
  }
}

void Sprite::RenderTransformed(float x, float y, float rotation, float hscale,
                               float vscale) {
  if (vscale == 0.0f) vscale = hscale;
  float xs[4], ys[4];
  PlaceTransformed(x, y, rotation, hscale, vscale, xs, ys);
  // RenderTransformed maps a vertical scale of 0 to the horizontal one before this call.
  RenderCorners(xs[0], ys[0], xs[1], ys[1], xs[2], ys[2], xs[3], ys[3]);
}

void Sprite::RenderStretched(float x1, float y1, float x2, float y2) {
  RenderCorners(x1, y1, x2, y1, x2, y2, x1, y2);
}

void Sprite::RenderCorners(float x0, float y0, float x1, float y1, float x2, float y2,
                           float x3, float y3) {
  quad_.v[0].x = x0;
  quad_.v[0].y = y0;
  quad_.v[1].x = x1;
  quad_.v[1].y = y1;
  quad_.v[2].x = x2;
  quad_.v[2].y = y2;
  quad_.v[3].x = x3;
  quad_.v[3].y = y3;
  // Positions stay in the quad after drawing; the next render overwrites them.
  engine->Gfx_DrawQuad(&quad_);
}

Rect& Sprite::GetBounds(float x, float y, Rect& out) const {
  out.x1 = x - hot_x_;
  out.y1 = y - hot_y_;
  out.x2 = out.x1 + width_;
  out.y2 = out.y1 + height_;
  out.empty = false;
  return out;
}

Rect& Sprite::GetTransformedBounds(float x, float y, float rotation, float hscale,
                                   float vscale, Rect& out) const {
  float xs[4], ys[4];
  PlaceTransformed(x, y, rotation, hscale, vscale, xs, ys);
  out.Clear();
  // The axis-aligned box around the four corners, which can be rotated.
  for (int i = 0; i < 4; ++i) out.Extend(xs[i], ys[i]);
  return out;
}

void Sprite::SetTexture(TextureHandle texture) {
  float new_w, new_h;
  SurfaceSize(engine, texture, &new_w, &new_h);
  quad_.tex = texture;
  // At the same surface size only the handle changes and the coordinates are kept.
  if (new_w == tex_width_ && new_h == tex_height_) return;
  // Keep the region's pixel position and size on the new surface; rebuilding
  // from two opposite corners keeps any flip.
  float fx = tex_width_ / new_w, fy = tex_height_ / new_h;
  float u0 = quad_.v[0].tu * fx, v0 = quad_.v[0].tv * fy;
  float u2 = quad_.v[2].tu * fx, v2 = quad_.v[2].tv * fy;
  quad_.v[0].tu = u0;
  quad_.v[0].tv = v0;
  quad_.v[1].tu = u2;
  quad_.v[1].tv = v0;
  quad_.v[2].tu = u2;
  quad_.v[2].tv = v2;
  quad_.v[3].tu = u0;
  quad_.v[3].tv = v2;
  tex_width_ = new_w;
  tex_height_ = new_h;
}

void Sprite::SetTextureRegion(float region_x, float region_y, float width, float height) {
  region_x_ = region_x;
  region_y_ = region_y;
  width_ = width;
  height_ = height;
  SetTextureCoords(region_x, region_y, width, height);
}

void Sprite::SetFlip(bool flip_x, bool flip_y) {
  if (flip_x != flip_x_) {
    // Only a change toggles the coordinates, because a second swap undoes the first.
    SwapX();
    flip_x_ = flip_x;
  }
  if (flip_y != flip_y_) {
    SwapY();
    flip_y_ = flip_y;
  }
}

void Sprite::SetColor(uint32_t color, int corner) {
  // Corners other than -1 and 0..3 are ignored.
  if (corner == -1) {
    for (Vertex& v : quad_.v) v.col = color;
  } else if (corner >= 0 && corner < 4) {
    quad_.v[corner].col = color;
  }
}

void Sprite::SetZ(float z, int corner) {
  if (corner == -1) {
    for (Vertex& v : quad_.v) v.z = z;
  } else if (corner >= 0 && corner < 4) {
    quad_.v[corner].z = z;
  }
}
