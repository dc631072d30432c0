#include "game/play/behaviours.h"

#include "engine/toolkit/animation.h"
#include "engine/toolkit/fast_inv_sqrt.h"
#include "engine/toolkit/rect.h"
#include "engine/toolkit/vector2.h"
#include "game/play/ball_and_bat.h"
#include "game/play/bosses.h"
#include "game/play/capsules.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/object_destruction.h"

BehaviourStateRecord BehaviourState;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kPortalSound = 45;

// Bounds of the type template's first state animation at the object's
// position.
void BoxFromTemplate(LevelObject* object) {
  LevelObject* tmpl = ObjectCatalog.Templates[object->Type];
  Animation* first = tmpl ? tmpl->FirstAnimation() : nullptr;
  if (first) first->GetBounds(object->Pos.x, object->Pos.y, object->Box);
}

// Bounds of the object's own first state animation (creatures, spiders).
void BoxFromOwnAnimation(LevelObject* object) {
  if (Animation* first = object->Animations[0])
    first->GetBounds(object->Pos.x, object->Pos.y, object->Box);
}

// Creatures, spiders, the Roamer and the dropper stay within x 50..750,
// y 50..400, bouncing off the edges.
void KeepInWanderBox(LevelObject* object) {
  Vector2& pos = object->Pos;
  Vector2& velocity = object->Velocity;
  if (pos.x > 750) {
    pos.x = 750;
    velocity.x = -velocity.x;
  }
  if (pos.x < 50) {
    pos.x = 50;
    velocity.x = -velocity.x;
  }
  if (pos.y > 400) {
    pos.y = 400;
    velocity.y = -velocity.y;
  }
  if (pos.y < 50) {
    pos.y = 50;
    velocity.y = -velocity.y;
  }
}

// Types the Roamer passes through: capsules and the treasure box, portals,
// Roamers, droppers, creatures and spiders.
bool RoamerSpares(int type) { return KindSpares(type, Spare::Roamer); }

bool IsSliderStop(int type) { return KindReaches(type, Reach::SliderStop); }

}  // namespace

void MovePathMover(int index) {
  LevelObject* mover = PlayField.Objects[index];
  int list = mover->Type - ObjectType::PathMover;
  int count = PlayField.PathPointCounts[list];
  if (count > 0 && mover->PathIndex >= 0 && mover->PathIndex < count) {
    const Vector2* points = PlayField.PathPoints[list];
    int next = mover->PathIndex + 1 < count ? mover->PathIndex + 1 : 0;
    const Vector2 target = points[next];
    Vector2 p = mover->Pos;
    // The object file's speed is not used: movers run at 50 px/s. A mover
    // alone on its path aims at its own start and never moves.
    Vector2 d = target - p;
    d = d * FastInvSqrt(d.Dot(d));
    p += d * (50 * FrameDelta);
    Vector2 left = target - p;
    if (left.Dot(left) <= 1.0f) {
      p = target;
      mover->PathIndex = static_cast<int16_t>(next);
    }
    mover->Pos = p;
  }
  BoxFromTemplate(mover);
}

void MoveRoamer(int index) {
  LevelObject* roamer = PlayField.Objects[index];
  BoxFromTemplate(roamer);
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    LevelObject* other = PlayField.Objects[i];
    if (i == index || !other || !other->Alive || RoamerSpares(other->Type)) continue;
    if (!other->Box.Overlaps(roamer->Box)) continue;
    DestroyLevelObject(*other);
    // Reversed once per object: two in one frame keep the heading.
    roamer->Velocity.Rotate(kPi);
  }
  roamer->Pos += roamer->Velocity * FrameDelta;
  if (BehaviourState.RoamerTurnClock > 1) {
    roamer->Velocity.Rotate(GameEngine->Random_Float(-kPi, kPi));
    BehaviourState.RoamerTurnClock = 0;
  }
  KeepInWanderBox(roamer);
  // Every Roamer adds to the one clock.
  BehaviourState.RoamerTurnClock += FrameDelta;
}

