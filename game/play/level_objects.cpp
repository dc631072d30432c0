/*
 * Builds, draws and destroys field objects from per-type templates. A template reads its object
 * file and, for kinds with shared animations, owns the state animations. Level objects copy
 * geometry and scoring from ObjectCatalog.Templates, then either create their own animations or
 * borrow the template's through StateAnimation and FirstAnimation. The state shown is MaxHitPoints
 * - HitPoints, so each lost hit point moves to the next animation. Destroy adjusts the clear
 * counter, scores, plays a sound and starts bursts, handing drops and type actions to the
 * DestroyConsequences callbacks; bomb bricks chain into objects in range.
 */
#include "game/play/level_objects.h"

#include <algorithm>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/sprite.h"
#include "game/play/assets.h"
#include "game/play/effects.h"
#include "game/play/level_sprites.h"
#include "game/play/object_file.h"

namespace {

constexpr uint32_t kShadowColor = 0x77000000;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr float kShadowOffset = 10;
constexpr int kAdditive = BlendMode::COLORMUL | BlendMode::ALPHAADD | BlendMode::NOZWRITE;

// Hit points from a file: 1..10 once read, 0 when the file had none.
int16_t KeptHitPoints(int16_t value, bool read) {
  // A file that stopped before field 7 gives 0; otherwise the value is clamped to
  // 1..kMaxObjectStates, e.g. 15 gives the maximum and 0 gives 1.
  if (!read) return 0;
  return static_cast<int16_t>(std::clamp<int>(value, 1, kMaxObjectStates));
}

Vector2 MoverVelocity(int type) {
  const float speed = KindOf(type).mover_speed;
  // The kind's single speed serves both axes.
  return {speed, speed};
}

bool HasBursts(int type) { return KindHas(type, KindEffect::Bursts); }

// Hit points before any object file's path field: the kind's rule over the
// value at hand (field 7, or the template's).
int16_t KindHitPoints(int type, int16_t value) {
  // One and Two fix the count whatever the file says; every other rule keeps the given value.
  switch (KindOf(type).hit_points) {
    case HitPointRule::One:
      return 1;
    case HitPointRule::Two:
      return 2;
    default:
      return value;
  }
}

TextureHandle StateTexture(int type, int state) {
  // An out-of-range type or state yields handle 0 instead of indexing outside the catalog.
  if (!IsObjectType(type) || state < 0 || state >= kMaxObjectStates) return 0;
  return ObjectCatalog.Textures[type][state];
}

}  // namespace

LevelObject::LevelObject(int16_t type, float x, float y, bool is_template) {
  Box.Clear();
  WebBox.Clear();
  // These are set before the type check, so an object of an unknown type still has defined values.
  WebPos = Vector2(-100, -100);
  PopupY = 580;
  PopupAlpha = 255;
  PathIndex = -1;
  Type = type;
  IsTemplate = is_template;
  if (!IsObjectType(type)) return;  // never created by the game; stays inert
  if (is_template)
    BuildTemplate();
  else
    BuildLevelObject(x, y);
  // Templates keep the position they were given; a FreezeBat template is raised 1 px and does not
  // fall, as level FreezeBats are in BuildLevelObject.
  if (is_template) {
    Pos = Vector2(x, y);
    if (type == ObjectType::FreezeBat) {
      Pos.y -= 1;
      FallSpeed = 0;
    }
  }
}

bool LevelObject::OwnsStateAnimations() const {
  // Shared means level objects borrow the template's animations; any other kind gives each level
  // object its own.
  return KindOf(Type).animations != StateAnimations::Shared;
}

void LevelObject::CreateStateAnimations(int states, bool centred, int mode) {
  // Counts beyond kMaxObjectStates are cut, and a count of 0 or less creates none.
  const int count = std::min(states, kMaxObjectStates);
  for (int s = 0; s < count; ++s) {
    Animation* a =
        new Animation(StateTexture(Type, s), Frames, FrameRate, 0, 0, Width, Height);
    if (centred) a->SetHotSpot(Width / 2, Height / 2);
    if (mode != AnimationMode::LOOP) a->SetMode(mode);
    a->Play();
    a->SetBlendMode(BlendMode::ALPHABLEND);
    Animations[s] = a;
  }
}

