/*
 * Builds, at compile time, the table of object kinds by type. It starts from a few base kinds and
 * uses small helpers that copy a kind and change some of its fields. A list of type ranges is then
 * applied in order, so a narrow row written after a wide one wins. Types that no row names keep a
 * default-constructed kind, and ObjectKinds holds the finished table.
 */
#include "game/play/object_kinds.h"

namespace {

// What reaches every brick that stands in the field's grid.
constexpr uint16_t kBrickReach = Reach::Blast | Reach::SliderCrush | Reach::SliderStop |
                                 Reach::CapsuleRest | Reach::FreezeBatHang;
// What reaches the things that move about.
constexpr uint16_t kMoverReach = Reach::Blast | Reach::SliderCrush | Reach::FreezeBatHang;

// Plain brick: clear weight 1, hit points from the object file, full file layout, burst effects
// and every brick reach.
constexpr ObjectKind kBrick = {
    .family = ObjectFamily::Brick,
    .clear_weight = 1,
    .hit_points = HitPointRule::FromFile,
    .file = ObjectFileLayout::Full,
    .effects = KindEffect::Bursts,
    .reached_by = kBrickReach,
};

// Base of every capsule: one hit point, short file layout, caught for points, and spared by
// roamers, events, egg bursts and weapons.
constexpr ObjectKind kPointsCapsule = {
    .family = ObjectFamily::Capsule,
    .hit_points = HitPointRule::One,
    .file = ObjectFileLayout::Short,
    .thrown_as_itself = true,
    .capsule = CapsuleEffect::Points,
    .spared_by = Spare::Roamer | Spare::Events | Spare::EggBurst | Spare::Weapons,
};

// Base of types 99 and 100: moves at 250, plays fixed sound 54 and is thrown as itself.
constexpr ObjectKind kCreature = {
    .family = ObjectFamily::Creature,
    .hit_points = HitPointRule::FromFile,
    .file = ObjectFileLayout::Wanderer,
    .animations = StateAnimations::Own,
    .effects = KindEffect::CreatureDeath,
    .mover_speed = 250,
    .fixed_sound = 54,
    .thrown_as_itself = true,
    .reached_by = kMoverReach,
    .spared_by = Spare::Roamer,
};

// Spiders 101 and 102 leave webs, are drawn centred and move at 70.
constexpr ObjectKind kSpider = {
    .family = ObjectFamily::Spider,
    .hit_points = HitPointRule::FromFile,
    .file = ObjectFileLayout::Wanderer,
    .animations = StateAnimations::OwnCentred,
    .effects = KindEffect::Web | KindEffect::SpiderDeath,
    .mover_speed = 70,
    .fixed_sound = 2,
    .thrown_as_itself = true,
    .reached_by = kMoverReach,
    .spared_by = Spare::Roamer,
};

// Bosses have clear weight 6, ten hit points and the boss file layout (fields 1..6), and fireballs
// bounce off them.
constexpr ObjectKind kBoss = {
    .family = ObjectFamily::Boss,
    .clear_weight = 6,
    .hit_points = HitPointRule::Ten,
    .file = ObjectFileLayout::Boss,
    .effects = KindEffect::Bursts,
    .boss_burst_texture = 0,
    .boss_burst_preset = 3,
    .fixed_sound = 2,
    .reached_by = kMoverReach | Reach::FireballBounce,
};

// Base of the roamer and the capsule dropper: no ball contact, and spared by roamers, events,
// weapons and the ball. Each use sets its family through Family.
constexpr ObjectKind kWanderingHazard = {
    .hit_points = HitPointRule::FromFile,
    .file = ObjectFileLayout::Full,
    .effects = KindEffect::Bursts,
    .mover_speed = 100,
    .ball_contact = BallContact::None,
    .spared_by = Spare::Roamer | Spare::Events | Spare::Weapons | Spare::Ball,
};

// Copy of kind with a new family and clear weight.
constexpr ObjectKind Family(ObjectKind kind, ObjectFamily family, int clear_weight) {
  kind.family = family;
  kind.clear_weight = static_cast<int8_t>(clear_weight);
  return kind;
}

// Copy of kind whose destruction starts action; capsule is the type tossed, 0 when none is given.
constexpr ObjectKind Destroys(ObjectKind kind, DestroyAction action,
                              int16_t capsule = 0) {
  kind.destroy = action;
  kind.tossed_capsule = capsule;
  return kind;
}

// Brick in the hatch family that hatches the given type on ball contact.
constexpr ObjectKind Hatches(int16_t type) {
  ObjectKind kind = Family(kBrick, ObjectFamily::HatchBrick, 1);
  kind.hatched = type;
  kind.ball_contact = BallContact::Hatch;
  return kind;
}

// Points capsule with its own catch effect and amount; the sticky bat capsule, 78, has amount 20.
constexpr ObjectKind Catch(CapsuleEffect effect, float amount = 0) {
  ObjectKind kind = kPointsCapsule;
  kind.capsule = effect;
  kind.amount = amount;
  return kind;
}

// Two hit points and a new speed: type 100 moves at 200 instead of 250, and type 102 at 50 instead
// of 70.
constexpr ObjectKind Bigger(ObjectKind kind, int16_t mover_speed) {
  kind.hit_points = HitPointRule::Two;
  kind.mover_speed = mover_speed;
  return kind;
}

// Boss with its own burst texture, preset and speed. The speed defaults to 0, so among the rows
// only type 106 gets one, 100.
constexpr ObjectKind BossBursts(int8_t texture, int8_t preset, int16_t mover_speed = 0) {
  ObjectKind kind = kBoss;
  kind.boss_burst_texture = texture;
  kind.boss_burst_preset = preset;
  kind.mover_speed = mover_speed;
  return kind;
}

// Steel: clear weight 0, its own animations played reversed, steel ball contact, and shots are
// absorbed.
constexpr ObjectKind kSteelBrick = [] {
  ObjectKind kind = Family(kBrick, ObjectFamily::SteelBrick, 0);
  kind.animations = StateAnimations::OwnReversed;
  kind.ball_contact = BallContact::Steel;
  kind.reached_by |= Reach::ShotsAbsorbed;
  return kind;
}();

// The dispenser and the sliders stand in the grid, but events, egg bursts
// and the beam pass them by.
constexpr ObjectKind kBonusDispenser = [] {
  ObjectKind kind = Family(kBrick, ObjectFamily::BonusDispenser, 0);
  kind.ball_contact = BallContact::BonusDispenser;
  kind.reached_by |= Reach::FireballBounce;
  kind.spared_by = Spare::Events | Spare::EggBurst | Spare::Beam;
  return kind;
}();

// Built on the dispenser, so a slider keeps its spares and fireball bounce and adds shot
// absorption.
constexpr ObjectKind kSlider = [] {
  ObjectKind kind = Family(kBonusDispenser, ObjectFamily::Slider, 0);
  kind.ball_contact = BallContact::Slider;
  kind.reached_by |= Reach::ShotsAbsorbed;
  return kind;
}();

constexpr ObjectKind kEventBrick = [] {
  ObjectKind kind = Family(kBrick, ObjectFamily::EventBrick, 1);
  kind.ball_contact = BallContact::Destroyed;
  return kind;
}();

// Event brick with the creature brick's ball contact; family and clear weight stay the event
// brick's.
constexpr ObjectKind kCreatureBrick = [] {
  ObjectKind kind = kEventBrick;
  kind.ball_contact = BallContact::CreatureBrick;
  return kind;
}();

constexpr ObjectKind kBombBrick = [] {
  ObjectKind kind = Family(kBrick, ObjectFamily::BombBrick, 1);
  kind.ball_contact = BallContact::Bomb;
  return kind;
}();

// The last two bricks hold no capsule on top.
constexpr ObjectKind kBrickWithoutRest = [] {
  ObjectKind kind = kBrick;
  // The cast keeps the inverted mask within 16 bits, since ~ alone yields an int.
  kind.reached_by &= static_cast<uint16_t>(~Reach::CapsuleRest);
  return kind;
}();

// Built from the capsule but not thrown and catching nothing; spared only by roamers, egg bursts
// and the ball.
constexpr ObjectKind kTreasureBox = [] {
  ObjectKind kind = Family(kPointsCapsule, ObjectFamily::TreasureBox, 0);
  kind.thrown_as_itself = false;
  kind.capsule = CapsuleEffect::None;
  kind.ball_contact = BallContact::TreasureBox;
  kind.spared_by = Spare::Roamer | Spare::EggBurst | Spare::Ball;
  return kind;
}();

// Adds the ball to the capsule's spares, so a portal is spared by roamers, events, egg bursts,
// weapons and the ball.
constexpr ObjectKind kPortal = [] {
  ObjectKind kind = Family(kPointsCapsule, ObjectFamily::Portal, 0);
  kind.thrown_as_itself = false;
  kind.capsule = CapsuleEffect::None;
  kind.ball_contact = BallContact::Portal;
  kind.spared_by |= Spare::Ball;
  return kind;
}();

// Points capsule whose effect is a glow, used for types 82 and 83.
constexpr ObjectKind kGlowingCapsule = [] {
  ObjectKind kind = kPointsCapsule;
  kind.effects = KindEffect::Glow;
  return kind;
}();

// Path movers take hit points from the path fields and use mover reach, losing slider stops and
// capsule rests.
constexpr ObjectKind kPathMover = [] {
  ObjectKind kind = Family(kBrick, ObjectFamily::PathMover, 1);
  kind.hit_points = HitPointRule::FromPathFile;
  kind.file = ObjectFileLayout::Path;
  kind.reached_by = kMoverReach;
  return kind;
}();

// Wandering hazard in the roamer family that adds trails to its effects.
constexpr ObjectKind kRoamer = [] {
  ObjectKind kind = Family(kWanderingHazard, ObjectFamily::Roamer, 0);
  kind.effects |= KindEffect::RoamerTrails;
  return kind;
}();

// Reached only by blasts and spared by the ball.
constexpr ObjectKind kFragileObject = [] {
  ObjectKind kind = Family(kBrick, ObjectFamily::FragileObject, 0);
  kind.reached_by = Reach::Blast;
  kind.spared_by = Spare::Ball;
  return kind;
}();

// Types first..last, both included, get kind.
struct KindRow {
  int16_t first, last;
  ObjectKind kind;
};

// Later rows override earlier ones.
constexpr KindRow kRows[] = {
    {3, 142, kBrick},
    {24, 25, kSteelBrick},
    {33, 33, Destroys(kBrick, DestroyAction::TossCapsule, 81)},
    {34, 34, kBonusDispenser},
    {43, 43, kSlider},
    {44, 44, kBombBrick},
    {45, 45, kSlider},
    {48, 48, Destroys(kEventBrick, DestroyAction::Rain)},
    {53, 53, Family(kBrick, ObjectFamily::MultiBallBrick, 1)},
    {54, 54, Destroys(kEventBrick, DestroyAction::StarBurst)},
    {55, 55, Destroys(kEventBrick, DestroyAction::RockFall)},
    {56, 56, Destroys(kEventBrick, DestroyAction::FlyingObject)},
    {61, 61, kCreatureBrick},
    {63, 63, Destroys(kBrick, DestroyAction::TossCapsuleFromMiddle, 79)},
    {64, 64, Destroys(kBrick, DestroyAction::TossCapsule, 80)},
    {65, 65, Hatches(ObjectType::BigSpider)},
    {66, 66, Hatches(ObjectType::Roamer)},
    {67, 67, Hatches(ObjectType::CapsuleDropper)},
    {71, 95, kPointsCapsule},
    {73, 73, Catch(CapsuleEffect::ExtraLife)},
    {74, 74, Catch(CapsuleEffect::LightningGun, 1)},
    {75, 75, Catch(CapsuleEffect::LoseBall)},
    {76, 76, Catch(CapsuleEffect::BatWidth, 0.25f)},
    {77, 77, Catch(CapsuleEffect::PlasmaGun, 20)},
    {78, 78, Catch(CapsuleEffect::StickyBat, 20)},
    {82, 83, kGlowingCapsule},
    {84, 84, Catch(CapsuleEffect::BatWidth, -0.25f)},
    {85, 85, Catch(CapsuleEffect::FlyingObjectStrike)},
    {86, 86, Catch(CapsuleEffect::MultiBall)},
    {87, 87, Catch(CapsuleEffect::Floor, 15)},
    {88, 88, Catch(CapsuleEffect::SmallBall, 6)},
    {89, 89, Catch(CapsuleEffect::BigBall, 10)},
    {90, 90, Catch(CapsuleEffect::SlowBall, 50)},
    {91, 91, Catch(CapsuleEffect::FastBall, 50)},
    {92, 92, Catch(CapsuleEffect::FreezeBat, 3)},
    {93, 93, Catch(CapsuleEffect::Fireball, 8)},
    {94, 94, Catch(CapsuleEffect::BallGun, 5)},
    {95, 95, Catch(CapsuleEffect::RockFall)},
    {96, 96, kTreasureBox},
    {97, 98, kPortal},
    {99, 99, kCreature},
    {100, 100, Bigger(kCreature, 200)},
    {101, 101, kSpider},
    {102, 102, Bigger(kSpider, 50)},
    {103, 103, BossBursts(43, 36)},
    {104, 104, kBoss},
    {105, 105, BossBursts(44, 37)},
    {106, 106, BossBursts(0, 3, 100)},
    {107, 112, kPathMover},
    {113, 113, kRoamer},
    {114, 114, Family(kWanderingHazard, ObjectFamily::CapsuleDropper, 0)},
    {132, 136, kFragileObject},
    {141, 141, kBrickWithoutRest},
    {142, 142, Destroys(kBrickWithoutRest, DestroyAction::Lizard)},
};

// Writes each row's kind over its types in row order. Type 82 is first a brick from 3..142, then a
// points capsule from 71..95, and finally a glowing capsule from 82..83. Types 0..2 and those
// above 142 keep the default kind, while 115..131 and 137..140 stay plain bricks.
constexpr std::array<ObjectKind, kObjectKindSlots> BuildKinds() {
  std::array<ObjectKind, kObjectKindSlots> kinds{};
  for (const KindRow& row : kRows)
    for (int type = row.first; type <= row.last; ++type) kinds[type] = row.kind;
  return kinds;
}

}  // namespace

constexpr std::array<ObjectKind, kObjectKindSlots> ObjectKinds = BuildKinds();
