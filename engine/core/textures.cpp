// Textures, render targets and screenshots.
//
// Texture surfaces are rounded up to powers of two with the picture at the
// top left and the rest transparent, as on the device the game's data were
// made for; callers that need the picture's own size ask for the image size.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>

#include "engine/core/engine_impl.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/image.h"

namespace {

// Rounds up to a power of two: 100 gives 128 and 128 stays 128; callers have already rejected
// sides of 0 or less.
int SurfaceSide(int side) {
  return static_cast<int>(std::bit_ceil(static_cast<unsigned>(side)));
}

bool Is32Bit(platform::PixelFormat format) {
  return format == platform::PixelFormat::A8R8G8B8 ||
         format == platform::PixelFormat::X8R8G8B8;
}

}  // namespace

// ------------------------------------------------------------ helpers

static bool HaveDevice(const EngineImpl& e) {
  // Both the device object and its created flag must be present before any texture work.
  return e.graphics.device && e.graphics.device_created;
}

static TextureEntry* FindTexture(EngineImpl& e, TextureHandle tex) {
  auto it = e.textures.textures.find(tex);
  return it == e.textures.textures.end() ? nullptr : &it->second;
}

static TextureHandle AddTexture(EngineImpl& e, TextureEntry entry) {
  // Handles come from one counter shared with render targets (see Target_Create), so each call
  // takes a new number.
  const TextureHandle handle = e.textures.next_handle++;
  e.textures.textures.emplace(handle, std::move(entry));
  return handle;
}

// A cleared surface of the rounded-up size; picture pixels go to its top left.
static TextureHandle MakeTexture(EngineImpl& e, int width, int height,
                                 const platform::Image* picture) {
  if (!HaveDevice(e) || width <= 0 || height <= 0) return 0;
  const int max_side = e.graphics.device->MaxTextureSize();
  // The limit applies to the picture's size, before rounding up.
  if (width > max_side || height > max_side) return 0;
  const int sw = SurfaceSide(width), sh = SurfaceSide(height);
  const platform::TextureId id =
      e.graphics.device->CreateTexture(sw, sh, platform::PixelFormat::A8R8G8B8);
  if (!id) return 0;
  std::vector<uint32_t> surface;
  try {
    // A failed allocation is caught so the device texture made above can be freed and 0 returned.
    surface.assign(static_cast<size_t>(sw) * static_cast<size_t>(sh), 0);
  } catch (const std::exception&) {
    platform::SetFailureReason("not enough memory for the texture's surface");
    e.graphics.device->FreeTexture(id);
    return 0;
  }
  if (picture) {
    // Rows are copied at the surface's stride: a 100 x 60 picture in a 128 x 64 surface puts row y
    // at y * 128, and columns 100 to 127 and rows 60 to 63 stay 0.
    for (int y = 0; y < picture->height; ++y) {
      std::copy_n(picture->pixels.begin() + static_cast<ptrdiff_t>(y) * picture->width,
                  picture->width, surface.begin() + static_cast<ptrdiff_t>(y) * sw);
    }
  }
  if (!e.graphics.device->WriteTexture(id, 0, 0, sw, sh, surface.data(), sw)) {
    e.graphics.device->FreeTexture(id);
    return 0;
  }
  TextureEntry entry;
  entry.device = id;
  // Only textures made from a picture are listed; blank ones report an image size of 0 and are
  // skipped by FreeAllTextures's first pass.
  if (picture) {
    entry.listed = true;
    entry.image_width = picture->width;
    entry.image_height = picture->height;
  }
  return AddTexture(e, std::move(entry));
}

// A new handle on the texture that already holds the picture of these
// bytes; 0 when none does.
static TextureHandle ShareLoadedPicture(EngineImpl& e, const PictureKey& key) {
  const PictureTable::Found found = e.textures.pictures.Use(key);
  if (!found.device) return 0;
  // The new handle shares the device id with the earlier ones; Texture_Free frees that id only
  // when the table's Release returns true.
  TextureEntry entry;
  entry.device = found.device;
  entry.listed = true;
  entry.image_width = found.image_width;
  entry.image_height = found.image_height;
  return AddTexture(e, std::move(entry));
}

