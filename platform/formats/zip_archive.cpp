/*
 * Reads entries from ZIP archives through minizip. It first checks that the central directory fits
 * inside the file, and it treats an archive holding only an end record as empty. OpenEntry takes
 * an entry's stored bytes raw, checks their claimed sizes, and undoes the traditional ZIP
 * encryption with ZipCipher. ReadEntry then copies or inflates the bytes into the caller's buffer
 * and checks them against the entry's CRC. First, Next and Close all drop any prepared entry, so
 * only one entry is held at a time.
 */
#include "platform/zip_archive.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/failure.h"
#include "platform/files.h"

namespace platform {
namespace {

// Bits of the general-purpose flag and compression methods as the ZIP format defines them.
constexpr uLong kFlagEncrypted = 1;
constexpr uLong kFlagDataDescriptor = 8;
constexpr uLong kFlagStrongEncryption = 64;
constexpr int kMethodStored = 0;
constexpr int kMethodDeflated = 8;
// Traditional encryption puts this many bytes of header before the data.
constexpr size_t kEncryptionHeader = 12;
// Deflate cannot expand data by more than about 1032 to 1; a larger claim is a lie.
constexpr uint64_t kMaxDeflateRatio = 1040;
constexpr size_t kNameBuffer = 1024;

unzFile Handle(void* handle) { return static_cast<unzFile>(handle); }

// Advances a CRC-32 by one byte with zlib's table, as the cipher's key update needs.
uint32_t CrcStep(uint32_t crc, uint8_t byte) {
  static const z_crc_t* table = get_crc_table();
  return static_cast<uint32_t>(table[(crc ^ byte) & 0xFF]) ^ (crc >> 8);
}

uint32_t Le16(const uint8_t* p) { return p[0] | p[1] << 8; }
uint32_t Le32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// minizip walks an entry's extra field a few bytes a read, even past the end
// of the file, so a directory whose entries claim more than it holds costs
// it millions of reads. Such a directory is refused first: every entry must
// fit in the directory that the end record places before itself. Archives
// in the 64-bit layout are left to minizip.
bool DirectoryFits(const std::string& path, uint64_t archive_size) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // The end record is 22 bytes and can be followed by a comment of up to 65535 bytes.
  const uint64_t tail_size = std::min<uint64_t>(archive_size, 22 + 0xFFFF);
  std::vector<uint8_t> tail(static_cast<size_t>(tail_size));
  bool fits =
      std::fseek(file, static_cast<long>(archive_size - tail_size), SEEK_SET) == 0 &&
      std::fread(tail.data(), 1, tail.size(), file) == tail.size();
  // The end record: the last signature whose comment reaches the end.
  size_t end = tail.size();
  // Scans back from the last place a 22-byte record fits. A signature inside the comment counts
  // only if its comment length reaches exactly the end. If no record is found, fits stays true and
  // minizip decides.
  for (size_t at = tail.size() >= 22 ? tail.size() - 22 + 1 : 0; fits && at-- > 0;) {
    if (std::memcmp(&tail[at], "PK\x05\x06", 4) == 0 &&
        at + 22 + Le16(&tail[at + 20]) == tail.size()) {
      end = at;
      break;
    }
  }
  if (fits && end < tail.size()) {
    const uint8_t* record = &tail[end];
    // The total entry count is at offset 10, the directory size at 12 and its offset at 16.
    const uint32_t entries = Le16(record + 10), size = Le32(record + 12);
    const uint64_t end_offset = archive_size - tail_size + end;
    // Saturated fields, or a 64-bit locator just before the record, mark the 64-bit layout.
    const bool wide = entries == 0xFFFF || size == 0xFFFFFFFF ||
                      Le32(record + 16) == 0xFFFFFFFF ||
                      (end >= 20 && std::memcmp(&tail[end - 20], "PK\x06\x07", 4) == 0);
    if (!wide) {
      // The directory must lie wholly before the end record.
      std::vector<uint8_t> directory(size <= end_offset ? size : 0);
      fits = size <= end_offset &&
             std::fseek(file, static_cast<long>(end_offset - size), SEEK_SET) == 0 &&
             std::fread(directory.data(), 1, directory.size(), file) == directory.size();
      size_t at = 0;
      for (uint32_t i = 0; fits && i < entries; ++i) {
        fits = at + 46 <= directory.size() &&
               std::memcmp(&directory[at], "PK\x01\x02", 4) == 0;
        if (!fits) break;
        // Each directory header is 46 fixed bytes plus its name, extra field and comment: a name
        // of 8 bytes with nothing else gives 54.
        at += 46 + Le16(&directory[at + 28]) + Le16(&directory[at + 30]) +
              Le16(&directory[at + 32]);
        fits = at <= directory.size();
      }
    }
  }
  std::fclose(file);
  return fits;
}

}  // namespace

