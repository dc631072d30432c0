// Every toolkit object holds one engine reference, copies included, and gives
// it back when destroyed; the particle manager holds none of its own.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/engine_impl.h"
#include "engine/toolkit/animation.h"
#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/distortion_mesh.h"
#include "engine/toolkit/language_table.h"
#include "engine/toolkit/particle_manager.h"
#include "engine/toolkit/particle_system.h"
#include "engine/toolkit/sprite.h"

namespace {

// Returns a test that builds one object and copies it, stores in *held how many references the
// pair added, and checks that exactly one remains while the original lives on after the copy is
// destroyed.
template <typename T>
std::function<void()> MakeAndCopy(std::function<T*()> make, int* held) {
  return [make, held] {
    int before = EngineRefCount;
    std::unique_ptr<T> original(make());
    {
      T copy(*original);
      *held = EngineRefCount - before;
    }
    EXPECT_EQ(EngineRefCount - before, 1);
  };
}

TEST(EngineReferencesTest, OneReferencePerObjectCopiesIncluded) {
  // The engine is created before base is read, so base already counts the engine's own reference.
  Engine* engine = CreateEngine(EngineInterfaceVersion);
  int base = EngineRefCount;
  int held = 0;
  struct Case {
    const char* name;
    std::function<void()> run;
  } cases[] = {
      {"Sprite", MakeAndCopy<Sprite>([] { return new Sprite(0, 0, 0, 4, 4); }, &held)},
      {"Animation",
       MakeAndCopy<Animation>([] { return new Animation(0, 4, 10, 0, 0, 4, 4); }, &held)},
      {"BitmapFont",
       MakeAndCopy<BitmapFont>([] { return new BitmapFont(nullptr); }, &held)},
      {"ParticleSystem",
       MakeAndCopy<ParticleSystem>(
           [] { return new ParticleSystem(ParticlePreset{}, 50); }, &held)},
      {"DistortionMesh",
       MakeAndCopy<DistortionMesh>([] { return new DistortionMesh(2, 2); }, &held)},
  };
  // Each object with its copy must hold two references and leave the count at base once both are
  // gone.
  for (const Case& c : cases) {
    held = 0;
    c.run();
    EXPECT_EQ(held, 2) << c.name;
    EXPECT_EQ(EngineRefCount, base) << c.name;
  }
  {
    BitmapFont font(nullptr);
    std::unique_ptr<Sprite> glyphless = std::make_unique<Sprite>(0, 0, 0, 1, 1);
    LanguageTable table(nullptr);
    // The font, the sprite and the table each hold one reference.
    EXPECT_EQ(EngineRefCount, base + 3);
    // Building the manager adds no reference, and Spawn adds one for the system it creates.
    ParticleManager manager(50);
    EXPECT_EQ(EngineRefCount, base + 3);
    manager.Spawn(ParticlePreset{}, 0, 0);
    EXPECT_EQ(EngineRefCount, base + 4);  // the system's own
  }
  // Leaving the scope destroys all four objects and returns every reference they took.
  EXPECT_EQ(EngineRefCount, base);
  // Gives back the reference taken by CreateEngine.
  engine->Release();
}

}  // namespace
