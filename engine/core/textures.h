// Texture and render-target fields of the engine.
//
// Handles are the engine's own numbers, never reused, each naming an entry
// that points at the device's texture. A render target's texture handle thus
// stays the same while a device reset gives the target a new device texture.
// Handles loaded from the same file bytes point at one device texture until
// one of them is locked for writing (shared_pictures.h).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/shared_pictures.h"
#include "platform/graphics.h"

struct TextureEntry {
  platform::TextureId device = 0;  // 0 while a render target has no surface
  // Made by Texture_Load: the entry is in the texture list, which records the
  // picture's own size and is freed at shutdown.
  bool listed = false;
  int image_width = 0;
  int image_height = 0;
  TargetHandle owner = 0;  // the render target this texture belongs to

  // An open Texture_Lock: whole surface-wide rows from lock_top on, so a
  // caller stepping by the surface width finds its pixels.
  bool locked = false;
  bool lock_read_only = true;
  int lock_left = 0, lock_top = 0, lock_width = 0, lock_height = 0;
  std::vector<uint32_t> lock_pixels;
};

struct TargetRecord {
  TargetHandle handle = 0;
  int width = 0;  // the texture surface
  int height = 0;
  bool depth = false;
  platform::TargetId device = 0;  // 0 between a reset's release and recreation
  TextureHandle texture = 0;      // stays valid across device resets
};

struct TextureState {
  std::unordered_map<TextureHandle, TextureEntry> textures;
  std::vector<TargetRecord> targets;  // newest first
  PictureTable pictures;              // device textures of loaded pictures
  uint32_t next_handle = 1;
};
