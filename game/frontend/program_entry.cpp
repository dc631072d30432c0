/*
 * Runs the program from start to exit. WinMain moves into the program's folder, takes the
 * single-instance and per-folder save locks, creates and configures the engine and, if it
 * initiates, hands over to RunGame. RunGame chains LoadGame, the engine's main loop and
 * ShutdownGame, which frees in a fixed order and releases the engine. LoadGame reads options,
 * installs the callbacks, shows a loading animation between loads, then builds fonts, language,
 * menus and dialogs. The focus callbacks share ProgramEntry's saved volumes and VolumesSilenced
 * flag, so each loss pairs with the gain that answers it.
 */
#include "game/frontend/program_entry.h"

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/gui_manager.h"
#include "engine/toolkit/language_table.h"
#include "engine/toolkit/sprite.h"
#include "game/frontend/fader.h"
#include "game/frontend/frame.h"
#include "game/frontend/game_flow.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/menu_setup.h"
#include "game/frontend/menu_text_item.h"
#include "game/frontend/options.h"
#include "game/frontend/screen_entry.h"
#include "game/play/assets.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/levels.h"
#include "platform/audio/audio.h"
#include "platform/process.h"

// Restored by ResetProgramEntry; holds the loading texture while loading and the real volumes
// during a focus loss.
ProgramEntryRecord ProgramEntry;

namespace {

constexpr const char* kOptionsIni = "options.ini";
// The index order is shared by kLanguageFiles, kLanguageCodePages and the ini's [Misc] "Lang"
// value, so a new language extends both arrays and this count together.
constexpr int kLanguages = 5;
constexpr const char* kLanguageFiles[kLanguages] = {
    "Settings/Language/English.lng", "Settings/Language/Deutch.lng",
    "Settings/Language/Spanish.lng", "Settings/Language/French.lng",
    "Settings/Language/Russian.lng",
};
// Their fonts are drawn in these pages, so a typed name must be too.
constexpr int kLanguageCodePages[kLanguages] = {1252, 1252, 1252, 1252, 1251};

// The user's single-instance lock; null whenever it is not held.
platform::InstanceLock* instance_lock = nullptr;
// Beside the settings, in every folder the game saves into: two copies that
// may write one of them would overwrite each other's saves whatever their
// runtime folders. A copy meets only the copies that may write a folder it
// may write too.
constexpr const char* kSavedFolders[] = {"", "Settings/", "Settings/menu/"};
// One lock per kSavedFolders entry, in the same order; null where none was taken or after release.
platform::InstanceLock* folder_locks[std::size(kSavedFolders)] = {};

// The data files are named relative to the current folder in some places
// and against the program's folder in others; starting from anywhere else
// would split the two.
void EnterProgramFolder() {
  std::string folder = platform::RunningProgramFolder();
  // With no known program folder the current folder is left as it is.
  if (folder.empty()) return;
  std::error_code error;
  // The error_code overload reports failure through error instead of throwing; a failed change is
  // ignored and start-up goes on from the starting folder.
  std::filesystem::current_path(folder, error);
}

void SlideLevelMusicTo(int volume) {
  // Only the volume changes; frequency and pan are kept. A track with no stream (0) is skipped.
  uint32_t stream = MusicStreamOfTrack(MusicState.LevelMusicTrack);
  if (stream)
    Audio_ChannelSlideAttributes(stream, AUDIO_KEEP_FREQUENCY, volume, AUDIO_KEEP_PAN,
                                 1000);
}

// Returns a reference to the global itself, so delete and assignment through it replace
// Font1..Font5. Callers must pass 1..5; any other number indexes outside slots.
BitmapFont*& FontSlot(int number) {
  static BitmapFont** const slots[] = {&Font1, &Font2, &Font3, &Font4, &Font5};
  return *slots[number - 1];
}

// Two text items, ids 1 and 2, both at y 350 in Font4 and Font5, with text from the language table
// or empty text before one exists. The caller owns the returned manager.
GuiManager* MakeDialogGui(const char* first_key, float first_x, const char* second_key,
                          float second_x, float scale) {
  auto* gui = new GuiManager();
  auto text = [](const char* key) { return Language ? Language->Get(key) : ""; };
  gui->AddControl(new MenuTextItem(1, Font4, Font5, scale, first_x, 350,
                                   GameAssets.MenuHoverSound, GameAssets.MenuClickSound,
                                   text(first_key), 0));
  gui->AddControl(new MenuTextItem(2, Font4, Font5, scale, second_x, 350,
                                   GameAssets.MenuHoverSound, GameAssets.MenuClickSound,
                                   text(second_key), 0));
  gui->SetNavMode(0);
  return gui;
}

template <typename T>
void DeleteAndClear(T*& object) {
  delete object;
  object = nullptr;
}

}  // namespace

