// Which files the game's assets come from: the choice among a sound's three
// extensions, the picture groups of the loading screen with their handle
// fields, and the per-type pictures and sound indexes read from an object
// file, and the two file and handle helpers every loader shares. Used by the
// loader and by the tests that check the names. Depends on the engine, the
// shared game state and the platform's file test.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

// A regular file that can be opened for reading (relative to the current
// folder); a folder or pipe by that name is none.
bool FileExists(const char* path);
// Frees a texture through the engine and zeroes the handle, so the same
// handle is never freed twice; 0 does nothing. For every owner of the shared
// handle fields (the front end's menu pictures too).
void FreeTextureHandle(TextureHandle& texture);

// Named sounds and music tracks take the last of ".wav", ".ogg", ".mp3" that
// exists; numbered sounds the first.
enum class SoundFileChoice { FirstExisting, LastExisting };
// base + the chosen extension, "" when none of the three exists.
std::string ChooseSoundFile(const std::string& base, SoundFileChoice choice);

struct GamePicture {
  TextureHandle* handle;
  std::string path;
  // The front end frees it (or the engine at its shut-down).
  bool freed_by_front_end = false;
};

struct PictureGroup {
  int loading_frames;  // drawn before the group
  std::vector<GamePicture> pictures;
};

// Every picture of GameAssets except the particle textures, in loading order.
const std::vector<PictureGroup>& GamePictureGroups();

// "Data/textures/tx" + T as three digits + "_" + state as two digits + the
// extension of that texture number and state (".jpg" for some).
std::string ObjectPicturePath(int texture_number, int state);

// Reads the object file of one type (3..142) and loads its pictures into
// ObjectCatalog.Textures and its sound indexes into HitSound and
// DestroySound. A missing or short file leaves what was not read at 0.
void LoadObjectTypeAssets(int type);
