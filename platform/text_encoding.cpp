/*
 * Converts between Unicode code points, UTF-8 text and single bytes of two Windows code pages.
 * Each page is a compile-time table of 128 entries for bytes 0x80 to 0xFF, while ASCII maps to
 * itself. Decoding a byte indexes the table, and encoding searches it.
 */
#include "platform/text_encoding.h"

#include <array>

namespace platform {
namespace {

using UpperHalf = std::array<uint16_t, 128>;  // code points of 0x80..0xFF, 0: none

constexpr UpperHalf Windows1252() {
  constexpr uint16_t k80[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
  };
  UpperHalf half{};
  for (int i = 0; i < 32; ++i) half[i] = k80[i];
  // Index i stands for byte 0x80 + i, so each of these bytes maps to the same code point: 0xE9
  // becomes U+00E9.
  for (int i = 32; i < 128; ++i) half[i] = static_cast<uint16_t>(0x80 + i);  // Latin-1
  return half;
}

constexpr UpperHalf Windows1251() {
  constexpr uint16_t k80[64] = {
      0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030,
      0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C,
      0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122, 0x0459, 0x203A, 0x045A, 0x045C,
      0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
      0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1,
      0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
      0x0458, 0x0405, 0x0455, 0x0457,
  };
  UpperHalf half{};
  for (int i = 0; i < 64; ++i) half[i] = k80[i];
  // The last 64 bytes map to 64 consecutive code points starting at 0x0410, so byte 0xC0 becomes
  // 0x0410.
  for (int i = 64; i < 128; ++i)
    half[i] = static_cast<uint16_t>(0x0410 + i - 64);  // А..я
  return half;
}

constexpr UpperHalf kWindows1252 = Windows1252();
constexpr UpperHalf kWindows1251 = Windows1251();

}  // namespace

int CodePointTo8Bit(uint32_t cp, CodePage page) {
  if (cp == 0) return 0;
  if (cp < 0x80) return static_cast<int>(cp);
  const UpperHalf& half = page == CodePage::Windows1251 ? kWindows1251 : kWindows1252;
  // A linear search over all 128 entries. Unused entries hold 0, and cp is at least 0x80 here, so
  // an unused entry never matches.
  for (size_t i = 0; i < half.size(); ++i)
    if (half[i] == cp) return static_cast<int>(0x80 + i);
  return 0;
}

uint32_t CodePointOf8Bit(int byte, CodePage page) {
  if (byte < 0 || byte > 0xFF) return 0;
  if (byte < 0x80) return static_cast<uint32_t>(byte);
  const UpperHalf& half = page == CodePage::Windows1251 ? kWindows1251 : kWindows1252;
  // The range check above keeps this index within 0 to 127.
  return half[static_cast<size_t>(byte - 0x80)];
}

uint32_t TakeCodePoint(std::string_view* utf8) {
  std::string_view s = *utf8;
  if (s.empty()) return 0;
  // The lead byte is taken at once, and the continuation bytes only on success, so a malformed or
  // cut-off sequence consumes just one byte.
  utf8->remove_prefix(1);
  auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  uint8_t b0 = byte(0);
  if (b0 < 0x80) return b0;
  size_t extra;
  uint32_t cp;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1Fu;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0Fu;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07u;
  } else {
    return 0;
  }
  // For C3 A9, lead byte 0xC3 gives extra 1 and cp 3; the continuation byte adds its low six bits:
  // (3 << 6) | 0x29 = 0xE9.
  if (s.size() < extra + 1) return 0;
  for (size_t i = 1; i <= extra; i++) {
    uint8_t b = byte(i);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  utf8->remove_prefix(extra);
  return cp;
}

int ControlCharacter(int virtual_key) {
  switch (virtual_key) {
    case 0x08:
    case 0x09:
    case 0x0D:
    case 0x1B:
      return virtual_key;
    default:
      return 0;
  }
}

}  // namespace platform
