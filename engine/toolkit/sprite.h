// A textured quad cut from a rectangular region of a texture, with a hot
// spot, per-corner colour and depth, a blend mode and flips. Every drawing
// hands exactly one Quad to the engine. The sprite does not own its texture.
#pragma once

#include "engine/core/engine.h"
#include "engine/toolkit/engine_reference.h"
#include "engine/toolkit/rect.h"

class Sprite {
 public:
  // Shared by all sprites and animations; each object holds one reference.
  static Engine* engine;

  Sprite(TextureHandle texture, float region_x, float region_y, float width,
         float height);

  void Render(float x, float y);
  // A vertical scale of exactly 0 means the horizontal scale.
  void RenderTransformed(float x, float y, float rotation, float hscale,
                         float vscale = 0.0f);
  void RenderStretched(float x1, float y1, float x2, float y2);
  void RenderCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                     float y3);

  Rect& GetBounds(float x, float y, Rect& out) const;
  // Here a vertical scale of 0 is used as it stands.
  Rect& GetTransformedBounds(float x, float y, float rotation, float hscale, float vscale,
                             Rect& out) const;

  void SetTexture(TextureHandle texture);
  void SetTextureRegion(float region_x, float region_y, float width, float height);
  void SetFlip(bool flip_x, bool flip_y);
  // corner 0..3 sets one corner, -1 all four.
  void SetColor(uint32_t color, int corner = -1);
  void SetZ(float z, int corner = -1);
  void SetHotSpot(float x, float y) {
    hot_x_ = x;
    hot_y_ = y;
  }
  void SetBlendMode(int blend) { quad_.blend = blend; }

  TextureHandle GetTexture() const { return quad_.tex; }
  uint32_t GetColor(int corner = 0) const { return quad_.v[corner & 3].col; }
  float GetZ(int corner = 0) const { return quad_.v[corner & 3].z; }
  int GetBlendMode() const { return quad_.blend; }
  float GetWidth() const { return width_; }
  float GetHeight() const { return height_; }
  void GetHotSpot(float* x, float* y) const {
    *x = hot_x_;
    *y = hot_y_;
  }
  void GetTextureRegion(float* x, float* y, float* w, float* h) const {
    *x = region_x_;
    *y = region_y_;
    *w = width_;
    *h = height_;
  }
  bool GetFlipX() const { return flip_x_; }
  bool GetFlipY() const { return flip_y_; }

 protected:
  // Unflipped coordinates of a region in texture pixels, then the current
  // flips applied again.
  void SetTextureCoords(float x, float y, float w, float h);
  void SwapX();
  void SwapY();

  EngineReference engine_reference_;
  Quad quad_;
  float region_x_, region_y_;
  float width_, height_;
  float tex_width_, tex_height_;  // surface size; 1 x 1 without a texture
  float hot_x_ = 0, hot_y_ = 0;
  bool flip_x_ = false, flip_y_ = false;

 private:
  void PlaceTransformed(float x, float y, float rotation, float hscale, float vscale,
                        float* xs, float* ys) const;
};
