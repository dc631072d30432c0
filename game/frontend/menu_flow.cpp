/*
 * Runs the update and drawing steps of the menu screens: main menu, options, profiles, the three
 * name-entry screens, help and the level-pack selection. The update steps call StepGui or
 * TakeGuiChoice once per frame. A picked id makes the GUI leave and is acted on only when the
 * leave has ended, while sliders, slot toggles and difficulty toggles act in the frame they
 * change. Screens change through the Enter functions, or by setting a fade's end time one second
 * ahead. The level-pack screen slides between its two 800 px pages through PackPanelOffset, moved
 * by the MenuFlow slide flags.
 */
#include "game/frontend/menu_flow.h"

#include "engine/toolkit/animation.h"
#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/gui_button.h"
#include "engine/toolkit/gui_manager.h"
#include "engine/toolkit/gui_slider.h"
#include "engine/toolkit/language_table.h"
#include "engine/toolkit/text_format.h"
#include "game/frontend/bounded_copy.h"
#include "game/frontend/edit_box.h"
#include "game/frontend/game_flow.h"
#include "game/frontend/gui_choice.h"
#include "game/frontend/high_scores.h"
#include "game/frontend/menu_drawing.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/menu_transition.h"
#include "game/frontend/options.h"
#include "game/frontend/profiles.h"
#include "game/frontend/screen_entry.h"
#include "game/frontend/screen_fades.h"
#include "game/play/assets.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "platform/audio/audio.h"
#include "platform/process.h"

MenuFlowRecord MenuFlow;