// Before a texture's pixels change: a shared one gets a copy of its own,
// which a batch that has it selected draws from; one not shared stops
// standing for its file's picture.
static bool TakeOwnSurface(EngineImpl& e, TextureHandle tex, TextureEntry& entry) {
  PictureTable& pictures = e.textures.pictures;
  // With no other user, forgetting the picture keeps a later load of the same bytes from sharing
  // the changed pixels.
  if (pictures.Users(entry.device) <= 1) {
    pictures.Forget(entry.device);
    return true;
  }
  platform::GraphicsDevice& device = *e.graphics.device;
  int sw = 0, sh = 0;
  if (!device.TextureSize(entry.device, &sw, &sh)) return false;
  // The copy keeps the original's size and format, read and written as whole surfaces.
  const platform::TextureId own =
      device.CreateTexture(sw, sh, device.TextureFormat(entry.device));
  if (!own) return false;
  std::vector<uint32_t> pixels;
  try {
    pixels.resize(static_cast<size_t>(sw) * static_cast<size_t>(sh));
  } catch (const std::exception&) {
    device.FreeTexture(own);
    return false;
  }
  if (!device.ReadTexture(entry.device, 0, 0, sw, sh, pixels.data(), sw) ||
      !device.WriteTexture(own, 0, 0, sw, sh, pixels.data(), sw)) {
    device.FreeTexture(own);
    return false;
  }
  // Only this handle's share of the old texture is released; other handles keep drawing from it.
  pictures.Release(entry.device);
  entry.device = own;
  e.graphics.batch.Reselect(device, tex, own);
  return true;
}

static TargetRecord* FindTarget(EngineImpl& e, TargetHandle target) {
  for (TargetRecord& t : e.textures.targets) {
    if (t.handle == target) return &t;
  }
  return nullptr;
}

// Gives a target (anew) a device surface and points its texture entry at it.
static bool CreateTargetSurface(EngineImpl& e, TargetRecord& t) {
  // On failure t.device is 0 and the texture entry is pointed at no device texture.
  t.device = e.graphics.device->CreateRenderTarget(t.width, t.height, t.depth);
  TextureEntry* entry = FindTexture(e, t.texture);
  if (entry)
    entry->device = t.device ? e.graphics.device->RenderTargetTexture(t.device) : 0;
  return t.device != 0;
}

static void ReleaseTargetSurface(EngineImpl& e, TargetRecord& t) {
  TextureEntry* entry = FindTexture(e, t.texture);
  if (entry) {
    entry->device = 0;
    entry->locked = false;
    entry->lock_pixels.clear();
  }
  // The device object is freed only when a device still exists; the record and entry forget it
  // either way.
  if (t.device && e.graphics.device) e.graphics.device->FreeRenderTarget(t.device);
  t.device = 0;
}

// ------------------------------------------------------------ textures

TextureHandle EngineImpl::Texture_Load(const char* filename, uint32_t size) {
  platform::ClearFailureReason();
  const void* data = filename;
  void* loaded = nullptr;
  // A size of 0 means filename names a resource to load; otherwise it points at size bytes in
  // memory, as the splash logo is passed.
  if (size == 0) {
    loaded = Resource_Load(filename, &size);
    if (!loaded) return 0;  // Resource_Load has said why
    data = loaded;
  }
  platform::Image picture;
  TextureHandle handle = 0;
  if (HaveDevice(*this) && data) {
    // A texture already holding these bytes' picture is shared before any decoding is tried.
    const PictureKey key = KeyOf(data, size);
    handle = ShareLoadedPicture(*this, key);
    if (!handle &&
        platform::DecodeImage(data, size, graphics.device->MaxTextureSize(), &picture)) {
      handle = MakeTexture(*this, picture.width, picture.height, &picture);
      if (handle)
        textures.pictures.Add(key, DeviceTexture(handle), picture.width, picture.height);
    }
  }
  // The loaded bytes are freed in every case, whether or not a texture was made.
  if (loaded) Resource_Free(loaded);
  if (!handle) PostError("Can't create texture");
  return handle;
}

TextureHandle EngineImpl::Texture_Create(int width, int height) {
  platform::ClearFailureReason();
  const TextureHandle handle = MakeTexture(*this, width, height, nullptr);
  if (!handle) PostError("Can't create texture");
  return handle;
}

void EngineImpl::Texture_Free(TextureHandle tex) {
  TextureEntry* entry = FindTexture(*this, tex);
  if (!entry || entry->owner) return;  // a target's texture goes with its target
  LetGoOfTexture(tex);
  if (graphics.device && entry->device && textures.pictures.Release(entry->device))
    graphics.device->FreeTexture(entry->device);
  textures.textures.erase(tex);
}

