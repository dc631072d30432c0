// Deterministic mutation loops over the font, language and preset readers:
// each run mutates a few well-formed seeds many times and checks that the
// readers neither fail under the sanitizers nor break their promises.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/font_file.h"
#include "engine/toolkit/language_file.h"
#include "engine/toolkit/language_table.h"
#include "engine/toolkit/particle_preset.h"
#include "engine/toolkit/particle_system.h"
#include "tests/engine/toolkit/draw_recorder.h"
#include "tests/support/scratch_folder.h"

namespace {

// A xorshift64 generator that returns bits 16 to 47 of its state. A fixed non-zero seed gives the
// same sequence on every run, so a failing iteration repeats.
class Mutator {
 public:
  explicit Mutator(uint64_t seed) : state_(seed) {}

  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ >> 16);
  }
  // Below(0) returns 0 instead of dividing by zero.
  size_t Below(size_t n) { return n ? Next() % n : 0; }

  // One to four edits: byte changes, inserted tokens, cuts and copies.
  std::string Mutate(std::string s, const std::vector<std::string>& tokens) {
    int edits = 1 + static_cast<int>(Below(4));
    for (int i = 0; i < edits; ++i) {
      // at lies in 0..size, which is valid for insert, erase and resize alike.
      size_t at = Below(s.size() + 1);
      switch (Below(6)) {
        case 0:
          if (!s.empty()) s[Below(s.size())] = static_cast<char>(Next());
          break;
        case 1:
          s.insert(at, tokens[Below(tokens.size())]);
          break;
        case 2:
          // erase takes a count past the end as the rest of the string.
          s.erase(at, Below(16));
          break;
        case 3:
          // Since at never exceeds the size, this always cuts and never grows.
          s.resize(at);
          break;
        case 4: {
          size_t from = Below(s.size() + 1);
          // from never exceeds the size, so substr is valid and its length stops at the end.
          s.insert(at, s.substr(from, Below(64)));
          break;
        }
        case 5:
          // A run of up to 299 copies of one letter, blank, quote, backslash or newline pushes
          // lines and values past the readers' length limits.
          s.insert(at, std::string(Below(300), static_cast<char>("a \"\\\n"[Below(5)])));
          break;
      }
    }
    return s;
  }

 private:
  uint64_t state_;
};

// The seeds cover CR LF, blank lines, a missing final break, hexadecimal and quoted codes, a
// quoted quote sign, negative values and a backslash path.
const std::vector<std::string> kFontSeeds = {
    "[ZEFFONT]\nBitmap = glyphs.png\nChar = \"A\", 0, 0, 10, 20, 1, 2\n"
    "Char = 42 , 10, 0, 20, 10, 0, 0\r\nChar=\"?\",40,0,5,12,0,0",
    "[ZEFFONT]\r\nChar = ff , 1, 2, 3, 4, -5, 6\n\n\nBitmap=x\\y.png\nChar = \"\"\", "
    "1,1,1,1,1,1",
};
const std::vector<std::string> kFontTokens = {
    "Char",      "Bitmap", "=",    "\"",          ",",  " ", "\n",
    "\r",        "\t",     "-",    "99999999999", "\\", "/", std::string(1, '\0'),
    "[ZEFFONT]", "ffff",   "\xFF",
};

const std::vector<std::string> kLanguageSeeds = {
    "[LANGFILE]\nOKBtn = \"OK\"\nHelp = \"one\\ntwo \\\"q\\\"\"\n"
    "Fold = \"a\n    b\r\n\tc\"\nSplit\n=\n\"x\"",
    "[LANGFILE]\r\nA=\"\"B=\"\\\\\" C = \"open",
};
const std::vector<std::string> kLanguageTokens = {
    "=",          "\"",  "\\",
    "\\n",        "\n",  "\r",
    " ",          "\t",  std::string(1, '\0'),
    "[LANGFILE]", "Key", std::string(70, 'k'),
    "\xE9",
};

TEST(FuzzReaders, FontFileReader) {
  Mutator m(0x5EED0001);
  for (int i = 0; i < 4000; ++i) {
    // Seeds alternate each iteration, and the font path alternates between backslash and slash
    // folders.
    std::string data = m.Mutate(kFontSeeds[i % kFontSeeds.size()], kFontTokens);
    FontFile f = ParseFontFile(data, i % 2 ? "Data\\fonts\\f.fnt" : "Data/f.fnt");
    for (const FontFileLine& line : f.lines) {
      if (line.kind == FontFileLine::Char) {
        // Every kept glyph code lies in 0..255, and every bitmap path is non-empty and at most 259
        // characters.
        ASSERT_GE(line.code, 0);
        ASSERT_LE(line.code, 255);
      } else {
        ASSERT_FALSE(line.texture_path.empty());
        ASSERT_LE(line.texture_path.size(), 259u);
      }
    }
    // A file without a valid header keeps no lines.
    if (!f.header_ok) {
      ASSERT_TRUE(f.lines.empty());
    }
  }
}