namespace {

// The main menu's fifth item; its choice ends the program.
constexpr int kExitItem = 5;
constexpr int kFadeSeconds = 1;
constexpr int kVolumeSlideMs = 1000;

// Control ids.
constexpr int kMusicSliderId = 10;
constexpr int kSoundSliderId = 20;
constexpr int kLanguageId = 30;
constexpr int kFullscreenId = 40;
constexpr int kOptionsOk = 50;
constexpr int kOptionsCancel = 60;
constexpr int kAddProfile = 500;
constexpr int kDeleteProfile = 600;
constexpr int kRenameProfile = 700;
constexpr int kProfilesOk = 800;
constexpr int kNameOk = 101;
constexpr int kNameCancel = 102;

float Now() { return GameEngine->Timer_GetTime(); }

void PlayClick() { GameEngine->Effect_Play(GameAssets.MenuClickSound); }

// Slides the current level track toward the volume over kVolumeSlideMs; nothing happens when the
// track has no stream.
void SlideMusicTo(int volume) {
  uint32_t stream = MusicStreamOfTrack(MusicState.LevelMusicTrack);
  if (stream) Audio_ChannelSlideAttributes(stream, -1, volume, -101, kVolumeSlideMs);
}

// Rounds the slider's value; a missing slider reads as volume 0.
int16_t SliderVolume(GuiSlider* slider) {
  return static_cast<int16_t>(slider ? RoundToInt(slider->GetValue()) : 0);
}

// One GUI step of a screen with controls that act at once: those come back
// in *at_once and the GUI stays; any other id is stored in *choice and the
// GUI leaves. Once the leave has ended the stored choice comes back as the
// result, every frame until the GUI is entered again.
int StepGui(GuiManager* gui, int32_t* choice, bool (*acts_at_once)(int), int* at_once) {
  *at_once = 0;
  // at_once was cleared first, so a control that acts at once is reported only in the frame its id
  // came back.
  if (!gui) return 0;
  int result = gui->Update(FrameDelta);
  if (result > 0) {
    if (acts_at_once(result)) {
      *at_once = result;
    } else {
      *choice = result;
      gui->Leave();
    }
    return 0;
  }
  return result == -1 ? *choice : 0;
}

void EnterMenuGui() {
  if (MenuObjects.MenuGui) MenuObjects.MenuGui->Enter();
}

// ------------------------------------------------------------ options

bool OptionsActAtOnce(int id) {
  // Sliders, the language button and the fullscreen toggle act while the options stay open; OK and
  // Cancel make the GUI leave.
  return id == kMusicSliderId || id == kSoundSliderId || id == kLanguageId ||
         id == kFullscreenId;
}

// Starts the language program without waiting for it; nothing happens when
// it is not there.
void StartLanguageProgram() {
  std::string path = LanguageProgramPath();
  if (!path.empty()) platform::StartProgram(path, {});
}

// ------------------------------------------------------------ profiles

bool ProfilesActAtOnce(int id) {
  // The four slot toggles have ids 100..400; UpdateProfilesScreen turns them into slots 1..4 by
  // dividing by 100.
  return id == 100 || id == 200 || id == 300 || id == 400;
}

// Presses the toggle of the given slot and releases the others; slot 0 releases all of them.
void PressOnlySlot(int slot) {
  for (int i = 1; i <= kProfiles; ++i)
    if (MenuObjects.SlotToggles[i - 1])
      MenuObjects.SlotToggles[i - 1]->SetPressed(i == slot);
}

// For example, with two profiles a press on slot 3 is undone and nothing else changes except the
// click sound.
void ChooseSlot(int slot) {
  if (slot > Profiles.ProfileCount) {
    // An empty slot cannot be chosen.
    if (MenuObjects.SlotToggles[slot - 1])
      MenuObjects.SlotToggles[slot - 1]->SetPressed(false);
  } else {
    Profiles.ActiveProfile = static_cast<int16_t>(slot);
    CopyBounded(PlayerName, Profiles.ProfileNames[slot - 1]);
    PressOnlySlot(slot);
  }
  PlayClick();
}

// Back to the profile list, read again from the file; the player's name is
// the active slot's, so a cancelled name entry leaves the old name.
void ReturnToProfiles() {
  // EnterProfilesScreen reads the list again, and the name is copied back after that read.
  EnterProfilesScreen();
  if (Profiles.ActiveProfile >= 1 && Profiles.ActiveProfile <= kProfiles)
    CopyBounded(PlayerName, Profiles.ProfileNames[Profiles.ActiveProfile - 1]);
  EnterMenuGui();
}

bool NoneAtOnce(int) { return false; }

// The typed name, cut to the player name's field, as the active slot's.
void TakeTypedName() {
  // Without a name box the name becomes empty. The active slot takes the name only when its number
  // is 1..kProfiles.
  CopyBounded(PlayerName, MenuObjects.NameBox ? MenuObjects.NameBox->GetText() : "");
  if (Profiles.ActiveProfile >= 1 && Profiles.ActiveProfile <= kProfiles)
    CopyBounded(Profiles.ProfileNames[Profiles.ActiveProfile - 1], PlayerName);
}

// ------------------------------------------------------------ level packs

bool DifficultyActsAtOnce(int id) { return id >= 30 && id <= 32; }

// Showing and enabling go together, so a hidden control is also disabled.
void ShowPlayItem(int id, bool shown) {
  MenuObjects.LevelPackGui->ShowControl(id, shown);
  MenuObjects.LevelPackGui->EnableControl(id, shown);
}

// Picking a pack slides to the second page. With a saved game for the active profile, items 36
// (new) and 37 (continue) are shown; otherwise only item 35 (new) is shown.
void ChoosePack(int pack) {
  MenuFlow.PackSlideLeft = true;
  GameProgress.LevelPack = static_cast<int16_t>(pack);
  bool saved = HasSavedGame(Profiles.ActiveProfile, static_cast<int16_t>(pack));
  ShowPlayItem(36, saved);
  ShowPlayItem(37, saved);
  ShowPlayItem(35, !saved);
  // The table shown and later saved is the one of the difficulty that will
  // be played.
  LoadHighScores(static_cast<int16_t>(pack), GameProgress.Difficulty);
}

// Reached only from toggles 30..32, so difficulty is 0..2. The multipliers halve, keep or double
// the score, so difficulty 2 gives × 2. Ball speed and lives come from the difficulty table.
void ChooseDifficulty(int difficulty) {
  static const float kMultipliers[3] = {0.5f, 1.0f, 2.0f};
  for (int i = 0; i < 3; ++i)
    if (MenuObjects.DifficultyToggles[i])
      MenuObjects.DifficultyToggles[i]->SetPressed(i == difficulty);
  GameProgress.ScoreMultiplier = kMultipliers[difficulty];
  PlayClick();
  GameProgress.Difficulty = static_cast<int16_t>(difficulty);
  LoadHighScores(GameProgress.LevelPack, GameProgress.Difficulty);
  GameProgress.BaseBallSpeed = DifficultyTable.BallSpeed[difficulty];
  GameProgress.Lives = DifficultyTable.StartLives[difficulty];
}

// A new game clears every level statistic, while a continued one clears only time, score, capsules
// caught and objects destroyed. Either way the play fade ends one second from now, and
// GameFlow.NewGame tells StartPlay which start to use.
void StartPackGame(bool new_game) {
  if (new_game) {
    LevelStats = {};
  } else {
    LevelStats.Time = 0;
    LevelStats.Score = 0;
    LevelStats.CapsulesCaught = 0;
    LevelStats.ObjectsDestroyed = 0;
  }
  ScreenFades.PlayFade.EndTime = Now() + kFadeSeconds;
  GameFlow.NewGame = new_game;
}

// ------------------------------------------------------------ drawing

const char* Text(const char* key) { return Language ? Language->Get(key) : ""; }

void DrawMenuClouds() {
  static const float kRows[3] = {0, 50, 100};
  for (int i = 0; i < 3; ++i)
    if (MenuObjects.MenuSprites[kFirstCloudSprite + i])
      MenuObjects.MenuSprites[kFirstCloudSprite + i]->Render(MenuDrawing.MenuCloudX[i],
                                                             kRows[i]);
}

// Eight items per page: page p shows items (p - 1) × 8 onward, four in a left column at x 115 and
// four in a right column at x 440, with rows 105 px apart. For example, on page 2 item 13 has j =
// 5, so it sits at x 440, y 225.
void DrawHelpItems() {
  if (!Font3) return;
  int first = (ScreenEntry.HelpPage - 1) * 8;
  for (int i = first; i < first + 8 && i < MenuObjects.HelpItemCount; ++i) {
    if (i < 0) continue;
    int j = i - first;
    float x = j < 4 ? 115 : 440;
    float y = 120 + 105 * static_cast<float>(j % 4);
    if (Animation* animation = MenuObjects.HelpAnimations[i]) {
      // Animations advance only while their page is shown.
      animation->Update(FrameDelta);
      animation->Render(x, y);
    }
    Font3->Render(x + 50, y - 1.125f * Font3->GetHeight() / 3, TextAlign::Left,
                  MenuObjects.HelpTexts[i]);
  }
}

}  // namespace

