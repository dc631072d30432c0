/*
 * Runs the screens around a game in play: the intro pictures, starting and pausing play, a lost
 * ball, quitting, game over, the level results, and the transition to the next level or the end of
 * the pack. Each screen has an update function for input and state changes and a drawing function.
 * They share GameFlow's timers and shade with the global progress, power-up, fade and menu
 * records. The update functions change ScreenState to pass control on, and saves and pictures are
 * loaded or freed at those moments.
 */
#include "game/frontend/game_flow.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/gui_manager.h"
#include "engine/toolkit/language_table.h"
#include "engine/toolkit/particle_system.h"
#include "engine/toolkit/sprite.h"
#include "game/frontend/extra_life.h"
#include "game/frontend/fader.h"
#include "game/frontend/gui_choice.h"
#include "game/frontend/high_scores.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/menu_textures.h"
#include "game/frontend/profiles.h"
#include "game/frontend/puzzle.h"
#include "game/frontend/results.h"
#include "game/frontend/save_group.h"
#include "game/frontend/screen_entry.h"
#include "game/frontend/screen_fades.h"
#include "game/play/assets.h"
#include "game/play/ball_and_bat.h"
#include "game/play/effects.h"
#include "game/play/field_drawing.h"
#include "game/play/game_state.h"
#include "game/play/input_edges.h"
#include "game/play/levels.h"
#include "game/play/paused_balls.h"

GameFlowRecord GameFlow;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int kLastPack = 11;

// Without a language table, every text is empty.
const char* Text(const char* key) { return Language ? Language->Get(key) : ""; }

// Sets both the stored position and the engine's cursor, so the two agree.
void PlaceMouse(float x, float y) {
  MousePos = Vector2(x, y);
  GameEngine->Input_SetMousePos(x, y);
}

// True while the current level is not the last: index 4 of 6 gives 5 < 6.
bool LevelsRemain() { return GameProgress.LevelIndex + 1 < GameProgress.LevelCount; }

void ResetLiveBallSpeed() {
  int16_t difficulty = GameProgress.Difficulty;
  // Only the three difficulty slots 0 to 2 are written; any other value leaves the table alone.
  if (difficulty >= 0 && difficulty < 3)
    DifficultyTable.BallSpeed[difficulty] = GameProgress.BaseBallSpeed;
}

// The saved game of the active profile, in "Settings/players.ini" and in
// memory alike.
void StoreSavedGame(int16_t pack, int16_t level, int32_t score) {
  SaveSavedGame(pack, level, score);
  // Profiles count from 1, so profile 1 is SavedGames[0]; a number outside 1 to kProfiles changes
  // nothing in memory.
  if (Profiles.ActiveProfile >= 1 && Profiles.ActiveProfile <= kProfiles)
    SavedGames[Profiles.ActiveProfile - 1] = SavedGame{pack, level, score};
}

// Back to the level-pack screen from a level: its pictures and music return.
void ReturnToLevelPacks() {
  LoadLevelPackTextures();
  LoadMainMenuTextures();
  MusicState.LevelMusicTrack = 0;
  PlayMusicTrack(0);
  EnterLevelPackScreen();
}

void DrawDialogCursor() {
  if (MenuObjects.CursorTrail) MenuObjects.CursorTrail->UpdateAndRender();
  if (MenuObjects.CursorSprite) MenuObjects.CursorSprite->Render(MousePos.x, MousePos.y);
}

void DrawDialogPanel() {
  Sprite* panel = MenuObjects.MenuSprites[kDialogSprite];
  if (panel) panel->Render(204, 150);
}

// A centred title with its shadow two pixels below, in Font4.
void DrawDialogTitle(const char* key, float scale, float tracking, float x, float y) {
  if (!Font4) return;
  Font4->SetScale(scale);
  Font4->SetTracking(tracking);
  Font4->SetColor(0x55000000);
  Font4->Render(x, y + 2, TextAlign::Center, Text(key));
  Font4->SetColor(kWhite);
  Font4->Render(x, y, TextAlign::Center, Text(key));
  // The font is shared, so scale, colour and tracking go back to 1, white and 0 afterwards.
  Font4->SetScale(1);
  Font4->SetColor(kWhite);
  Font4->SetTracking(0);
}

