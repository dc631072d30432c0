/*
 * Draws the menu screens and moves their backdrop: a scrolling sky quad, drifting clouds, a
 * sparkle that fades in and out on one of the sparkle points, and the level-pack screen's two
 * pages. The animation state lives in MenuDrawing and advances with FrameDelta or the engine
 * timer. Drawing reads the shared fonts, sprites and game state, and sets each font's scale,
 * tracking and colour before use. Because the fonts are shared, many helpers put them back to
 * scale 1 afterwards.
 */
#include "game/frontend/menu_drawing.h"

#include <cstdio>

#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/gui_manager.h"
#include "engine/toolkit/language_table.h"
#include "engine/toolkit/sprite.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/menu_transition.h"
#include "game/frontend/profiles.h"
#include "game/play/game_state.h"

MenuDrawingRecord MenuDrawing;

namespace {

// Black at alpha 0x55, the colour used for every text shadow here.
constexpr uint32_t kShadow = 0x55000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Without a language table every text is empty rather than null.
const char* Text(const char* key) { return Language ? Language->Get(key) : ""; }

// Lets a missing sprite be skipped without a check at each call.
void Draw(Sprite* sprite, float x, float y) {
  if (sprite) sprite->Render(x, y);
}

// Sets a font's scale, tracking and (optionally) colour; the fonts are shared.
void Style(BitmapFont* font, float scale, uint32_t color) {
  font->SetScale(scale);
  font->SetTracking(0);
  font->SetColor(color);
}

// Resets scale and tracking but leaves the colour as it was.
void Plain(BitmapFont* font) {
  font->SetScale(1);
  font->SetTracking(0);
}

// A text with its shadow two pixels down and right.
void ShadowedText(BitmapFont* font, float x, float y, int align, const char* text) {
  font->SetColor(kShadow);
  font->Render(x + 2, y + 2, align, text);
  font->SetColor(kWhite);
  font->Render(x, y, align, text);
}

void RenderOptionsTexts() {
  Draw(MenuObjects.MenuSprites[kOptionsPictureSprite], 287, 303);
  if (!Font2) return;
  Font2->Render(400, 300, TextAlign::Center, Text("Opt1"));
  Font2->Render(400, 350, TextAlign::Center, Text("Opt2"));
  Font2->Render(400, 450, TextAlign::Center, Text("Opt4"));
}

void RenderProfileNames() {
  if (!Font4) return;
  // One row per profile slot, top to bottom.
  static const float kRows[kProfiles] = {302, 347, 390, 432};
  Font4->SetScale(0.4f);
  Font4->SetTracking(0);
  for (int slot = 0; slot < Profiles.ProfileCount && slot < kProfiles; ++slot)
    Font4->Render(354, kRows[slot], TextAlign::Left, Profiles.ProfileNames[slot]);
  Plain(Font4);
}

void RenderNameEntryTexts() {
  if (!Font5) return;
  const char* lines[3] = {Text("EnterStr"), Text("YourNameStr"), Text("HereStr")};
  // Each of the three lines is placed 0.45 × font height below the one before, matching the scale,
  // with the shadow drawn 2 px right and 2 px down.
  Style(Font5, 0.45f, kShadow);
  float h = Font5->GetHeight();
  for (int i = 0; i < 3; ++i)
    Font5->Render(402, 312 + 0.45f * h * static_cast<float>(i), TextAlign::Center,
                  lines[i]);
  Font5->SetColor(kWhite);
  for (int i = 0; i < 3; ++i)
    Font5->Render(400, 310 + 0.45f * h * static_cast<float>(i), TextAlign::Center,
                  lines[i]);
  // Restores full scale and white for the next user of the shared font.
  Style(Font5, 1, kWhite);
}

// Once the timer passes NextStart, a random point is picked. The sparkle lasts 5 s and the next
// one may start 0.1 s after it ends.
void ScheduleSparkle(float now) {
  if (!(now > MenuDrawing.MenuSparkle.NextStart)) return;
  MenuDrawing.MenuSparkle.Index =
      static_cast<int16_t>(GameEngine->Random_Int(0, kSparklePoints - 1));
  MenuDrawing.MenuSparkle.NextStart = now + 5.1f;
  MenuDrawing.MenuSparkle.End = now + 5.0f;
}

void RenderSparkle(float now) {
  if (!(now < MenuDrawing.MenuSparkle.End) || !MenuObjects.FlareSprite) return;
  // t falls from 500 to 0 over the 5 s. Alpha rises as 500 - t until t reaches 255 and then falls
  // as t, so the sparkle fades in and out. For example, 1 s in gives t = 400, alpha 100 and scale
  // 2; the scale t/200 shrinks to 0 by the end.
  float t = (MenuDrawing.MenuSparkle.End - now) * 100;
  int alpha = RoundToInt(t <= 255 ? t : 500 - t);
  if (alpha < 0) alpha = 0;
  if (alpha > 255) alpha = 255;
  MenuObjects.FlareSprite->SetColor(static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu);
  // An index outside the points falls back to point 0.
  int index =
      MenuDrawing.MenuSparkle.Index >= 0 && MenuDrawing.MenuSparkle.Index < kSparklePoints
          ? MenuDrawing.MenuSparkle.Index
          : 0;
  const Vector2& point = MenuSparklePoints[index];
  MenuObjects.FlareSprite->RenderTransformed(point.x, point.y, t / 200, 1);
}

// A cloud past the right edge starts again at `restart`.
void DriftCloud(float& x, float pixels_per_second, float restart) {
  x += pixels_per_second * FrameDelta;
  if (x > 800) x = restart;
}

// Each pack has its own lock sprite; the texture passed in decides whether it shows the locked or
// the normal picture.
void DrawPackLock(int pack, TextureHandle picture, float x, float y) {
  Sprite* lock = MenuObjects.MenuSprites[kFirstLockSprite + pack - 1];
  if (!lock) return;
  lock->SetTexture(picture);
  lock->Render(x, y);
}

// Packs 1..5 fill the left column and 6..10 the right, one row per 100 px. A row is locked when
// the campaign's unlocked count is not above it: with QuenatUnlocked at 2, rows 0 and 1 are open
// and rows 2..4 show locks. Left names are right-aligned at 240 and right names left-aligned at
// 555.
void RenderPackList(float off) {
  for (int i = 0; i < 10; ++i) {
    bool first_campaign = i < 5;
    int row = i % 5;
    bool closed =
        first_campaign ? Profiles.QuenatUnlocked <= row : Profiles.MayaUnlocked <= row;
    float lock_x = first_campaign ? 255 : 455;
    if (closed)
      DrawPackLock(i + 1, GameAssets.PackLockedTextures[i], off + lock_x,
                   55 + 100 * static_cast<float>(row));
    if (Font3)
      Font3->Render(
          first_campaign ? off + 240 : off + 555, 80 + 100 * static_cast<float>(row),
          first_campaign ? TextAlign::Right : TextAlign::Left, MenuObjects.PackNames[i]);
  }
  // Pack 11 stays locked while fewer than 11 puzzle pieces are held.
  if (PuzzleCount < 11)
    DrawPackLock(11, GameAssets.PackLockedTextures[10], off + 355, 505);
}

void RenderChosenPack(float off) {
  int pack = GameProgress.LevelPack;
  if (pack < 1 || pack > kLevelPacks) return;
  // x beyond 800 places this on the second page, which comes into view when the offset reaches
  // -800.
  DrawPackLock(pack, GameAssets.PackNormalTextures[pack - 1], off + 1155, 50);
  if (Font3)
    Font3->Render(off + 1200, 150, TextAlign::Center, MenuObjects.PackNames[pack - 1]);
}

// Draws the title, then the five entries from y 385 for entry 0, the lowest, up to y 225 for entry
// 4, so the best entry is on top. Each row has the name on the left and the score right-aligned.
void RenderHighScoreTable(float off) {
  if (Font4) {
    // Only the scale and tracking matter here, because ShadowedText sets both colours itself.
    Style(Font4, 0.8f, kShadow);
    ShadowedText(Font4, off + 1200, 170, TextAlign::Center, Text("HSStr"));
    Font4->SetScale(1);
  }
  if (!Font4 || !Font5) return;
  Font4->SetScale(0.4f);
  Font4->SetTracking(0);
  Font5->SetScale(0.4f);
  Font5->SetTracking(0);
  for (int i = 0; i < 5; ++i) {
    float y = 385 - 40 * static_cast<float>(i);
    char score[16];
    std::snprintf(score, sizeof score, "%d", static_cast<int>(HighScoreTable.Scores[i]));
    ShadowedText(Font5, off + 1012, y, TextAlign::Left, HighScoreTable.Names[i]);
    ShadowedText(Font4, off + 1391, y, TextAlign::Right, score);
  }
  Plain(Font4);
  Plain(Font5);
}

}  // namespace

