/*
 * Maps the platform's bounded read to true or false: only a full read succeeds, a missing file
 * fails quietly, and the other outcomes fail with a logged path and reason.
 */
#include "game/play/data_file.h"

#include "game/play/game_state.h"
#include "platform/small_file.h"

bool ReadDataFile(const std::string& path, std::string* text) {
  using platform::SmallFileRead;
  const SmallFileRead result = platform::ReadSmallFile(path, kMaxDataFileBytes, text);
  const char* why = nullptr;
  switch (result) {
    case SmallFileRead::Read:
      return true;
    case SmallFileRead::Missing:
      return false;
    case SmallFileRead::NotAFile:
      why = "is not a file";
      break;
    case SmallFileRead::TooLong:
      why = "is too long for a data file";
      break;
    case SmallFileRead::Failed:
      why = "cannot be read";
      break;
  }
  // Nothing is logged while the engine is not yet created.
  if (GameEngine) GameEngine->System_Log("%s %s: taken as missing", path.c_str(), why);
  return false;
}
