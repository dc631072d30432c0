/*
 * Lays out a zip archive in memory: each entry's local header and its data (deflated, then
 * encrypted, as asked) go into one string, while the matching central directory entry, holding
 * that local header's offset, collects in a second. The central directory and the end record
 * follow all entries. Claimed values replace the true checksum and sizes in both headers alike.
 * WriteBytes saves the result to a file.
 */
#include "tests/support/zip_builder.h"

#include <zlib.h>

#include <cstring>
#include <fstream>

#include "platform/zip_archive.h"

namespace test_support {
namespace {

void Put16(std::string& out, uint32_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char((v >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

std::string Deflate(const std::string& data) {
  z_stream stream;
  std::memset(&stream, 0, sizeof(stream));
  // Raw deflate at level 9: negative window bits leave out the zlib header and checksum, which zip
  // entries do not carry.
  deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound sizes the buffer so that one Z_FINISH call completes the stream.
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

std::string BuildZip(const std::vector<ZipEntrySpec>& entries) {
  // A fixed time and date, so the same entries always give the same bytes.
  constexpr uint32_t kDosTime = 0x6000;  // 12:00:00
  constexpr uint32_t kDosDate = 0x5A21;  // 2025-01-01
  std::string archive, central;
  for (const ZipEntrySpec& entry : entries) {
    // The checksum covers the uncompressed data, which is what a reader checks after inflating.
    uint32_t crc =
        static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(entry.data.data()),
                                    static_cast<uInt>(entry.data.size())));
    std::string stored = entry.deflate ? Deflate(entry.data) : entry.data;
    uint32_t flags = 0;
    if (!entry.password.empty()) {
      flags |= 1;
      platform::ZipCipher cipher(entry.password);
      std::string sealed;
      // Twelve encrypted header bytes: eleven arbitrary ones, then the checksum's top byte, which
      // a reader compares to test the password.
      for (int i = 0; i < 11; ++i)
        sealed.push_back(char(cipher.Encrypt(uint8_t(i * 37 + 5))));
      sealed.push_back(char(cipher.Encrypt(uint8_t(crc >> 24))));
      // Encryption runs over the stored bytes, after deflating, so the stored size grows by
      // twelve.
      for (char c : stored) sealed.push_back(char(cipher.Encrypt(uint8_t(c))));
      stored = sealed;
    }
    uint32_t method = entry.deflate ? 8 : 0;
    uint32_t header_crc = entry.claimed_crc.value_or(crc);
    uint32_t stored_size = entry.claimed_stored_size.value_or(uint32_t(stored.size()));
    uint32_t size = entry.claimed_size.value_or(uint32_t(entry.data.size()));
    // The offset of this local header, kept for the central directory entry.
    uint32_t offset = uint32_t(archive.size());

    Put32(archive, 0x04034b50);
    Put16(archive, 20);
    Put16(archive, flags);
    Put16(archive, method);
    Put16(archive, kDosTime);
    Put16(archive, kDosDate);
    Put32(archive, header_crc);
    Put32(archive, stored_size);
    Put32(archive, size);
    Put16(archive, uint32_t(entry.name.size()));
    Put16(archive, 0);
    archive += entry.name;
    archive += stored;

    Put32(central, 0x02014b50);
    Put16(central, 20);
    Put16(central, 20);
    Put16(central, flags);
    Put16(central, method);
    Put16(central, kDosTime);
    Put16(central, kDosDate);
    Put32(central, header_crc);
    Put32(central, stored_size);
    Put32(central, size);
    Put16(central, uint32_t(entry.name.size()));
    Put16(central, 0);  // extra
    Put16(central, 0);  // comment
    Put16(central, 0);  // disk
    Put16(central, 0);  // internal attributes
    Put32(central, 0);  // external attributes
    Put32(central, offset);
    central += entry.name;
  }
  // The end record points back to where the central directory starts.
  uint32_t central_offset = uint32_t(archive.size());
  archive += central;
  Put32(archive, 0x06054b50);
  Put16(archive, 0);
  Put16(archive, 0);
  Put16(archive, uint32_t(entries.size()));
  Put16(archive, uint32_t(entries.size()));
  Put32(archive, uint32_t(central.size()));
  Put32(archive, central_offset);
  Put16(archive, 0);
  return archive;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace test_support