// Resource_FullPath's result is kept only when it starts with '/'; otherwise the path is "" and
// nothing is started.
std::string LanguageProgramPath() {
  const char* path = GameEngine->Resource_FullPath("Language");
  // Only a full path: a bare name would be looked up elsewhere.
  return path && path[0] == '/' ? path : "";
}

// Esc on the main menu acts like the Exit item: the choice is stored and the GUI leaves, so
// UpdateMainMenu returns true once the leave has ended.
void HandleMainMenuEsc() {
  if (ScreenState != Screen::MainMenu || !MenuObjects.MenuGui) return;
  if (GameEngine->Input_GetLastKey() != Key::Escape) return;
  GuiChoices.MenuChoice = kExitItem;
  MenuObjects.MenuGui->Leave();
}

// Returns true only for the Exit item, and then skips the background step. Items 2 and 4 start a
// one-second fade to the packs or the help, and the other items switch screens at once.
bool UpdateMainMenu() {
  switch (TakeGuiChoice(MenuObjects.MenuGui, &GuiChoices.MenuChoice)) {
    case 1:
      EnterProfilesScreen();
      EnterMenuGui();
      break;
    case 2:
      ScreenFades.PacksFade.EndTime = Now() + kFadeSeconds;
      break;
    case 3:
      EnterOptionsScreen();
      EnterMenuGui();
      break;
    case 4:
      ScreenFades.HelpFade.EndTime = Now() + kFadeSeconds;
      break;
    case kExitItem:
      return true;
    default:
      break;
  }
  AnimateMenuBackground();
  return false;
}

