/*
 * Checks ScriptTokenizer on scripts of resource text. A parameterised table runs each script
 * through NextToken until End and compares every token's kind, text and line count. Separate tests
 * cover tokens cut at 127 characters, End repeating with empty text, the engine reference each
 * tokenizer or copy holds, null input, the digit rule of TokenAsHex and the line ReportError
 * writes to the engine log.
 */
#include "engine/toolkit/script_tokenizer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine_impl.h"
#include "tests/support/scratch_folder.h"

namespace {

// One entry per NextToken call, copied from the tokenizer's public fields right after the call.
struct Token {
  int kind;
  std::string text;
  int line;  // line count right after the token was read
};

// The guard stops a tokenizer that never reaches End after 1000 tokens; the case then fails on the
// token count. The End token itself is kept as the last entry.
std::vector<Token> Tokenize(const char* script) {
  ScriptTokenizer tokenizer("test.res", script);
  std::vector<Token> tokens;
  for (int guard = 0; guard < 1000; guard++) {
    int kind = tokenizer.NextToken();
    tokens.push_back({kind, tokenizer.text, tokenizer.line});
    if (kind == ScriptToken::End) break;
  }
  return tokens;
}

struct ScriptCase {
  const char* name;
  const char* script;
  std::vector<Token> expected;
};

// Lets gtest show the case name instead of the struct's bytes in failure messages.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScriptTokenizerTable : public testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptTokenizerTable, ReadsTokensAndCountsLines) {
  const ScriptCase& c = GetParam();
  std::vector<Token> tokens = Tokenize(c.script);
  // Stops the case on a count mismatch, before the loop indexes past the shorter list.
  ASSERT_EQ(tokens.size(), c.expected.size()) << c.script;
  for (size_t i = 0; i < tokens.size(); i++) {
    EXPECT_EQ(tokens[i].kind, c.expected[i].kind) << "token " << i;
    EXPECT_EQ(tokens[i].text, c.expected[i].text) << "token " << i;
    EXPECT_EQ(tokens[i].line, c.expected[i].line) << "token " << i;
  }
}

using namespace ScriptToken;

