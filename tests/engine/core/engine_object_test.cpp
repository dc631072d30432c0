// The engine object's life, its typed settings, the log and the error text.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/files.h"
#include "tests/support/engine_harness.h"

namespace {

using test_support::EngineHarness;

// CreateEngine hands out one shared object. Only version 340 produces it, and two calls return the
// same pointer, so a setting made through one handle is read through the other. Each create needs
// its own Release, and only the last one leaves EngineSingleton null.
TEST(EngineObject, OnlyTheInterfaceVersionGivesAnEngine) {
  // The versions just below and above, zero and the negated value all give null, so the version
  // must match exactly rather than meet a minimum.
  for (int version : {339, 341, 0, -340}) EXPECT_EQ(CreateEngine(version), nullptr);
  Engine* a = CreateEngine(340);
  Engine* b = CreateEngine(340);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  a->State_SetString(EngineState::WindowTitle, "Kept");
  a->Release();
  // One reference remains: the same object with its settings.
  EXPECT_STREQ(b->State_GetString(EngineState::WindowTitle), "Kept");
  b->Release();
  EXPECT_EQ(EngineSingleton, nullptr);
}

// Settings changed before the last Release are discarded. The next CreateEngine starts from the
// defaults listed here, not from the values left behind.
TEST(EngineObject, ANewEngineAfterTheLastReleaseHasTheDefaults) {
  Engine* e = CreateEngine(340);
  e->State_SetString(EngineState::WindowTitle, "Changed");
  e->State_SetInt(EngineState::ScreenWidth, 1024);
  e->State_SetBool(EngineState::TextureFilter, false);
  e->Release();

  e = CreateEngine(340);
  EXPECT_STREQ(e->State_GetString(EngineState::WindowTitle), "ZEF");
  struct IntDefault {
    EngineState state;
    int value;
  } ints[] = {{EngineState::ScreenWidth, 800},  {EngineState::ScreenHeight, 600},
              {EngineState::ColorDepth, 32},    {EngineState::SampleRate, 44100},
              {EngineState::EffectVolume, 100}, {EngineState::MusicVolume, 100},
              {EngineState::FrameRateLimit, 0}};
  for (const IntDefault& d : ints)
    EXPECT_EQ(e->State_GetInt(d.state), d.value) << static_cast<int>(d.state);
  struct BoolDefault {
    EngineState state;
    bool value;
  } bools[] = {{EngineState::Windowed, false},         {EngineState::DepthBuffer, false},
               {EngineState::TextureFilter, true},     {EngineState::UseSound, true},
               {EngineState::RunWhileInactive, false}, {EngineState::HideCursor, true}};
  for (const BoolDefault& d : bools)
    EXPECT_EQ(e->State_GetBool(d.state), d.value) << static_cast<int>(d.state);
  // The file paths, the main window and the frame function have no default value: their getters
  // return null rather than an empty string.
  EXPECT_EQ(e->State_GetString(EngineState::IniFile), nullptr);
  EXPECT_EQ(e->State_GetString(EngineState::LogFile), nullptr);
  EXPECT_EQ(e->State_GetString(EngineState::IconResource), nullptr);
  EXPECT_EQ(e->State_GetWindow(EngineState::MainWindow), nullptr);
  EXPECT_EQ(e->State_GetFunc(EngineState::FrameFunction), nullptr);
  // Before any failure the error text is empty, never null.
  ASSERT_NE(e->System_GetErrorText(), nullptr);
  EXPECT_STREQ(e->System_GetErrorText(), "");
  e->Release();
}

// After Initiate, an extra create-and-release pair only changes the reference count. The window
// stays open and no shutdown line is logged.
TEST(EngineObject, TheLastReleaseShutsDownWhatIsStillOpen) {
  EngineHarness h;
  ASSERT_TRUE(h.Initiate());
  Engine* extra = CreateEngine(340);
  extra->Release();
  // Another holder is left: the engine runs on.
  EXPECT_NE(h.engine->State_GetWindow(EngineState::MainWindow), nullptr);
  EXPECT_EQ(h.Log().find("The End."), std::string::npos);

  // The harness's own pointers are nulled first, so that after this Release nothing in the harness
  // points at the freed engine.
  Engine* last = h.engine;
  h.engine = nullptr;
  h.impl = nullptr;
  last->Release();
  EXPECT_EQ(EngineSingleton, nullptr);
  std::string log = h.Log();
  EXPECT_NE(log.find("Finishing... "), std::string::npos);
  // "The End.\n" is 9 characters long. A distance of 9 from its last occurrence to the end of the
  // log means it is the final thing written.
  EXPECT_EQ(log.size() - log.rfind("The End.\n"), 9u);
}

// A frame function with the required signature. This test only stores it and never calls it.
bool AnyCallback() { return true; }

// Each state has exactly one type. A getter of another type returns that type's zero value (0,
// false or null) and does not convert.
TEST(EngineObject, EachStateAnswersOnlyItsOwnType) {
  Engine* e = CreateEngine(340);
  e->State_SetBool(EngineState::Windowed, true);
  e->State_SetInt(EngineState::ScreenWidth, 640);
  e->State_SetFunc(EngineState::FrameFunction, AnyCallback);
  e->State_SetString(EngineState::WindowTitle, "Typed");

  EXPECT_EQ(e->State_GetInt(EngineState::Windowed), 0);
  EXPECT_FALSE(e->State_GetBool(EngineState::ScreenWidth));
  EXPECT_EQ(e->State_GetString(EngineState::ScreenWidth), nullptr);
  EXPECT_EQ(e->State_GetFunc(EngineState::WindowTitle), nullptr);
  EXPECT_EQ(e->State_GetInt(EngineState::FrameFunction), 0);

  // A setter of the wrong type, or a number that names nothing, changes nothing.
  e->State_SetInt(EngineState::Windowed, 0);
  e->State_SetBool(EngineState::ScreenWidth, false);
  // Each unnamed number is both set and read back, so a value that was stored would show up as 77.
  for (int unnamed : {5, 14, 17, 22}) {
    e->State_SetInt(static_cast<EngineState>(unnamed), 77);
    EXPECT_EQ(e->State_GetInt(static_cast<EngineState>(unnamed)), 0);
  }
  // The values set before the mismatched setters are intact: Windowed is still true and
  // ScreenWidth still 640.
  EXPECT_TRUE(e->State_GetBool(EngineState::Windowed));
  EXPECT_EQ(e->State_GetInt(EngineState::ScreenWidth), 640);
  // The main window is read only.
  int dummy;
  // Any address serves as a window handle here. ParentWindow hands back exactly the pointer given,
  // while MainWindow ignores the setter.
  e->State_SetWindow(EngineState::MainWindow, &dummy);
  EXPECT_EQ(e->State_GetWindow(EngineState::MainWindow), nullptr);
  e->State_SetWindow(EngineState::ParentWindow, &dummy);
  EXPECT_EQ(e->State_GetWindow(EngineState::ParentWindow), &dummy);
  e->Release();
}

TEST(EngineObject, FrameRateLimitGivesTheRoundedInterval) {
  struct Case {
    int limit;
    uint32_t interval;
  } cases[] = {{60, 17},  {3, 333},  {100, 10}, {400, 2},  // 2.5 rounds to even
               {1500, 1}, {2000, 0},  // 0.5 rounds to even: unlimited
               {0, 0},    {-1, 0}};
  Engine* e = CreateEngine(340);
  // The interval lives in EngineImpl's timer, which the Engine interface does not expose, so the
  // test casts down to reach it.
  auto* impl = static_cast<EngineImpl*>(e);
  for (const Case& c : cases) {
    e->State_SetInt(EngineState::FrameRateLimit, c.limit);
    EXPECT_EQ(impl->timer.fixed_interval, c.interval) << c.limit;
    EXPECT_EQ(e->State_GetInt(EngineState::FrameRateLimit), c.limit);
  }
  e->Release();
}

// A 400-character title reads back as its first 255 characters. A null title reads back as "", not
// null.
TEST(EngineObject, LongTextsAreCutToTheirBuffers) {
  Engine* e = CreateEngine(340);
  std::string title(400, 't');
  e->State_SetString(EngineState::WindowTitle, title.c_str());
  EXPECT_EQ(std::string(e->State_GetString(EngineState::WindowTitle)),
            title.substr(0, 255));
  e->State_SetString(EngineState::WindowTitle, nullptr);
  EXPECT_STREQ(e->State_GetString(EngineState::WindowTitle), "");
  e->Release();
}

// Each test gets a fresh harness whose engine already exists without Initiate. Its log goes to the
// file that h.Log() reads.
class EngineLogTest : public ::testing::Test {
 protected:
  EngineHarness h;
};

// System_Log formats its arguments printf-style, but PostError copies its text unchanged. "%s" and
// "%n" reach both the log and the error text literally, and each message ends with its own
// newline.
TEST_F(EngineLogTest, EachMessageIsOneLineAndPercentSignsPassUnchanged) {
  h.engine->System_Log("value %d of %s", 7, "ten");
  h.impl->PostError("100% failed %s %n");
  EXPECT_EQ(h.Log(), "value 7 of ten\n100% failed %s %n\n");
  EXPECT_STREQ(h.engine->System_GetErrorText(), "100% failed %s %n");
}

// 600 characters are cut to 255, so the log's first message is 256 bytes including its newline.
// The error text keeps the same 255 characters.
TEST_F(EngineLogTest, LongMessagesAreCutNotOverrun) {
  std::string long_text(600, 'x');
  h.engine->System_Log("%s", long_text.c_str());
  h.impl->PostError(long_text.c_str());
  std::string log = h.Log();
  EXPECT_EQ(log.substr(0, 256), std::string(255, 'x') + "\n");
  EXPECT_EQ(std::string(h.engine->System_GetErrorText()), std::string(255, 'x'));
}

// Each time LogFile is set the file is emptied, even when the path is unchanged, so both "first"
// and "second" disappear. The getter then returns the path given.
TEST_F(EngineLogTest, SettingTheLogFileEmptiesItEachTime) {
  h.engine->System_Log("first");
  h.engine->State_SetString(EngineState::LogFile, h.log_path.c_str());
  EXPECT_EQ(h.Log(), "");
  h.engine->System_Log("second");
  h.engine->State_SetString(EngineState::LogFile, h.log_path.c_str());
  EXPECT_EQ(h.Log(), "");
  EXPECT_STREQ(h.engine->State_GetString(EngineState::LogFile), h.log_path.c_str());

  // Without a log file nothing is written anywhere, and errors still count.
  h.engine->State_SetString(EngineState::LogFile, nullptr);
  EXPECT_EQ(h.engine->State_GetString(EngineState::LogFile), nullptr);
  h.engine->System_Log("lost");
  h.impl->PostError("kept as text");
  EXPECT_EQ(h.Log(), "");
  EXPECT_STREQ(h.engine->System_GetErrorText(), "kept as text");

  // A file that cannot be created turns logging off.
  std::string bad = h.folder.path() + "missing/folder/log.txt";
  // Since the folder does not exist the file cannot be created, and the setting reads back as null
  // rather than keeping the bad path.
  h.engine->State_SetString(EngineState::LogFile, bad.c_str());
  EXPECT_EQ(h.engine->State_GetString(EngineState::LogFile), nullptr);
}

// Null, an empty name, a nonexistent document and a name starting with a dash all return false.
TEST(EngineShellOpen, RefusesWhatCannotBeOpened) {
  Engine* e = CreateEngine(340);
  EXPECT_FALSE(e->System_ShellOpen(nullptr));
  EXPECT_FALSE(e->System_ShellOpen(""));
  // A document that is not there; a name that would read as an option.
  EXPECT_FALSE(e->System_ShellOpen("no-such-document-here.txt"));
  EXPECT_FALSE(e->System_ShellOpen("--help"));
  e->Release();
}

// Waits (bounded) for a started program to leave its mark.
bool AppearsSoon(const std::string& path) {
  // 500 polls at 20 ms each give up after about 10 s. It returns true as soon as the file can be
  // opened.
  for (int i = 0; i < 500; i++) {
    if (std::ifstream(path).good()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A script in the program folder is started by its bare name and also by that name plus ".exe".
// Each run writes its argument count into the file named by TOLMARIC_SHELL_PROBE, and that count
// must be "0".
TEST(EngineShellOpen, StartsAProgramOfTheProgramFolderDirectly) {
  test_support::ScratchFolder scratch;
  // The random seed and rand make the name unlikely to clash with another run's script in the
  // shared program folder.
  std::string name = "shell_probe_" +
                     std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     "_" + std::to_string(std::rand());
  std::string program = platform::ProgramFolder() + name;
  {
    std::ofstream script(program);
    // The mark file comes through the environment: no arguments are passed.
    // It appears whole (renamed into place), so it is never read half-written.
    script << "#!/bin/sh\necho \"$#\" > \"$TOLMARIC_SHELL_PROBE.part\"\n"
           << "mv \"$TOLMARIC_SHELL_PROBE.part\" \"$TOLMARIC_SHELL_PROBE\"\n";
  }
  // The script must be executable to be started directly, and a failing chmod stops the test.
  ASSERT_EQ(std::system(("chmod +x '" + program + "'").c_str()), 0);
  Engine* e = CreateEngine(340);
  struct Case {
    std::string target;
    std::string mark;
  } cases[] = {{name, scratch.path() + "plain"},
               {name + ".exe", scratch.path() + "exe"}};  // the data's name for it
  for (const Case& c : cases) {
    // The variable is set before each call so the started program inherits that case's mark path.
    setenv("TOLMARIC_SHELL_PROBE", c.mark.c_str(), 1);
    EXPECT_TRUE(e->System_ShellOpen(c.target.c_str())) << c.target;
    ASSERT_TRUE(AppearsSoon(c.mark)) << c.target;
    std::ifstream mark(c.mark);
    std::string args;
    std::getline(mark, args);
    EXPECT_EQ(args, "0") << c.target;
  }
  unsetenv("TOLMARIC_SHELL_PROBE");
  // A target is never read by a shell.
  std::string injected = scratch.path() + "injected";
  // If a shell read this target, the "touch" would create the injected file. The call must return
  // false and the file must not exist.
  EXPECT_FALSE(e->System_ShellOpen((name + "; touch " + injected).c_str()));
  EXPECT_FALSE(std::ifstream(injected).good());
  e->Release();
  // The script lies in the program folder rather than the scratch folder, so it is removed by
  // hand.
  std::remove(program.c_str());
}

}  // namespace
