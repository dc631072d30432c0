// The kinds of level objects, types 3..142, in one table: per kind its
// family, what it counts toward clearing the level, where its hit points
// come from, what its object file holds, what a level object of the kind
// builds, what its destruction sets off, what catching it does, and which
// rules of play reach it or pass it by. Code that behaves by kind reads the
// table; code stays only where a kind truly acts on its own.
//
// Offers: the ObjectType names, ObjectFamily, the kind record ObjectKind
// with its table ObjectKinds and KindOf, the type predicates, ObjectFamilyOf
// and ObjectClearWeight. Depends on the standard library only.
#pragma once

#include <stdint.h>

#include <array>

// Kinds of level objects (LevelObject::Type). Ordinary bricks have no names.
namespace ObjectType {
constexpr int16_t First = 3;
constexpr int16_t Last = 142;
constexpr int16_t SteelBrick = 24;
constexpr int16_t SteelBrick2 = 25;
constexpr int16_t CapsuleTossBrick = 33;  // tosses capsule 81
constexpr int16_t BonusDispenser = 34;
constexpr int16_t SliderRight = 43;
constexpr int16_t BombBrick = 44;
constexpr int16_t SliderLeft = 45;
constexpr int16_t RainBrick = 48;
constexpr int16_t MultiBallBrick = 53;
constexpr int16_t StarBurstBrick = 54;
constexpr int16_t RockFallBrick = 55;
constexpr int16_t FlyingObjectBrick = 56;
constexpr int16_t CreatureBrick = 61;
constexpr int16_t CapsuleTossBrick2 = 63;  // tosses capsule 79
constexpr int16_t CapsuleTossBrick3 = 64;  // tosses capsule 80
constexpr int16_t HatchBrick = 65;         // 65..67
constexpr int16_t HatchBrickLast = 67;
constexpr int16_t PointsCapsule = 71;    // stands in for an invalid capsule type
constexpr int16_t TreasureCapsule = 72;  // what the treasure box throws
constexpr int16_t ExtraLife = 73;
constexpr int16_t LightningGun = 74;
constexpr int16_t LoseBall = 75;
constexpr int16_t WideBat = 76;
constexpr int16_t PlasmaGun = 77;
constexpr int16_t StickyBat = 78;
constexpr int16_t NarrowBat = 84;
constexpr int16_t FlyingObjectStrike = 85;
constexpr int16_t MultiBall = 86;
constexpr int16_t Floor = 87;
constexpr int16_t SmallBall = 88;
constexpr int16_t BigBall = 89;
constexpr int16_t SlowBall = 90;
constexpr int16_t FastBall = 91;
constexpr int16_t FreezeBat = 92;
constexpr int16_t Fireball = 93;
constexpr int16_t BallGun = 94;
constexpr int16_t RockFall = 95;
constexpr int16_t TreasureBox = 96;
constexpr int16_t Portal = 97;
constexpr int16_t Portal2 = 98;
constexpr int16_t Creature = 99;
constexpr int16_t BigCreature = 100;
constexpr int16_t Spider = 101;
constexpr int16_t BigSpider = 102;
constexpr int16_t BlackHoleBoss = 103;
constexpr int16_t SpawnerBoss = 104;
constexpr int16_t RoamingBoss = 105;
constexpr int16_t ThrowerBoss = 106;
constexpr int16_t PathMover = 107;  // 107..112
constexpr int16_t Roamer = 113;
constexpr int16_t CapsuleDropper = 114;
constexpr int16_t FragileObject = 132;  // 132..136
constexpr int16_t FragileObjectLast = 136;
constexpr int16_t LizardNest = 142;
}  // namespace ObjectType

