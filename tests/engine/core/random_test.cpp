/*
 * Checks the engine's random generator. Fixed seeds must reproduce recorded values, Random_Int and
 * Random_Float draw from one state, degenerate ranges still use up a step, and every result stays
 * inside its inclusive range. Each test creates its own engine in SetUp and releases it in
 * TearDown, so seeds never carry over between tests.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/engine.h"

namespace {

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { engine = CreateEngine(EngineInterfaceVersion); }
  void TearDown() override { engine->Release(); }
  Engine* engine = nullptr;
};

TEST_F(RandomTest, GivesTheKnownSequenceForASeed) {
  engine->Random_SetSeed(1);
  int expected[] = {9, 2, 7, 3, 1, 9};
  for (int value : expected) EXPECT_EQ(engine->Random_Int(0, 9), value);

  engine->Random_SetSeed(12345);
  float floats[] = {1.4629281759262085f, 0.16969558596611023f, 2.5744564533233643f,
                    0.3504234254360199f};
  for (float value : floats) EXPECT_EQ(engine->Random_Float(-1.0f, 3.0f), value);
}

TEST_F(RandomTest, BothOperationsShareOneState) {
  engine->Random_SetSeed(1);
  engine->Random_Float(0.0f, 1.0f);
  EXPECT_EQ(engine->Random_Int(0, 9), 2);  // the second value of seed 1
}

TEST_F(RandomTest, DegenerateRangesStillAdvanceAndNeverFail) {
  engine->Random_SetSeed(1);
  // Both degenerate calls must take a step from the sequence. Otherwise the following draw would
  // not be the third seeded value.
  EXPECT_EQ(engine->Random_Int(5, 5), 5);
  EXPECT_EQ(engine->Random_Int(9, 3), 9);  // max below min gives min
  EXPECT_EQ(engine->Random_Int(0, 9), 7);  // the third value of seed 1
  // The whole int range has 2^32 values; its count must not wrap to a zero divisor.
  engine->Random_SetSeed(7);
  int full[] = {-2143454508, 1141894821, 997128263, -1686084101};
  for (int value : full) EXPECT_EQ(engine->Random_Int(INT_MIN, INT_MAX), value);
}

TEST_F(RandomTest, FloatsStayWithinTheirRange) {
  engine->Random_SetSeed(99);
  // Floats and ints alternate for 2000 rounds on one shared sequence, and both bounds are checked
  // inclusively.
  for (int i = 0; i < 2000; ++i) {
    float value = engine->Random_Float(2.0f, 4.0f);
    EXPECT_GE(value, 2.0f);
    EXPECT_LE(value, 4.0f);
    int n = engine->Random_Int(-3, 3);
    EXPECT_GE(n, -3);
    EXPECT_LE(n, 3);
  }
}

}  // namespace