// Starts from the cipher's fixed keys and mixes in each password byte.
ZipCipher::ZipCipher(std::string_view password)
    : keys_{0x12345678u, 0x23456789u, 0x34567890u} {
  for (char c : password) Update(static_cast<uint8_t>(c));
}

// Derived from keys_[2] alone, and it leaves the state unchanged.
uint8_t ZipCipher::KeyStreamByte() const {
  uint32_t temp = (keys_[2] & 0xFFFF) | 2;
  return static_cast<uint8_t>(((temp * (temp ^ 1)) >> 8) & 0xFF);
}

// Always fed the plain byte, so Decrypt and Encrypt stay in step only when every byte is passed
// through in order from the header's first byte.
void ZipCipher::Update(uint8_t plain_byte) {
  keys_[0] = CrcStep(keys_[0], plain_byte);
  keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
  keys_[2] = CrcStep(keys_[2], static_cast<uint8_t>(keys_[1] >> 24));
}

uint8_t ZipCipher::Decrypt(uint8_t cipher_byte) {
  uint8_t plain = cipher_byte ^ KeyStreamByte();
  Update(plain);
  return plain;
}

uint8_t ZipCipher::Encrypt(uint8_t plain_byte) {
  uint8_t cipher = plain_byte ^ KeyStreamByte();
  Update(plain_byte);
  return cipher;
}

ZipArchive::~ZipArchive() { Close(); }

bool ZipArchive::Open(const std::string& path) {
  Close();
  InputFile file;
  if (!file.Open(path)) return false;
  archive_size_ = file.Size();
  // Nothing but the end record (and its comment): an archive without entries.
  // minizip takes an end record at the very start for none at all.
  uint8_t end[22];
  // Accepts only an end record at the very start, with no entries, whose comment ends the file: a
  // 22-byte file with a comment length of 0 qualifies. An empty archive has no handle, so First
  // and Next return false.
  if (archive_size_ >= 22 && archive_size_ <= 22 + 0xFFFF && file.ReadAll(end, 22) &&
      std::memcmp(end, "PK\x05\x06", 4) == 0 && end[10] == 0 && end[11] == 0 &&
      archive_size_ == 22u + (end[20] | end[21] << 8)) {
    empty_ = true;
    return true;
  }
  // Closed before DirectoryFits and minizip open the file themselves.
  file.Close();
  if (!DirectoryFits(path, archive_size_)) {
    SetFailureReason(path + ": the archive's directory claims more than it holds");
    return false;
  }
  handle_ = unzOpen64(path.c_str());
  if (!handle_) SetFailureReason(path + " is not a zip archive");
  return handle_ != nullptr;
}

void ZipArchive::Close() {
  CloseEntry();
  if (handle_) unzClose(Handle(handle_));
  handle_ = nullptr;
  empty_ = false;
  archive_size_ = 0;
}

bool ZipArchive::First() {
  CloseEntry();
  return handle_ && unzGoToFirstFile(Handle(handle_)) == UNZ_OK;
}

bool ZipArchive::Next() {
  CloseEntry();
  return handle_ && unzGoToNextFile(Handle(handle_)) == UNZ_OK;
}

bool ZipArchive::EntryName(std::string* name) {
  if (!handle_) return false;
  unz_file_info64 info;
  char buffer[kNameBuffer];
  if (unzGetCurrentFileInfo64(Handle(handle_), &info, buffer, sizeof(buffer), nullptr, 0,
                              nullptr, 0) != UNZ_OK)
    return false;
  // A cut name could equal another entry's name.
  if (info.size_filename >= sizeof(buffer)) return false;
  name->assign(buffer, info.size_filename);
  return true;
}