void LevelObject::BuildTemplate() {
  // Capsule templates get a font of their own, which the destructor frees.
  if (IsCapsuleType(Type)) Font = new BitmapFont("Data/font1.fnt");
  const ObjectFileFields f = ReadObjectFile(Type);
  Width = f.Width;
  Height = f.Height;
  Frames = f.Frames;
  // The file's rate is divided by 100 and truncated, e.g. 1250 becomes 12.
  FrameRate = static_cast<int16_t>(f.FrameRate / 100);
  Reserved = f.Reserved;

  // Bosses ignore the file's hit points: they get full kMaxObjectStates and one burst, and each
  // state slot holds a fresh animation of state 0's texture, so every damage state shows the same
  // image.
  if (IsBossType(Type)) {
    HitPoints = MaxHitPoints = kMaxObjectStates;
    BurstCount = 1;
    for (int s = 0; s < kMaxObjectStates; ++s) {
      Animation* a =
          new Animation(StateTexture(Type, 0), Frames, FrameRate, 0, 0, Width, Height);
      a->SetHotSpot(Width / 2, Height / 2);
      a->Play();
      a->SetBlendMode(BlendMode::ALPHABLEND);
      Animations[s] = a;
    }
    Alive = true;
    Speed = 100;
    return;
  }

  // Field 7 is clamped when the file reached it, then the kind's rule applies; e.g. a 6-field file
  // gives 2 under rule Two and 0 under the default rule.
  HitPoints = KindHitPoints(Type, KeptHitPoints(f.HitPoints, f.fields_read >= 7));
  // Shared kinds keep their animations on the template, one per hit point.
  if (!OwnsStateAnimations())
    CreateStateAnimations(HitPoints, false, AnimationMode::LOOP);

  Burst1Texture = f.Burst1Texture;
  Burst1Preset = f.Burst1Preset;
  // For capsules, the first burst-texture field holds the points per hit.
  if (IsCapsuleType(Type)) PointsPerHit = f.Burst1Texture;
  if (HasBursts(Type)) {
    Burst2Texture = f.Burst2Texture;
    Burst2Preset = f.Burst2Preset;
    BurstCount = f.BurstCount;
    PointsPerHit = f.PointsPerHit;
    PointsOnDestroy = f.PointsOnDestroy;
    // Path-file kinds take their speed from the file and, when it reached field 18, hit points of
    // at least 1 that override the earlier value.
    if (KindOf(Type).hit_points == HitPointRule::FromPathFile) {
      Speed = f.Speed;
      if (f.fields_read >= 18) HitPoints = std::max<int16_t>(f.PathHitPoints, 1);
    }
  }
  // MaxHitPoints is set after every override, so the shown state starts at 0.
  MaxHitPoints = HitPoints;
  Velocity = MoverVelocity(Type);
  Alive = true;
}

