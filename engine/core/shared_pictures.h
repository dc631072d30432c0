// The pictures the device holds once: loads of the same image file bytes
// share one device texture, counted by the handles that use it, so a font
// or picture loaded by many owners costs its surface only once. A texture
// whose pixels are about to change leaves the table first, so no later
// load finds it and no other handle sees the change.
//
// Offers KeyOf (the bytes' key) and PictureTable; depends on
// platform/graphics.h for the device's texture numbers only.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/graphics.h"

struct PictureKey {
  uint64_t hash = 0;
  uint32_t size = 0;
  bool operator==(const PictureKey&) const = default;
};

PictureKey KeyOf(const void* bytes, uint32_t size);

class PictureTable {
 public:
  struct Found {
    platform::TextureId device = 0;  // 0: not held yet
    int image_width = 0, image_height = 0;
  };

  // The texture already holding the picture of these bytes, counted as one
  // more user; device 0 when there is none.
  Found Use(const PictureKey& key);
  // A texture just made from the bytes, with its one user.
  void Add(const PictureKey& key, platform::TextureId device, int image_width,
           int image_height);
  // One user lets go: true when nobody else uses the texture, which is then
  // the caller's to free (always for a texture not in the table).
  bool Release(platform::TextureId device);
  // Users of the texture, 0 for one not in the table.
  int Users(platform::TextureId device) const;
  // The texture stays with its one user but no longer stands for the bytes;
  // a texture with more users stays as it is.
  void Forget(platform::TextureId device);
  void Clear();

 private:
  struct Entry {
    PictureKey key;
    int users = 0;
    int image_width = 0, image_height = 0;
  };
  struct KeyHash {
    size_t operator()(const PictureKey& k) const { return static_cast<size_t>(k.hash); }
  };
  std::unordered_map<platform::TextureId, Entry> by_device_;
  std::unordered_map<PictureKey, platform::TextureId, KeyHash> by_key_;
};