// Object types that share a behaviour.
enum class ObjectFamily : int16_t {
  None,  // 0..2 and 143 on: no object file, never created
  Brick,
  SteelBrick,
  BonusDispenser,
  Slider,
  BombBrick,
  EventBrick,
  MultiBallBrick,
  HatchBrick,
  Capsule,
  TreasureBox,
  Portal,
  Creature,
  Spider,
  Boss,
  PathMover,
  Roamer,
  CapsuleDropper,
  FragileObject,
};

// Where an object's hit points (also its picture states) come from.
enum class HitPointRule : uint8_t {
  None,
  FromFile,      // field 7
  One,           // always 1
  Two,           // field 7 is read, then 2 whatever it said
  Ten,           // the bosses' 10
  FromPathFile,  // field 18 when read (at least 1), field 7 otherwise
};

// The fields an object file holds, by number.
enum class ObjectFileLayout : uint8_t {
  None,
  Short,     // 1..6, 8 and 9
  Wanderer,  // 1..9
  Boss,      // 1..6
  Full,      // 1..16
  Path,      // 1..18
};

// Whose state animations a level object draws.
enum class StateAnimations : uint8_t {
  Shared,       // its template's
  Own,          // its own, made like a template's
  OwnCentred,   // its own, hot spot in the middle
  OwnReversed,  // its own, played in reverse
};

// What a level object builds at creation, beside its pictures.
namespace KindEffect {
constexpr uint8_t Bursts = 1 << 0;  // six burst effects (the bosses': a fixed pair)
constexpr uint8_t Glow = 1 << 1;    // a glow that follows it
constexpr uint8_t RoamerTrails = 1 << 2;
constexpr uint8_t Web = 1 << 3;            // a web to shoot, ready at once
constexpr uint8_t SpiderDeath = 1 << 4;    // started where it dies
constexpr uint8_t CreatureDeath = 1 << 5;  // started where it dies
}  // namespace KindEffect

// What the destruction of an object sets off as its kind's own action.
enum class DestroyAction : uint8_t {
  None,
  TossCapsule,            // the kind's capsule tossed up from its corner
  TossCapsuleFromMiddle,  // the same from 10 px left of its top middle
  Rain,
  StarBurst,
  RockFall,
  FlyingObject,
  Lizard,  // released at its middle height
};

// What catching a capsule of the kind does before its points and sound;
// `amount` in the kind says how much where the effect takes a number.
enum class CapsuleEffect : uint8_t {
  None,  // not a capsule
  Points,
  ExtraLife,
  LightningGun,  // `amount` rounds, as for the other guns
  LoseBall,
  BatWidth,  // `amount` more width, within 0.25..2.25
  PlasmaGun,
  StickyBat,  // for `amount` seconds, as are the timed effects below
  FlyingObjectStrike,
  MultiBall,
  Floor,
  SmallBall,
  BigBall,
  SlowBall,  // `amount` slower, never below 150
  FastBall,  // `amount` faster, never above 600
  FreezeBat,
  Fireball,
  BallGun,
  RockFall,
};

// What a ball's contact does to an object of the kind beside the bounce;
// all but Damage take no damage.
enum class BallContact : uint8_t {
  Damage,          // hit points off, destroyed when they run out
  None,            // nothing at all
  TreasureBox,     // two capsules thrown, out of reach for a moment
  Destroyed,       // counted and destroyed at once
  CreatureBrick,   // counted and destroyed, then creatures set free
  Hatch,           // counted and destroyed, then replaced by what it hatches
  Bomb,            // destroyed, uncounted
  Slider,          // pushed a pixel, crushing what it meets
  BonusDispenser,  // its drop table rolled
  Steel,           // sparks, or destroyed by a fireball
  Portal,          // the ball goes on from another portal
};

