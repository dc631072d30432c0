/*
 * Reads and writes the player profiles through the engine's ini calls, keeping the results in the
 * Profiles record and the shared game state. Each entry point selects the profiles file first,
 * since the ini calls act on whichever file the engine has selected. Writes of several keys are
 * wrapped in a SaveGroup. DeleteProfile reads all four slots, writes the shifted list in one group
 * and reads the outcome back.
 */
#include "game/frontend/profiles.h"

#include "game/frontend/bounded_copy.h"
#include "game/frontend/save_group.h"

ProfilesRecord Profiles;

namespace {

constexpr const char* kGlobal = "Global";

// One slot of the file, as DeleteProfile moves it.
struct ProfileSlot {
  char name[kNameLength];
  int quenat, maya, level, pack, score, puzzles;
};

void SelectProfilesFile() {
  GameEngine->State_SetString(EngineState::IniFile, kProfilesFile);
}

int16_t ReadShort(const char* section, const char* key, int def) {
  return SaturateToInt16(GameEngine->Ini_ReadInt(section, key, def));
}

void ReadName(const char* section, const char* def, char (&name)[kNameLength]) {
  CopyBounded(name, GameEngine->Ini_ReadString(section, "Name", def));
}

// A missing key falls back to these defaults, so an empty slot moved up becomes "NONAME1" with
// Quenat, Maya, CurLP and Puzzles at 1.
ProfileSlot ReadSlot(int slot) {
  const char* section = ProfileSection(slot);
  Engine* engine = GameEngine;
  ProfileSlot s{};
  ReadName(section, "NONAME1", s.name);
  s.quenat = engine->Ini_ReadInt(section, "Quenat", 1);
  s.maya = engine->Ini_ReadInt(section, "Maya", 1);
  s.level = engine->Ini_ReadInt(section, "CurLev", 0);
  s.pack = engine->Ini_ReadInt(section, "CurLP", 1);
  s.score = engine->Ini_ReadInt(section, "CurScore", 0);
  s.puzzles = engine->Ini_ReadInt(section, "Puzzles", 1);
  return s;
}

void WriteSlot(int slot, const ProfileSlot& s) {
  const char* section = ProfileSection(slot);
  Engine* engine = GameEngine;
  engine->Ini_WriteString(section, "Name", s.name);
  engine->Ini_WriteInt(section, "Quenat", s.quenat);
  engine->Ini_WriteInt(section, "Maya", s.maya);
  engine->Ini_WriteInt(section, "CurLev", s.level);
  engine->Ini_WriteInt(section, "CurLP", s.pack);
  engine->Ini_WriteInt(section, "CurScore", s.score);
  engine->Ini_WriteInt(section, "Puzzles", s.puzzles);
}

// The list without the profile of slot index + 1, in one piece: what is
// read back afterwards is what the file then holds.
void WriteListAfterDelete(int16_t index, const ProfileSlot (&old)[kProfiles + 1]) {
  SaveGroup group;
  Engine* engine = GameEngine;
  // With one profile or none, Total, Active and slots 1..3 stay as they are; only slot 4 is reset
  // below.
  if (Profiles.ProfileCount > 1) {
    --Profiles.ProfileCount;
    engine->Ini_WriteInt(kGlobal, "Total", Profiles.ProfileCount);
    // Slots after the removed one move up by one; the ones before stay.
    int removed = index + 1;
    // Example: index 1 removes slot 2, so slots 1, 2 and 3 take old slots 1, 3 and 4; the loop
    // stops at slot 3, so it reads at most old[4].
    for (int slot = 1; slot < kProfiles; ++slot)
      WriteSlot(slot, old[slot < removed ? slot : slot + 1]);
    int active;
    // The new Active depends only on the removed slot and the new count, not on the old Active:
    // removing slot 3 with two left gives 2, with three left 3.
    switch (index) {
      case 0:
        active = 1;
        break;
      case 1:
        active = Profiles.ProfileCount < 2 ? 1 : 2;
        break;
      case 2:
        active = Profiles.ProfileCount < 3 ? 2 : 3;
        break;
      default:
        active = 3;
        break;
    }
    engine->Ini_WriteInt(kGlobal, "Active", active);
  }

  // The other fields stay zero, so slot 4 has CurLev 0 and score 0.
  ProfileSlot blank{};
  CopyBounded(blank.name, "NONAME2");
  blank.quenat = blank.maya = blank.pack = blank.puzzles = 1;
  WriteSlot(kProfiles, blank);
}

}  // namespace

const char* ProfileSection(int slot) {
  static const char* const kSections[kProfiles] = {"Player01", "Player02", "Player03",
                                                   "Player04"};
  return slot >= 1 && slot <= kProfiles ? kSections[slot - 1] : nullptr;
}

int16_t ReadActiveProfileNumber() {
  int active = GameEngine->Ini_ReadInt(kGlobal, "Active", 1);
  return static_cast<int16_t>(active >= 1 && active <= kProfiles ? active : 1);
}