void MoveCapsuleDropper(int index) {
  LevelObject* dropper = PlayField.Objects[index];
  // Off the field, so that nothing ever touches it.
  dropper->Box = Rect(900, 100, 901, 101);
  dropper->Pos += dropper->Velocity * FrameDelta;
  if (GameEngine->Random_Int(0, 19) < 1) dropper->Velocity.x = -dropper->Velocity.x;
  if (GameEngine->Random_Int(0, 19) < 1) dropper->Velocity.y = -dropper->Velocity.y;
  if (GameEngine->Random_Int(0, 1000) < 2)
    ThrowCapsule(dropper->Pos.x, dropper->Pos.y, ObjectType::TreasureCapsule);
  KeepInWanderBox(dropper);
}

void MoveCreature(int index) {
  LevelObject* creature = PlayField.Objects[index];
  bool big = creature->Type == ObjectType::BigCreature;
  BoxFromOwnAnimation(creature);
  creature->Pos += creature->Velocity * FrameDelta;
  if (GameEngine->Random_Int(0, 29) < 1) creature->Velocity.x = -creature->Velocity.x;
  if (GameEngine->Random_Int(0, 19) < (big ? 3 : 10))
    creature->Velocity.y = -creature->Velocity.y;
  // Faces its way: the picture looks left unmirrored.
  int state = big && creature->HitPoints < 2 ? 1 : 0;
  if (Animation* shown = creature->Animations[state])
    shown->SetFlip(creature->Velocity.x > 0, false);
  KeepInWanderBox(creature);
}

void MoveSpider(int index) {
  LevelObject* spider = PlayField.Objects[index];
  bool big = spider->Type == ObjectType::BigSpider;
  float now = GameEngine->Timer_GetTime();
  Animation* walk = spider->Animations[0];
  BoxFromOwnAnimation(spider);
  Vector2 before = spider->Pos;
  spider->Pos += spider->Velocity * FrameDelta;
  if (GameEngine->Random_Int(0, 100) < 1) {
    if (walk) walk->Stop();
    spider->PauseEnd = now + 1.0f;
  }
  bool standing = walk && !walk->IsPlaying();
  if (standing) {
    spider->Pos = before;
    // Only while playing and ready is the chance drawn at all, so BallLost
    // and a web in flight use up no random numbers.
    if (ScreenState == Screen::Playing && spider->WebReady &&
        GameEngine->Random_Float(0, 5000) < 40) {
      spider->WebPos = spider->Pos;
      spider->WebTarget = Vector2(Bat.Pos.x, 570);
      spider->WebDir = spider->WebTarget - spider->WebPos;
      spider->WebDir.Normalize();
      spider->WebReady = false;
    }
  }

  // The web flies on every frame, shot or not.
  spider->WebPos += spider->WebDir * (250 * FrameDelta);
  if (Animation* web = spider->WebAnim) {
    web->Update(FrameDelta);
    float x = spider->WebPos.x, y = spider->WebPos.y;
    if (big)
      web->GetBounds(x, y, spider->WebBox);
    else
      web->GetTransformedBounds(x, y, 0, 0.75f, 0.75f, spider->WebBox);
    float scale = big ? 1.0f : 0.75f;
    web->SetColor(0x77000000);
    web->RenderTransformed(x + 10 + ShadowShift, y + 10, 0, scale);
    web->SetColor(0xFFFFFFFF);
    if (big)
      web->Render(x, y);
    else
      web->RenderTransformed(x, y, 0, 0.75f);
  }
  if (ScreenState == Screen::Playing && spider->WebBox.Overlaps(Bat.Box)) {
    // A second web keeps the first anchor and only extends the hold.
    if (!PowerUps.BatWebbed) {
      PowerUps.WebAnchorX = Bat.Pos.x;
      PowerUps.BatWebbed = true;
    }
    PowerUps.BatWebbedEnd = now + 1.4f;
    spider->WebPos.y = 900;
  }
  if (spider->WebPos.y > 800) spider->WebReady = true;

  if (walk && now > spider->PauseEnd && !walk->IsPlaying()) walk->Resume();

  if (GameEngine->Random_Int(0, 1000) < 1) spider->Velocity.x = -spider->Velocity.x;
  if (GameEngine->Random_Int(0, 500) < 5) spider->Velocity.y = -spider->Velocity.y;
  KeepInWanderBox(spider);
}

