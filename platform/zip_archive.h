// Reading entries of zip archives. Entries are stored or deflated, and may
// carry the traditional PKWARE encryption, which this reader undoes itself.
// Sizes from the archive's headers are checked against the archive's real
// size before anything is allocated, and every entry's data is checked
// against its CRC. Entry names are only handed out for comparison.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The traditional PKWARE stream cipher (three keys driven by the plain text).
class ZipCipher {
 public:
  explicit ZipCipher(std::string_view password);
  uint8_t Decrypt(uint8_t cipher_byte);
  uint8_t Encrypt(uint8_t plain_byte);

 private:
  uint8_t KeyStreamByte() const;
  void Update(uint8_t plain_byte);
  uint32_t keys_[3];
};

class ZipArchive {
 public:
  ZipArchive() = default;
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return handle_ != nullptr || empty_; }

  // Walks the entries in archive order: First, then Next until false.
  bool First();
  bool Next();
  // The current entry's name as stored; false when it does not fit the
  // name buffer (such an entry matches nothing).
  bool EntryName(std::string* name);

  // Prepares the current entry: reads its stored data and, when it is
  // encrypted, decrypts it with password ("" for none). False on a damaged
  // entry, an unknown method or a wrong or missing password.
  bool OpenEntry(std::string_view password);
  // The uncompressed size of the entry prepared by OpenEntry.
  uint32_t EntrySize() const { return entry_size_; }
  // Unpacks the prepared entry into buffer (EntrySize() bytes); false when the
  // data does not inflate to exactly that size with the right CRC.
  bool ReadEntry(void* buffer);
  void CloseEntry();

 private:
  void* handle_ = nullptr;
  bool empty_ = false;  // a valid archive without entries (minizip refuses those)
  uint64_t archive_size_ = 0;
  std::vector<uint8_t> data_;  // the prepared entry's stored (decrypted) bytes
  bool prepared_ = false;
  int method_ = 0;
  uint32_t entry_size_ = 0;
  uint32_t entry_crc_ = 0;
};

}  // namespace platform