// While the options are open, the sliders change only the preview volumes. OK commits them to
// MusicVolume and SoundVolume and applies the window mode, while Cancel slides the music back and
// restores the effect volume from the committed values. Returns true only for the language button.
bool UpdateOptionsScreen() {
  int at_once = 0;
  int choice =
      StepGui(MenuObjects.MenuGui, &GuiChoices.OptionsChoice, OptionsActAtOnce, &at_once);
  switch (at_once) {
    case kMusicSliderId:
      MenuFlow.MusicPreview = SliderVolume(MenuObjects.MusicSlider);
      SlideMusicTo(MenuFlow.MusicPreview);
      break;
    case kSoundSliderId:
      MenuFlow.SoundPreview = SliderVolume(MenuObjects.SoundSlider);
      GameEngine->State_SetInt(EngineState::EffectVolume, MenuFlow.SoundPreview);
      break;
    case kLanguageId:
      // The game ends whether or not the program started, without writing
      // the options back.
      GuiChoices.OptionsChoice = kLanguageId;
      if (MenuObjects.MenuGui) MenuObjects.MenuGui->Leave();
      StartLanguageProgram();
      return true;
    case kFullscreenId:
      Options.Fullscreen =
          MenuObjects.FullscreenToggle && MenuObjects.FullscreenToggle->IsPressed();
      break;
    default:
      break;
  }
  switch (choice) {
    case kOptionsOk:
      MusicVolume = SliderVolume(MenuObjects.MusicSlider);
      SoundVolume = SliderVolume(MenuObjects.SoundSlider);
      SlideMusicTo(MusicVolume);
      GameEngine->State_SetBool(EngineState::Windowed, !Options.Fullscreen);
      GameEngine->State_SetInt(EngineState::EffectVolume, SoundVolume);
      EnterMainMenu();
      break;
    case kOptionsCancel:
      SlideMusicTo(MusicVolume);
      GameEngine->State_SetInt(EngineState::EffectVolume, SoundVolume);
      EnterMainMenu();
      break;
    default:
      break;
  }
  AnimateMenuBackground();
  return false;
}

void UpdateProfilesScreen() {
  int at_once = 0;
  int choice = StepGui(MenuObjects.MenuGui, &GuiChoices.ProfilesChoice, ProfilesActAtOnce,
                       &at_once);
  // A slot toggle picks slot 1..4 at once.
  if (at_once) ChooseSlot(at_once / 100);
  switch (choice) {
    case kAddProfile:
      // A profile is added only when 1..3 already exist. The count and active slot are raised
      // before the name entry; a cancelled entry is undone when the list is read again.
      if (Profiles.ProfileCount >= 1 && Profiles.ProfileCount < kProfiles) {
        Profiles.ProfileCount = static_cast<int16_t>(Profiles.ProfileCount + 1);
        Profiles.ActiveProfile = Profiles.ProfileCount;
        EnterNewProfileScreen();
      }
      EnterMenuGui();
      break;
    case kDeleteProfile:
      // All toggles are released, the active profile is deleted by its 0-based index, and then
      // whichever slot is active after the deletion is pressed.
      PressOnlySlot(0);
      DeleteProfile(static_cast<int16_t>(Profiles.ActiveProfile - 1));
      PressOnlySlot(Profiles.ActiveProfile);
      EnterMenuGui();
      break;
    case kRenameProfile:
      EnterRenameScreen();
      EnterMenuGui();
      break;
    case kProfilesOk:
      // OK keeps the active profile's number before returning to the main menu.
      SaveActiveProfileNumber();
      EnterMainMenu();
      break;
    default:
      break;
  }
  AnimateMenuBackground();
}