const ScriptCase kScripts[] = {
    {"Empty", "", {{End, "", 1}}},
    {"OnlyCommentsAndBlanks",
     "; first\n\t ; second\r\n\n;last without line feed",
     {{End, "", 4}}},
    {"CommentRightBeforeEnd", "x ;", {{String, "x", 1}, {End, "", 1}}},
    {"NegativeDecimal", "-12.5", {{Number, "-12.5", 1}, {End, "", 1}}},
    {"NumberFormIsNotChecked",
     "1-2 .",
     {{Number, "1-2", 1}, {Number, ".", 1}, {End, "", 1}}},
    {"QuotedString",
     "\"my file.png\" next",
     {{String, "my file.png", 1}, {String, "next", 1}, {End, "", 1}}},
    {"UnterminatedStringEndsAtLineBreakUncounted",
     "\"open\nnext\nlast",
     {{String, "open", 1}, {String, "next", 1}, {String, "last", 2}, {End, "", 2}}},
    {"UnterminatedStringAtEnd", "\"open", {{String, "open", 1}, {End, "", 1}}},
    {"QuoteKeepsSemicolonAndBraces", "\"a;b{c}\"", {{String, "a;b{c}", 1}, {End, "", 1}}},
    {"Punctuation",
     "={:,}",
     {{Equals, "=", 1},
      {OpenBrace, "{", 1},
      {Colon, ":", 1},
      {Comma, ",", 1},
      {CloseBrace, "}", 1},
      {End, "", 1}}},
    {"Booleans", "true false", {{Bool, "true", 1}, {Bool, "false", 1}, {End, "", 1}}},
    {"KeywordsAreCaseSensitive",
     "Texture texture TEXTURE True",
     {{ScriptToken::Texture, "Texture", 1},
      {AttrTexture, "texture", 1},
      {String, "TEXTURE", 1},
      {String, "True", 1},
      {End, "", 1}}},
    {"KeywordIsAPrefixMatch",
     "textures Fontsize",
     {{AttrTexture, "texture", 1},
      {String, "s", 1},
      {ScriptToken::Font, "Font", 1},
      {AttrSize, "size", 1},
      {End, "", 1}}},
    {"EarlierTableEntryWins",
     "ALPHABLEND ALPHAADD ALPHA ALPHAX RECT rect NOZWRITE ZWRITE",
     {{ValAlphaBlend, "ALPHABLEND", 1},
      {ValAlphaAdd, "ALPHAADD", 1},
      {ValAlpha, "ALPHA", 1},
      {ValAlpha, "ALPHA", 1},
      {String, "X", 1},
      {ValRect, "RECT", 1},
      {AttrRect, "rect", 1},
      {ValNoZWrite, "NOZWRITE", 1},
      {ValZWrite, "ZWRITE", 1},
      {End, "", 1}}},
    {"FirstAndLastOfEachGroup",
     "Include Distortion filename mesh COLORMUL",
     {{Include, "Include", 1},
      {Distortion, "Distortion", 1},
      {AttrFilename, "filename", 1},
      {AttrMesh, "mesh", 1},
      {ValColorMul, "COLORMUL", 1},
      {End, "", 1}}},
    {"BareWordStopsAtPunctuationNotAtQuoteOrSemicolon",
     "ab=cd:x,y{z}w\"q;r s",
     {{String, "ab", 1},
      {Equals, "=", 1},
      {String, "cd", 1},
      {Colon, ":", 1},
      {String, "x", 1},
      {Comma, ",", 1},
      {String, "y", 1},
      {OpenBrace, "{", 1},
      {String, "z", 1},
      {CloseBrace, "}", 1},
      {String, "w\"q;r", 1},
      {String, "s", 1},
      {End, "", 1}}},
    {"ResourceBlock",
     "Texture logo\n{\n  filename = \"logo.png\" ; the picture\n  rect = 0,0,"
     "128,128\n  blendmode = COLORMUL,ALPHABLEND\n}\n",
     {{ScriptToken::Texture, "Texture", 1},
      {String, "logo", 1},
      {OpenBrace, "{", 2},
      {AttrFilename, "filename", 3},
      {Equals, "=", 3},
      {String, "logo.png", 3},
      {AttrRect, "rect", 4},
      {Equals, "=", 4},
      {Number, "0", 4},
      {Comma, ",", 4},
      {Number, "0", 4},
      {Comma, ",", 4},
      {Number, "128", 4},
      {Comma, ",", 4},
      {Number, "128", 4},
      {AttrBlendmode, "blendmode", 5},
      {Equals, "=", 5},
      {ValColorMul, "COLORMUL", 5},
      {Comma, ",", 5},
      {ValAlphaBlend, "ALPHABLEND", 5},
      {CloseBrace, "}", 6},
      {End, "", 7}}},
};

// Names each instance after its case, e.g.
// Scripts/ScriptTokenizerTable.ReadsTokensAndCountsLines/Empty.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTokenizerTable, testing::ValuesIn(kScripts),
                         [](const testing::TestParamInfo<ScriptCase>& info) {
                           return std::string(info.param.name);
                         });

// For a bare word, a number and a quoted string, text keeps the first 127 characters, and the next
// token is still "tail", so the rest of a long token is skipped, not read as a new token.
TEST(ScriptTokenizer, CutsLongTokensButMovesPastThem) {
  for (char first : {'a', '7', '"'}) {
    // The quoted case fills with 'q' so its only quotes are the two around it.
    std::string word(300, first == '"' ? 'q' : first);
    std::string script = (first == '"' ? "\"" + word + "\"" : word) + " tail";
    ScriptTokenizer tokenizer("long.res", script.c_str());
    tokenizer.NextToken();
    EXPECT_EQ(std::string(tokenizer.text), word.substr(0, 127)) << first;
    EXPECT_EQ(tokenizer.NextToken(), ScriptToken::String) << first;
    EXPECT_STREQ(tokenizer.text, "tail") << first;
  }
}

