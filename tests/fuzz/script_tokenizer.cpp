// Feeds mutated resource scripts to the tokenizer: unclosed strings and
// comments, long words, odd bytes, numbers of every shape. A fixed-seed loop:
// every run tries the same inputs. Memory faults show through the sanitizers;
// the loop checks that every token moves on through the text, that the end is
// reached and then stays, that a token's text always fits its buffer, and
// that lines are only counted at line breaks.
// Usage: fuzz_script_tokenizer [iterations]
// Built with -DTOLMARIC_LIBFUZZER=ON, the same check runs under libFuzzer.
#include "engine/toolkit/script_tokenizer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_entry.h"
#include "tests/fuzz/toolkit_mutator.h"
#include "tests/support/engine_harness.h"

namespace {

const char* const kSeeds[] = {
    "Texture tex1 { filename = \"Data\\\\a.png\" resgroup = 1 mipmap = true }\n"
    "Sprite spr : tex1 { texture = tex1 rect = 0, 0, 32.5, -16 hotspot = 16,8 "
    "blendmode = COLORMUL, ALPHABLEND, NOZWRITE color = FF00FF80 }\n",
    "; a comment\nAnimation anim { frames = 4 fps = 12.0 mode = FORWARD,LOOP }\n"
    "Font fnt { filename = f.fnt tracking = 1.5 }\n",
    "Include \"more.res\"\nResource r { filename=x }\nParticle p { sprite=spr }\n"
    "Distortion d { mesh = 4,4 }\n// slashes\n",
    "",
};

const std::vector<std::string> kTokens = {"{",        "}",
                                          "=",        ",",
                                          ":",        "\"",
                                          ";",        "//",
                                          "\n",       "\r\n",
                                          "0x",       "-",
                                          ".",        "1e9",
                                          "FF",       "texture",
                                          "textures", "true",
                                          "Include",  "\0",
                                          "\xff",     " ",
                                          "\t",       "rect",
                                          "COLORMUL", "99999999999999999999"};

bool Check(const std::string& script) {
  ScriptTokenizer tokens("fuzz.res", script.c_str());
  const char* const end = script.c_str() + std::strlen(script.c_str());
  int breaks = 0;
  for (const char* p = script.c_str(); p < end; ++p) breaks += *p == '\n';
  const char* before = tokens.position;
  for (size_t count = 0;; ++count) {
    const int kind = tokens.NextToken();
    if (std::memchr(tokens.text, '\0', sizeof tokens.text) == nullptr) return false;
    if (tokens.position < before || tokens.position > end) return false;
    if (tokens.line < 1 || tokens.line > breaks + 1) return false;
    if (kind == ScriptToken::End) break;
    if (tokens.position == before) return false;  // a token that takes no text
    if (count > script.size() + 1) return false;
    tokens.TokenAsHex();
    if (count % 7 == 3) tokens.ReportError("before ", " after");
    before = tokens.position;
  }
  return tokens.NextToken() == ScriptToken::End;
}

}  // namespace

#ifdef TOLMARIC_LIBFUZZER
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::SeedCorpus(*argc, *argv, {std::begin(kSeeds), std::end(kSeeds)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The error lines go to the log of one engine that lives for the run. The
  // log starts afresh with each input: kept whole, it grows by hundreds of
  // megabytes in ten minutes.
  static test_support::EngineHarness* harness = new test_support::EngineHarness;
  harness->engine->State_SetString(EngineState::LogFile, harness->log_path.c_str());
  if (!Check(std::string(reinterpret_cast<const char*>(data), size))) std::abort();
  return 0;
}
#else
int main(int argc, char** argv) {
  int iterations = argc > 1 ? std::atoi(argv[1]) : 20000;
  test_support::EngineHarness harness;  // the error lines go to its log
  if (!fuzz::ReplayKeptCases(Check)) return 1;
  toolkit_fuzz::Mutator m(0x5EED0011);
  std::vector<std::string> pool(std::begin(kSeeds), std::end(kSeeds));
  for (int i = 0; i < iterations; ++i) {
    std::string script = m.Mutate(pool[m.Below(pool.size())], kTokens);
    if (!Check(script)) {
      std::fprintf(stderr, "iteration %d failed on:\n%s\n", i, script.c_str());
      return 1;
    }
    if (script.size() < 4096 && m.Below(8) == 0) pool.push_back(script);
    if (pool.size() > 256) pool.erase(pool.begin() + std::ptrdiff_t(std::size(kSeeds)));
  }
  std::printf("%d scripts tokenized\n", iterations);
  return 0;
}
#endif
