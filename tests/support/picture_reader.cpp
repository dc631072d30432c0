/*
 * Reads a picture file, decodes it with the platform decoder, and converts each packed ARGB pixel
 * into a float colour of the media image.
 */
#include "tests/support/picture_reader.h"

#include "platform/files.h"
#include "platform/image.h"

namespace test_support {

bool ReadPicture(const std::string& path, media::Image& out) {
  std::string bytes;
  platform::Image picture;
  if (!platform::ReadWholeFile(path, &bytes) ||
      !platform::DecodeImage(bytes.data(), bytes.size(), 1 << 16, &picture))
    return false;
  out = media::Image(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      uint32_t argb = picture.pixels[static_cast<size_t>(y) * picture.width + x];
      // Each byte is scaled to 0..1 in red, green, blue, alpha order. For example, 0x80FF0000
      // becomes {1, 0, 0, 128/255}.
      out.At(x, y) = {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                      (argb & 0xFF) / 255.0f, (argb >> 24) / 255.0f};
    }
  return true;
}

}  // namespace test_support