TEST(ScriptTokenizer, EndRepeatsAndClearsText) {
  ScriptTokenizer tokenizer("t.res", "word");
  // Before the first read the token is None.
  EXPECT_EQ(tokenizer.token, ScriptToken::None);
  tokenizer.NextToken();
  EXPECT_EQ(tokenizer.NextToken(), ScriptToken::End);
  // Once End is reached, every further call returns End again and text stays empty.
  EXPECT_EQ(tokenizer.NextToken(), ScriptToken::End);
  EXPECT_STREQ(tokenizer.text, "");
}

TEST(ScriptTokenizer, EachTokenizerAndCopyHoldsOneEngineReference) {
  Engine* engine = CreateEngine(EngineInterfaceVersion);
  // The base is taken after CreateEngine, so only the references held by tokenizers are counted.
  int base = EngineRefCount;
  {
    ScriptTokenizer tokenizer("a.res", "word next");
    tokenizer.NextToken();
    ScriptTokenizer copy(tokenizer);
    EXPECT_EQ(EngineRefCount, base + 2);
    EXPECT_EQ(copy.NextToken(), ScriptToken::String);
    EXPECT_STREQ(copy.text, "next");
    // The copy continues from the original's position but reads on its own, leaving the original's
    // text unchanged.
    EXPECT_STREQ(tokenizer.text, "word");  // the copy reads on its own
  }
  EXPECT_EQ(EngineRefCount, base);
  engine->Release();
}

TEST(ScriptTokenizer, NullTextReadsAsEmpty) {
  // Both the file name and the script text are null.
  ScriptTokenizer tokenizer(nullptr, nullptr);
  EXPECT_EQ(tokenizer.NextToken(), ScriptToken::End);
}

// Digits and a-f/A-F take their usual values; G and z count as 15; a character below '0' adds its
// distance from '0', e.g. '-' adds -3 and '.' adds -2. Each digit shifts the value left four bits
// in 32 bits, so "123456789" loses its leading 1.
TEST(ScriptTokenizer, TokenAsHexFollowsTheFontDigitRule) {
  struct {
    const char* text;
    int value;
  } cases[] = {
      {"0", 0},
      {"FF", 255},
      {"ff", 255},
      {"1a2B", 0x1A2B},
      {"G", 15},
      {"z", 15},
      {"7FFFFFFF", 0x7FFFFFFF},
      {"FFFFFFFF", -1},
      {"123456789", 0x23456789},  // wraps at 32 bits
      {"-", -3},
      {"1.", 0x10 - 2},
      {"\xE9", 0xE9 - 0x100 - '0'},  // a byte above 0x7F is below '0'
  };
  for (const auto& c : cases) {
    // Quoting makes each case one String token, whatever characters it holds.
    std::string script = std::string("\"") + c.text + "\"";
    ScriptTokenizer tokenizer("hex.res", script.c_str());
    tokenizer.NextToken();
    EXPECT_EQ(tokenizer.TokenAsHex(), c.value) << c.text;
  }
}

// Script text and file names reach the log as text, never as a format.
TEST(ScriptTokenizer, ReportErrorWritesOneLogLinePerCall) {
  test_support::ScratchFolder scratch;
  std::string log_path = scratch.Make("tokenizer.log");
  Engine* engine = CreateEngine(EngineInterfaceVersion);
  // The tokenizer's errors go through this engine's log; the file is read back only after the log
  // is reset and the engine released.
  engine->State_SetString(EngineState::LogFile, log_path.c_str());
  {
    ScriptTokenizer tokenizer("menu%d.res", "Texture\n  %s%n%x");
    tokenizer.NextToken();
    tokenizer.NextToken();
    tokenizer.ReportError("unexpected ", " after a keyword");
    tokenizer.NextToken();
    // An empty prefix and a null suffix add nothing around the quoted token; at End the token
    // shows as '<EOF>'.
    tokenizer.ReportError("", nullptr);
  }
  engine->State_SetString(EngineState::LogFile, "");
  engine->Release();

  std::ifstream log(log_path);
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_EQ(text.str(),
            "menu%d.res, line 2: unexpected '%s%n%x' after a keyword\n"
            "menu%d.res, line 2: '<EOF>'\n");
}

}  // namespace
