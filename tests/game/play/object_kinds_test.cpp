// The kinds table against the type ranges each rule of play names: a row
// entered for the wrong types shows here as the first type that differs.
#include "game/play/object_kinds.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

struct Span {
  int first, last;
};

bool InSpans(int type, std::initializer_list<Span> spans) {
  for (const Span& span : spans)
    if (type >= span.first && type <= span.last) return true;
  return false;
}

TEST(ObjectKindsTest, EachRuleReachesOrSparesExactlyItsTypes) {
  struct Case {
    std::string rule;
    bool (*applies)(int type);
    std::initializer_list<Span> types;
  };
  const Case cases[] = {
      {"bomb blast",
       [](int t) { return KindReaches(t, Reach::Blast); },
       {{3, 70}, {99, 112}, {115, 142}}},
      {"slider crush",
       [](int t) { return KindReaches(t, Reach::SliderCrush); },
       {{3, 70}, {99, 112}, {115, 131}, {137, 142}}},
      {"slider stop",
       [](int t) { return KindReaches(t, Reach::SliderStop); },
       {{3, 70}, {115, 131}, {137, 142}}},
      {"capsule rest",
       [](int t) { return KindReaches(t, Reach::CapsuleRest); },
       {{3, 70}, {115, 131}, {137, 140}}},
      {"freeze bat hang",
       [](int t) { return KindReaches(t, Reach::FreezeBatHang); },
       {{3, 70}, {99, 112}, {115, 131}, {137, 142}}},
      {"shots absorbed",
       [](int t) { return KindReaches(t, Reach::ShotsAbsorbed); },
       {{24, 25}, {43, 43}, {45, 45}}},
      {"roamer spares",
       [](int t) { return KindSpares(t, Spare::Roamer); },
       {{71, 102}, {113, 114}}},
      {"events spare",
       [](int t) { return KindSpares(t, Spare::Events); },
       {{34, 34}, {43, 43}, {45, 45}, {71, 95}, {97, 98}, {113, 114}}},
      {"egg burst spares",
       [](int t) { return KindSpares(t, Spare::EggBurst); },
       {{34, 34}, {43, 43}, {45, 45}, {71, 98}}},
      {"weapons pass",
       [](int t) { return KindSpares(t, Spare::Weapons); },
       {{71, 95}, {97, 98}, {113, 114}}},
      {"beam passes",
       [](int t) { return KindSpares(t, Spare::Weapons | Spare::Beam); },
       {{34, 34}, {43, 43}, {45, 45}, {71, 95}, {97, 98}, {113, 114}}},
      {"ball passes through",
       [](int t) { return KindSpares(t, Spare::Ball); },
       {{96, 98}, {113, 114}, {132, 136}}},
      {"fireball bounce",
       [](int t) { return KindReaches(t, Reach::FireballBounce); },
       {{34, 34}, {43, 43}, {45, 45}, {103, 106}}},
      {"ball contact without damage",
       [](int t) { return KindOf(t).ball_contact != BallContact::Damage; },
       {{24, 25},
        {34, 34},
        {43, 45},
        {48, 48},
        {54, 56},
        {61, 61},
        {65, 67},
        {96, 98},
        {113, 114}}},
      {"thrown as itself",
       [](int t) { return KindOf(t).thrown_as_itself; },
       {{71, 95}, {99, 102}}},
      {"six bursts",
       [](int t) { return KindHas(t, KindEffect::Bursts); },
       {{3, 70}, {103, 142}}},
      {"own state animations",
       [](int t) { return KindOf(t).animations != StateAnimations::Shared; },
       {{24, 25}, {99, 102}}},
  };
  for (const Case& c : cases) {
    for (int type = 0; type <= 150; ++type) {
      const bool expected = IsObjectType(type) && InSpans(type, c.types);
      if (c.applies(type) != expected) {
        ADD_FAILURE() << c.rule << ": type " << type << " should "
                      << (expected ? "" : "not ") << "count";
        break;
      }
    }
  }
}

TEST(ObjectKindsTest, HitPointsAndFileFieldsFollowTheKind) {
  struct Case {
    int type;
    HitPointRule hit_points;
    ObjectFileLayout file;
  };
  const Case cases[] = {
      {3, HitPointRule::FromFile, ObjectFileLayout::Full},
      {70, HitPointRule::FromFile, ObjectFileLayout::Full},
      {71, HitPointRule::One, ObjectFileLayout::Short},
      {98, HitPointRule::One, ObjectFileLayout::Short},
      {99, HitPointRule::FromFile, ObjectFileLayout::Wanderer},
      {100, HitPointRule::Two, ObjectFileLayout::Wanderer},
      {101, HitPointRule::FromFile, ObjectFileLayout::Wanderer},
      {102, HitPointRule::Two, ObjectFileLayout::Wanderer},
      {103, HitPointRule::Ten, ObjectFileLayout::Boss},
      {106, HitPointRule::Ten, ObjectFileLayout::Boss},
      {107, HitPointRule::FromPathFile, ObjectFileLayout::Path},
      {112, HitPointRule::FromPathFile, ObjectFileLayout::Path},
      {113, HitPointRule::FromFile, ObjectFileLayout::Full},
      {142, HitPointRule::FromFile, ObjectFileLayout::Full},
      {143, HitPointRule::None, ObjectFileLayout::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KindOf(c.type).hit_points, c.hit_points) << "type " << c.type;
    EXPECT_EQ(KindOf(c.type).file, c.file) << "type " << c.type;
  }
}

}  // namespace