void DrawIntroEnd() {
  // With no profile yet, the menu GUI is entered and the first name is asked for; otherwise the
  // main menu opens. Either way, the intro's fader, sprite and both textures are freed.
  if (Profiles.ProfileCount < 1) {
    if (MenuObjects.MenuGui) MenuObjects.MenuGui->Enter();
    EnterFirstNameScreen();
  } else {
    EnterMainMenu();
  }
  delete GameFlow.IntroFader;
  GameFlow.IntroFader = nullptr;
  delete GameFlow.IntroSprite;
  GameFlow.IntroSprite = nullptr;
  FreeTextureHandle(GameFlow.IntroFirstTexture);
  FreeTextureHandle(GameFlow.IntroSecondTexture);
}

bool BurstFinished(const ParticleEffect* burst) {
  // A missing burst counts as finished; otherwise its emitter must have stopped and no particle
  // may be left.
  return !burst ||
         (burst->EmitterAge() == ParticleSystem::kStopped && burst->LiveCount() == 0);
}

Ball* ServeBall() {
  int16_t slot = GameProgress.ServeBall;
  // An out-of-range slot gives no ball, and callers then skip the ball's parts.
  if (slot < 0 || slot >= kMaxBalls) return nullptr;
  return PlayField.Balls[slot];
}

}  // namespace

void DrawIntroScreen() {
  if (!GameFlow.IntroFader || !GameFlow.IntroSprite) return;
  GameFlow.IntroSprite->Render(400, 300);
  GameFlow.IntroFader->Update(FrameDelta);
  GameFlow.IntroFader->Render();
  // The timers run only while the fader is still, so time spent fading does not count toward the 2
  // s and 4 s marks.
  if (GameFlow.IntroFader->IsDone()) {
    GameFlow.IntroFirstTimer += FrameDelta;
    GameFlow.IntroSecondTimer += FrameDelta;
    // Once the fader is still, a timer below -999 moves on: the first shows the second picture
    // with a new fade-in, and the second ends the intro.
    if (GameFlow.IntroFirstTimer < -999) {
      GameFlow.IntroSprite->SetTexture(GameFlow.IntroSecondTexture);
      GameFlow.IntroFader->FadeIn();
    }
    if (GameFlow.IntroSecondTimer < -999) {
      DrawIntroEnd();
      return;
    }
  }
  // Both timers run together: at 2 s the first picture fades out and at 4 s the second, and each
  // timer is then set to kIntroFadeOutStarted.
  if (GameFlow.IntroFirstTimer >= 2.0f) {
    GameFlow.IntroFader->FadeOut();
    GameFlow.IntroFirstTimer = kIntroFadeOutStarted;
  }
  if (GameFlow.IntroSecondTimer >= 4.0f) {
    GameFlow.IntroFader->FadeOut();
    GameFlow.IntroSecondTimer = kIntroFadeOutStarted;
  }
}

void StartPlay() {
  ScreenState = Screen::Playing;
  GameProgress.LevelIndex = 0;
  GameProgress.Score = 0;
  GameProgress.ExtraLifePoints = 0;
  // A new game starts at level 0 with no score. A continued one takes the level and score saved
  // for the active profile when the saved pack matches, and restarts the extra-life count from
  // that score.
  if (!GameFlow.NewGame) {
    if (Profiles.ActiveProfile >= 1 && Profiles.ActiveProfile <= kProfiles) {
      const SavedGame& saved = SavedGames[Profiles.ActiveProfile - 1];
      if (saved.Pack == GameProgress.LevelPack) {
        GameProgress.LevelIndex = saved.Level;
        GameProgress.Score = saved.Score;
      }
    }
    GameProgress.ExtraLifePoints = RestartedExtraLifePoints();
  }
  DeleteLevelPackGui();
  StartLevelPack();
  FreeLevelPackTextures();
  FreeMainMenuTextures();
  ScreenFades.PlayFade.FadeOutFirst = false;
}