// The sky's u coordinate is the clock / 200; at 100 s, u = 0.5, so the texture has moved half a
// width. The three clouds drift at 20, 10 and 30 px/s.
void AnimateMenuBackground() {
  MenuDrawing.BackdropClock += FrameDelta;
  float u = MenuDrawing.BackdropClock / 200;
  DriftCloud(MenuDrawing.MenuCloudX[0], 20, -222);
  DriftCloud(MenuDrawing.MenuCloudX[1], 10, -222);
  DriftCloud(MenuDrawing.MenuCloudX[2], 30, -300);
  // Top-left, top-right, bottom-right, bottom-left; the sky texture repeats.
  const float us[4] = {u, u + 1, u + 1, u};
  const float vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    MenuObjects.MenuBackdrop.v[i].tu = us[i];
    MenuObjects.MenuBackdrop.v[i].tv = vs[i];
  }
}

void RenderMenuScreens() {
  // The sparkle is scheduled before drawing and drawn last, on top of the whole frame.
  float now = GameEngine->Timer_GetTime();
  ScheduleSparkle(now);
  GameEngine->Gfx_DrawQuad(&MenuObjects.MenuBackdrop);
  Draw(MenuObjects.MenuSprites[kPanelSprite], 269, 274);

  switch (ScreenState) {
    case Screen::Options:
      RenderOptionsTexts();
      break;
    case Screen::Profiles:
      RenderProfileNames();
      break;
    case Screen::FirstProfileName:
    case Screen::NewProfileName:
    case Screen::RenameProfile:
      RenderNameEntryTexts();
      break;
    default:
      break;
  }
  if (MenuObjects.MenuGui) MenuObjects.MenuGui->Render();

  // The two panel halves part by 100 px × MenuTransition, the lower one moving down and the upper
  // one moving up.
  Draw(MenuObjects.PanelLowerHalf, 278, 415 + 100 * PanelSlide.MenuTransition);
  Draw(MenuObjects.PanelUpperHalf, 287, 280 - 100 * PanelSlide.MenuTransition);
  // The eyes follow the mouse slightly: at x 800 they move (800 - 400) / 28, about 14 px, right of
  // 400.
  Draw(MenuObjects.MenuSprites[kEyesSprite], 400 + (MousePos.x - 400) / 28,
       217 + (MousePos.y - 300) / 35);
  Draw(MenuObjects.MenuSprites[kFrameSprite], 0, 0);
  RenderSparkle(now);
}

