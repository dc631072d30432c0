/*
 * Implements the FrontendTest helpers. SetUp and TearDown give each test a freshly reset program
 * bound to the harness engine, and the file helpers work on paths below the scratch program
 * folder. Tests use them to write fonts, particle presets and ini files before the code under test
 * reads them. DrawScene records what one draw callback sends to the device and splits it into
 * quads and lines.
 */
#include "tests/game/frontend/frontend_fixture.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/frontend/program_reset.h"
#include "game/play/game_state.h"

namespace frontend_test {

void FrontendTest::SetUp() {
  ASSERT_TRUE(harness.Initiate()) << harness.engine->System_GetErrorText();
  engine = harness.engine;
  harness.UseScratchAsProgramFolder();
  ResetProgram();
  GameEngine = engine;
}

void FrontendTest::TearDown() {
  ResetProgram();
  GameEngine = nullptr;
}

void FrontendTest::WriteFile(const std::string& relative, const std::string& content) {
  std::ofstream out(harness.folder.Make(relative), std::ios::binary);
  out << content;
}

// An ifstream on a missing file fails, so rdbuf yields nothing and the returned string is empty.
std::string FrontendTest::ReadFile(const std::string& relative) const {
  std::ifstream in(harness.folder.path() + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool FrontendTest::FileExists(const std::string& relative) const {
  return std::filesystem::exists(harness.folder.path() + relative);
}

std::string FrontendTest::WriteTestFont() {
  std::string body = "[ZEFFONT]\n";
  char line[64];
  // Codes 32 to 255 give 224 glyph lines written in hex; for example, code 65 gives "Char = 41 ,
  // 0, 0, 10, 20, 0, 0".
  for (int code = 32; code < 256; ++code) {
    std::snprintf(line, sizeof line, "Char = %X , 0, 0, 10, 20, 0, 0\n", code);
    body += line;
  }
  WriteFile("font.fnt", body);
  return harness.folder.path() + "font.fnt";
}

void FrontendTest::WriteEndlessPreset(int number) {
  // A 128-byte preset with four fields copied in the machine's byte order at offsets 4, 8, 12 and
  // 16; every other byte stays zero.
  std::string bytes(128, '\0');
  int32_t emission = 20;
  float lifetime = -1, life_min = 2, life_max = 4;
  std::memcpy(&bytes[4], &emission, 4);
  std::memcpy(&bytes[8], &lifetime, 4);
  std::memcpy(&bytes[12], &life_min, 4);
  std::memcpy(&bytes[16], &life_max, 4);
  char name[64];
  std::snprintf(name, sizeof name, "Data/particles/pl%02d.psi", number);
  WriteFile(name, bytes);
}

std::string FrontendTest::IniValue(const std::string& file, const char* section,
                                   const char* key) {
  // Setting the engine's ini state chooses which file Ini_ReadString reads; "<missing>" is the
  // default it returns when the key is absent.
  engine->State_SetString(EngineState::IniFile, file.c_str());
  return engine->Ini_ReadString(section, key, "<missing>");
}

FrontendTest::Drawn FrontendTest::DrawScene(const std::function<void()>& draw) {
  Drawn drawn;
  // Without a device, or when the scene fails to begin, the result is empty and the callback is
  // not run.
  if (!harness.device || !engine->Gfx_BeginScene()) return drawn;
  harness.ClearDrawing();
  draw();
  engine->Gfx_EndScene();
  // Each recorded call is cut into groups of four corners for quads or two for lines, and other
  // kinds are skipped. A trailing group that is too short is dropped: for example, 10 quad
  // vertices give two quads.
  for (const test_support::DrawnCall& d : harness.Draws()) {
    size_t per = d.kind == test_support::DrawnKind::Quads   ? 4
                 : d.kind == test_support::DrawnKind::Lines ? 2
                                                            : 0;
    if (!per) continue;
    for (size_t i = 0; i + per <= d.vertices.size(); i += per) {
      std::vector<Corner> corners;
      for (size_t k = 0; k < per; ++k) {
        const test_support::DrawnVertex& v = d.vertices[i + k];
        corners.push_back({v.x, v.y, v.z, v.color});
      }
      (per == 4 ? drawn.quads : drawn.lines).push_back(corners);
    }
  }
  // Clearing after reading keeps these draws out of the next DrawScene or harness query.
  harness.ClearDrawing();
  return drawn;
}

}  // namespace frontend_test
