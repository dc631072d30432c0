// The four player profiles of "Settings/players.ini":
//
//   [Global]   Active = slot 1..4, Total = profiles 0..4 (slots 1..Total)
//   [Player01] .. [Player04]
//              Name, Quenat (packs open 1..5), Maya (1..5), Puzzles (1..11),
//              CurLP, CurLev, CurScore (saved game; CurLev 0 = none)
//
// Every access selects the file itself and goes straight to it; the record
// below is the only copy. A save of several keys reaches the file in one
// whole replace (SaveGroup), so a save cut short leaves it as it was. An "Active"
// outside 1..4 is read as 1 wherever it is read, so a damaged file can never index past
// the four slots.
//
// Offers the profiles record, the loaders and writers of the profile screens
// and of the game's end, DeleteProfile and ResetProfiles. PlayerName,
// PuzzleCount and SavedGames are the shared game state's.
#pragma once

#include <cstdint>

#include "game/play/game_state.h"

struct ProfilesRecord {
  int16_t ProfileCount = 0;   // 0..4
  int16_t ActiveProfile = 0;  // 1..4 once a profile is loaded
  char ProfileNames[kProfiles][kNameLength] = {};
  int16_t QuenatUnlocked = 0;  // packs open in the first campaign, 1..5
  int16_t MayaUnlocked = 0;    // packs open in the second campaign, 1..5
};
extern ProfilesRecord Profiles;

constexpr const char* kProfilesFile = "Settings/players.ini";

// "Player01" .. "Player04" for slots 1..4, null for any other slot.
const char* ProfileSection(int slot);
// [Global] "Active" of the selected file; outside 1..4 it reads as 1.
int16_t ReadActiveProfileNumber();

// "Total"; when above 0, "Active" and that slot's name and progress.
void LoadActiveProfile();
// "Active" and the active slot's "Quenat", "Maya", "Puzzles".
void SaveProfileProgress();
// Removes the profile in slot index + 1 (index 0..3) by moving the later
// slots up, unless it is the last one; resets slot 4 and reloads the
// active profile, the count and the names.
void DeleteProfile(int16_t index);

// What the profile screen reads: "Active", "Total" (default 1) and the four
// names (default "NoName").
void LoadProfileList();
// The saved game of every slot into SavedGames.
void LoadSavedGames();
// The active slot's saved game.
void SaveSavedGame(int16_t pack, int16_t level, int32_t score);
// PlayerName as the active slot's "Name".
void SaveProfileName();
// [Global] "Active" = ActiveProfile, and "Total" = ProfileCount.
void SaveActiveProfileNumber();
void SaveProfileCount();
// What the name screens store, each in one replace: the first profile
// ("Name", "Total", "Active"), a new one ("Name", "Active", "Total") and a
// renamed one ("Name", "Active").
void SaveFirstProfile();
void SaveNewProfile();
void SaveRenamedProfile();

// The profiles record as at program start (all zero).
void ResetProfiles();