// Returns true at once when any lock is already held, so a repeated call takes nothing. Otherwise
// it takes the named user lock, then a lock in the program folder F, in F + "Settings/" and in F +
// "Settings/menu/". The first HeldByAnother releases everything taken so far and returns false;
// any other result lets start-up go on.
bool CheckSingleInstance(const char* name) {
  using platform::InstanceLockResult;
  if (instance_lock) return true;
  for (platform::InstanceLock* lock : folder_locks)
    if (lock) return true;
  if (platform::TakeInstanceLock(name, &instance_lock) ==
      InstanceLockResult::HeldByAnother) {
    ReleaseSingleInstance();
    return false;
  }
  const std::string program_folder = platform::RunningProgramFolder();
  // With no known program folder only the user lock guards the run.
  if (program_folder.empty()) return true;
  for (size_t i = 0; i < std::size(kSavedFolders); i++) {
    if (platform::TakeFolderLock(program_folder + kSavedFolders[i], kSettingsLockName,
                                 &folder_locks[i]) == InstanceLockResult::HeldByAnother) {
      ReleaseSingleInstance();
      return false;
    }
  }
  return true;
}

// Every slot is passed to ReleaseInstanceLock, held or not, and then nulled, so a later
// CheckSingleInstance starts fresh.
void ReleaseSingleInstance() {
  for (platform::InstanceLock*& lock : folder_locks) {
    platform::ReleaseInstanceLock(lock);
    lock = nullptr;
  }
  platform::ReleaseInstanceLock(instance_lock);
  instance_lock = nullptr;
}

const char* LanguageFileName(int32_t index) {
  // An out-of-range index falls back to 0: index 7 gives the English file, index 4 the Russian
  // one.
  if (index < 0 || index >= kLanguages) index = 0;
  return kLanguageFiles[index];
}

int LanguageCodePage(int32_t index) {
  // Index 4 gives 1251; 0..3 and any out-of-range index give 1252.
  if (index < 0 || index >= kLanguages) index = 0;
  return kLanguageCodePages[index];
}

int32_t ReadLanguageIndex() {
  // Reads whichever ini the engine has selected, so WinMain selects options.ini first. A value of
  // 9 or -1 comes back as 0.
  int32_t index = GameEngine->Ini_ReadInt("Misc", "Lang", 0);
  return index >= 0 && index < kLanguages ? index : 0;
}

bool ReadCheatMode() {
  // Only the exact kCheatCode turns cheats on; the default 0 and every other value leave them off.
  return GameEngine->Ini_ReadInt("Misc", "Cheats", 0) == kCheatCode;
}

int WinMain() {
  // This runs before the locks and ini reads, so relative data and settings paths resolve in the
  // program's folder.
  EnterProgramFolder();
  if (!CheckSingleInstance(kInstanceName)) {
    platform::ShowMessageBox(kDuplicateCaption, kDuplicateText);
    // Exit code 1 is used only for a duplicate copy; every other path returns 0.
    return 1;
  }
  GameEngine = CreateEngine(EngineInterfaceVersion);
  // Without an engine the locks are given back before returning.
  if (!GameEngine) {
    ReleaseSingleInstance();
    return 0;
  }
  Engine* engine = GameEngine;
  engine->State_SetString(EngineState::LogFile, "Tolmaric.log");
  // options.ini must be selected before ReadCheatMode and ReadLanguageIndex, which read through
  // the engine.
  engine->State_SetString(EngineState::IniFile, kOptionsIni);
  Options.CheatMode = ReadCheatMode();
  Options.LanguageIndex = ReadLanguageIndex();
  // Feeds EffectVolume below. ApplyOptions hands the engine SoundVolume again after LoadOptions.
  SoundVolume = 20;
  engine->State_SetString(EngineState::WindowTitle, "Tolmaric");
  // ApplyOptions later replaces this with -1 or 100, depending on Options.VSync.
  engine->State_SetInt(EngineState::FrameRateLimit, -1);
  engine->State_SetBool(EngineState::DepthBuffer, false);
  engine->State_SetBool(EngineState::Windowed, true);
  engine->State_SetInt(EngineState::ScreenWidth, 800);
  engine->State_SetInt(EngineState::ScreenHeight, 600);
  engine->State_SetInt(EngineState::ColorDepth, 16);
  engine->State_SetBool(EngineState::TextureFilter, false);
  engine->State_SetBool(EngineState::UseSound, true);
  engine->State_SetInt(EngineState::EffectVolume, SoundVolume);
  engine->State_SetBool(EngineState::HideCursor, true);
  engine->State_SetInt(EngineState::IconResource, 101);
  // Both branches leave GameEngine null: a failed initiation releases it here, and a successful
  // one is released by ShutdownGame inside RunGame.
  if (engine->System_Initiate()) {
    RunGame();
  } else {
    // The log holds the reason; nothing is shown.
    engine->Release();
    GameEngine = nullptr;
  }
  ReleaseSingleInstance();
  return 0;
}

