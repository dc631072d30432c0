// Builds zip archives in memory for tests: stored or deflated entries, the
// traditional encryption, and headers that lie about sizes or checksums.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct ZipEntrySpec {
  ZipEntrySpec(std::string name_, std::string data_, bool deflate_ = true,
               std::string password_ = "")
      : name(std::move(name_)),
        data(std::move(data_)),
        deflate(deflate_),
        password(std::move(password_)) {}

  std::string name;
  std::string data;
  bool deflate = true;
  std::string password;  // "" stores the entry unencrypted
  // Values written into both headers in place of the true ones.
  std::optional<uint32_t> claimed_size;
  std::optional<uint32_t> claimed_stored_size;
  std::optional<uint32_t> claimed_crc;
};

std::string BuildZip(const std::vector<ZipEntrySpec>& entries);

// Writes bytes to a file, replacing it; false on failure.
bool WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace test_support