void LevelObject::BuildLevelObject(float x, float y) {
  // Each object adds its kind's weight to the clear counter; Destroy subtracts the same weight.
  PlayField.ObjectsToClear += ObjectClearWeight(Type);
  // When this is null, geometry keeps its defaults and hit points start from 0.
  const LevelObject* t = ObjectCatalog.Templates[Type];
  const ObjectKind& kind = KindOf(Type);

  if (kind.effects & KindEffect::Web) {
    WebReady = true;
    WebAnim = new Animation(GameAssets.WebTexture, 4, 16, 0, 0, 64, 64);
    WebAnim->SetHotSpot(32, 32);
    WebAnim->Play();
  }
  if (kind.effects & KindEffect::Glow) {
    GlowEffect = new ParticleEffect(35, 29);
    GlowEffect->Start();
  }
  if (kind.effects & KindEffect::RoamerTrails) {
    RoamerEffects[0] = new ParticleEffect(41, 43);
    RoamerEffects[1] = new ParticleEffect(48, 44);
    RoamerEffects[0]->Start();
    RoamerEffects[1]->Start();
  }
  if (kind.effects & KindEffect::SpiderDeath) SpiderEffect = new ParticleEffect(49, 48);
  if (kind.effects & KindEffect::CreatureDeath) CreatureEffect = new ParticleEffect(3, 3);

  if (t) {
    Width = t->Width;
    Height = t->Height;
    Frames = t->Frames;
    FrameRate = t->FrameRate;
    Reserved = t->Reserved;
  }
  Pos = Vector2(x, y);
  // Level objects start falling at speed 1; FreezeBats are set back to 0 below.
  FallSpeed = 1.0f;

  if (IsBossType(Type)) {
    HitPoints = MaxHitPoints = kMaxObjectStates;
    BurstCount = 1;
    // A boss fills all six effects with its kind's burst.
    for (ParticleEffect*& effect : Effects)
      effect = new ParticleEffect(kind.boss_burst_texture, kind.boss_burst_preset);
    if (Type == ObjectType::BlackHoleBoss) {
      // The black-hole boss first aims near the top right, e.g. width 160 gives (720, 95).
      Target = Vector2(800 - Width / 2, Height / 2 + 15);
      WebReady = true;
      Scale = 1.0f;
      Rotation = 0;
      Teleporting = false;
      BlackHoleSprite = new Sprite(GameAssets.BlackHoleTexture, 0, 0, 160, 160);
      BlackHoleSprite->SetHotSpot(80, 80);
      TeleportEffect = new ParticleEffect(41, 34);
      TeleportEffect->GetSprite()->SetBlendMode(kAdditive);
    } else if (Type == ObjectType::RoamingBoss) {
      Target = Vector2(400, 200);
    }
    Velocity = MoverVelocity(Type);
    Speed = 100;
  } else {
    // Non-boss hit points come from the template, then the kind's rule.
    HitPoints = KindHitPoints(Type, t ? t->HitPoints : 0);
    if (OwnsStateAnimations()) {
      CreateStateAnimations(HitPoints, kind.animations == StateAnimations::OwnCentred,
                            kind.animations == StateAnimations::OwnReversed
                                ? AnimationMode::REVERSE
                                : AnimationMode::LOOP);
    }
    if (IsCapsuleType(Type)) {
      PointsPerHit = t ? t->PointsPerHit : 0;
      // Capsules get a random speed between 100 and 200.
      Speed = GameEngine->Random_Float(100, 200);
    }
    if (HasBursts(Type) && t) {
      // Effects 0..2 carry the first burst and 3..5 the second; PlaceDestroyBursts and
      // StartDestroyBursts use only 3..5.
      for (int i = 0; i < 3; ++i)
        Effects[i] = new ParticleEffect(t->Burst1Texture, t->Burst1Preset);
      for (int i = 3; i < 6; ++i)
        Effects[i] = new ParticleEffect(t->Burst2Texture, t->Burst2Preset);
      BurstCount = t->BurstCount;
      PointsPerHit = t->PointsPerHit;
      PointsOnDestroy = t->PointsOnDestroy;
      if (kind.hit_points == HitPointRule::FromPathFile) {
        Speed = t->Speed;
        HitPoints = t->HitPoints;
      }
    }
    // Taken after the path-file override so the first shown state is 0.
    MaxHitPoints = HitPoints;
    if (Type == ObjectType::FreezeBat) {
      Pos.y -= 1;
      FallSpeed = 0;
    }
    Velocity = MoverVelocity(Type);
  }

  // The collision box is the first frame placed with its hot spot at Pos; e.g. a centred 64x32
  // frame at (100, 50) gives (68, 34)-(132, 66).
  if (const Animation* a = FirstAnimation()) {
    float hx, hy;
    a->GetHotSpot(&hx, &hy);
    Box = Rect(Pos.x - hx, Pos.y - hy, Pos.x - hx + a->GetWidth(),
               Pos.y - hy + a->GetHeight());
  }
  Alive = true;
}

LevelObject::~LevelObject() {
  // Level objects of shared kinds leave the animations alone, because the template deletes them.
  if (IsTemplate || OwnsStateAnimations()) {
    for (Animation*& a : Animations) {
      delete a;
      a = nullptr;
    }
  }
  delete Font;
  delete WebAnim;
  delete GlowEffect;
  for (ParticleEffect* e : RoamerEffects) delete e;
  delete CreatureEffect;
  delete SpiderEffect;
  for (ParticleEffect* e : Effects) delete e;
  delete BlackHoleSprite;
  delete TeleportEffect;
}

Animation* LevelObject::FirstAnimation() const {
  // Shared-kind level objects read from their template and get null when the type has none.
  if (OwnsStateAnimations() || IsTemplate) return Animations[0];
  const LevelObject* t = IsObjectType(Type) ? ObjectCatalog.Templates[Type] : nullptr;
  return t ? t->Animations[0] : nullptr;
}