// Packs the colour as ARGB. For example, Red 255, Green 128, Blue 0 and the default Alfa 255 give
// 0xFFFF8000. Values are not clamped, and negative ones wrap through the unsigned cast.
uint32_t FontSectionColor(const char* section) {
  Engine* engine = GameEngine;
  uint32_t blue = static_cast<uint32_t>(engine->Ini_ReadInt(section, "Blue", 0));
  uint32_t green = static_cast<uint32_t>(engine->Ini_ReadInt(section, "Green", 0));
  uint32_t red = static_cast<uint32_t>(engine->Ini_ReadInt(section, "Red", 0));
  uint32_t alfa = static_cast<uint32_t>(engine->Ini_ReadInt(section, "Alfa", 255));
  return alfa * 16777216u + red * 65536u + green * 256u + blue;
}

void LoadGameFonts() {
  // Sections "Font1".."Font5" fit the 8-byte buffer, and their default files are
  // "Data/font1.fnt".."Data/font5.fnt".
  for (int number = 1; number <= 5; ++number) {
    char section[8];
    char default_file[32];
    std::snprintf(section, sizeof section, "Font%d", number);
    std::snprintf(default_file, sizeof default_file, "Data/font%d.fnt", number);
    // The ini read's text lives only until the next read.
    std::string file = GameEngine->Ini_ReadString(section, "Filename", default_file);
    BitmapFont*& font = FontSlot(number);
    // Deleting the previous font first means a second call replaces the five fonts instead of
    // adding to them.
    delete font;
    font = new BitmapFont(file.c_str());
    font->SetColor(FontSectionColor(section));
    // After the fifth font LoadGame draws the next loading frame itself.
    if (number < 5) DrawLoadingFrame();
  }
}

// Deletes any previous dialogs first. The pause dialog is ContinueBtn at x 336 and ExitBtn at x
// 506, scale 0.5; the confirmation dialog is YesBtn at 334 and NoBtn at 474, scale 0.6. Font4,
// Font5 and Language must already be loaded, as LoadGame orders it.
void CreateDialogGuis() {
  delete ScreenEntry.PauseGui;
  delete ScreenEntry.ConfirmGui;
  ScreenEntry.PauseGui = MakeDialogGui("ContinueBtn", 336, "ExitBtn", 506, 0.5f);
  ScreenEntry.ConfirmGui = MakeDialogGui("YesBtn", 334, "NoBtn", 474, 0.6f);
}

void ApplyOptions() {
  Engine* engine = GameEngine;
  // Must come first, so Options.VSync, Options.Fullscreen and SoundVolume hold the saved values
  // before they reach the engine.
  LoadOptions();
  engine->State_SetFunc(EngineState::FrameFunction, RunFrame);
  engine->State_SetFunc(EngineState::FocusLostFunction, OnFocusLost);
  engine->State_SetFunc(EngineState::FocusGainedFunction, OnFocusGained);
  engine->State_SetFunc(EngineState::CloseRequestFunction, OnCloseRequest);
  // VSync on removes the limit (-1); VSync off caps it at 100.
  engine->State_SetInt(EngineState::FrameRateLimit, Options.VSync ? -1 : 100);
  engine->State_SetBool(EngineState::Windowed, !Options.Fullscreen);
  engine->State_SetInt(EngineState::EffectVolume, SoundVolume);
  engine->State_SetBool(EngineState::HideCursor, true);
}

