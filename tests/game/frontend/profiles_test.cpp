// The four profiles of "Settings/players.ini": loading the active one,
// saving progress and saved games, and deleting a profile.
#include "game/frontend/profiles.h"

#include <gtest/gtest.h>

#include <string>

#include "game/play/game_state.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace {

using frontend_test::FrontendTest;

// Every test reads and writes this one file in the fixture's folder.
constexpr const char* kFile = "Settings/players.ini";

// Builds one section with all seven keys. The section name is "Player0" followed by n, so only
// single-digit slot numbers 1 to 4 give the names the loader reads.
std::string Slot(int n, const std::string& name, int quenat, int maya, int level,
                 int pack, int score, int puzzles) {
  return "[Player0" + std::to_string(n) + "]\nName=" + name +
         "\nQuenat=" + std::to_string(quenat) + "\nMaya=" + std::to_string(maya) +
         "\nCurLev=" + std::to_string(level) + "\nCurLP=" + std::to_string(pack) +
         "\nCurScore=" + std::to_string(score) + "\nPuzzles=" + std::to_string(puzzles) +
         "\n";
}

// Four filled slots; Total and Active as given.
std::string FourSlots(int total, int active) {
  // The four slots are Ann, Ben, Cid and Dot whatever Total says. A smaller Total still leaves
  // later slots in the file, for deletes to move up or for readers to ignore.
  return "[Global]\nTotal=" + std::to_string(total) +
         "\nActive=" + std::to_string(active) + "\n" +
         Slot(1, "Ann", 2, 1, 3, 2, 1000, 2) + Slot(2, "Ben", 3, 2, 4, 7, 2000, 3) +
         Slot(3, "Cid", 4, 3, 5, 8, 3000, 4) + Slot(4, "Dot", 5, 4, 6, 9, 4000, 5);
}

class ProfilesTest : public FrontendTest {
 protected:
  std::string Value(const char* section, const char* key) {
    return IniValue(kFile, section, key);
  }
  // "Name,Quenat,Maya,CurLev,CurLP,CurScore,Puzzles" of a slot in the file.
  std::string SlotText(int slot) {
    std::string section = "Player0" + std::to_string(slot);
    std::string out;
    for (const char* key :
         {"Name", "Quenat", "Maya", "CurLev", "CurLP", "CurScore", "Puzzles"}) {
      if (!out.empty()) out += ",";
      out += Value(section.c_str(), key);
    }
    return out;
  }
};

TEST_F(ProfilesTest, LoadsTheActiveSlot) {
  WriteFile(kFile, FourSlots(4, 3));
  LoadActiveProfile();
  EXPECT_EQ(Profiles.ProfileCount, 4);
  EXPECT_EQ(Profiles.ActiveProfile, 3);
  EXPECT_STREQ(PlayerName, "Cid");
  EXPECT_EQ(Profiles.QuenatUnlocked, 4);
  EXPECT_EQ(Profiles.MayaUnlocked, 3);
  EXPECT_EQ(PuzzleCount, 4);
}

// Only Total is given, so Active falls to 1 and slot 1 has no keys at all. Each of its values then
// comes from a default.
TEST_F(ProfilesTest, MissingKeysOfTheActiveSlotGiveTheirDefaults) {
  WriteFile(kFile, "[Global]\nTotal=1\n");
  LoadActiveProfile();
  EXPECT_EQ(Profiles.ActiveProfile, 1);
  EXPECT_STREQ(PlayerName, "NoName");
  EXPECT_EQ(Profiles.QuenatUnlocked, 1);
  EXPECT_EQ(Profiles.MayaUnlocked, 1);
  EXPECT_EQ(PuzzleCount, 1);
}

