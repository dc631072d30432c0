/*
 * Tests the reader for level text. A file starts with a header of background and music track. Each
 * record then holds type, y, x and a drop count. A positive count adds a drop chance and that many
 * type and chance pairs. The tests show that whitespace layout does not matter, that reading stops
 * at 449 records and at ten stored pairs, that broken input ends the records read so far, and that
 * ReadLevelFile reports a missing file.
 */
#include "game/play/level_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The record "40 120 300 0" yields Y 120 and X 300, so the second number of a record is y.
TEST(LevelFileTest, TheExampleLevelReadsYBeforeX) {
  // Trace: header 5 1, then the brick 40 120 300 0 with count 0 and so no chance or pairs, then
  // the bomb 44 40 200 2 with chance 50 and the pairs (76, 100) and (84, 50).
  const LevelFileData data =
      ParseLevelFile("5 1 40 120 300 0 44 40 200 2 50 76 100 84 50");
  ASSERT_TRUE(data.HasHeader);
  EXPECT_EQ(data.Background, 5);
  EXPECT_EQ(data.MusicTrack, 1);
  ASSERT_EQ(data.Records.size(), 2u);
  const LevelFileRecord& brick = data.Records[0];
  EXPECT_EQ(brick.Type, 40);
  EXPECT_EQ(brick.X, 300.0f);
  EXPECT_EQ(brick.Y, 120.0f);
  EXPECT_EQ(brick.DropCount, 0);
  const LevelFileRecord& bomb = data.Records[1];
  EXPECT_EQ(bomb.Type, 44);
  EXPECT_EQ(bomb.X, 200.0f);
  EXPECT_EQ(bomb.Y, 40.0f);
  EXPECT_EQ(bomb.DropCount, 2);
  EXPECT_EQ(bomb.DropChance, 50.0f);
  EXPECT_EQ(bomb.DropTypes[0], 76);
  EXPECT_EQ(bomb.DropChances[0], 100.0f);
  EXPECT_EQ(bomb.DropTypes[1], 84);
  EXPECT_EQ(bomb.DropChances[1], 50.0f);
}

// The four texts differ only in CRLF or LF endings, tabs, runs of spaces, blank lines and a
// missing final newline.
TEST(LevelFileTest, LineEndsAndSpacingDoNotChangeTheObjects) {
  const std::string forms[] = {
      "5 1\n40 120 300 0\n44 40 200 2 50 76 100 84 50\n",
      "5 1\r\n40 120 300 0\r\n44 40 200 2 50 76 100 84 50\r\n",
      "5 1\n40 120 300 0\n44 40 200 2 50 76 100 84 50",
      "5\t1 40   120\n\n300 0 44 40 200 2\t50 76 100 84 50\n\n",
  };
  for (const std::string& text : forms) {
    const LevelFileData data = ParseLevelFile(text);
    ASSERT_EQ(data.Records.size(), 2u) << text;
    EXPECT_EQ(data.Records[1].DropTypes[1], 84) << text;
    EXPECT_EQ(data.Records[1].DropChances[1], 50.0f) << text;
  }
}

// Record i has x equal to i, so X 448 at index 448 shows that the first 449 records are kept in
// order and the other 51 are dropped.
TEST(LevelFileTest, ReadingStopsAt449Objects) {
  std::string text = "0 0";
  for (int i = 0; i < 500; ++i) text += " 3 10 " + std::to_string(i) + " 0";
  const LevelFileData data = ParseLevelFile(text);
  ASSERT_EQ(data.Records.size(), 449u);
  EXPECT_EQ(data.Records[448].X, 448.0f);
}

TEST(LevelFileTest, AnEleventhPairStartsTheNextRecord) {
  // Eleven pairs: the reader keeps ten and reads the eleventh pair (85, 30)
  // as the start of a record: type 85, y 30, then x 40 and drop count 0.
  std::string text = "1 0 40 10 20 11 75";
  for (int i = 0; i < 10; ++i) text += " " + std::to_string(76 + i) + " 10";
  text += " 85 30 40 0";
  const LevelFileData data = ParseLevelFile(text);
  ASSERT_EQ(data.Records.size(), 2u);
  // The count keeps the promised 11 even though only ten pairs are stored.
  EXPECT_EQ(data.Records[0].DropCount, 11);
  EXPECT_EQ(data.Records[0].DropTypes[9], 85);
  EXPECT_EQ(data.Records[1].Type, 85);
  EXPECT_EQ(data.Records[1].Y, 30.0f);
  EXPECT_EQ(data.Records[1].X, 40.0f);
}

TEST(LevelFileTest, BrokenInputEndsTheObjects) {
  struct Case {
    const char* text;
    bool header;
    size_t records;
  };
  // Each case gives the expected header flag and the number of whole records read before the
  // fault. Records parsed before a fault are kept.
  const Case cases[] = {
      {"", false, 0},
      {"7", false, 0},
      {"7 2", true, 0},
      {"7 2 40 120", true, 0},                  // record cut short
      {"7 2 40 120 300 0 41 5", true, 1},       // second record cut short
      {"7 2 40 120 300 3 50 76 100", true, 0},  // fewer pairs than promised
      {"7 2 40 120 300 0 x 1 2 0", true, 1},    // not a number
      {"7 2 99999 120 300 0", true, 0},         // type beyond int16
      {"7 2 40 120 300 -4 41 1 2 0", true, 2},  // negative count: no table
  };
  for (const Case& c : cases) {
    const LevelFileData data = ParseLevelFile(c.text);
    EXPECT_EQ(data.HasHeader, c.header) << c.text;
    EXPECT_EQ(data.Records.size(), c.records) << c.text;
  }
}

// ReadLevelFile returns false and adds no records when the path cannot be opened.
TEST(LevelFileTest, AMissingFileIsReported) {
  LevelFileData data;
  EXPECT_FALSE(ReadLevelFile("no/such/level.txt", &data));
  EXPECT_TRUE(data.Records.empty());
}

}  // namespace
