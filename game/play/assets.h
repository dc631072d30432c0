// The game's pictures, sounds and music: loaded once at start-up behind the
// loading screen into GameAssets and the per-type pictures and sound indexes
// of ObjectCatalog, freed at the orderly end. The music tracks are streams of
// the audio layer, opened and cross-faded by the game itself; everything else
// goes through the engine.
//
// Offers: LoadGameResources, FreeGameResources, DrawLoadingFrame and the
// loading screen's state, PlayMusicTrack, and the lookups every user of a sound or track
// number shares (an index outside the table gives handle 0, which plays nothing);
// FileExists and FreeTextureHandle come with asset_files.h, included here.
// Depends on the engine, the toolkit's Animation, the shared game state, the
// asset file names, the level's sprites (the indicators it frees) and the
// audio layer's contract header.
#pragma once

#include <stdint.h>

#include "engine/core/engine.h"
#include "game/play/asset_files.h"

class Animation;

// What the loading frames draw and count.
struct LoadingScreenRecord {
  // The loading animation (16 frames of 40 x 40), made and owned by the
  // front end before the first loading step; null draws an empty loading
  // frame.
  Animation* LoadingAnimation = nullptr;
  // Frame shown by the next DrawLoadingFrame and the calls made so far; both
  // live for the whole run, so the animation continues across loading steps.
  int32_t LoadingFrame = 0;
  int32_t LoadingCalls = 0;
};
extern LoadingScreenRecord LoadingScreen;

// Loads every picture, sound and music track of GameAssets and the per-type
// pictures and sound indexes from the object files, drawing loading frames
// between the groups.
void LoadGameResources();
// Deletes the power-up indicators and frees what LoadGameResources loaded;
// every handle it frees is zeroed.
void FreeGameResources();
// One complete frame of the loading screen.
void DrawLoadingFrame();
// Cross-fades from MusicState.CurrentMusicTrack to track over 2 s; a track
// outside 0..4 or without a file plays nothing.
void PlayMusicTrack(int16_t track);

// The audio-layer stream of a music track; 0 outside 0..4 or when the track
// has no file.
uint32_t MusicStreamOfTrack(int track);
// The numbered sound effect of an object file's index; 0 outside 0..61.
EffectHandle NumberedSound(int index);
// The pan of a sound made at screen x: (x - 400) rounded, divided by 4 with
// the remainder cut off, within -100..100.
int PanAtX(float x);
// Plays sound at volume 100 with the pan of x, pitch 1, not looped.
void PlaySoundAtX(EffectHandle sound, float x);

// Back to the program-start state of this file: no loading animation (the
// front end frees its own before the main loop) and the loading counters 0.
void ResetAssets();