// Each value lies outside the four slots numbered 1 to 4. Active load, list load and a refused
// delete's reload all turn it into 1.
TEST_F(ProfilesTest, AnActiveNumberOutsideTheSlotsReadsAsOne) {
  for (int active : {0, 5, -2, 40000}) {
    SCOPED_TRACE(active);
    WriteFile(kFile, FourSlots(4, active));
    // ActiveProfile is reset to 0 before each reader, so the expected 1 comes from how the file is
    // read and not from a value left behind.
    Profiles.ActiveProfile = 0;
    LoadActiveProfile();
    EXPECT_EQ(Profiles.ActiveProfile, 1);
    EXPECT_STREQ(PlayerName, "Ann");

    Profiles.ActiveProfile = 0;
    LoadProfileList();
    EXPECT_EQ(Profiles.ActiveProfile, 1);
    EXPECT_STREQ(Profiles.ProfileNames[3], "Dot");

    // With one profile the delete rewrites no "Active": its reload reads it.
    WriteFile(kFile, FourSlots(1, active));
    // ProfileCount is set to the file's single profile, so the delete takes its last-profile path
    // and only reloads.
    Profiles.ProfileCount = 1;
    DeleteProfile(0);
    EXPECT_EQ(Profiles.ActiveProfile, 1);
    EXPECT_STREQ(PlayerName, "Ann");
  }
}

// The same cut is made by both readers, so the name in PlayerName matches the one in the list.
TEST_F(ProfilesTest, LongNamesAreCutToTwentyNineCharacters) {
  std::string long_name(80, 'n');
  WriteFile(kFile, "[Global]\nTotal=1\nActive=1\n[Player01]\nName=" + long_name + "\n");
  LoadActiveProfile();
  EXPECT_EQ(std::string(PlayerName), std::string(29, 'n'));
  LoadProfileList();
  EXPECT_EQ(std::string(Profiles.ProfileNames[0]), std::string(29, 'n'));
}

// In memory ActiveProfile is 2 while the file says 1. The save writes 2 to Active and fills slot
// 2, keeping Ben's name from the file. SaveSavedGame(7, 3, 12345) lands as CurLP 7, CurLev 3 and
// CurScore 12345, giving "Ben,5,4,3,7,12345,9".
TEST_F(ProfilesTest, SavesProgressAndTheSavedGameOfTheActiveSlotOnly) {
  WriteFile(kFile, FourSlots(4, 1));
  Profiles.ActiveProfile = 2;
  Profiles.QuenatUnlocked = 5;
  Profiles.MayaUnlocked = 4;
  PuzzleCount = 9;
  SaveProfileProgress();
  SaveSavedGame(7, 3, 12345);
  EXPECT_EQ(Value("Global", "Active"), "2");
  EXPECT_EQ(SlotText(2), "Ben,5,4,3,7,12345,9");
  EXPECT_EQ(SlotText(1), "Ann,2,1,3,2,1000,2");

  // Without an active slot nothing is written.
  std::string before = ReadFile(kFile);
  // With ActiveProfile 0, each of the three writers must leave the file unchanged byte for byte.
  Profiles.ActiveProfile = 0;
  SaveProfileProgress();
  SaveSavedGame(1, 1, 1);
  SaveProfileName();
  EXPECT_EQ(ReadFile(kFile), before);
}

TEST_F(ProfilesTest, ReadsEverySavedGame) {
  WriteFile(kFile, FourSlots(4, 1));
  // SavedGames is indexed from 0, so entry 1 holds Ben's pack 7, level 4 and score 2000.
  LoadSavedGames();
  EXPECT_EQ(SavedGames[1].Pack, 7);
  EXPECT_EQ(SavedGames[1].Level, 4);
  EXPECT_EQ(SavedGames[1].Score, 2000);
  EXPECT_EQ(SavedGames[3].Score, 4000);
  EXPECT_TRUE(HasSavedGame(2, 7));
}