void LoadGame() {
  Engine* engine = GameEngine;
  ApplyOptions();
  // The intro's fader and sprite; ShutdownGame deletes them if the loop ends during the intro.
  GameFlow.IntroFader = new ScreenFader();
  GameFlow.IntroSecondTexture = engine->Texture_Load("Data/tx012_00.jpg");
  GameFlow.IntroFirstTexture = engine->Texture_Load("Data/tx012_01.jpg");
  GameFlow.IntroSprite = new Sprite(GameFlow.IntroFirstTexture, 0, 0, 800, 600);
  GameFlow.IntroSprite->SetHotSpot(400, 300);

  ProgramEntry.LoadingTexture = engine->Texture_Load("Data/loading.png");
  // The animation is only lent to the loading screen, so every DrawLoadingFrame below advances it.
  auto* loading = new Animation(ProgramEntry.LoadingTexture, 16, 16, 0, 0, 40, 40);
  loading->SetHotSpot(20, 20);
  loading->Play();
  LoadingScreen.LoadingAnimation = loading;
  // Draws one frame before the heavy loads, so the window shows progress from the start.
  DrawLoadingFrame();

  LoadGameResources();
  LoadLevelPackLists();
  // options.ini is selected again before the font sections are read from it.
  engine->State_SetString(EngineState::IniFile, kOptionsIni);
  LoadGameFonts();
  // LoadOptions may have read the language again; an index outside the
  // table means English everywhere.
  if (Options.LanguageIndex < 0 || Options.LanguageIndex >= kLanguages)
    Options.LanguageIndex = 0;
  delete Language;
  Language = new LanguageTable(LanguageFileName(Options.LanguageIndex));
  // Typed input uses the same code page as the language's texts and fonts.
  Input_SetCodePage(LanguageCodePage(Options.LanguageIndex));
  DrawLoadingFrame();
  LoadObjectTemplates();

  // The loading screen lets go of the animation before it is deleted, so no later frame draws a
  // freed animation.
  LoadingScreen.LoadingAnimation = nullptr;
  delete loading;
  engine->Texture_Free(ProgramEntry.LoadingTexture);
  ProgramEntry.LoadingTexture = 0;

  // The menus and dialogs are built last because they need the fonts and language table loaded
  // above.
  CreateMenuObjects();
  CreateDialogGuis();
  // The main loop starts on the intro screen.
  ScreenState = Screen::Intro;
}

void ShutdownGame() {
  Engine* engine = GameEngine;
  // The full frees run only when the loop ended in the main menu or in play; other screens skip
  // them.
  if (ScreenState == Screen::MainMenu || ScreenState == Screen::Playing) {
    FreeObjectTemplates();
    FreeGameResources();
    DestroyMenuObjects();
  }
  DeleteAndClear(Language);
  DeleteAndClear(ScreenEntry.PauseGui);
  DeleteAndClear(ScreenEntry.ConfirmGui);
  for (int number = 1; number <= 5; ++number) DeleteAndClear(FontSlot(number));
  // A loop that ended during the intro leaves its objects; the engine frees
  // the textures with itself.
  DeleteAndClear(GameFlow.IntroFader);
  DeleteAndClear(GameFlow.IntroSprite);
  // Shutdown comes before release. GameEngine is null afterwards, matching the failed-initiation
  // path in WinMain.
  engine->System_Shutdown();
  engine->Release();
  GameEngine = nullptr;
}

void RunGame() {
  LoadGame();
  // Returns when the main loop ends.
  GameEngine->System_Start();
  ShutdownGame();
}

bool OnFocusLost() {
  // A second loss without a gain returns here, so the saved real volumes are not overwritten by
  // the silenced zeros.
  if (ProgramEntry.VolumesSilenced) return false;
  ProgramEntry.VolumesSilenced = true;
  ProgramEntry.SavedMusicVolume = MusicVolume;
  MusicVolume = 0;
  ProgramEntry.SavedSoundVolume = SoundVolume;
  SoundVolume = 0;
  // Effects, level music and the fire loop are each set to zero through their own channel.
  GameEngine->State_SetInt(EngineState::EffectVolume, 0);
  SlideLevelMusicTo(MusicVolume);
  GameEngine->Channel_SetVolume(GameAssets.FireLoop, SoundVolume);
  // A running game is paused, so play does not go on unseen.
  if (ScreenState == Screen::Playing) EnterPauseMenu();
  return false;
}

bool OnFocusGained() {
  // A gain without a preceding loss changes nothing.
  if (!ProgramEntry.VolumesSilenced) return false;
  ProgramEntry.VolumesSilenced = false;
  // The saved values are narrowed back to int16_t and then cleared to 0.
  MusicVolume = static_cast<int16_t>(ProgramEntry.SavedMusicVolume);
  ProgramEntry.SavedMusicVolume = 0;
  SoundVolume = static_cast<int16_t>(ProgramEntry.SavedSoundVolume);
  ProgramEntry.SavedSoundVolume = 0;
  GameEngine->State_SetInt(EngineState::EffectVolume, SoundVolume);
  SlideLevelMusicTo(MusicVolume);
  GameEngine->Channel_SetVolume(GameAssets.FireLoop, SoundVolume);
  return false;
}

bool OnCloseRequest() {
  // Pauses only during play; on every other screen it just returns false.
  if (ScreenState == Screen::Playing) EnterPauseMenu();
  return false;
}

// Frees nothing; any live loading texture must be released first.
void ResetProgramEntry() { ProgramEntry = {}; }