void LoadActiveProfile() {
  SelectProfilesFile();
  // With no profile the function stops here, leaving Active, PlayerName and the progress as they
  // were.
  Profiles.ProfileCount = ReadShort(kGlobal, "Total", 0);
  if (Profiles.ProfileCount <= 0) return;
  Profiles.ActiveProfile = ReadActiveProfileNumber();
  const char* section = ProfileSection(Profiles.ActiveProfile);
  ReadName(section, "NoName", PlayerName);
  Profiles.QuenatUnlocked = ReadShort(section, "Quenat", 1);
  Profiles.MayaUnlocked = ReadShort(section, "Maya", 1);
  PuzzleCount = ReadShort(section, "Puzzles", 1);
}

void SaveProfileProgress() {
  const char* section = ProfileSection(Profiles.ActiveProfile);
  if (!section) return;
  SelectProfilesFile();
  SaveGroup group;
  Engine* engine = GameEngine;
  engine->Ini_WriteInt(kGlobal, "Active", Profiles.ActiveProfile);
  engine->Ini_WriteInt(section, "Quenat", Profiles.QuenatUnlocked);
  engine->Ini_WriteInt(section, "Maya", Profiles.MayaUnlocked);
  engine->Ini_WriteInt(section, "Puzzles", PuzzleCount);
}

void DeleteProfile(int16_t index) {
  // Only indexes 0..3 name a slot; any other changes nothing, not even the file selection.
  if (index < 0 || index >= kProfiles) return;
  SelectProfilesFile();
  // Entry 0 is unused, so entries 1..4 match the slot numbers.
  ProfileSlot old[kProfiles + 1];  // 1-based
  for (int slot = 1; slot <= kProfiles; ++slot) old[slot] = ReadSlot(slot);

  WriteListAfterDelete(index, old);

  // Read back after the group has ended, so the record matches the file; Active is at most 4, so
  // the name index below stays within the four names.
  Profiles.ActiveProfile = ReadActiveProfileNumber();
  Profiles.ProfileCount = ReadShort(kGlobal, "Total", 1);
  static const char* const kDefaults[kProfiles] = {"NONAME3", "NONAME4", "NONAME5",
                                                   "NONAME6"};
  for (int slot = 1; slot <= kProfiles; ++slot)
    ReadName(ProfileSection(slot), kDefaults[slot - 1], Profiles.ProfileNames[slot - 1]);
  CopyBounded(PlayerName, Profiles.ProfileNames[Profiles.ActiveProfile - 1]);
}

void LoadProfileList() {
  SelectProfilesFile();
  Profiles.ActiveProfile = ReadActiveProfileNumber();
  Profiles.ProfileCount = ReadShort(kGlobal, "Total", 1);
  for (int slot = 1; slot <= kProfiles; ++slot)
    ReadName(ProfileSection(slot), "NoName", Profiles.ProfileNames[slot - 1]);
}

void LoadSavedGames() {
  SelectProfilesFile();
  for (int slot = 1; slot <= kProfiles; ++slot) {
    const char* section = ProfileSection(slot);
    SavedGame& saved = SavedGames[slot - 1];
    // Each slot is read whether or not it holds a profile; a missing key gives 0.
    saved.Pack = ReadShort(section, "CurLP", 0);
    saved.Level = ReadShort(section, "CurLev", 0);
    saved.Score = GameEngine->Ini_ReadInt(section, "CurScore", 0);
  }
}

void SaveSavedGame(int16_t pack, int16_t level, int32_t score) {
  // With no profile loaded ActiveProfile is 0, its section is null and nothing is written.
  const char* section = ProfileSection(Profiles.ActiveProfile);
  if (!section) return;
  SelectProfilesFile();
  SaveGroup group;
  GameEngine->Ini_WriteInt(section, "CurLev", level);
  GameEngine->Ini_WriteInt(section, "CurLP", pack);
  GameEngine->Ini_WriteInt(section, "CurScore", score);
}

// It opens no group of its own; the three name-screen savers below wrap it together with the count
// and Active writes.
void SaveProfileName() {
  const char* section = ProfileSection(Profiles.ActiveProfile);
  if (!section) return;
  SelectProfilesFile();
  GameEngine->Ini_WriteString(section, "Name", PlayerName);
}

void SaveActiveProfileNumber() {
  SelectProfilesFile();
  GameEngine->Ini_WriteInt(kGlobal, "Active", Profiles.ActiveProfile);
}

void SaveProfileCount() {
  SelectProfilesFile();
  GameEngine->Ini_WriteInt(kGlobal, "Total", Profiles.ProfileCount);
}

void SaveFirstProfile() {
  SaveGroup group;
  SaveProfileName();
  SaveProfileCount();
  SaveActiveProfileNumber();
}

// The same keys as SaveFirstProfile, written in another order, all inside one group.
void SaveNewProfile() {
  SaveGroup group;
  SaveProfileName();
  SaveActiveProfileNumber();
  SaveProfileCount();
}

void SaveRenamedProfile() {
  SaveGroup group;
  SaveProfileName();
  SaveActiveProfileNumber();
}

// Value-initialization zeroes every field, the names included.
void ResetProfiles() { Profiles = {}; }