void UpdateFirstProfileNameScreen() {
  int at_once = 0;
  int choice =
      StepGui(MenuObjects.MenuGui, &GuiChoices.FirstNameChoice, NoneAtOnce, &at_once);
  // Both buttons create profile 1: OK with the typed name, Cancel with "NONAME".
  if (choice == kNameOk || choice == kNameCancel) {
    Profiles.ProfileCount = 1;
    Profiles.ActiveProfile = 1;
    if (choice == kNameOk)
      TakeTypedName();
    else
      CopyBounded(PlayerName, "NONAME");
    CopyBounded(Profiles.ProfileNames[0], PlayerName);
    SaveFirstProfile();
    EnterMainMenu();
  }
  AnimateMenuBackground();
}

void UpdateNewProfileNameScreen() {
  int at_once = 0;
  int choice =
      StepGui(MenuObjects.MenuGui, &GuiChoices.NewProfileChoice, NoneAtOnce, &at_once);
  if (choice == kNameOk) {
    TakeTypedName();
    SaveNewProfile();
    ReturnToProfiles();
  } else if (choice == kNameCancel) {
    // Nothing was written: the list read back has no new slot.
    ReturnToProfiles();
  }
  AnimateMenuBackground();
}

void UpdateRenameProfileScreen() {
  int at_once = 0;
  int choice =
      StepGui(MenuObjects.MenuGui, &GuiChoices.RenameChoice, NoneAtOnce, &at_once);
  if (choice == kNameOk) {
    TakeTypedName();
    SaveRenamedProfile();
    ReturnToProfiles();
  } else if (choice == kNameCancel) {
    // The slot still holds the old name, in memory and in the file.
    ReturnToProfiles();
  }
  AnimateMenuBackground();
}

// Item 1 turns the page and wraps after the last page; with 3 pages, page 3 goes back to 1. The
// GUI is entered again so it can take the next press. Item 2 fades back to the menu and marks the
// help GUI to be dropped.
void UpdateHelpScreen() {
  switch (TakeGuiChoice(MenuObjects.HelpGui, &GuiChoices.MenuChoice)) {
    case 1:
      ScreenEntry.HelpPage = ScreenEntry.HelpPage >= MenuObjects.HelpPageCount
                                 ? 1
                                 : ScreenEntry.HelpPage + 1;
      if (MenuObjects.HelpGui) MenuObjects.HelpGui->Enter();
      break;
    case 2:
      ScreenFades.MenuFade.EndTime = Now() + kFadeSeconds;
      ScreenEntry.DropHelpGui = true;
      break;
    default:
      break;
  }
}

void UpdateLevelPackScreen() {
  if (!MenuObjects.LevelPackGui) return;
  int at_once = 0;
  int choice = StepGui(MenuObjects.LevelPackGui, &GuiChoices.MenuChoice,
                       DifficultyActsAtOnce, &at_once);
  if (at_once) ChooseDifficulty(at_once - 30);
  // Ids 1..kLevelPacks pick a pack, and the return skips the switch below.
  if (choice >= 1 && choice <= kLevelPacks) {
    ChoosePack(choice);
    return;
  }
  switch (choice) {
    // Id 33 slides back to the first page, 35 and 36 start a new game, 37 continues the saved one,
    // and 100 fades back to the menu.
    case 33:
      MenuFlow.PackSlideRight = true;
      break;
    case 35:
    case 36:
      StartPackGame(true);
      break;
    case 37:
      StartPackGame(false);
      break;
    case 100:
      ScreenEntry.DropLevelPackGui = true;
      ScreenFades.MenuFade.EndTime = Now() + kFadeSeconds;
      break;
    default:
      break;
  }
}

