/*
 * Tests how the engine finds resources. It covers turning names into full paths under a program
 * folder, loading from disk whatever the letter case, searching added zip archives newest first
 * before the disk, and listing files and folders. The fixture points res.app_path at a scratch
 * folder in SetUp. TearDown drops every archive and then restores the saved path, so relative
 * names in each test resolve inside that folder. Load turns Resource_Load and Resource_Free into a
 * string, and ExpectLoadFails checks both the null result and the posted error text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine_impl.h"
#include "platform/files.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/zip_builder.h"

namespace {

using test_support::BuildZip;
using test_support::WriteBytes;
using test_support::ZipEntrySpec;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = static_cast<EngineImpl*>(CreateEngine(EngineInterfaceVersion));
    saved_app_path = engine->res.app_path;
    // The original path is saved before it is overwritten so TearDown can put it back. Tests build
    // names as dir.path() + "name", so the scratch path ends with a separator.
    std::strcpy(engine->res.app_path, dir.path().c_str());
  }
  void TearDown() override {
    engine->Resource_RemoveAllArchives();
    std::strcpy(engine->res.app_path, saved_app_path.c_str());
    engine->Release();
  }

  // The loaded file as text; "<null>" when the load failed.
  std::string Load(const char* name) {
    // The size starts as a non-zero value, so the empty-file case shows that Resource_Load really
    // writes 0.
    uint32_t size = 12345;
    void* data = engine->Resource_Load(name, &size);
    if (!data) return "<null>";
    std::string text(static_cast<const char*>(data), size);
    engine->Resource_Free(data);
    return text;
  }

  void ExpectLoadFails(const char* name) {
    // The error text is cleared first, so a message left by an earlier call cannot satisfy the
    // check.
    engine->error_text[0] = '\0';
    EXPECT_EQ(Load(name), "<null>") << name;
    // Every failure posts the one message, cut to the 255 characters of the
    // error text.
    const char* error = engine->System_GetErrorText();
    // With a 300-character name, the 21-character prefix plus the first 234 characters of the name
    // make exactly 255.
    EXPECT_EQ(std::string(error ? error : ""),
              (std::string("Can't load resource: ") + (name ? name : "")).substr(0, 255))
        << (name ? name : "null");
  }

  test_support::ScratchFolder dir;
  EngineImpl* engine = nullptr;
  std::string saved_app_path;
};

TEST_F(ResourcesTest, FullPathResolvesAgainstTheProgramFolder) {
  std::strcpy(engine->res.app_path, "/game/");
  struct Case {
    const char* name;
    const char* full;
  } cases[] = {
      {"Data/font1.fnt", "/game/Data/font1.fnt"},
      {"Data\\font1.fnt", "/game/Data/font1.fnt"},
      {"/x.png", "/x.png"},
      {"\\x.png", "/x.png"},
      {"D:/x.png", "D:/x.png"},
      {"", "/game/"},
      {nullptr, "/game/"},
  };
  // Backslashes become forward slashes. A leading slash or a drive prefix counts as absolute and
  // skips app_path. An empty or null name gives the folder itself.
  for (const Case& c : cases)
    EXPECT_STREQ(engine->Resource_FullPath(c.name), c.full) << (c.name ? c.name : "null");
  const char* first = engine->Resource_FullPath("a");
  const char* second = engine->Resource_FullPath("b");
  // Both calls return the same pointer, because the result lives in one buffer that each call
  // overwrites. A caller must therefore copy it before calling again, and first now reads
  // "/game/b".
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "/game/b");
  // Too long for the path buffer: refused as a whole, never cut into another name.
  std::string long_name(250, 'n');
  // "/game/" plus 250 characters, and a 256-character absolute name, are both too long and come
  // back as an empty string.
  EXPECT_STREQ(engine->Resource_FullPath(long_name.c_str()), "");
  EXPECT_STREQ(engine->Resource_FullPath(std::string(255, 'n').insert(0, "/").c_str()),
               "");
}

TEST_F(ResourcesTest, ProgramFolderIsTheDefault) {
  engine->res.app_path[0] = '\0';
  // With app_path empty, the full path falls back to the platform's program folder.
  EXPECT_EQ(std::string(engine->Resource_FullPath(nullptr)), platform::ProgramFolder());
}

TEST_F(ResourcesTest, LoadsFilesFromDiskWhateverTheirCase) {
  WriteBytes(dir.Make("Data/Sounds/Hit.WAV"), "riff");
  WriteBytes(dir.Make("empty.txt"), "");
  EXPECT_EQ(Load("Data/Sounds/Hit.WAV"), "riff");
  // Disk lookup ignores case for relative names with either slash, and also for an absolute name
  // whose tail has the wrong case.
  EXPECT_EQ(Load("data\\sounds\\hit.wav"), "riff");
  EXPECT_EQ(Load((dir.path() + "DATA/sounds/hit.wav").c_str()), "riff");
  EXPECT_EQ(Load("empty.txt"), "");
  // A null size pointer is accepted on load, and freeing null does nothing.
  void* data = engine->Resource_Load("Data/Sounds/Hit.WAV", nullptr);
  ASSERT_NE(data, nullptr);
  engine->Resource_Free(data);
  engine->Resource_Free(nullptr);
}

TEST_F(ResourcesTest, FailedLoadsGiveNull) {
  dir.Make("Data/x");
  ExpectLoadFails("Data/missing.png");
  // Make creates the Data folder, so this load names a folder rather than a missing file.
  ExpectLoadFails("Data");  // a folder
  ExpectLoadFails(std::string(300, 'n').c_str());
  ExpectLoadFails(nullptr);
  EXPECT_EQ(engine->Resource_Load(nullptr, nullptr), nullptr);
}

TEST_F(ResourcesTest, ArchivesAreSearchedNewestFirstBeforeTheDisk) {
  WriteBytes(dir.path() + "old.zip",
             BuildZip({ZipEntrySpec("data/Sounds/x.wav", "old archive"),
                       ZipEntrySpec("only-old.txt", "from old", false)}));
  WriteBytes(dir.path() + "new.zip",
             BuildZip({ZipEntrySpec("DATA\\SOUNDS\\X.WAV", "new archive", true, "pw")}));
  WriteBytes(dir.Make("data/sounds/x.wav"), "disk");
  WriteBytes(dir.Make("disk-only.txt"), "from disk");

  // Entry names inside an archive also match regardless of case and slash direction:
  // "Data\\sounds\\X.WAV" finds "data/Sounds/x.wav".
  ASSERT_TRUE(engine->Resource_AddArchive("old.zip", nullptr));
  EXPECT_EQ(Load("Data\\sounds\\X.WAV"), "old archive");
  // new.zip is added later and searched first, and its entry is encrypted under "pw". Names it
  // lacks fall through to old.zip and then to the disk.
  ASSERT_TRUE(engine->Resource_AddArchive("new.zip", "pw"));
  EXPECT_EQ(Load("Data/sounds/x.wav"), "new archive");
  EXPECT_EQ(Load("only-old.txt"), "from old");
  EXPECT_EQ(Load("disk-only.txt"), "from disk");
  // An absolute name never looks into the archives.
  EXPECT_EQ(Load((dir.path() + "data/sounds/x.wav").c_str()), "disk");

  // Removal matches the archive name case-insensitively, so old.zip answers again.
  engine->Resource_RemoveArchive("NEW.ZIP");
  EXPECT_EQ(Load("Data/sounds/x.wav"), "old archive");
  engine->Resource_RemoveAllArchives();
  EXPECT_EQ(Load("Data/sounds/x.wav"), "disk");
}

TEST_F(ResourcesTest, AFailingEntryFailsTheLoadWithoutTryingFurther) {
  WriteBytes(dir.path() + "sealed.zip",
             BuildZip({ZipEntrySpec("a.txt", "secret", true, "right")}));
  // The entry claims 5000 bytes but holds far fewer, so reading it fails.
  ZipEntrySpec lying("b.txt", "some text of a while", true);
  lying.claimed_size = 5000;
  WriteBytes(dir.path() + "lying.zip", BuildZip({lying}));
  WriteBytes(dir.path() + "unkeyed.zip",
             BuildZip({ZipEntrySpec("c.txt", "secret", false, "right")}));
  WriteBytes(dir.Make("a.txt"), "disk");
  WriteBytes(dir.Make("b.txt"), "disk");
  WriteBytes(dir.Make("c.txt"), "disk");
  // Adding succeeds even with the wrong password, because it is only tested when an entry is read.
  ASSERT_TRUE(engine->Resource_AddArchive("sealed.zip", "wrong"));
  ASSERT_TRUE(engine->Resource_AddArchive("lying.zip", nullptr));
  ASSERT_TRUE(engine->Resource_AddArchive("unkeyed.zip", nullptr));
  // a.txt, b.txt and c.txt all exist on disk, yet each load fails. An archive entry that is found
  // but cannot be read ends the search instead of falling back to the disk.
  ExpectLoadFails("a.txt");
  ExpectLoadFails("b.txt");
  ExpectLoadFails("c.txt");  // encrypted, but the archive has no password
}

TEST_F(ResourcesTest, ArchivesThatVanishAreSkippedSilently) {
  WriteBytes(dir.path() + "gone.zip", BuildZip({ZipEntrySpec("a.txt", "zip")}));
  ASSERT_TRUE(engine->Resource_AddArchive("gone.zip", nullptr));
  // The archive stays registered but no longer opens, so the lookup passes over it and reaches the
  // disk copy.
  WriteBytes(dir.path() + "gone.zip", "no longer a zip");
  WriteBytes(dir.Make("a.txt"), "disk");
  EXPECT_EQ(Load("a.txt"), "disk");
}

TEST_F(ResourcesTest, AddArchiveRefusesDuplicatesAndNonArchives) {
  WriteBytes(dir.path() + "data.zip", BuildZip({ZipEntrySpec("a.txt", "zip")}));
  WriteBytes(dir.path() + "text.zip", "not a zip at all");
  EXPECT_TRUE(engine->Resource_AddArchive("data.zip", nullptr));
  // A duplicate is caught whatever the case, whether given by relative or absolute name, and
  // whatever the password.
  EXPECT_FALSE(engine->Resource_AddArchive("DATA.ZIP", nullptr));
  EXPECT_FALSE(engine->Resource_AddArchive((dir.path() + "data.zip").c_str(), "pw"));
  EXPECT_FALSE(engine->Resource_AddArchive("text.zip", nullptr));
  EXPECT_FALSE(engine->Resource_AddArchive("missing.zip", nullptr));
  EXPECT_FALSE(engine->Resource_AddArchive(nullptr, nullptr));
  engine->Resource_RemoveArchive("data.zip");
  // A 64-character password is refused while 63 characters is accepted.
  EXPECT_FALSE(engine->Resource_AddArchive("data.zip", std::string(64, 'p').c_str()));
  EXPECT_TRUE(engine->Resource_AddArchive("Data.Zip", std::string(63, 'p').c_str()));
  // Removing an unknown name changes nothing, so data.zip is still registered and the next add
  // counts as a duplicate.
  engine->Resource_RemoveArchive("unknown.zip");
  EXPECT_FALSE(engine->Resource_AddArchive("data.zip", nullptr));
}

TEST_F(ResourcesTest, FindFileAndFindFolderWalkOneSearch) {
  WriteBytes(dir.Make("Settings/b.ini"), "");
  WriteBytes(dir.Make("Settings/A.ini"), "");
  WriteBytes(dir.Make("Settings/notes.txt"), "");
  dir.Make("Settings/Menu/x");
  dir.Make("Settings/levels/x");

  std::vector<std::string> files;
  // A pattern starts a search and null continues it. Results come in case-insensitive order (A.ini
  // before b.ini) and are files only, so Menu and levels are left out. Once the search is
  // exhausted, a further null gives null.
  for (const char* name = engine->Resource_FindFile("settings/*.*"); name;
       name = engine->Resource_FindFile(nullptr))
    files.push_back(name);
  EXPECT_EQ(files, (std::vector<std::string>{"A.ini", "b.ini", "notes.txt"}));
  EXPECT_EQ(engine->Resource_FindFile(nullptr), nullptr);

  std::vector<std::string> folders;
  // Folder search returns folders only, in the same case-insensitive order: levels before Menu.
  for (const char* name = engine->Resource_FindFolder("Settings\\*"); name;
       name = engine->Resource_FindFolder(nullptr))
    folders.push_back(name);
  EXPECT_EQ(folders, (std::vector<std::string>{"levels", "Menu"}));

  // A new pattern restarts the search, so the next call sees only the *.txt matches. A folder
  // search for *.ini matches no folder.
  EXPECT_STREQ(engine->Resource_FindFile("Settings/*.ini"), "A.ini");
  EXPECT_STREQ(engine->Resource_FindFile("Settings/*.txt"), "notes.txt");  // restarts
  EXPECT_EQ(engine->Resource_FindFile(nullptr), nullptr);
  EXPECT_EQ(engine->Resource_FindFile("Settings/*.none"), nullptr);
  EXPECT_EQ(engine->Resource_FindFolder("Settings/*.ini"), nullptr);
  EXPECT_EQ(engine->Resource_FindFile("Missing/*"), nullptr);
}

}  // namespace
