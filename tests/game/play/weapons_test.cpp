/*
 * Tests the lightning beam, the plasma gun and the ball gun on a PowerUpField. A test makes
 * templates, adds objects by hand, fires with FireWeapon or puts shots directly into PlasmaShots,
 * then calls UpdateLightningBeam or UpdatePlasmaShots once and checks the objects, ammo, slot
 * counts and score. Unless a test moves it, the engine time is 10 s and the bat is at x 400.
 */
#include "game/play/weapons.h"

#include <gtest/gtest.h>
#include <math.h>

#include "game/play/ball_and_bat.h"
#include "game/play/behaviours.h"
#include "game/play/capsule_effects.h"
#include "game/play/capsules.h"
#include "game/play/collision.h"
#include "game/play/events.h"
#include "game/play/level_objects.h"
#include "game/play/plasma_shot.h"
#include "tests/game/play/power_up_field.h"

namespace {

using power_up_field::PowerUpField;

class Weapons : public PowerUpField {
 protected:
  // A shot that overlaps a 40 x 20 brick at (100, 100) after one update.
  PlasmaShot* ShotIntoBrick() { return Shoot(120, 130); }
  PlasmaShot* Shoot(float x, float y) {
    // The shot goes into the slot that ShotSlots names at the time of the call.
    const int16_t slot = PlayField.ShotSlots;
    PlayField.PlasmaShots[slot] = new PlasmaShot(x, y);
    return PlayField.PlasmaShots[slot];
  }
  void GiveWeapon(int16_t weapon, int16_t ammo) {
    PowerUps.Weapon = weapon;
    if (weapon == Weapon::LightningGun) PowerUps.LightningAmmo = ammo;
    if (weapon == Weapon::PlasmaGun) PowerUps.PlasmaAmmo = ammo;
    if (weapon == Weapon::BallGun) PowerUps.BallGunAmmo = ammo;
  }
  // The beam counts as on until the time passes LightningEnd, its end included.
  bool BeamOn() const { return GameEngine->Timer_GetTime() <= PowerUps.LightningEnd; }
};

TEST_F(Weapons, OneLightningCapsuleGivesExactlyOneBeam) {
  // Presses come 2 s apart at 20, 22, 24 and 26, longer than a beam lasts, so each press that
  // still has ammo shows as exactly one beam.
  for (int capsules = 1; capsules <= 2; ++capsules) {
    PowerUps.Weapon = Weapon::None;
    PowerUps.LightningAmmo = 0;
    for (int i = 0; i < capsules; ++i) ApplyCapsuleEffect(ObjectType::LightningGun);
    int beams = 0;
    for (int press = 0; press < 4; ++press) {
      SetTime(20.0f + 2 * static_cast<float>(press));
      FireWeapon();
      beams += BeamOn();
    }
    EXPECT_EQ(beams, capsules);
    EXPECT_EQ(PowerUps.Weapon, Weapon::None);
  }
}

TEST_F(Weapons, TheBeamStandsWhereTheBatWasForSixTenthsOfASecond) {
  GiveWeapon(Weapon::LightningGun, 1);
  Bat.Pos.x = 300;
  SetTime(50);
  FireWeapon();
  EXPECT_EQ(PowerUps.LightningX, 300);
  EXPECT_EQ(PowerUps.LightningY, 300);
  // Fired at time 50, the beam ends 0.6 s later, at 50.6.
  EXPECT_FLOAT_EQ(PowerUps.LightningEnd, 50.6f);
}

TEST_F(Weapons, TheBeamDestroysWhatItTouchesAndPassesSomeKinds) {
  MakeTemplates({5, 24, 34, 43, 45, 81, 106, 132}, 3);  // hit points do not matter
  struct {
    int type;
    bool destroyed;
  } cases[] = {{5, true},   {24, true},  {106, true}, {132, true},
               {34, false}, {43, false}, {45, false}, {81, false}};
  // The objects go into slots 0 to 7 in the order of cases, because the level began with no
  // objects; only the beam near the bat's x should reach them, and the brick at x 100 lies outside
  // it.
  for (auto& c : cases) Add(c.type, 380, 100);
  LevelObject* aside = Add(5, 100, 100);
  GiveWeapon(Weapon::LightningGun, 1);
  FireWeapon();
  UpdateLightningBeam();
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(!PlayField.Objects[i]->Alive, cases[i].destroyed) << cases[i].type;
  EXPECT_TRUE(aside->Alive);
}

TEST_F(Weapons, AShotDamagesEveryBrickItOverlapsAndEndsOnce) {
  MakeTemplates({5}, 2);
  // Both 2-hit-point bricks overlap the one shot and each loses exactly one point; the shot then
  // ends, which brings ActiveShots back to zero.
  LevelObject* first = Add(5, 100, 100);
  LevelObject* second = Add(5, 110, 105);
  PlasmaShot* shot = ShotIntoBrick();
  ASSERT_EQ(PlayField.ActiveShots, 1);
  UpdatePlasmaShots();
  EXPECT_EQ(first->HitPoints, 1);
  EXPECT_EQ(second->HitPoints, 1);
  EXPECT_FALSE(shot->Alive);
  EXPECT_EQ(PlayField.ActiveShots, 0);
  EXPECT_EQ(GameProgress.Score, 0);  // a damaging shot scores nothing
}

TEST_F(Weapons, AThreeHitBrickTakesThreeShotsAndABossTen) {
  MakeTemplates({5, 106}, 3);
  LevelObject* brick = Add(5, 100, 100);
  LevelObject* boss = Add(106, 400, 200);
  // Each round hits both the brick and the boss; the brick falls on the third shot, as its file
  // says, but the boss falls only on the tenth, whatever its file says.
  for (int shots = 1; shots <= 10; ++shots) {
    ShotIntoBrick();
    Shoot(400, 250);
    UpdatePlasmaShots();
    EXPECT_EQ(brick->Alive, shots < 3) << shots;
    EXPECT_EQ(boss->Alive, shots < 10) << shots;
  }
}

TEST_F(Weapons, ShotsPassFragileObjectsAndTheTreasureBoxAndHitTheBrickBehind) {
  // Fragile type 132 is destroyed, while the treasure box is passed through but triggered: it is
  // moved to x 900 until 40 + 0.3 = 40.3 s and throws two capsules into slots 3 and 4, the first
  // of type 72. The brick behind goes from 2 to 1.
  MakeTemplates({72, 96, 132, 5}, 2);
  LevelObject* fragile = Add(132, 100, 100);
  LevelObject* box = Add(96, 110, 100);
  LevelObject* brick = Add(5, 100, 100);
  SetTime(40);
  PlasmaShot* shot = ShotIntoBrick();
  UpdatePlasmaShots();
  EXPECT_FALSE(fragile->Alive);
  EXPECT_TRUE(box->Alive);
  EXPECT_EQ(box->Box.x1, 900);  // out of reach until re-armed
  EXPECT_FLOAT_EQ(PlayField.TreasureBoxRearmTime, 40.3f);
  EXPECT_EQ(BehaviourState.TreasureBoxIndex, 1);
  EXPECT_EQ(PlayField.ObjectCount, 5);  // two capsules thrown
  EXPECT_EQ(PlayField.Objects[3]->Type, 72);
  EXPECT_EQ(brick->HitPoints, 1);
  EXPECT_FALSE(shot->Alive);
}

TEST_F(Weapons, SteelBricksAndSlidersAbsorbShots) {
  MakeTemplates({24, 43}, 2);
  for (int type : {24, 43}) {
    LevelObject* absorber = Add(type, 100, 100);
    PlasmaShot* shot = ShotIntoBrick();
    UpdatePlasmaShots();
    EXPECT_TRUE(absorber->Alive) << type;
    EXPECT_EQ(absorber->HitPoints, 2) << type;
    EXPECT_FALSE(shot->Alive) << type;
    // Killing the absorber by hand makes the next round's shot meet only the next type.
    absorber->Alive = false;
  }
}

TEST_F(Weapons, AShotHatchesABigSpiderFromTheHatchBrick) {
  MakeTemplates({65, 102});
  Add(65, 100, 100);
  ShotIntoBrick();
  UpdatePlasmaShots();
  // The hatch brick at (100, 100) turns into a spider of type 102 at (120, 100) and is destroyed
  // itself.
  ASSERT_EQ(PlayField.ObjectCount, 2);
  const LevelObject& spider = *PlayField.Objects[1];
  EXPECT_EQ(spider.Type, 102);
  EXPECT_EQ(spider.Pos, Vector2(120, 100));
  EXPECT_FALSE(PlayField.Objects[0]->Alive);
}

TEST_F(Weapons, AWornBonusDispenserThrowsItsCapsuleAndStays) {
  MakeTemplates({34, 81});
  LevelObject* dispenser = Add(34, 100, 100);
  // A 100 chance with a single drop of type 81 makes the throw certain.
  dispenser->DropCount = 1;
  dispenser->DropChance = 100;
  dispenser->DropChances[0] = 100;
  dispenser->DropTypes[0] = 81;
  ShotIntoBrick();
  UpdatePlasmaShots();
  EXPECT_TRUE(dispenser->Alive);
  ASSERT_EQ(PlayField.ObjectCount, 2);
  EXPECT_EQ(PlayField.Objects[1]->Type, 81);
}

TEST_F(Weapons, AShotPastTheTopEnds) {
  // Starting 5 from the top, one update carries the shot past y 0, which ends it.
  PlasmaShot* shot = Shoot(500, 5);
  UpdatePlasmaShots();
  EXPECT_LT(shot->Pos.y, 0);
  EXPECT_FALSE(shot->Alive);
  EXPECT_EQ(PlayField.ActiveShots, 0);
}

TEST_F(Weapons, ThePlasmaGunFiresAPairWhileSlotsLast) {
  PowerUps.BatScale = 2.25f;
  GiveWeapon(Weapon::PlasmaGun, 3);
  FireWeapon();
  ASSERT_EQ(PlayField.ShotSlots, 2);
  // With a bat scale of 2.25, each shot sits 123.75 (55 x 2.25) either side of the bat's x 400, at
  // y 568.
  EXPECT_EQ(PlayField.PlasmaShots[0]->Pos, Vector2(400 - 123.75f, 568));
  EXPECT_EQ(PlayField.PlasmaShots[1]->Pos, Vector2(400 + 123.75f, 568));

  // With one slot left only the left shot fits, yet a round of ammo is still spent, going from 2
  // to 1.
  PlayField.ShotSlots = kMaxPlasmaShots - 1;  // one slot left
  FireWeapon();
  ASSERT_EQ(PlayField.ShotSlots, kMaxPlasmaShots);
  EXPECT_EQ(PlayField.PlasmaShots[kMaxPlasmaShots - 1]->Pos.x, 400 - 123.75f);
  EXPECT_EQ(PowerUps.PlasmaAmmo, 1);

  FireWeapon();  // none left: the round is spent all the same
  EXPECT_EQ(PowerUps.PlasmaAmmo, 0);
  EXPECT_EQ(PowerUps.Weapon, Weapon::None);
  // The slots in between were never filled.
  delete PlayField.PlasmaShots[kMaxPlasmaShots - 1];
  PlayField.PlasmaShots[kMaxPlasmaShots - 1] = nullptr;
  PlayField.ShotSlots = 2;
}

TEST_F(Weapons, TheBallGunShootsABallStraightUpWhileASlotIsFree) {
  GiveWeapon(Weapon::BallGun, 2);
  Bat.Pos.x = 320;
  FireWeapon();
  ASSERT_EQ(PlayField.BallSlots, 2);
  const Ball* ball = PlayField.Balls[1];
  // The shot ball starts at (bat x, 560) and goes straight up at the live speed of 400.
  EXPECT_EQ(ball->Pos, Vector2(320, 560));
  EXPECT_EQ(ball->Velocity, Vector2(0, -LiveSpeed()));
  EXPECT_EQ(PowerUps.BallGunAmmo, 1);

  while (PlayField.BallSlots < kMaxBalls) AddBall(300, 300, 0, -400)->Deactivate();
  FireWeapon();
  EXPECT_EQ(PowerUps.BallGunAmmo, 1);  // no slot: no cost
  EXPECT_EQ(PowerUps.Weapon, Weapon::BallGun);
}

TEST_F(Weapons, AMultiBallBrickHitByAWeaponFreesThreeBalls) {
  MakeTemplates({53});
  Add(53, 100, 100);
  ShotIntoBrick();
  UpdatePlasmaShots();
  EXPECT_FALSE(PlayField.Objects[0]->Alive);
  // The brick frees three balls, bringing the slots from 1 to 4; the last one leaves downward with
  // vx -10 and vy sqrt(400^2 - 100), about 399.87, so its speed stays the live speed.
  ASSERT_EQ(PlayField.BallSlots, 4);
  const float s = LiveSpeed();
  const Ball* down = PlayField.Balls[3];
  EXPECT_EQ(down->Pos, Vector2(120, 110));
  EXPECT_EQ(down->Velocity.x, -10);
  EXPECT_FLOAT_EQ(down->Velocity.y, sqrtf(s * s - 100));
  EXPECT_LT(PlayField.Balls[1]->Velocity.y, 0);
  EXPECT_LT(PlayField.Balls[2]->Velocity.y, 0);
}

}  // namespace