// Rules of play that act on an object of the kind.
namespace Reach {
constexpr uint16_t Blast = 1 << 0;           // a bomb's blast destroys it
constexpr uint16_t SliderCrush = 1 << 1;     // a slider a ball pushes crushes it
constexpr uint16_t SliderStop = 1 << 2;      // a moving slider stops against it
constexpr uint16_t CapsuleRest = 1 << 3;     // a falling capsule lands on it
constexpr uint16_t FreezeBatHang = 1 << 4;   // a falling FreezeBat capsule hangs from it
constexpr uint16_t ShotsAbsorbed = 1 << 5;   // a shot ends on it without effect
constexpr uint16_t FireballBounce = 1 << 6;  // even a fireball bounces off it
}  // namespace Reach

// Rules of play that pass an object of the kind by.
namespace Spare {
constexpr uint16_t Roamer = 1 << 0;    // the Roamer flies through it
constexpr uint16_t Events = 1 << 1;    // rain, star burst, rocks, flying object
constexpr uint16_t EggBurst = 1 << 2;  // a lizard egg's burst
constexpr uint16_t Weapons = 1 << 3;   // the beam and the shots
constexpr uint16_t Beam = 1 << 4;      // the beam only, beside Weapons
constexpr uint16_t Ball = 1 << 5;      // a ball passes through, never bouncing
}  // namespace Spare

struct ObjectKind {
  ObjectFamily family = ObjectFamily::None;
  int8_t clear_weight = 0;  // added to PlayField.ObjectsToClear: 0, 1, or 6
  HitPointRule hit_points = HitPointRule::None;
  ObjectFileLayout file = ObjectFileLayout::None;
  StateAnimations animations = StateAnimations::Shared;
  uint8_t effects = 0;  // KindEffect bits
  // Bosses: the particle texture and preset of all six burst effects.
  int8_t boss_burst_texture = 0, boss_burst_preset = 0;
  int16_t mover_speed = 0;        // both components of a mover's starting velocity
  int16_t fixed_sound = -1;       // hit and destroy sound whatever the file says
  bool thrown_as_itself = false;  // a capsule spawned as this type stays it
  DestroyAction destroy = DestroyAction::None;
  int16_t tossed_capsule = 0;  // for the toss actions
  int16_t hatched = 0;         // what a hatch brick a ball opens is replaced by
  BallContact ball_contact = BallContact::Damage;
  CapsuleEffect capsule = CapsuleEffect::None;
  float amount = 0;
  uint16_t reached_by = 0;  // Reach bits
  uint16_t spared_by = 0;   // Spare bits
};

constexpr int kObjectKindSlots = ObjectType::Last + 1;  // indexed by type
// Entries 0..2 are the None kind, as is every type outside 3..142.
extern const std::array<ObjectKind, kObjectKindSlots> ObjectKinds;

// True for 3..142, the types with an object file and a template.
inline bool IsObjectType(int type) {
  return type >= ObjectType::First && type <= ObjectType::Last;
}
inline const ObjectKind& KindOf(int type) {
  return ObjectKinds[IsObjectType(type) ? type : 0];
}
inline bool KindReaches(int type, uint16_t rule) {
  return (KindOf(type).reached_by & rule) != 0;
}
inline bool KindSpares(int type, uint16_t rule) {
  return (KindOf(type).spared_by & rule) != 0;
}
inline bool KindHas(int type, uint8_t effect) {
  return (KindOf(type).effects & effect) != 0;
}

inline ObjectFamily ObjectFamilyOf(int type) { return KindOf(type).family; }
inline bool IsCapsuleType(int type) {
  return ObjectFamilyOf(type) == ObjectFamily::Capsule;
}
inline bool IsBossType(int type) { return ObjectFamilyOf(type) == ObjectFamily::Boss; }
inline bool IsPathMoverType(int type) {
  return ObjectFamilyOf(type) == ObjectFamily::PathMover;
}
inline bool IsFragileType(int type) {
  return ObjectFamilyOf(type) == ObjectFamily::FragileObject;
}
// What an object of the type adds to PlayField.ObjectsToClear when created
// and takes off when destroyed: 0, 1, or 6 for a boss.
inline int ObjectClearWeight(int type) { return KindOf(type).clear_weight; }