Animation* LevelObject::StateAnimation() const {
  // Path movers always show state 0; others show one state per lost hit point, e.g. 3 of 5 left
  // shows state 2. Out-of-range states give null.
  const int state = IsPathMoverType(Type) ? 0 : MaxHitPoints - HitPoints;
  if (state < 0 || state >= kMaxObjectStates) return nullptr;
  if (OwnsStateAnimations() || IsTemplate) return Animations[state];
  const LevelObject* t = IsObjectType(Type) ? ObjectCatalog.Templates[Type] : nullptr;
  return t ? t->Animations[state] : nullptr;
}

void LevelObject::RenderBody(bool update) {
  Animation* a = StateAnimation();
  // The teleport sprite is drawn only on updating passes, beneath the body.
  if (Type == ObjectType::BlackHoleBoss && Teleporting && BlackHoleSprite && update)
    BlackHoleSprite->RenderTransformed(Pos.x, Pos.y, -Rotation / 6, 1.5f * Scale);
  if (!a) return;
  // Borrowed template animations are not advanced here, and a boss animation stays still until the
  // boss has taken damage.
  if (update && (OwnsStateAnimations() || (IsBossType(Type) && HitPoints < MaxHitPoints)))
    a->Update(FrameDelta);
  if (Type == ObjectType::BlackHoleBoss)
    a->RenderTransformed(Pos.x, Pos.y, Rotation, Scale);
  else
    a->Render(Pos.x, Pos.y);
}

void LevelObject::PlaceDestroyBursts() {
  if (!HasBursts(Type)) return;
  // Second bursts follow the box centre, or Pos for bosses, whose hot spot is centred.
  float cx = (Box.x1 + Box.x2) / 2, cy = (Box.y1 + Box.y2) / 2;
  if (IsBossType(Type)) {
    cx = Pos.x;
    cy = Pos.y;
  }
  // A BurstCount above 3 still moves only the three second-burst effects.
  const int count = std::min<int>(BurstCount, 3);
  for (int i = 0; i < count; ++i) {
    if (Effects[3 + i]) Effects[3 + i]->MoveTo(cx, cy, false);
  }
}

void LevelObject::RenderBossLifeBar(float x, float y, uint32_t color) {
  if (!LevelSprites.BossLifeSprite || MaxHitPoints <= 0) return;
  // Width scale is Width/70 times the hit-point fraction; e.g. width 140 at 3 of 10 gives 0.6.
  const float hscale =
      (Width / 70) * static_cast<float>(HitPoints) / static_cast<float>(MaxHitPoints);
  LevelSprites.BossLifeSprite->SetColor(color);
  LevelSprites.BossLifeSprite->RenderTransformed(x - Width / 2, y - Height / 2 - 5, 0,
                                                 hscale, 1);
  LevelSprites.BossLifeSprite->SetColor(kOpaqueWhite);
}

void LevelObject::Render() {
  const float cx = Pos.x + Width / 2, cy = Pos.y + Height / 2;
  if (GlowEffect) {
    GlowEffect->MoveTo(cx, cy, false);
    GlowEffect->UpdateAndRender();
  }
  for (ParticleEffect* e : RoamerEffects) {
    if (!e) continue;
    e->MoveTo(cx, cy, false);
    e->UpdateAndRender();
  }
  RenderBody(true);
  PlaceDestroyBursts();
  // The life bar is hidden while the black-hole boss teleports.
  if (IsBossType(Type) && !(Type == ObjectType::BlackHoleBoss && Teleporting))
    RenderBossLifeBar(Pos.x, Pos.y, kOpaqueWhite);
}

void LevelObject::RenderShadow() {
  Animation* a = StateAnimation();
  // Shadows sit 10 px plus ShadowShift to the right and 10 px down.
  const float sx = Pos.x + kShadowOffset + ShadowShift, sy = Pos.y + kShadowOffset;
  if (a) {
    a->SetColor(kShadowColor);
    if (Type == ObjectType::BlackHoleBoss)
      a->RenderTransformed(sx, sy, Rotation, Scale);
    else
      a->Render(sx, sy);
    // The color is set back to white because the animation may be shared with other objects of the
    // type.
    a->SetColor(kOpaqueWhite);
  }
  if (IsBossType(Type) && !(Type == ObjectType::BlackHoleBoss && Teleporting))
    RenderBossLifeBar(sx, sy, kShadowColor);
}