void UpdatePlayingScreen() {
  // Lives below 0 end the game; this check comes before the pause keys, so a game that has just
  // ended is not paused in the same frame.
  if (ScreenState == Screen::Playing && GameProgress.Lives < 0) {
    GameFlow.GameOverShade = 0;
    if (ScreenFades.FadeSprite) ScreenFades.FadeSprite->SetColor(0x00000000);
    {
      // Both saves are made within one SaveGroup's scope, which closes before the sound plays.
      SaveGroup group;
      SaveProfileProgress();
      SaveHighScores();
    }
    GameEngine->Effect_Play(GameAssets.GameOverSound);
    GameEngine->Input_SetMousePos(400, 580);
    Bat.Pos.x = 400;
    ScreenState = Screen::GameOver;
  }
  KeyCode key = GameEngine->Input_GetLastKey();
  // Space or Escape pauses only while the screen is still Playing, with the mouse placed
  // mid-screen for the pause menu.
  if ((key == Key::Space || key == Key::Escape) && ScreenState == Screen::Playing) {
    PlaceMouse(400, 300);
    EnterPauseMenu();
  }
}

void UpdateBallLostScreen() {
  Ball* ball = ServeBall();
  // Every frame until the burst ends, the serve ball is held, its trails and glow are stopped, and
  // the bat and mouse are centred.
  if (ball) {
    ball->Held = true;
    for (ParticleEffect* trail : ball->Trails)
      if (trail) trail->Stop(true);
    if (ball->Glow) ball->Glow->Stop(true);
  }
  Bat.Pos.x = 400;
  GameEngine->Input_SetMousePos(400, 580);
  // Only the last of the lost-ball bursts is waited for.
  if (!BurstFinished(LevelSprites.LostBallBursts[kLostBallBursts - 1])) return;
  if (ball) {
    ball->SetSpin(16);
    // The ball is put 30 units above the bat, scaled with the ball: at scale 1.5 it sits 45 above.
    ball->Pos.y = Bat.Pos.y - 30 * PowerUps.BallScale;
  }
  AddLives(-1);
  ScreenState = Screen::Playing;
  if (ball)
    for (ParticleEffect* trail : ball->Trails)
      if (trail) trail->Start();
}

void HoldBonusTimers() {
  // The paused and quit-confirm drawing functions call this each frame. Every running bonus gets
  // its end pushed to now plus its remaining time, so none expires during the pause. Slots 0 to 4
  // are sticky, ball size, floor, frozen bat and webbed bat.
  float now = GameEngine->Timer_GetTime();
  const float* remaining = PowerUps.PausedRemaining;
  if (PowerUps.Sticky) PowerUps.StickyEnd = now + remaining[0];
  if (PowerUps.Fireball || PowerUps.BallScale != 1.0f)
    PowerUps.BallSizeEnd = now + remaining[1];
  if (PowerUps.Floor) PowerUps.FloorEnd = now + remaining[2];
  if (PowerUps.BatFrozen) PowerUps.BatFrozenEnd = now + remaining[3];
  if (PowerUps.BatWebbed) PowerUps.BatWebbedEnd = now + remaining[4];
}

void UpdatePausedScreen() {
  int choice = TakeGuiChoice(ScreenEntry.PauseGui, &GuiChoices.MenuChoice);
  // Choice 1 resumes play and choice 2 asks to confirm quitting; the balls get back their
  // velocities either way.
  if (choice == 1) {
    RestorePausedBallVelocities();
    ScreenState = Screen::Playing;
  } else if (choice == 2) {
    RestorePausedBallVelocities();
    PlaceMouse(400, 300);
    EnterQuitConfirm();
  }
}

void DrawPausedScreen() {
  HoldBonusTimers();
  DrawFrozenPlayField();
  DrawDialogPanel();
  DrawDialogTitle("PausedStr", 0.9f, 0, 403.5f, 235);
  if (ScreenEntry.PauseGui) ScreenEntry.PauseGui->Render();
  DrawDialogCursor();
}

