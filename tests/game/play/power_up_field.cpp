/*
 * Prepares PowerUpField on top of PlayFixture. Difficulty 1 makes the live ball speed
 * BallSpeed[1], which is 400; frames are 1/64 s at 64 fps; the engine time is 10 s; level 1, index
 * 0, begins with the bat at (400, 585). MakeTemplates writes one object file per type and puts a
 * fresh template in that type's catalog slot.
 */
#include "tests/game/play/power_up_field.h"

#include <stdio.h>

#include "engine/core/engine.h"
#include "game/play/ball_and_bat.h"
#include "game/play/level_objects.h"
#include "game/play/object_file.h"
#include "game/play/levels.h"

namespace power_up_field {

namespace {

// For example, 25 points gives "0 20 20 1 1600 0 25 0", a 20 x 20 capsule with one frame.
std::string CapsuleFile(int points) {
  // texture, size, frames, frame rate x 100, reserved, points, catch sound
  return "0 20 20 1 1600 0 " + std::to_string(points) + " 0\n";
}

// For example, three hit points give "0 40 20 1 1600 0 3 0 0 0 0 0 0 0 10 50", a 40 x 20 brick
// worth 10 points a hit and 50 when destroyed.
std::string BrickFile(int hit_points) {
  // ... hit points, bursts, sounds, burst count, points per hit and on destroy
  return "0 40 20 1 1600 0 " + std::to_string(hit_points) + " 0 0 0 0 0 0 0 10 50\n";
}

}  // namespace

void PowerUpField::SetUp() {
  PlayFixture::SetUp();
  GameProgress.Difficulty = 1;
  GameProgress.ScoreMultiplier = 1;
  GameProgress.BaseBallSpeed = 400;
  DifficultyTable.BallSpeed[0] = 300;
  DifficultyTable.BallSpeed[1] = 400;
  DifficultyTable.BallSpeed[2] = 500;
  ScreenState = Screen::Playing;
  FrameDelta = 1.0f / 64;
  Fps = 64;
  SetTime(10);
  BeginLevel(1, 0);
  Bat.Pos = Vector2(400, 585);
}

void PowerUpField::MakeTemplates(std::initializer_list<int> types, int brick_hit_points) {
  for (int type : types) {
    // Types 96 to 98 are not capsules for IsCapsuleType, yet they get the capsule file as well.
    if (IsCapsuleType(type) || (type >= 96 && type <= 98))
      WriteFile(ObjectFileName(type), CapsuleFile(25));
    else if (IsBossType(type))
      WriteFile(ObjectFileName(type), "0 80 80 1 1600 0\n");
    else
      WriteFile(ObjectFileName(type), BrickFile(brick_hit_points));
    // Any earlier template for the type is deleted before it is replaced, so calling this twice
    // for the same type leaks nothing.
    delete ObjectCatalog.Templates[type];
    ObjectCatalog.Templates[type] =
        new LevelObject(static_cast<int16_t>(type), 0, 0, true);
  }
}

Ball* PowerUpField::AddBall(float x, float y, float vx, float vy) {
  // The ball takes the next free slot number and is stored under that slot in PlayField.Balls.
  auto* ball = new Ball(false, x, y, PlayField.BallSlots);
  PlayField.Balls[ball->Slot] = ball;
  ball->Velocity = Vector2(vx, vy);
  return ball;
}

void PowerUpField::SetTime(float seconds) { harness.SetTime(seconds); }

}  // namespace power_up_field