void LevelObject::RenderRotated(float angle) {
  Animation* a = StateAnimation();
  if (a) {
    // Borrowed template animations are not advanced here.
    if (OwnsStateAnimations()) a->Update(FrameDelta);
    a->RenderTransformed(Pos.x, Pos.y, angle, 1);
  }
  PlaceDestroyBursts();
}

void LevelObject::RenderRotatedShadow(float angle) {
  Animation* a = StateAnimation();
  if (!a) return;
  a->SetColor(kShadowColor);
  a->RenderTransformed(Pos.x + kShadowOffset + ShadowShift, Pos.y + kShadowOffset, angle,
                       1);
  a->SetColor(kOpaqueWhite);
}

bool LevelObject::RollBonusDrop(int16_t* capsule_type) {
  if (DropCount <= 0) return false;
  // A single roll of 0..100 against DropChance gates the drop. Each entry then rolls against its
  // own chance, and one passing entry is picked uniformly. When no entry passes, entry 0 drops.
  if (GameEngine->Random_Float(0, 100) > DropChance) return false;
  int candidates[kMaxDrops];
  int count = 0;
  const int entries = std::min<int>(DropCount, kMaxDrops);
  for (int i = 0; i < entries; ++i) {
    if (GameEngine->Random_Float(0, 100) <= DropChances[i]) candidates[count++] = i;
  }
  const int chosen = count > 0 ? candidates[GameEngine->Random_Int(0, count - 1)] : 0;
  *capsule_type = DropTypes[chosen];
  return true;
}

void LevelObject::StartDestroyBursts() {
  const float cx = Pos.x + Width / 2, cy = Pos.y + Height / 2;
  auto start = [this](int i, float x, float y) {
    if (Effects[i]) Effects[i]->StartAt(x, y);
  };
  // One burst starts at the place PlaceDestroyBursts set; two and three are spread along the upper
  // part of the object by sixths or quarters of its width; any other count starts none.
  switch (BurstCount) {
    case 1:
      if (Effects[3]) Effects[3]->Start();
      break;
    case 2:
      start(3, cx - Width / 6, cy - Height / 6);
      start(4, cx + Width / 6, cy - Height / 6);
      break;
    case 3:
      start(3, cx - Width / 4, cy - Height / 6);
      start(4, cx, cy - Height / 6);
      start(5, cx + Width / 4, cy - Height / 6);
      break;
    default:
      break;
  }
}

void LevelObject::Destroy(const DestroyConsequences& consequences) {
  PlayField.ObjectsToClear -= ObjectClearWeight(Type);
  const float x = Pos.x, y = Pos.y;
  // Capsules only score and play their hit sound; every other type rolls a drop, scores, sounds,
  // bursts and runs its type action.
  if (!IsCapsuleType(Type)) {
    int16_t drop;
    if (RollBonusDrop(&drop)) consequences.throw_drop(x, y, drop);
    AwardPoints(PointsOnDestroy);
    PlaySoundAtX(
        NumberedSound(IsObjectType(Type) ? ObjectCatalog.DestroySound[Type] : -1), x);
    StartDestroyBursts();
    consequences.type_action(*this);
  } else {
    AwardPoints(PointsPerHit);
    PlaySoundAtX(NumberedSound(ObjectCatalog.HitSound[Type]), x);
  }

  // Alive is cleared before BombBlast, so the chain skips this object and cannot come back into
  // it.
  Alive = false;
  if (Type == ObjectType::BombBrick) BombBlast(consequences);
  if (CreatureEffect) CreatureEffect->StartAt(x, y);
  if (SpiderEffect) SpiderEffect->StartAt(x, y);
}

void LevelObject::BombBlast(const DestroyConsequences& consequences) {
  const float cx = (Box.x1 + Box.x2) / 2, cy = (Box.y1 + Box.y2) / 2;
  // The blast box is a square reaching 1.5 widths from the centre in each direction, e.g. width 40
  // gives 120 by 120.
  const float reach = 1.5f * Width;
  Box = Rect(cx - reach, cy - reach, cx + reach, cy + reach);
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    LevelObject* other = PlayField.Objects[i];
    // Only living objects whose kind blasts reach are destroyed, and a bomb brick among them sets
    // off its own blast in turn.
    if (other && other->Alive && KindReaches(other->Type, Reach::Blast) &&
        other->Box.Overlaps(Box))
      other->Destroy(consequences);
  }
}