// The panel moves 3000 px/s and is clamped at 0 and -800, where its flag clears and the GUI is
// entered again. For example, going from -800 at a FrameDelta of 0.016 moves 48 px a frame, about
// 17 frames.
void SlideLevelPackPanel() {
  if (MenuFlow.PackSlideLeft) PanelSlide.PackPanelOffset -= 3000 * FrameDelta;
  if (MenuFlow.PackSlideRight) PanelSlide.PackPanelOffset += 3000 * FrameDelta;
  if (PanelSlide.PackPanelOffset > 0) {
    MenuFlow.PackSlideRight = false;
    PanelSlide.PackPanelOffset = 0;
    if (MenuObjects.LevelPackGui) MenuObjects.LevelPackGui->Enter();
  }
  if (PanelSlide.PackPanelOffset < -800) {
    MenuFlow.PackSlideLeft = false;
    PanelSlide.PackPanelOffset = -800;
    if (MenuObjects.LevelPackGui) MenuObjects.LevelPackGui->Enter();
  }
}

void EnterPacksFromMenu() {
  // Saved games are read first, so HasSavedGame can answer on the pack screen.
  LoadSavedGames();
  EnterLevelPackScreen();
}

void DrawMenuScreens() {
  // The clouds are drawn after everything RenderMenuScreens draws, so they lie on top.
  RenderMenuScreens();
  DrawMenuClouds();
}

void DrawNameEntryScreens() {
  RenderMenuScreens();
  DrawMenuClouds();
}

void DrawHelpScreen() {
  if (MenuObjects.MenuSprites[kHelpBackgroundSprite])
    MenuObjects.MenuSprites[kHelpBackgroundSprite]->Render(0, 0);
  if (Font4) {
    char title[20];
    // The page number is formatted into the "Help1" text, cut to 20 characters.
    FormatText(title, sizeof title, Text("Help1"),
               {static_cast<int>(ScreenEntry.HelpPage)});
    Font4->SetScale(0.55f);
    Font4->SetColor(0xFFFFFFFF);
    Font4->SetTracking(-2);
    Font4->Render(400, 55, TextAlign::Center, title);
    Font4->SetScale(1);
    Font4->SetTracking(0);
  }
  DrawHelpItems();
  if (MenuObjects.HelpGui) MenuObjects.HelpGui->Render();
}

void DrawLevelPackScreen() {
  RenderLevelPackScreen();
  float off = PanelSlide.PackPanelOffset;
  // Button plates sit on the second page at x 830 and 1360, with a third at 1092 only when the
  // chosen pack has a saved game.
  if (MenuObjects.ButtonPlate) {
    MenuObjects.ButtonPlate->Render(830 + off, 520);
    MenuObjects.ButtonPlate->Render(1360 + off, 520);
    if (HasSavedGame(Profiles.ActiveProfile, GameProgress.LevelPack))
      MenuObjects.ButtonPlate->Render(1092 + off, 520);
  }
  if (MenuObjects.LevelPackGui) MenuObjects.LevelPackGui->Render();
  // Each unlock burst that exists is advanced and drawn every frame.
  for (ParticleEffect* burst : MenuObjects.UnlockBursts)
    if (burst) burst->UpdateAndRender();
}

void DrawPlayerGreeting() {
  if (!Font5) return;
  char greeting[128];
  // The welcome text with the player's name, drawn with the same shadow as the menus.
  FormatText(greeting, sizeof greeting, Text("WelcomeStr"), {PlayerName});
  Font5->SetScale(0.4f);
  Font5->SetTracking(0);
  Font5->SetColor(0x55000000);
  Font5->Render(22, 17, TextAlign::Left, greeting);
  Font5->SetColor(0xFFFFFFFF);
  Font5->Render(20, 15, TextAlign::Left, greeting);
  Font5->SetScale(1);
  Font5->SetTracking(0);
}

// Also clears the slide flags and the preview volumes.
void ResetMenuFlow() { MenuFlow = {}; }