void UpdateQuitConfirmScreen() {
  int choice = TakeGuiChoice(ScreenEntry.ConfirmGui, &GuiChoices.MenuChoice);
  if (choice == 1) {
    {
      // The table, the progress and the saved game of this moment land
      // together: players.ini is replaced once, with both of its records.
      SaveGroup group;
      SaveHighScores();
      SaveProfileProgress();
      PowerUps.BallLaunched = false;
      // The level is read before EndLevel and stored after it, so the saved game resumes at the
      // level that was quit.
      int16_t level = GameProgress.LevelIndex;
      // A speed a capsule set during the level must not become the base
      // speed of the next game.
      ResetLiveBallSpeed();
      EndLevel();
      StoreSavedGame(GameProgress.LevelPack, level, GameProgress.Score);
    }
    ReturnToLevelPacks();
  } else if (choice == 2) {
    RestorePausedBallVelocities();
    PlaceMouse(400, 300);
    EnterPauseMenu();
  }
}

void DrawQuitConfirmScreen() {
  HoldBonusTimers();
  DrawFrozenPlayField();
  DrawDialogPanel();
  DrawDialogTitle("Exit1Str", 0.6f, -4, 405, 205);
  if (Font3) {
    Font3->Render(400, 275, TextAlign::Center, Text("Exit2Str"));
    Font3->Render(400, 275 + Font3->GetHeight(), TextAlign::Center, Text("Exit3Str"));
  }
  if (ScreenEntry.ConfirmGui) ScreenEntry.ConfirmGui->Render();
  DrawDialogCursor();
}

void UpdateGameOverScreen() {
  // A released left button ends the game for good: the saved game goes back to pack 1, level 0 and
  // no score.
  if (InputEdges.Released(Key::LButton)) {
    ResetLiveBallSpeed();
    StoreSavedGame(1, 0, 0);
    PowerUps.BallLaunched = false;
    EndLevel();
    ReturnToLevelPacks();
    GameFlow.GameOverShade = 0;
  }
  // The shade grows by one per frame up to 120, an alpha of 120 out of 255, so its speed follows
  // the frame rate.
  if (GameFlow.GameOverShade < 120) {
    GameFlow.GameOverShade = static_cast<int16_t>(GameFlow.GameOverShade + 1);
    if (ScreenFades.FadeSprite)
      ScreenFades.FadeSprite->SetColor(static_cast<uint32_t>(GameFlow.GameOverShade)
                                       << 24);
  }
}

void DrawGameOverScreen() {
  DrawFrozenPlayField();
  if (!Font5) return;
  // The shadow is drawn larger than the text.
  Font5->SetScale(1.0f);
  Font5->SetColor(0x77000000);
  Font5->Render(404, 284, TextAlign::Center, Text("GameOverStr"));
  Font5->SetColor(kWhite);
  Font5->SetScale(0.8f);
  Font5->Render(400, 280, TextAlign::Center, Text("GameOverStr"));
  Font5->SetScale(1.0f);
}

void UpdateLevelClearedScreen() {
  ResetLiveBallSpeed();
  // After the last level, the pack music and pictures start, and the level's time, capsules and
  // objects are added to the totals and reset.
  if (!LevelsRemain()) {
    MusicState.LevelMusicTrack = 4;
    PlayMusicTrack(4);
    LoadLevelPackTextures();
    LevelStats.TotalTime += LevelStats.Time;
    LevelStats.TotalCapsulesCaught += LevelStats.CapsulesCaught;
    LevelStats.TotalObjectsDestroyed += LevelStats.ObjectsDestroyed;
    LevelStats.Time = 0;
    LevelStats.CapsulesCaught = 0;
    LevelStats.ObjectsDestroyed = 0;
    LevelStats.Score = 0;
    LevelStats.ScoreAtLevelStart = GameProgress.Score;
  }
  ScreenState = Screen::LevelResults;
}

void DrawLevelClearedScreen() { DrawClearedPlayField(); }

void UpdateLevelResultsScreen() {
  ResetLiveBallSpeed();
  if (InputEdges.Released(Key::LButton)) {
    SnapshotLevelResults();
    ScreenState = Screen::LevelTransition;
  }
}

