// Keys of image file bytes and the table of shared picture textures.
#include "engine/core/shared_pictures.h"

#include <bit>
#include <cstring>

namespace {

constexpr uint64_t kMul1 = 0x87c37b91114253d5ULL;
constexpr uint64_t kMul2 = 0x4cf5ad432745937fULL;

uint64_t Avalanche(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

uint64_t Step(uint64_t h, uint64_t word) {
  return std::rotl(h ^ std::rotl(word * kMul1, 31) * kMul2, 27) * 5 + 0x52dce729;
}

}  // namespace

// Eight bytes a step, so that keying every load costs far less than
// decoding it.
PictureKey KeyOf(const void* bytes, uint32_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  // Seeding with the size makes inputs that differ only in trailing zero bytes start from
  // different states.
  uint64_t h = 0x9e3779b97f4a7c15ULL ^ size;
  uint32_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    // memcpy reads each word without needing aligned bytes.
    std::memcpy(&word, p + i, 8);
    h = Step(h, word);
  }
  uint64_t tail = 0;
  // The last 0 to 7 bytes pack into tail lowest first. For size 11, bytes 8, 9 and 10 go in at
  // shifts 0, 8 and 16. Step runs on tail even when no bytes remain.
  for (uint32_t k = 0; i + k < size; ++k)
    tail |= static_cast<uint64_t>(p[i + k]) << (8 * k);
  h = Step(h, tail);
  // The key keeps size too, so two hashes that collide still differ when the lengths do.
  return {Avalanche(h ^ size), size};
}

PictureTable::Found PictureTable::Use(const PictureKey& key) {
  auto it = by_key_.find(key);
  if (it == by_key_.end()) return {};
  // at() relies on by_key_ and by_device_ holding the same entries, which Add, Release and Forget
  // keep.
  Entry& entry = by_device_.at(it->second);
  ++entry.users;
  return {it->second, entry.image_width, entry.image_height};
}

void PictureTable::Add(const PictureKey& key, platform::TextureId device, int image_width,
                       int image_height) {
  // A null texture, or a key or texture already held, is ignored, so the first entry stays.
  if (!device || by_key_.count(key) || by_device_.count(device)) return;
  by_device_[device] = {key, 1, image_width, image_height};
  by_key_[key] = device;
}

bool PictureTable::Release(platform::TextureId device) {
  auto it = by_device_.find(device);
  if (it == by_device_.end()) return true;
  // With users left the caller must not free the texture; the last user removes it from both maps.
  if (--it->second.users > 0) return false;
  by_key_.erase(it->second.key);
  by_device_.erase(it);
  return true;
}

int PictureTable::Users(platform::TextureId device) const {
  auto it = by_device_.find(device);
  return it == by_device_.end() ? 0 : it->second.users;
}

void PictureTable::Forget(platform::TextureId device) {
  auto it = by_device_.find(device);
  // A texture with other users is theirs too: each would free it.
  if (it == by_device_.end() || it->second.users > 1) return;
  // Once out of both maps, a later Release returns true and the one user frees the texture.
  by_key_.erase(it->second.key);
  by_device_.erase(it);
}

void PictureTable::Clear() {
  // Only the bookkeeping goes; no texture is freed here.
  by_device_.clear();
  by_key_.clear();
}
