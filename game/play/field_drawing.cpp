/*
 * Draws the play field's shared layers and advances the animation clocks several objects use, as
 * stage functions the play-field update calls in its own order, plus two complete frames for a
 * level that is not being played. Everything reads the shared records directly: PlayField's object
 * slots, Bat, PowerUps, LevelSprites and ShadowShift. The cleared and frozen routines set
 * ShadowShift from the mouse themselves, then draw background and decor, shadows, bosses before
 * the other objects, balls and the display, so each later layer covers the earlier ones.
 */
#include "game/play/field_drawing.h"

#include "engine/toolkit/animation.h"
#include "engine/toolkit/particle_system.h"
#include "engine/toolkit/sprite.h"
#include "game/play/ball_and_bat.h"
#include "game/play/behaviours.h"
#include "game/play/capsule_effects.h"
#include "game/play/capsules.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "game/play/hud.h"
#include "game/play/level_objects.h"
#include "game/play/level_sprites.h"

namespace {

// Tint set before each shadow draw and replaced by kWhite before the sprite itself is drawn, so
// the tint never stays on a shared sprite.
constexpr uint32_t kShadow = 0x77000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

bool IsSpider(int type) { return ObjectFamilyOf(type) == ObjectFamily::Spider; }

// Types whose template clock runs: the others animate their own pictures.
bool HasSharedClock(int type) {
  return KindOf(type).animations == StateAnimations::Shared;
}

// Null animations are skipped, so callers pass table entries without checking them; each call
// advances by the previous frame's seconds.
void UpdateAnimation(Animation* animation) {
  if (animation) animation->Update(FrameDelta);
}

// Null effects are skipped; each call both advances and draws the effect once.
void StartOrDraw(ParticleEffect* effect) {
  if (effect) effect->UpdateAndRender();
}

// Visits only slots below ObjectCount that hold an object still Alive; dead objects keep their
// slots, so the loop cannot stop at the first gap.
template <typename Visit>
void ForEachLiveObject(Visit visit) {
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    LevelObject* object = PlayField.Objects[i];
    if (object && object->Alive) visit(*object);
  }
}

// Reads the engine's mouse x at the moment of the call, not the frame's MousePos.
float MouseX() {
  float x = 0, y = 0;
  GameEngine->Input_GetMousePos(&x, &y);
  return x;
}

// Each item turns by a tenth of the frame's seconds but moves Drift pixels per frame, so its drift
// speed follows the frame rate; item i uses decor sprite i % 3, so item 4 uses DecorSprite2.
void DrawBackgroundAndDecor() {
  if (PlayField.BackgroundSprite) PlayField.BackgroundSprite->Render(0, 0);
  Sprite* sprites[3] = {LevelSprites.DecorSprite1, LevelSprites.DecorSprite2,
                        LevelSprites.DecorSprite3};
  for (int i = 0; i < kDecorItems; ++i) {
    DecorItem& item = LevelSprites.Decor[i];
    item.Angle += FrameDelta / 10;
    item.X += item.Drift;
    if (Sprite* sprite = sprites[i % 3])
      sprite->RenderTransformed(item.X, item.Y, item.Angle, 1.0f, 1.0f);
  }
}

// An item past x 1000 restarts at x -280, unturned, at a random height in 0..600; this runs after
// the draw, so it is drawn once beyond 1000 before it returns.
void WrapDecor() {
  for (DecorItem& item : LevelSprites.Decor) {
    if (item.X <= 1000) continue;
    item.Y = GameEngine->Random_Float(0, 600);
    item.X = -280;
    item.Angle = 0;
  }
}

// Spiders lean their shadows the way they walk.
void DrawShadow(LevelObject& object) {
  if (IsSpider(object.Type))
    object.RenderRotatedShadow(object.Velocity.Angle());
  else
    object.RenderShadow();
}

// A body with its two ends, shadows first; only the body stretches with the
// bat's width, the ends move out with it.
void DrawBat(Sprite* body, float x, float y, float scale) {
  if (!body) return;
  const float shift = 10.0f + ShadowShift;
  // The ends sit 55 pixels per unit of scale from the centre: at scale 1.5 they are drawn at x
  // minus and plus 82.5.
  const float end = 55.0f * scale;
  body->SetColor(kShadow);
  body->RenderTransformed(x + shift, y + 10, 0, scale, 1.0f);
  for (auto [sprite, dx] : {std::pair{Bat.LeftEnd, -end}, std::pair{Bat.RightEnd, end}}) {
    if (!sprite) continue;
    sprite->SetColor(kShadow);
    sprite->RenderTransformed(x + dx + shift, y + 10, 0, 1.0f, 1.0f);
    // Each end goes back to white at once because its own draw comes after the body's.
    sprite->SetColor(kWhite);
  }
  body->SetColor(kWhite);
  body->RenderTransformed(x, y, 0, scale, 1.0f);
  if (Bat.LeftEnd) Bat.LeftEnd->Render(x - end, y);
  if (Bat.RightEnd) Bat.RightEnd->Render(x + end, y);
}

// Balls of the frame's snapshot, unless the field shows a lost ball or the
// end of the game.
void DrawBallsUnlessLost() {
  if (ScreenState == Screen::BallLost || ScreenState == Screen::GameOver) return;
  // Only the slots counted at frame start, capped at kMaxBalls, so a ball added during the frame
  // is drawn from the next one on.
  for (int i = 0; i < PlayField.BallSlotsAtFrameStart && i < kMaxBalls; ++i)
    if (Ball* ball = PlayField.Balls[i]; ball && ball->Alive) ball->Render();
}

