/*
 * Defines the table of language-text keys and the argument type each text takes when used as a
 * format. Entries are grouped by the screen or display that shows them. The table stays private to
 * this file and is exposed only as the read-only span TextKeys, so callers iterate it without
 * knowing its size.
 */
#include "game/play/text_keys.h"

namespace {

// Only Help1 and Stat6Str take an integer, and only WelcomeStr and LPDoneStr take a string. Every
// other text is marked None and is drawn as it stands, so a text that gains a placeholder needs
// its format changed here as well.
constexpr TextKey kKeys[] = {
    // Main menu and the greeting over it.
    {"Menu1Btn", TextFormat::None},
    {"Menu2Btn", TextFormat::None},
    {"Menu3Btn", TextFormat::None},
    {"Menu4Btn", TextFormat::None},
    {"Menu5Btn", TextFormat::None},
    {"WelcomeStr", TextFormat::Text},
    // Options.
    {"Opt1", TextFormat::None},
    {"Opt2", TextFormat::None},
    {"Opt3", TextFormat::None},
    {"Opt4", TextFormat::None},
    {"OKBtn", TextFormat::None},
    {"CancelBtn", TextFormat::None},
    // Profiles and the name entry.
    {"AddBtn", TextFormat::None},
    {"DelBtn", TextFormat::None},
    {"RenBtn", TextFormat::None},
    {"EnterStr", TextFormat::None},
    {"YourNameStr", TextFormat::None},
    {"HereStr", TextFormat::None},
    // Level-pack selection.
    {"SelLPStr", TextFormat::None},
    {"HSStr", TextFormat::None},
    {"BackBtn", TextFormat::None},
    {"PlayBtn", TextFormat::None},
    {"NewGameBtn", TextFormat::None},
    {"ContinueBtn", TextFormat::None},
    // Help pages.
    {"Help1", TextFormat::Integer},
    {"FlipBtn", TextFormat::None},
    {"MenuBtn", TextFormat::None},
    // Pause, quit confirmation, game over.
    {"PausedStr", TextFormat::None},
    {"ExitBtn", TextFormat::None},
    {"Exit1Str", TextFormat::None},
    {"Exit2Str", TextFormat::None},
    {"Exit3Str", TextFormat::None},
    {"YesBtn", TextFormat::None},
    {"NoBtn", TextFormat::None},
    {"GameOverStr", TextFormat::None},
    // Head-up display labels.
    {"GameScoreStr", TextFormat::None},
    {"GameHiScoreStr", TextFormat::None},
    {"GameLevStr", TextFormat::None},
    // Level results and the pack statistics.
    {"LevDoneStr1", TextFormat::None},
    {"LevDoneStr2", TextFormat::None},
    {"LevDoneStr3", TextFormat::None},
    {"LevDoneStr4", TextFormat::None},
    {"LPDoneStr", TextFormat::Text},
    {"GameDoneStr", TextFormat::None},
    {"Stat1Str", TextFormat::None},
    {"Stat2Str", TextFormat::None},
    {"Stat3Str", TextFormat::None},
    {"Stat4Str", TextFormat::None},
    {"Stat5Str", TextFormat::None},
    {"Stat6Str", TextFormat::Integer},
    // Puzzle picture and the end of the game.
    {"Amul1Str", TextFormat::None},
    {"Amul2Str", TextFormat::None},
    {"Amul3Str", TextFormat::None},
    {"Amul4Str", TextFormat::None},
    {"Amul5Str", TextFormat::None},
    {"Titles1", TextFormat::None},
};

}  // namespace

// The span's length is deduced from kKeys, so adding or removing an entry above needs no other
// change in this file.
const std::span<const TextKey> TextKeys{kKeys};