void RenderLevelPackScreen() {
  float off = PanelSlide.PackPanelOffset;
  // Clouds 0..2 drift at 30 px/s and restart at -280; clouds 3..5 drift at 20 px/s and restart at
  // -220.
  for (int i = 0; i < 6; ++i)
    DriftCloud(MenuDrawing.PackCloudX[i], i < 3 ? 30 : 20, i < 3 ? -280 : -220);

  Draw(MenuObjects.MenuSprites[kLevelPackBackgroundSprite], 0, 0);
  static const float kCloudRows[6] = {390, 195, 0, 0, 166, 340};
  for (int i = 0; i < 6; ++i)
    Draw(MenuObjects.MenuSprites[kFirstPackCloudSprite + i], MenuDrawing.PackCloudX[i],
         kCloudRows[i]);

  if (Font4) {
    Style(Font4, 0.5f, kShadow);
    ShadowedText(Font4, off + 400, 12, TextAlign::Center, Text("SelLPStr"));
    Style(Font4, 1, kWhite);
  }
  RenderChosenPack(off);
  RenderPackList(off);

  if (MenuObjects.LevelPackGui) {
    // The three difficulty toggles, controls 30..32, are moved every frame with the offset so that
    // they slide along with the second page.
    static const float kToggleX[3] = {942.5f, 1117.5f, 1292.5f};
    for (int i = 0; i < 3; ++i)
      MenuObjects.LevelPackGui->MoveControl(30 + i, off + kToggleX[i], 420);
  }
  RenderHighScoreTable(off);
}

// Also puts the clouds and sparkle back at their start positions.
void ResetMenuDrawing() { MenuDrawing = {}; }