TEST_F(ProfilesTest, DeletingSlotTwoOfThreeMovesTheLaterSlotsUp) {
  WriteFile(kFile, FourSlots(3, 2));
  LoadActiveProfile();
  // Index 1 is the second slot. Cid and Dot each move up one place (Dot from beyond Total), slot 4
  // is refilled with defaults, and Active stays 2, which now names Cid.
  DeleteProfile(1);
  EXPECT_EQ(Value("Global", "Total"), "2");
  EXPECT_EQ(Value("Global", "Active"), "2");
  EXPECT_EQ(SlotText(1), "Ann,2,1,3,2,1000,2");
  EXPECT_EQ(SlotText(2), "Cid,4,3,5,8,3000,4");
  EXPECT_EQ(SlotText(3), "Dot,5,4,6,9,4000,5");
  EXPECT_EQ(SlotText(4), "NONAME2,1,1,0,1,0,1");
  EXPECT_EQ(Profiles.ProfileCount, 2);
  EXPECT_EQ(Profiles.ActiveProfile, 2);
  EXPECT_STREQ(Profiles.ProfileNames[1], "Cid");
  EXPECT_STREQ(PlayerName, "Cid");
}

TEST_F(ProfilesTest, DeletingEachSlotOfFour) {
  struct Case {
    int index;
    const char* names;  // the first three slots afterwards
    const char* active;
  };
  const Case cases[] = {
      {0, "Ben,Cid,Dot", "1"},
      {1, "Ann,Cid,Dot", "2"},
      {2, "Ann,Ben,Dot", "3"},
      {3, "Ann,Ben,Cid", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Active is set to the deleted slot's own number. Afterwards it keeps that number, except when
    // slot 4 is deleted: then it drops to 3, the new last slot.
    WriteFile(kFile, FourSlots(4, c.index + 1));
    LoadActiveProfile();
    DeleteProfile(static_cast<int16_t>(c.index));
    std::string names = Value("Player01", "Name") + "," + Value("Player02", "Name") +
                        "," + Value("Player03", "Name");
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(Value("Global", "Active"), c.active);
    EXPECT_EQ(Value("Global", "Total"), "3");
    EXPECT_EQ(Value("Player04", "Name"), "NONAME2");
    EXPECT_EQ(Profiles.ProfileCount, 3);
  }
}

TEST_F(ProfilesTest, TheLastProfileIsNeverDeleted) {
  WriteFile(kFile, FourSlots(1, 1));
  LoadActiveProfile();
  DeleteProfile(0);
  EXPECT_EQ(Value("Global", "Total"), "1");
  EXPECT_EQ(SlotText(1), "Ann,2,1,3,2,1000,2");
  // Slot 4 is reset all the same.
  EXPECT_EQ(SlotText(4), "NONAME2,1,1,0,1,0,1");
  EXPECT_EQ(Profiles.ProfileCount, 1);
  EXPECT_STREQ(PlayerName, "Ann");
}

TEST_F(ProfilesTest, DeletingFromAMissingFileWritesDefaults) {
  // The slots read as "NONAME1"; the count after reload defaults to 1.
  WriteFile("Settings/placeholder", "");
  // A count of 2 lets the delete go ahead instead of taking the last-profile path.
  Profiles.ProfileCount = 2;
  DeleteProfile(0);
  EXPECT_EQ(Value("Global", "Total"), "1");
  EXPECT_EQ(SlotText(1), "NONAME1,1,1,0,1,0,1");
  EXPECT_EQ(Profiles.ProfileCount, 1);
  EXPECT_STREQ(Profiles.ProfileNames[0], "NONAME1");
}

TEST_F(ProfilesTest, AnIndexOutsideTheSlotsChangesNothing) {
  WriteFile(kFile, FourSlots(4, 1));
  std::string before = ReadFile(kFile);
  LoadActiveProfile();
  // Indexes -1, 4 and 300 each lie outside 0 to 3, and each delete must leave the file and the
  // count as loaded.
  for (int16_t index : {-1, 4, 300}) DeleteProfile(index);
  EXPECT_EQ(ReadFile(kFile), before);
  EXPECT_EQ(Profiles.ProfileCount, 4);
}

TEST_F(ProfilesTest, TheProfileListDefaultsToOneUnnamedProfile) {
  // With no file at all, the list gives one profile, active 1, and every name entry reads
  // "NoName".
  LoadProfileList();
  EXPECT_EQ(Profiles.ProfileCount, 1);
  EXPECT_EQ(Profiles.ActiveProfile, 1);
  for (const auto& name : Profiles.ProfileNames) EXPECT_STREQ(name, "NoName");
}

}  // namespace