TEST(FuzzReaders, LanguageFileReader) {
  Mutator m(0x5EED0002);
  for (int i = 0; i < 4000; ++i) {
    std::string data =
        m.Mutate(kLanguageSeeds[i % kLanguageSeeds.size()], kLanguageTokens);
    LanguageFile f = ParseLanguageFile(data);
    for (const LanguageFileEntry& e : f.entries) {
      // Every key stays at most 63 bytes and every text at most 8191, however long the input.
      ASSERT_LE(e.key.size(), 63u);
      ASSERT_LE(e.text.size(), 8191u);
    }
  }
}

// The whole road through the engine's resource loading, the texture loader
// and the objects, for fewer inputs.
TEST(FuzzReaders, FontsAndLanguageTablesFromFiles) {
  toolkit_test::DrawRecorder rec;
  ASSERT_TRUE(rec.ok());
  test_support::ScratchFolder dir;
  // Loading errors go to a log in the scratch folder.
  rec.engine()->State_SetString(EngineState::LogFile, (dir.path() + "fuzz.log").c_str());
  Mutator m(0x5EED0003);
  const std::string font_path = dir.Make("f.fnt");
  const std::string lang_path = dir.Make("l.lng");
  for (int i = 0; i < 150; ++i) {
    // The temporary stream is flushed and closed at the end of the statement, before the font and
    // table open the file.
    std::ofstream(font_path, std::ios::binary | std::ios::trunc)
        << m.Mutate(kFontSeeds[i % kFontSeeds.size()], kFontTokens);
    std::ofstream(lang_path, std::ios::binary | std::ios::trunc)
        << m.Mutate(kLanguageSeeds[i % kLanguageSeeds.size()], kLanguageTokens);
    BitmapFont font(font_path.c_str());
    LanguageTable table(lang_path.c_str());
    const char* text = table.Get("Help");
    // Every third iteration uses scale 0.45 together with alignment value 0 for Render, and
    // PrintfBox gets the values 0..11 in turn.
    font.SetScale(i % 3 ? 1.0f : 0.45f);
    font.Render(10, 10, i % 3, text);
    font.PrintfBox(0, 0, 50, 50, i % 12, "%s", table.Get("OKBtn"));
    ASSERT_GE(font.GetStringWidth(text), 0.0f);
  }
  // Drains what was drawn so the recorder's scene is left empty.
  rec.TakeQuads();
}

TEST(FuzzReaders, ParticlePresets) {
  toolkit_test::DrawRecorder rec;
  ASSERT_TRUE(rec.ok());
  Sprite sprite(0, 0, 0, 8, 8);
  // A 128-byte preset image with the emission count at byte 4 and six floats from byte 8, the
  // first three being the lifetime and the two particle life limits.
  std::vector<unsigned char> seed(128, 0);
  ParticlePreset sane;
  sane.emission = 200;
  sane.lifetime = 0.3f;
  sane.particle_life_min = 0.1f;
  sane.particle_life_max = 0.5f;
  sane.speed_max = 2;
  sane.size_start = 1;
  sane.color_start = {1, 1, 1, 1};
  const float fields[] = {
      sane.lifetime, sane.particle_life_min, sane.particle_life_max, 0, 1, 0};
  std::memcpy(&seed[4], &sane.emission, 4);
  std::memcpy(&seed[8], fields, sizeof fields);
  const float specials[] = {0.0f, -1.0f, 1e30f, -1e30f, NAN, INFINITY, 1e-30f, 500.0f};

  Mutator m(0x5EED0004);
  for (int i = 0; i < 600; ++i) {
    std::vector<unsigned char> bytes = seed;
    for (int k = 0, n = 1 + static_cast<int>(m.Below(6)); k < n; ++k) {
      // Overwrites one of the 32 four-byte words with a special float, a value in 0..19.99 or, one
      // time in four, raw random bits.
      size_t at = m.Below(32) * 4;
      float value =
          m.Below(2) ? specials[m.Below(8)] : static_cast<float>(m.Next() % 2000) / 100;
      if (m.Below(4) == 0) {
        uint32_t raw = m.Next();
        std::memcpy(&bytes[at], &raw, 4);
      } else {
        std::memcpy(&bytes[at], &value, 4);
      }
    }
    // One run in ten cuts the image below 128 bytes, and the reader must refuse exactly those.
    size_t size = m.Below(10) == 0 ? m.Below(128) : 128;
    ParticlePreset preset;
    preset.sprite = &sprite;
    bool read = ReadParticlePreset(bytes.data(), size, &preset);
    ASSERT_EQ(read, size >= 128);
    // Every fifth system gets 0 as its second argument instead of 50.
    ParticleSystem system(preset, i % 5 ? 50.0f : 0.0f);
    system.StartAt(400, 300);
    for (int step = 0; step < 12; ++step) {
      // The third MoveTo argument is true on every fourth step.
      system.MoveTo(400 + static_cast<float>(step) * 7, 300, step % 4 == 0);
      system.Update(step % 3 ? 0.02f : 0.05f);
      ASSERT_GE(system.LiveCount(), 0);
      // The live count stays within 0..kMaxParticles whatever preset was read.
      ASSERT_LE(system.LiveCount(), ParticleSystem::kMaxParticles);
      system.Render();
    }
    // Emptying the recorder after each preset keeps a long run from piling up draws.
    rec.TakeQuads();
  }
}

}  // namespace
