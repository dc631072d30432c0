// Capsules inside the play-field update and with the sound on: the catch
// and the pop-up in the object pass, and the spawner's sound.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "game/play/ball_and_bat.h"
#include "game/play/capsules.h"
#include "game/play/field_drawing.h"
#include "game/play/level_objects.h"
#include "game/play/play_field.h"
#include "platform/audio/audio.h"
#include "tests/game/play/power_up_field.h"
#include "tests/support/wav_file.h"

namespace {

using power_up_field::PowerUpField;

// Every sample the engine starts, with the volume and pan it asks for.
struct PlayedSound {
  uint32_t sample;
  int volume, pan;
};
std::vector<PlayedSound> Played;
uint32_t LastSample = 0;
decltype(&Audio_SampleGetChannel) RealGetChannel = nullptr;
decltype(&Audio_ChannelSetAttributes) RealSetAttributes = nullptr;

uint32_t RecordGetChannel(uint32_t sample, int only_new) {
  LastSample = sample;
  return RealGetChannel(sample, only_new);
}
int RecordSetAttributes(uint32_t channel, int freq, int volume, int pan) {
  Played.push_back({LastSample, volume, pan});
  return RealSetAttributes(channel, freq, volume, pan);
}

// Fixture for capsules that go through the whole play-field update, with a bat centred on the
// mouse and one brick left so the level stays in play.
class CapsulesInPlay : public PowerUpField {
 protected:
  void SetUp() override {
    PowerUpField::SetUp();
    // With the mouse at x 400 the bat is centred there, so a capsule added at (390, 575) sits on
    // it and is caught in the next pass.
    harness.SetMousePosition(400, 300);  // the bat follows the mouse
    MakeTemplates({5});
    Add(5, 600, 100);  // a brick left: the level is not cleared
  }
  // A ball in free flight, the level's only one.
  Ball* OnlyBall() {
    // Clears Held and marks the ball launched so the pass moves it instead of keeping it on the
    // bat.
    Ball* ball = PlayField.Balls[0];
    ball->Held = false;
    PowerUps.BallLaunched = true;
    return ball;
  }
};

// Fixture that turns the sound on, loads a short generated sample as the capsule sound and records
// every channel the engine sets up.
class CapsuleSound : public PowerUpField {
 protected:
  void SetUp() override {
    PowerUpField::SetUp();
    Audio_UseTestOutput(1);
    GameEngine->State_SetBool(EngineState::UseSound, true);
    // SetUp returns before the recorders are installed, so RealGetChannel stays null and TearDown
    // skips the second ReplaceChannelCalls.
    if (!harness.SoundLoaded()) GTEST_SKIP() << "no audio layer beside the tests";
    // ReplaceChannelCalls takes the addresses of these two pointers, and the recorders forward
    // through whatever they hold afterwards; TearDown makes the same call again before clearing
    // them.
    RealGetChannel = RecordGetChannel;
    RealSetAttributes = RecordSetAttributes;
    harness.ReplaceChannelCalls(&RealGetChannel, &RealSetAttributes);
    // 800 mono samples of a constant 1000 at 22050 Hz, built in memory and loaded without a file.
    const std::vector<uint8_t> wav =
        test_sounds::Wav(std::vector<int16_t>(800, 1000), 1, 22050);
    GameAssets.CapsuleSound = GameEngine->Effect_Load(
        reinterpret_cast<const char*>(wav.data()), static_cast<uint32_t>(wav.size()));
    // Cleared after loading so that only the sounds the test starts are counted.
    Played.clear();
  }
  void TearDown() override {
    if (RealGetChannel && RealSetAttributes)
      harness.ReplaceChannelCalls(&RealGetChannel, &RealSetAttributes);
    RealGetChannel = nullptr;
    RealSetAttributes = nullptr;
    if (GameAssets.CapsuleSound) GameEngine->Effect_Free(GameAssets.CapsuleSound);
    GameAssets.CapsuleSound = 0;
    PowerUpField::TearDown();
    harness.engine->State_SetBool(EngineState::UseSound, false);
    Audio_UseTestOutput(0);
  }
  // Counts only entries of the capsule sample whose volume and pan match exactly.
  int CapsuleSoundsPlayed(int volume, int pan) const {
    int count = 0;
    for (const PlayedSound& p : Played)
      count += p.sample == GameAssets.CapsuleSound && p.volume == volume && p.pan == pan;
    return count;
  }
};

TEST_F(CapsuleSound, PlaysAtEightyPannedFromXEvenWhenTheObjectArrayIsFull) {
  ASSERT_NE(GameAssets.CapsuleSound, 0u);
  MakeTemplates({81});
  ThrowCapsule(600, 100, 81);
  EXPECT_EQ(PlayField.ObjectCount, 1);
  // The pan comes from x less 400, divided by 4 with integer division: a capsule at x 600 gives
  // 200 / 4 = 50.
  EXPECT_EQ(CapsuleSoundsPlayed(80, 50), 1);

  PlayField.ObjectCount = kMaxObjects;  // full: no capsule, the sound all the same
  DropCapsule(201, 100, 81);
  EXPECT_EQ(PlayField.ObjectCount, kMaxObjects);
  EXPECT_EQ(CapsuleSoundsPlayed(80, -49), 1);  // -199 / 4, cut toward zero
  PlayField.ObjectCount = 1;

  ScreenState = Screen::BallLost;  // not in play: neither sound nor capsule
  TossCapsule(400, 100, 81);
  // Still the two sounds from above, so the toss in BallLost added none.
  EXPECT_EQ(Played.size(), 2u);
  EXPECT_EQ(PlayField.ObjectCount, 1);
}

// In one UpdatePlayField call the capsule is caught and its popup has already moved up from the
// catch height and begun to fade.
TEST_F(CapsulesInPlay, ACaughtCapsuleShowsItsPopupInTheSamePass) {
  MakeTemplates({81});
  LevelObject* capsule = Add(81, 390, 575);
  UpdatePlayField();
  EXPECT_FALSE(capsule->Alive);
  EXPECT_EQ(LevelStats.CapsulesCaught, 1);
  EXPECT_LT(capsule->PopupY, 580);
  EXPECT_LT(capsule->PopupAlpha, 255);
}

// The ball starts one pixel above 580 and falls at full speed, so the first pass loses it and
// switches to BallLost before any capsule is caught.
TEST_F(CapsulesInPlay, NoCatchInTheFrameTheLastBallIsLost) {
  MakeTemplates({81});
  Ball* ball = OnlyBall();
  ball->Pos = Vector2(100, 579);
  ball->Velocity = Vector2(0, LiveSpeed());
  LevelObject* capsule = Add(81, 390, 575);
  UpdatePlayField();
  ASSERT_EQ(ScreenState, Screen::BallLost);
  UpdatePlayField();  // the frame's second run, in BallLost
  EXPECT_TRUE(capsule->Alive);
  EXPECT_EQ(LevelStats.CapsulesCaught, 0);
}

// A LoseBall capsule caught on the bat ends the live ball and adds a serve ball in slot 1, which
// becomes GameProgress.ServeBall.
TEST_F(CapsulesInPlay, ALoseBallCapsuleCaughtInPlayLeavesOneServeBall) {
  MakeTemplates({75});
  Ball* ball = OnlyBall();
  ball->Pos = Vector2(300, 300);
  ball->Velocity = Vector2(100, -300);
  Add(75, 390, 575);
  UpdatePlayField();
  EXPECT_EQ(ScreenState, Screen::BallLost);
  EXPECT_FALSE(ball->Alive);
  ASSERT_EQ(PlayField.BallSlots, 2);
  EXPECT_TRUE(PlayField.Balls[1]->Alive);
  EXPECT_EQ(GameProgress.ServeBall, 1);
}

// DrawClearedPlayField still moves and catches capsules, so one falls on while the one on the bat
// is caught.
TEST_F(CapsulesInPlay, OnTheClearedFieldCapsulesStillFallAndAreCaught) {
  MakeTemplates({81});
  ScreenState = Screen::LevelCleared;
  LevelObject* falling = Add(81, 100, 100);
  LevelObject* on_bat = Add(81, 390, 575);
  DrawClearedPlayField();
  EXPECT_TRUE(falling->Alive);
  EXPECT_GT(falling->Pos.y, 100);
  EXPECT_FALSE(on_bat->Alive);
  EXPECT_EQ(LevelStats.CapsulesCaught, 1);
}

}  // namespace