// Reads the current entry's stored bytes whole into data_ and decrypts them if needed; ReadEntry
// then produces the contents.
bool ZipArchive::OpenEntry(std::string_view password) {
  CloseEntry();
  if (!handle_) return false;
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(Handle(handle_), &info, nullptr, 0, nullptr, 0, nullptr,
                              0) != UNZ_OK)
    return false;
  bool encrypted = (info.flag & kFlagEncrypted) != 0;
  int method = static_cast<int>(info.compression_method);
  if ((info.flag & kFlagStrongEncryption) != 0) return false;
  if (method != kMethodStored && method != kMethodDeflated) return false;
  if (encrypted && password.empty()) return false;

  // Check the claimed sizes before allocating anything for them.
  uint64_t stored = info.compressed_size;
  uint64_t size = info.uncompressed_size;
  if (stored > archive_size_ || stored > UINT32_MAX || size > UINT32_MAX) return false;
  uint64_t header = encrypted ? kEncryptionHeader : 0;
  if (stored < header) return false;
  uint64_t payload = stored - header;
  // For an encrypted stored entry, a stored size of 112 leaves 100 bytes of data, so its size must
  // be 100.
  if (method == kMethodStored && size != payload) return false;
  // A deflated payload of 100 bytes may claim at most 104000 bytes.
  if (method == kMethodDeflated && size > payload * kMaxDeflateRatio) return false;

  int raw_method = 0, level = 0;
  // The last argument asks minizip for the raw bytes, so decryption and inflation are done here.
  if (unzOpenCurrentFile2(Handle(handle_), &raw_method, &level, 1) != UNZ_OK)
    return false;
  std::vector<uint8_t> data(static_cast<size_t>(stored));
  size_t done = 0;
  bool ok = true;
  while (done < data.size()) {
    // At most 1 MiB per read, which keeps the count within unsigned.
    unsigned chunk =
        static_cast<unsigned>(std::min<size_t>(data.size() - done, 1u << 20));
    int got = unzReadCurrentFile(Handle(handle_), data.data() + done, chunk);
    // A read that returns no bytes before the end means the entry is cut short.
    if (got <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(got);
  }
  // Closed on every path, so the next entry can be opened.
  unzCloseCurrentFile(Handle(handle_));
  if (!ok) return false;

  if (encrypted) {
    ZipCipher cipher(password);
    for (size_t i = 0; i < data.size(); ++i) data[i] = cipher.Decrypt(data[i]);
    // The header's last byte repeats the CRC's high byte, or the time's high
    // byte when the sizes follow the data.
    uint8_t check = (info.flag & kFlagDataDescriptor)
                        ? static_cast<uint8_t>((info.dosDate >> 8) & 0xFF)
                        : static_cast<uint8_t>((info.crc >> 24) & 0xFF);
    if (data[kEncryptionHeader - 1] != check) return false;
    data.erase(data.begin(), data.begin() + kEncryptionHeader);
  }

  // The entry's state is set only once every check has passed.
  data_ = std::move(data);
  prepared_ = true;
  method_ = method;
  entry_size_ = static_cast<uint32_t>(size);
  entry_crc_ = static_cast<uint32_t>(info.crc);
  return true;
}

// buffer must hold entry_size_ bytes. data_ is kept, so ReadEntry can be called again until the
// entry is closed.
bool ZipArchive::ReadEntry(void* buffer) {
  if (!prepared_) return false;
  if (method_ == kMethodStored) {
    if (data_.size() != entry_size_) return false;
    if (entry_size_ > 0) std::memcpy(buffer, data_.data(), entry_size_);
  } else if (method_ == kMethodDeflated) {
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    // A negative window size means raw deflate, because ZIP entries have no zlib wrapper.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    uint8_t spare = 0;  // inflate wants somewhere to write even for empty entries
    stream.next_in = data_.data();
    stream.avail_in = static_cast<uInt>(data_.size());
    stream.next_out = entry_size_ > 0 ? static_cast<Bytef*>(buffer) : &spare;
    stream.avail_out = entry_size_ > 0 ? entry_size_ : 0;
    int result = inflate(&stream, Z_FINISH);
    uLong produced = stream.total_out;
    inflateEnd(&stream);
    // The stream must finish and produce exactly the claimed size.
    if (result != Z_STREAM_END || produced != entry_size_) return false;
  } else {
    return false;
  }
  uLong crc = crc32(0L, Z_NULL, 0);
  if (entry_size_ > 0) crc = crc32(crc, static_cast<const Bytef*>(buffer), entry_size_);
  // The CRC over the output must equal the one recorded for the entry.
  return static_cast<uint32_t>(crc) == entry_crc_;
}

void ZipArchive::CloseEntry() {
  data_.clear();
  // Frees the entry's buffer, not just empties it.
  data_.shrink_to_fit();
  prepared_ = false;
  method_ = 0;
  entry_size_ = 0;
  entry_crc_ = 0;
}

}  // namespace platform
