// Copies a text into a fixed field, cut to fit and always terminated. The
// engine's ini strings come back in one shared buffer, so every value read
// is copied into its own field at once.
#pragma once

#include <cstddef>
#include <cstring>

template <size_t N>
void CopyBounded(char (&dest)[N], const char* src) {
  size_t length = src ? strnlen(src, N - 1) : 0;
  if (length) std::memmove(dest, src, length);
  dest[length] = '\0';
}
