// Everything on the play field that is not a ball, shot, lizard, egg or
// flying object is a LevelObject: bricks, capsules, portals, the treasure
// box, creatures, spiders, bosses, path movers. Each type 3..142 has one
// object file ("objects/NN.dat"), read at start-up into a template; level
// objects copy their type's template. One record serves both.
//
// Offers: LevelObject, the consequences its destruction starts
// (DestroyConsequences), the templates' load and free. Depends on the shared
// records, the level's sprites and the object-file reader (object_file.h).
#pragma once

#include <stdint.h>

#include <string>

#include "engine/toolkit/rect.h"
#include "engine/toolkit/vector2.h"
#include "game/play/game_state.h"

class Animation;
class Sprite;
class BitmapFont;
class ParticleEffect;

constexpr int kObjectEffects = 6;
constexpr int kMaxDrops = 10;

class LevelObject;

// What the destruction of an object sets off beyond the object itself: the
// bonus drop's capsule thrown, and the type's own action (a capsule tossed,
// an event started, a lizard released). The rules above the field fill it
// in (object_destruction.h), so the object stays below them.
struct DestroyConsequences {
  void (*throw_drop)(float x, float y, int16_t capsule_type);
  void (*type_action)(const LevelObject& object);
};

class LevelObject {
 public:
  // A template (reads the object file) or a level object (copies the type's
  // template). Only types 3..142 may be created.
  LevelObject(int16_t type, float x, float y, bool is_template);
  ~LevelObject();
  LevelObject(const LevelObject&) = delete;
  LevelObject& operator=(const LevelObject&) = delete;

  void Render();
  void RenderShadow();
  // For the types that turn (24, 25, 99..102).
  void RenderRotated(float angle);
  void RenderRotatedShadow(float angle);
  // Removes the object from play, starting each consequence at its step;
  // the caller checks Alive first. Play destroys through DestroyLevelObject.
  void Destroy(const DestroyConsequences& consequences);
  // The bonus-drop roll: true when something drops, with its capsule type.
  bool RollBonusDrop(int16_t* capsule_type);

  // The animation that shows the current state: the object's own or its
  // template's; null when there is none (a missing object file).
  Animation* StateAnimation() const;
  // The first state animation, which gives boxes; null when there is none.
  Animation* FirstAnimation() const;

  ParticleEffect* Effects[kObjectEffects] = {};
  Animation* Animations[kMaxObjectStates] = {};
  Sprite* BlackHoleSprite = nullptr;
  bool IsTemplate = false;
  int16_t Burst1Texture = 0, Burst1Preset = 0, Burst2Texture = 0, Burst2Preset = 0;
  ParticleEffect* RoamerEffects[2] = {};
  ParticleEffect* GlowEffect = nullptr;
  bool Teleporting = false;
  float Alpha = 0;
  ParticleEffect* TeleportEffect = nullptr;
  Vector2 TeleportFrom;
  float Scale = 0;
  float Rotation = 0;
  Vector2 TeleportTo;
  ParticleEffect* CreatureEffect = nullptr;
  ParticleEffect* SpiderEffect = nullptr;
  BitmapFont* Font = nullptr;
  float PopupY = 0;
  int16_t PopupAlpha = 0;
  Rect Box;
  bool Alive = false;
  int16_t DropTypes[kMaxDrops] = {};
  int16_t DropCount = 0;
  float DropChance = 0;
  float DropChances[kMaxDrops] = {};
  int16_t Type = 0;
  int16_t Reserved = 0;
  int16_t HitPoints = 0;
  int16_t MaxHitPoints = 0;
  int16_t Frames = 0;
  int16_t FrameRate = 0;  // frames per second
  int16_t BurstCount = 0;
  int16_t PointsPerHit = 0;
  int16_t PointsOnDestroy = 0;
  int16_t PathIndex = -1;
  float Speed = 0;
  Vector2 Pos;
  float FallSpeed = 0;
  float Width = 0, Height = 0;
  bool Thrown = false, ThrownUp = false;
  Vector2 Velocity;
  Vector2 Heading, Target, WorkPos;
  Vector2 WebTarget;
  Vector2 WebPos;
  Vector2 WebDir;
  float PauseEnd = 0;
  float FlightT = 0, FlightHeight = 0, FlightStartX = 0, FlightY0 = 0, FlightStart = 0,
        FlightDir = 0, FlightXDir = 0, FlightSpeed = 0;
  bool WebReady = false;
  bool StraightFall = false;
  Animation* WebAnim = nullptr;
  Rect WebBox;

 private:
  bool OwnsStateAnimations() const;
  void CreateStateAnimations(int states, bool centred, int mode);
  void BuildTemplate();
  void BuildLevelObject(float x, float y);
  void RenderBody(bool update);
  void PlaceDestroyBursts();
  void RenderBossLifeBar(float x, float y, uint32_t color);
  void StartDestroyBursts();
  void BombBlast(const DestroyConsequences& consequences);
};

// One template per type 3..142, each after a loading frame.
void LoadObjectTemplates();
void FreeObjectTemplates();