void MoveSlider(int index) {
  LevelObject* slider = PlayField.Objects[index];
  bool right = slider->Type == ObjectType::SliderRight;
  slider->Pos.x += (right ? 200 : -200) * FrameDelta;
  BoxFromTemplate(slider);
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    LevelObject* other = PlayField.Objects[i];
    if (i == index || !other || !other->Alive) continue;
    if (!other->Box.Overlaps(slider->Box)) continue;
    if (IsSliderStop(other->Type)) {
      // Stops against the brick; the box follows on the next frame.
      slider->Pos.x = right ? other->Pos.x - slider->Width : other->Pos.x + other->Width;
    } else if (IsFragileType(other->Type)) {
      DestroyLevelObject(*other);  // crushed
    }
  }
}

void UpdateObjectBehaviour(int index) {
  LevelObject* object = PlayField.Objects[index];
  if (!object || !object->Alive) return;
  int type = object->Type;
  // In the order the kinds are tested.
  if (IsPathMoverType(type))
    MovePathMover(index);
  else if (IsCapsuleType(type) && type != ObjectType::FreezeBat)
    MoveCapsule(*object);
  else if (type == ObjectType::Roamer)
    MoveRoamer(index);
  else if (type == ObjectType::CapsuleDropper)
    MoveCapsuleDropper(index);
  else if (type == ObjectType::Creature || type == ObjectType::BigCreature)
    MoveCreature(index);
  else if (type == ObjectType::Spider || type == ObjectType::BigSpider)
    MoveSpider(index);
  else if (type == ObjectType::FreezeBat)
    MoveFreezeBatCapsule(*object);
  else if (IsBossType(type))
    UpdateBoss(index);  // only while playing
  else if (type == ObjectType::SliderRight || type == ObjectType::SliderLeft)
    MoveSlider(index);
}

void DrawObjectInPass(int index) {
  LevelObject* object = PlayField.Objects[index];
  int type = object->Type;
  if (type == ObjectType::Spider || type == ObjectType::BigSpider)
    object->RenderRotated(object->Velocity.Angle());
  else if (!IsBossType(type))
    object->Render();
}

void RearmTreasureBox() {
  if (BehaviourState.TreasureBoxIndex < 0 ||
      BehaviourState.TreasureBoxIndex >= PlayField.ObjectCount)
    return;
  if (!(GameEngine->Timer_GetTime() > PlayField.TreasureBoxRearmTime)) return;
  LevelObject* box = PlayField.Objects[BehaviourState.TreasureBoxIndex];
  // A square of the box's width: its height does not enter.
  if (box)
    box->Box.SetAround(box->Pos.x + box->Width / 2, box->Pos.y + box->Height / 2,
                       box->Width / 2);
  BehaviourState.TreasureBoxIndex = -1;
}

void UpdatePortalJump() {
  float now = GameEngine->Timer_GetTime();
  if (PlayField.PortalJumpTime != 0 && now >= PlayField.PortalJumpTime) {
    // A ball that died meanwhile is still moved; nothing else follows.
    int slot = PlayField.PortalBall;
    if (slot >= 0 && slot < PlayField.BallSlots && PlayField.Balls[slot])
      PlayField.Balls[slot]->Pos =
          Vector2(PlayField.PortalTargetX, PlayField.PortalTargetY);
    PlayField.PortalLockout = true;
    BehaviourState.PortalLockoutEnd = now + 0.5f;
    PlayField.PortalJumpTime = 0;
    GameEngine->Effect_Play(GameAssets.Sounds[kPortalSound]);
  }
  if (now >= BehaviourState.PortalLockoutEnd) PlayField.PortalLockout = false;
}

void DrawWebThreads() {
  if (!PowerUps.BatWebbed) return;
  struct Thread {
    float k, y1, y2;
  };
  static const Thread kThreads[] = {
      {64, 599, 572}, {64, 600, 573}, {41, 599, 576}, {41, 600, 577},
      {40, 599, 583}, {40, 600, 584}, {40, 599, 591}, {40, 600, 592},
  };
  float anchor = PowerUps.WebAnchorX, bat = Bat.Pos.x, s = PowerUps.BatScale;
  for (const Thread& t : kThreads)
    GameEngine->Gfx_DrawLine(anchor - 144 * s, t.y1, bat - t.k * s, t.y2, 0xFFFFFFFF,
                             0.5f);
  for (const Thread& t : kThreads)
    GameEngine->Gfx_DrawLine(anchor + 144 * s, t.y1, bat + t.k * s, t.y2, 0xFFFFFFFF,
                             0.5f);
}

void ResetBehavioursForLevel() { BehaviourState = {}; }

void ResetBehaviourState() { ResetBehavioursForLevel(); }
