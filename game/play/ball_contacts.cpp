/*
 * Tests the frame's balls against one level object at a time, through a BallGrid kept across the
 * calls of one object pass. The grid is rebuilt when it has been invalidated, or when the ball
 * scale or the snapshot count differs from what it was built for. After each contact, only the
 * touching ball's entry is updated. The candidate set is asked for anew when the object has moved.
 */
#include "game/play/ball_contacts.h"

#include <algorithm>
#include <cstdint>

#include "game/play/ball_and_bat.h"
#include "game/play/ball_grid.h"
#include "game/play/collision.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"

namespace {

struct ContactGrid {
  BallGrid grid;
  bool built = false;
  float ball_scale = 0;
  int ball_count = 0;
};

// Rebuilt in every object pass; nothing in it outlives a pass.
ContactGrid contacts;

float BallHalfSize() { return 12 * PowerUps.BallScale; }

void SetBallBox(Ball& ball) {
  ball.Box.SetAround(ball.Pos.x, ball.Pos.y, BallHalfSize());
}

void Build(ContactGrid& c) {
  c.grid.Clear();
  c.ball_scale = PowerUps.BallScale;
  // Dead and empty slots stay out of the grid.
  c.ball_count = std::min(static_cast<int>(PlayField.BallSlotsAtFrameStart), kMaxBalls);
  for (int b = 0; b < c.ball_count; ++b) {
    Ball* ball = PlayField.Balls[b];
    if (!ball || !ball->Alive) continue;
    SetBallBox(*ball);
    c.grid.Place(b, ball->Box);
  }
  c.built = true;
}

bool SameBox(const Rect& a, const Rect& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

}  // namespace

void InvalidateBallContacts() { contacts.built = false; }

void CollideBallsWithObject(int index) {
  static_assert(kMaxBalls <= BallGrid::kSlots);
  if (index < 0 || index >= PlayField.ObjectCount || index >= kMaxObjects) return;
  ContactGrid& c = contacts;
  const int ball_count =
      std::min(static_cast<int>(PlayField.BallSlotsAtFrameStart), kMaxBalls);
  if (!c.built || c.ball_scale != PowerUps.BallScale || c.ball_count != ball_count)
    Build(c);
  Rect asked = PlayField.Objects[index]->Box;
  BallSlotSet candidates = c.grid.Query(asked);
  // Next(b) resumes above b even after a fresh query, so no ball is tested twice and the order
  // stays ascending.
  for (int b = candidates.First(); b >= 0 && b < c.ball_count; b = candidates.Next(b)) {
    Ball* ball = PlayField.Balls[b];
    if (!ball || !ball->Alive) continue;
    SetBallBox(*ball);
    const LevelObject& object = *PlayField.Objects[index];
    if (!ball->Box.Overlaps(object.Box)) continue;  // no contact changes nothing
    CollideBallWithObject(static_cast<int16_t>(b), static_cast<int16_t>(index));
    // The contact may have moved this ball, resized every ball or moved
    // the object.
    if (c.ball_scale != PowerUps.BallScale) {
      // A new scale changes every box, so the whole grid is rebuilt.
      Build(c);
      asked = PlayField.Objects[index]->Box;
      candidates = c.grid.Query(asked);
      continue;
    }
    if (ball->Alive) {
      SetBallBox(*ball);
      c.grid.Place(b, ball->Box);
    } else {
      // A ball killed by the contact leaves the grid.
      c.grid.Remove(b);
    }
    if (!SameBox(asked, PlayField.Objects[index]->Box)) {
      asked = PlayField.Objects[index]->Box;
      candidates = c.grid.Query(asked);
    }
  }
}
