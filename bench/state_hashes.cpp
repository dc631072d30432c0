// Plays levels with the bot and folds the play state's hash of every frame
// into one digest per level, for checking that a restructuring changes no
// behaviour: run it before and after and compare the output. Run it in the
// bin folder (the data is read from there).
//
//   bench_state_hashes [frames per level [pack]]   1,500 frames, every pack
#include <stdio.h>
#include <stdlib.h>

#include "game/play/game_state.h"
#include "tests/support/bot.h"
#include "tests/support/bot_runs.h"
#include "tests/support/play_harness.h"

namespace {

constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t Fold(uint64_t digest, uint64_t value) {
  for (int i = 0; i < 8; ++i) digest = (digest ^ ((value >> (8 * i)) & 0xff)) * kFnvPrime;
  return digest;
}

// The bot at the controls, with a sweep every few seconds so that balls are
// also lost and served again; lives are topped up as the bot table does.
uint64_t LevelDigest(int pack, int level, int frames) {
  using namespace test_support;
  PlayHarnessOptions options;
  options.seed = pack * 100 + level + 1;
  PlayHarness harness(options);
  if (!harness.ok() || !harness.LoadGameData()) return 0;
  if (PackLevelFile(pack, level).empty()) return 0;
  harness.BeginPackLevel(pack, level);
  Bot bot;
  uint64_t digest = 14695981039346656037ull;
  auto script = [&](int frame) {
    BotMove move = bot.Decide(ViewOfField());
    if (frame % 600 >= 540) return PlayInput{static_cast<float>(100 + frame % 600), 500, false};
    return PlayInput{move.mouse_x, 500, move.button_down || frame % 97 == 3};
  };
  auto after = [&](int) {
    if (GameProgress.Lives < 3) GameProgress.Lives = 3;
    digest = Fold(digest, harness.StateHash());
    digest = Fold(digest, static_cast<uint64_t>(ScreenState));
  };
  harness.Run(frames, script, after);
  return digest;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? atoi(argv[1]) : 1500;
  int only_pack = argc > 2 ? atoi(argv[2]) : 0;
  if (frames < 1 || only_pack < 0 || only_pack > 11 || argc > 3) {
    fprintf(stderr, "usage: %s [frames per level [pack 1..11]]\n", argv[0]);
    return 2;
  }
  uint64_t total = 14695981039346656037ull;
  for (int pack = 1; pack <= 11; ++pack) {
    if (only_pack && pack != only_pack) continue;
    for (int level = 0; level < 10; ++level) {
      uint64_t digest = LevelDigest(pack, level, frames);
      if (!digest) continue;
      printf("%2d-%-2d %016llx\n", pack, level + 1, static_cast<unsigned long long>(digest));
      fflush(stdout);
      total = Fold(total, digest);
    }
  }
  printf("all   %016llx\n", static_cast<unsigned long long>(total));
  return 0;
}