void DrawLevelResultsScreen() {
  DrawClearedPlayField();
  bool remain = LevelsRemain();
  float y = 295;
  if (!remain) {
    RenderStatistics();
    y = 495;
  }
  if (!Font2 || !Font3 || !Font5) return;
  std::string t1 = Text("LevDoneStr1");
  std::string t2 = Text("LevDoneStr2");
  std::string t3 = Text("LevDoneStr3");
  // h is half the whole line's width in Font3, so the three parts start at 400 - h and together
  // sit centred on x 400.
  float h = Font3->GetStringWidth((t1 + t2 + t3).c_str()) / 2;
  if (remain) {
    Font5->SetScale(0.8f);
    Font5->SetColor(0x77000000);
    Font5->Render(404, y - 56, TextAlign::Center, Text("LevDoneStr4"));
    Font5->SetColor(kWhite);
    Font5->Render(400, y - 60, TextAlign::Center, Text("LevDoneStr4"));
    Font5->SetScale(1);
    y += 20;
  }
  // The middle part is set in the second font but measured in the third.
  Font3->Render(400 - h, y, TextAlign::Left, t1.c_str());
  Font2->Render(400 - h + Font3->GetStringWidth(t1.c_str()), y, TextAlign::Left,
                t2.c_str());
  Font3->Render(400 - h + Font3->GetStringWidth((t1 + t2).c_str()), y, TextAlign::Left,
                t3.c_str());
}

void SnapshotLevelResults() {
  delete Results.ResultsSprite;
  Results.ResultsSprite = nullptr;
  if (Results.ResultsTarget) GameEngine->Target_Free(Results.ResultsTarget);
  // The results are drawn once into an 800 x 600 target whose texture the transition shows; any
  // older target and sprite are freed first.
  Results.ResultsTarget = GameEngine->Target_Create(800, 600, false);
  // Without a target the transition fades nothing in front of the next level.
  if (!Results.ResultsTarget) return;
  Results.ResultsSprite =
      new Sprite(GameEngine->Target_GetTexture(Results.ResultsTarget), 0, 0, 800, 600);
  Results.ResultsSprite->SetBlendMode(BlendMode::ALPHABLEND);
  if (!GameEngine->Gfx_BeginScene(Results.ResultsTarget)) return;
  DrawLevelResultsScreen();
  GameEngine->Gfx_EndScene();
}

void DrawLevelTransitionScreen() {
  GameFlow.TransitionTimer += FrameDelta;
  if (GameFlow.TransitionTimer < 0.8f) {
    GameEngine->Gfx_Clear(0xFF000000);
    if (Results.ResultsSprite) {
      Results.ResultsSprite->Render(0, 0);
      // Alpha falls by 306 per second: at 0.5 s it is 255 - 153 = 102, and near 0.8 s about 10.
      // The colour set here shows from the next render.
      float fade = 306 * GameFlow.TransitionTimer;
      uint32_t alpha = fade >= 255 ? 0u : static_cast<uint32_t>(RoundToInt(255 - fade));
      Results.ResultsSprite->SetColor((alpha << 24) | 0x00FFFFFF);
    }
    return;
  }
  // After 0.8 s the timer resets for the next transition, the old level ends and the snapshot is
  // freed.
  GameFlow.TransitionTimer = 0;
  RestartStatisticsCountUp();
  EndLevel();
  delete Results.ResultsSprite;
  Results.ResultsSprite = nullptr;
  if (Results.ResultsTarget) GameEngine->Target_Free(Results.ResultsTarget);
  Results.ResultsTarget = 0;
  // If a level is left in the pack, it begins and is played at once. Otherwise the puzzle is
  // built, the scores are saved, and the last pack (11) leads to GameComplete while any other
  // leads to PackComplete.
  if (GameProgress.LevelIndex < GameProgress.LevelCount) {
    BeginLevel(GameProgress.LevelPack, GameProgress.LevelIndex);
    ScreenState = Screen::Playing;
  } else {
    BuildPuzzleScreen();
    SaveHighScores();
    ScreenState =
        GameProgress.LevelPack == kLastPack ? Screen::GameComplete : Screen::PackComplete;
  }
}

// Every GameFlow field goes back to its default value.
void ResetGameFlow() { GameFlow = {}; }