static int TextureSide(EngineImpl& e, TextureHandle tex, bool image_size, bool width) {
  TextureEntry* entry = FindTexture(e, tex);
  if (!entry) return 0;
  // The picture's size: for a 100 x 60 picture, 100 and 60, while the surface size below gives 128
  // and 64; unlisted textures give 0 here.
  if (image_size) {
    if (!entry->listed) return 0;
    return width ? entry->image_width : entry->image_height;
  }
  int w = 0, h = 0;
  if (!e.graphics.device || !entry->device ||
      !e.graphics.device->TextureSize(entry->device, &w, &h))
    return 0;
  return width ? w : h;
}

int EngineImpl::Texture_GetWidth(TextureHandle tex, bool image_size) {
  return TextureSide(*this, tex, image_size, true);
}

int EngineImpl::Texture_GetHeight(TextureHandle tex, bool image_size) {
  return TextureSide(*this, tex, image_size, false);
}

uint32_t* EngineImpl::Texture_Lock(TextureHandle tex, bool read_only, int left, int top,
                                   int width, int height) {
  TextureEntry* entry = FindTexture(*this, tex);
  if (entry && graphics.device && entry->device &&
      !Is32Bit(graphics.device->TextureFormat(entry->device))) {
    return nullptr;  // only 32-bit surfaces can be locked; not an error
  }
  int sw = 0, sh = 0;
  const bool known = entry && graphics.device && entry->device && !entry->locked &&
                     graphics.device->TextureSize(entry->device, &sw, &sh);
  // A width or height of 0 locks the whole surface.
  if (known && (width == 0 || height == 0)) {
    left = 0, top = 0, width = sw, height = sh;
  }
  // Comparing width with sw - left avoids overflowing left + width: with sw 128 and left 100,
  // width 28 passes and 29 fails.
  const bool inside = known && left >= 0 && top >= 0 && width > 0 && height > 0 &&
                      width <= sw - left && height <= sh - top;
  // A read-only lock leaves a shared surface shared; a writable one first takes its own copy.
  if (inside && (read_only || TakeOwnSurface(*this, tex, *entry))) {
    // The buffer holds full surface rows top to top + height, so the returned pointer is offset by
    // left and rows are sw pixels apart, not width.
    entry->lock_pixels.assign(static_cast<size_t>(sw) * static_cast<size_t>(height), 0);
    if (graphics.device->ReadTexture(entry->device, 0, top, sw, height,
                                     entry->lock_pixels.data(), sw)) {
      entry->locked = true;
      entry->lock_read_only = read_only;
      entry->lock_left = left, entry->lock_top = top;
      entry->lock_width = width, entry->lock_height = height;
      return entry->lock_pixels.data() + left;
    }
    // A failed read leaves the texture unlocked.
    entry->lock_pixels.clear();
  }
  PostError("Can't lock texture");
  return nullptr;
}

void EngineImpl::Texture_Unlock(TextureHandle tex) {
  TextureEntry* entry = FindTexture(*this, tex);
  if (!entry || !entry->locked) return;
  if (!entry->lock_read_only && graphics.device && entry->device) {
    int sw = 0, sh = 0;
    graphics.device->TextureSize(entry->device, &sw, &sh);
    // Only the locked rectangle is written back, taken from the buffer at the surface's row pitch.
    graphics.device->WriteTexture(entry->device, entry->lock_left, entry->lock_top,
                                  entry->lock_width, entry->lock_height,
                                  entry->lock_pixels.data() + entry->lock_left, sw);
  }
  entry->locked = false;
  entry->lock_pixels.clear();
  // The buffer's memory is given back, not just emptied.
  entry->lock_pixels.shrink_to_fit();
}

platform::TextureId EngineImpl::DeviceTexture(TextureHandle texture) {
  TextureEntry* entry = FindTexture(*this, texture);
  return entry ? entry->device : 0;
}

void EngineImpl::FreeAllTextures() {
  // Handles are collected first because Texture_Free erases entries from the map being walked.
  std::vector<TextureHandle> listed;
  for (const auto& [handle, entry] : textures.textures) {
    if (entry.listed) listed.push_back(handle);
  }
  for (TextureHandle handle : listed) Texture_Free(handle);
  while (!textures.targets.empty()) Target_Free(textures.targets.front().handle);
  // Textures made by Texture_Create stay the caller's to free, but their
  // device objects end with the device: forget them so no handle outlives it.
  if (graphics.device) {
    for (const auto& [handle, entry] : textures.textures) {
      if (entry.device) graphics.device->FreeTexture(entry.device);
    }
  }
  textures.textures.clear();
  textures.pictures.Clear();
}

// ------------------------------------------------------------ render targets