void DrawBosses() {
  ForEachLiveObject([](LevelObject& object) {
    // Bosses get a pass of their own so that the non-boss pass after them covers them.
    if (IsBossType(object.Type)) object.Render();
  });
}

}  // namespace

void AdvanceTemplateClocks() {
  for (int type = ObjectType::First; type <= ObjectType::Last; ++type) {
    if (!HasSharedClock(type)) continue;
    // Absent templates are skipped, and a null first animation is ignored by UpdateAnimation.
    if (LevelObject* model = ObjectCatalog.Templates[type])
      UpdateAnimation(model->Animations[0]);
  }
}

void AdvanceAnimationClocks() {
  for (Animation* indicator : LevelSprites.PowerUpIndicators) UpdateAnimation(indicator);
  UpdateAnimation(LevelSprites.LightningBeam);
  for (Animation* rock : LevelSprites.RockAnims) UpdateAnimation(rock);
  AdvanceTemplateClocks();
}

void DrawBackgroundDecorAndShadows() {
  DrawBackgroundAndDecor();
  // Shadows come after the decor so they fall on it; the wrap runs last so each item is drawn
  // where it drifted this frame.
  ForEachLiveObject(DrawShadow);
  WrapDecor();
}

void DrawExtraLifeAndBat() {
  if (ScreenState != Screen::Playing) return;
  StartOrDraw(LevelSprites.ExtraLifeEffect);
  const float x = Bat.Pos.x, y = Bat.Pos.y, s = PowerUps.BatScale;
  // The plain body appears only when neither hold is on; frozen and webbed together draw both, the
  // webbed one on top with its threads.
  if (!PowerUps.BatFrozen && !PowerUps.BatWebbed) {
    DrawBat(Bat.Body, x, y, s);
    return;
  }
  if (PowerUps.BatFrozen) DrawBat(Bat.FrozenBody, x, y, s);
  if (PowerUps.BatWebbed) {
    DrawBat(Bat.WebbedBody, x, y, s);
    DrawWebThreads();
  }
}

void AdvanceBatAndFloorClocks() {
  UpdateAnimation(Bat.Body);
  UpdateAnimation(LevelSprites.FloorWall);
}

void DrawFloorWall() {
  // Nothing while the floor bonus is off or its sprite is missing; the shadow sits 10 below the
  // wall's y of 584.
  if (!PowerUps.Floor || !LevelSprites.FloorWall) return;
  LevelSprites.FloorWall->SetColor(kShadow);
  LevelSprites.FloorWall->RenderTransformed(10 + ShadowShift, 594, 0, 1.0f, 1.0f);
  LevelSprites.FloorWall->SetColor(kWhite);
  LevelSprites.FloorWall->Render(0, 584);
}

void DrawObjectEffects() {
  // Every slot is visited, not only live ones, so bursts keep playing after their object died.
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    LevelObject* object = PlayField.Objects[i];
    if (!object) continue;
    const int type = object->Type;
    const bool hit_bursts = KindHas(type, KindEffect::Bursts);
    // Effects 3..5 play for up to three bursts, and for kinds with the Bursts effect the matching
    // 0..2 too: BurstCount 2 gives effects 3, 0, 4, 1.
    for (int k = 0; k < object->BurstCount && k < 3; ++k) {
      StartOrDraw(object->Effects[3 + k]);
      if (hit_bursts) StartOrDraw(object->Effects[k]);
    }
    if (ObjectFamilyOf(type) == ObjectFamily::Creature)
      StartOrDraw(object->CreatureEffect);
    if (IsSpider(type)) StartOrDraw(object->SpiderEffect);
  }
}

void DrawClearedPlayField() {
  const float mx = MouseX();
  // Mouse x 80 gives (400 - 80) / 320 = 1, so shadows are drawn 11 pixels right; at x 400 the
  // shift is 0.
  ShadowShift = (400 - mx) / 320;
  AdvanceTemplateClocks();
  DrawBackgroundAndDecor();
  WrapDecor();
  DrawBat(Bat.Body, mx, kBatY, PowerUps.BatScale);
  ForEachLiveObject([](LevelObject& object) {
    // Objects below y 600 are marked dead first, so the drawing passes below skip them.
    if (object.Pos.y > 600) object.Alive = false;
  });
  ForEachLiveObject([](LevelObject& object) {
    // Spiders cast no shadow on the cleared field.
    if (!IsSpider(object.Type)) object.RenderShadow();
  });
  DrawBosses();
  ForEachLiveObject([](LevelObject& object) {
    if (!IsBossType(object.Type) && !IsSpider(object.Type)) object.Render();
  });
  // Bat.Box is refreshed at the drawn bat position before the capsules update.
  if (Bat.Body) Bat.Body->GetBounds(mx, kBatY, Bat.Box);
  UpdateCapsulesOnClearedField();  // caught, or falling, flying and landing
  DrawBallsUnlessLost();
  DrawHudItems();
}

void DrawFrozenPlayField() {
  ShadowShift = (400 - MouseX()) / 320;
  // The clocks keep running under the menus, so animations move while nothing else does.
  AdvanceAnimationClocks();
  DrawBackgroundAndDecor();
  WrapDecor();
  ForEachLiveObject(DrawShadow);
  DrawBosses();
  ForEachLiveObject([](LevelObject& object) {
    if (IsBossType(object.Type)) return;
    // Spiders are drawn turned towards the way they move, like their shadows.
    if (IsSpider(object.Type))
      object.RenderRotated(object.Velocity.Angle());
    else
      object.Render();
  });
  DrawBallsUnlessLost();
  DrawHudItems();
  DrawPowerUpTimers();
}
