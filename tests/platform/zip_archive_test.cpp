/*
 * Tests ZipArchive against a fixed archive made by another tool and against archives built on the
 * spot by BuildZip, some with sizes, checksums or names altered to lie. Each case writes bytes to
 * a file in a ScratchFolder and reads one entry through LoadEntry, which walks the entries with
 * First and Next, matches the name, then calls OpenEntry with the password, sizes a buffer from
 * EntrySize and fills it with ReadEntry. A case passes when a good entry comes back byte for byte,
 * or when a damaged one or a wrong password makes some step of that chain return false.
 */
#include "platform/zip_archive.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/scratch_folder.h"
#include "tests/support/zip_builder.h"

namespace {

using test_support::BuildZip;
using test_support::ScratchFolder;
using test_support::WriteBytes;
using test_support::ZipEntrySpec;

// Made by a common zip tool with the password "Tolm4ric": a deflated entry
// "data/Sounds/x.wav" and a stored entry "p.txt", both encrypted, both with
// their sizes after the data (so the check byte comes from the time).
const unsigned char kToolArchive[] = {
    0x50, 0x4b, 0x03, 0x04, 0x14, 0x00, 0x09, 0x00, 0x08, 0x00, 0x8f, 0x45, 0x90, 0x5d,
    0xd2, 0xd9, 0xff, 0x7a, 0x3e, 0x00, 0x00, 0x00, 0x5a, 0x00, 0x00, 0x00, 0x11, 0x00,
    0x00, 0x00, 0x64, 0x61, 0x74, 0x61, 0x2f, 0x53, 0x6f, 0x75, 0x6e, 0x64, 0x73, 0x2f,
    0x78, 0x2e, 0x77, 0x61, 0x76, 0x67, 0x81, 0xec, 0xe4, 0x1b, 0x8a, 0x87, 0x86, 0xe6,
    0x1c, 0x66, 0x5f, 0x19, 0x31, 0xbd, 0xca, 0xef, 0x18, 0x72, 0x4e, 0x3d, 0x1d, 0xb0,
    0xae, 0x50, 0x36, 0x98, 0x1b, 0x36, 0x63, 0xd7, 0x2d, 0x1b, 0x3b, 0xd8, 0xac, 0x83,
    0x25, 0x17, 0xea, 0x18, 0x88, 0x3c, 0x0e, 0x90, 0x91, 0x91, 0xba, 0x34, 0xfb, 0x18,
    0x52, 0x3d, 0x9b, 0x5e, 0x97, 0xd0, 0x5d, 0x8a, 0xb3, 0xbf, 0xb6, 0x50, 0x4b, 0x07,
    0x08, 0xd2, 0xd9, 0xff, 0x7a, 0x3e, 0x00, 0x00, 0x00, 0x5a, 0x00, 0x00, 0x00, 0x50,
    0x4b, 0x03, 0x04, 0x0a, 0x00, 0x09, 0x00, 0x00, 0x00, 0x8f, 0x45, 0x90, 0x5d, 0xd0,
    0xf9, 0x15, 0x39, 0x12, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00,
    0x00, 0x70, 0x2e, 0x74, 0x78, 0x74, 0xa5, 0xdc, 0x72, 0x37, 0x15, 0xfe, 0xc3, 0x67,
    0xac, 0x7a, 0x98, 0xfd, 0x6d, 0xf7, 0x8c, 0x19, 0x15, 0x83, 0x50, 0x4b, 0x07, 0x08,
    0xd0, 0xf9, 0x15, 0x39, 0x12, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x50, 0x4b,
    0x01, 0x02, 0x1e, 0x03, 0x14, 0x00, 0x09, 0x00, 0x08, 0x00, 0x8f, 0x45, 0x90, 0x5d,
    0xd2, 0xd9, 0xff, 0x7a, 0x3e, 0x00, 0x00, 0x00, 0x5a, 0x00, 0x00, 0x00, 0x11, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xa4, 0x81, 0x00, 0x00,
    0x00, 0x00, 0x64, 0x61, 0x74, 0x61, 0x2f, 0x53, 0x6f, 0x75, 0x6e, 0x64, 0x73, 0x2f,
    0x78, 0x2e, 0x77, 0x61, 0x76, 0x50, 0x4b, 0x01, 0x02, 0x1e, 0x03, 0x0a, 0x00, 0x09,
    0x00, 0x00, 0x00, 0x8f, 0x45, 0x90, 0x5d, 0xd0, 0xf9, 0x15, 0x39, 0x12, 0x00, 0x00,
    0x00, 0x06, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xa4, 0x81, 0x7d, 0x00, 0x00, 0x00, 0x70, 0x2e, 0x74, 0x78, 0x74,
    0x50, 0x4b, 0x05, 0x06, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x72, 0x00,
    0x00, 0x00, 0xc2, 0x00, 0x00, 0x00, 0x00, 0x00

};

const char kFox[] =
    "The quick brown fox jumps over the lazy dog. The quick brown fox jumps over the "
    "lazy "
    "dog.\n";

// Loads the entry called name; "" when it fails.
bool LoadEntry(const std::string& archive_path, const std::string& name,
               const std::string& password, std::string* out) {
  // On any failure *out is left as it was; only the first entry whose name matches is tried, and a
  // failure there ends the search.
  platform::ZipArchive zip;
  if (!zip.Open(archive_path)) return false;
  std::string entry_name;
  for (bool more = zip.First(); more; more = zip.Next()) {
    // Entries whose name cannot be read are skipped rather than ending the walk.
    if (!zip.EntryName(&entry_name) || entry_name != name) continue;
    if (!zip.OpenEntry(password)) return false;
    // EntrySize is asked only after OpenEntry succeeds, so the buffer is sized from a header the
    // archive has already accepted.
    std::string data(zip.EntrySize(), '\0');
    if (!zip.ReadEntry(data.data())) return false;
    *out = data;
    return true;
  }
  return false;
}

TEST(ZipArchive, DecryptsAnArchiveOfAnotherTool) {
  ScratchFolder dir;
  std::string path = dir.path() + "tool.zip";
  WriteBytes(path, std::string(reinterpret_cast<const char*>(kToolArchive),
                               sizeof(kToolArchive)));
  std::string data;
  ASSERT_TRUE(LoadEntry(path, "data/Sounds/x.wav", "Tolm4ric", &data));
  EXPECT_EQ(data, kFox);
  ASSERT_TRUE(LoadEntry(path, "p.txt", "Tolm4ric", &data));
  EXPECT_EQ(data, "plain\n");
  // Passwords compare exactly: a change of case in one letter must fail.
  EXPECT_FALSE(LoadEntry(path, "p.txt", "tolm4ric", &data));
  // An empty password must not open an encrypted entry.
  EXPECT_FALSE(LoadEntry(path, "p.txt", "", &data));
}

TEST(ZipArchive, ReadsEntriesOfEveryKind) {
  ScratchFolder dir;
  // 70000 bytes is more than fits in 16 bits, and the multiply-and-shift pattern gives varied
  // bytes without a random source.
  std::string big(70000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char((i * 7919) >> 3);
  struct Case {
    const char* name;
    std::string data;
    bool deflate;
    const char* password;
  } cases[] = {
      {"stored.txt", "stored bytes", false, ""},
      {"deflated.bin", big, true, ""},
      {"empty.txt", "", true, ""},
      {"empty-stored.txt", "", false, ""},
      {"secret/stored.txt", "sealed", false, "pw"},
      {"secret/deflated.bin", big, true,
       "a much longer password of 63 characters, the most allowed.."},
  };
  std::vector<ZipEntrySpec> specs;
  for (const Case& c : cases) specs.emplace_back(c.name, c.data, c.deflate, c.password);
  std::string path = dir.path() + "all.zip";
  WriteBytes(path, BuildZip(specs));
  for (const Case& c : cases) {
    std::string data = "unchanged";
    // The output starts as "unchanged" so the empty entries prove that a successful load really
    // overwrites it with nothing.
    EXPECT_TRUE(LoadEntry(path, c.name, c.password, &data)) << c.name;
    EXPECT_EQ(data, c.data) << c.name;
  }
}

TEST(ZipArchive, RefusesWrongPasswordsAndLyingHeaders) {
  ScratchFolder dir;
  const std::string text = std::string(kFox) + kFox + kFox;
  // Builds entry "e" from the tripled text, with the header values that BuildZip writes replaced
  // by whichever of size, stored size and checksum are given.
  auto lie = [&](bool deflate, std::optional<uint32_t> size,
                 std::optional<uint32_t> stored, std::optional<uint32_t> crc,
                 const char* password = "") {
    ZipEntrySpec spec("e", text, deflate, password);
    spec.claimed_size = size;
    spec.claimed_stored_size = stored;
    spec.claimed_crc = crc;
    return spec;
  };
  struct Case {
    const char* what;
    ZipEntrySpec spec;
    const char* password;
  } cases[] = {
      {"wrong password", ZipEntrySpec("e", text, true, "right"), "wrong"},
      {"no password", ZipEntrySpec("e", text, true, "right"), ""},
      {"size too large", lie(true, text.size() + 1, {}, {}), ""},
      {"size too small", lie(true, text.size() - 1, {}, {}), ""},
      {"stored size too small", lie(false, 3, {}, {}), ""},
      {"huge size", lie(true, 0xFFFFFFF0u, {}, {}), ""},
      {"stored size beyond the archive", lie(true, {}, 0x7FFFFFFFu, {}), ""},
      {"bad checksum", lie(true, {}, {}, 0x12345678u), ""},
      {"bad checksum, encrypted", lie(false, {}, {}, 0x12345678u, "pw"), "pw"},
  };
  for (const Case& c : cases) {
    std::string path = dir.path() + "lie.zip";
    // Every case overwrites the same file.
    WriteBytes(path, BuildZip({c.spec}));
    std::string data;
    EXPECT_FALSE(LoadEntry(path, "e", c.password, &data)) << c.what;
  }
}

TEST(ZipArchive, RefusesDamagedArchivesAndOverlongNames) {
  ScratchFolder dir;
  std::string whole = BuildZip({ZipEntrySpec("a.txt", kFox)});
  std::string path = dir.path() + "damaged.zip";
  platform::ZipArchive zip;
  // A zip ends with a 22-byte end-of-central-directory record when it has no comment, so the last
  // cut removes exactly that record; 0 and 10 leave no usable header at all.
  for (size_t cut : {size_t(0), size_t(10), whole.size() / 2, whole.size() - 22}) {
    WriteBytes(path, whole.substr(0, cut));
    std::string data;
    EXPECT_FALSE(LoadEntry(path, "a.txt", "", &data)) << cut;
  }
  EXPECT_FALSE(zip.Open(dir.path() + "missing.zip"));
  // A folder path must fail to open as an archive.
  EXPECT_FALSE(zip.Open(dir.path()));

  // A directory entry whose extra field runs past the directory (minizip
  // would read it a few bytes at a time far past the end of the file).
  std::string lying = whole;
  // rfind finds the central directory header of the only entry.
  const size_t entry = lying.rfind("PK\x01\x02");
  ASSERT_NE(entry, std::string::npos);
  // Offsets 30 and 31 of that header hold the little-endian extra-field length, set here to 0xFC00
  // = 64512 bytes, far more than the file holds; Open itself must reject it.
  lying[entry + 30] = '\x00';
  lying[entry + 31] = '\xFC';
  WriteBytes(path, lying);
  EXPECT_FALSE(zip.Open(path));

  std::string long_name(2000, 'n');
  WriteBytes(path, BuildZip({ZipEntrySpec(long_name, "x", false)}));
  // A 2000-character name still opens and lists, but EntryName refuses it.
  ASSERT_TRUE(zip.Open(path));
  ASSERT_TRUE(zip.First());
  std::string name;
  EXPECT_FALSE(zip.EntryName(&name));
  char buffer[4];
  EXPECT_FALSE(zip.ReadEntry(buffer));  // nothing prepared
}

}  // namespace

namespace {

TEST(ZipArchive, AnArchiveWithoutEntriesIsValidAndEmpty) {
  ScratchFolder dir;
  std::string path = dir.path() + "empty.zip";
  // BuildZip with no specs writes an archive holding only its end record; Open must accept it
  // while First and Next find nothing.
  WriteBytes(path, BuildZip({}));
  platform::ZipArchive zip;
  ASSERT_TRUE(zip.Open(path));
  EXPECT_FALSE(zip.First());
  EXPECT_FALSE(zip.Next());
}

}  // namespace