TargetHandle EngineImpl::Target_Create(int width, int height, bool zbuffer) {
  platform::ClearFailureReason();
  // The requested size is checked against the device limit before it is rounded up.
  const bool size_ok = HaveDevice(*this) && width > 0 && height > 0 &&
                       width <= graphics.device->MaxTextureSize() &&
                       height <= graphics.device->MaxTextureSize();
  if (!size_ok) {
    PostError("Can't create render target texture");
    return 0;
  }
  TargetRecord t;
  t.width = SurfaceSide(width);
  t.height = SurfaceSide(height);
  t.depth = zbuffer;
  // The target's handle and its texture's handle both come from the texture counter.
  t.handle = textures.next_handle++;
  TextureEntry entry;
  // owner marks the texture as the target's, so Texture_Free ignores it.
  entry.owner = t.handle;
  t.texture = AddTexture(*this, std::move(entry));
  if (!CreateTargetSurface(*this, t)) {
    // Only the texture entry was added so far; the target record is not yet in the list.
    textures.textures.erase(t.texture);
    // The device makes surface and depth buffer together: when the surface
    // alone can be made, it was the depth buffer that failed.
    const char* message = "Can't create render target texture";
    if (zbuffer) {
      if (const platform::TargetId probe =
              graphics.device->CreateRenderTarget(t.width, t.height, false)) {
        graphics.device->FreeRenderTarget(probe);
        message = "Can't create render target depth buffer";
      }
    }
    PostError(message);
    return 0;
  }
  int sw = 0, sh = 0;
  // The size is read back from the device surface when it can be.
  if (graphics.device->TextureSize(graphics.device->RenderTargetTexture(t.device), &sw,
                                   &sh)) {
    t.width = sw;
    t.height = sh;
  }
  // New targets go to the front of the list.
  textures.targets.insert(textures.targets.begin(), t);
  return t.handle;
}

void EngineImpl::Target_Free(TargetHandle target) {
  TargetRecord* t = FindTarget(*this, target);
  if (!t) return;
  // The texture and the target are let go of before the surface is released, and the record is
  // erased last, since t points into the list.
  LetGoOfTexture(t->texture);
  LeaveTarget(target);
  ReleaseTargetSurface(*this, *t);
  textures.textures.erase(t->texture);
  // The index is found from t's place in the vector.
  textures.targets.erase(textures.targets.begin() + (t - textures.targets.data()));
}

TextureHandle EngineImpl::Target_GetTexture(TargetHandle target) {
  TargetRecord* t = FindTarget(*this, target);
  return t ? t->texture : 0;
}

bool EngineImpl::FindTargetSurface(TargetHandle target, TargetSurface* out) {
  TargetRecord* t = FindTarget(*this, target);
  if (!t || !t->device) return false;
  *out = {t->device, t->width, t->height, t->depth};
  return true;
}

void EngineImpl::ReleaseTargetSurfaces() {
  for (TargetRecord& t : textures.targets) ReleaseTargetSurface(*this, t);
}

void EngineImpl::RecreateTargetSurfaces() {
  if (!graphics.device) return;
  for (TargetRecord& t : textures.targets) {
    // Only targets without a surface get a new one; a failure leaves t.device at 0.
    if (!t.device) CreateTargetSurface(*this, t);
  }
}

// ------------------------------------------------------------ screenshots

static bool SaveFrame(EngineImpl& e, const std::string& path, bool replace,
                      bool* name_taken) {
  *name_taken = false;
  const int w = e.graphics.screen_width, h = e.graphics.screen_height;
  // The whole screen is read from the back buffer and written as a 24-bit BMP.
  if (w <= 0 || h <= 0) return false;
  std::vector<uint32_t> frame(static_cast<size_t>(w) * static_cast<size_t>(h));
  if (!e.graphics.device->ReadBackBuffer(0, 0, w, h, frame.data(), w)) return false;
  if (platform::SaveBmp24(path.c_str(), frame.data(), w, h, w, replace)) return true;
  *name_taken = !replace && platform::PathExists(path);
  return false;
}

void EngineImpl::System_SaveScreenshot(const char* filename) {
  if (!HaveDevice(*this)) return;
  bool taken = false;
  if (filename) {
    SaveFrame(*this, filename, true, &taken);
    return;
  }
  // The first free number: an earlier screenshot is never replaced.
  for (int n = 0; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "shot%03d.bmp", n);
    const char* full = Resource_FullPath(name);
    const std::string path = full ? full : std::string(res.app_path) + name;
    if (platform::PathExists(path)) continue;
    // Stops on success or on any failure not caused by the name being taken; a name taken between
    // the check and the save moves on to the next number.
    if (SaveFrame(*this, path, false, &taken) || !taken) return;
  }
}
