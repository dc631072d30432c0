#include "game/frontend/program_entry.h"
#include "game/frontend/program_reset.h"

// Every record at its start value before anything else runs.
int main() {
  ResetProgram();
  return WinMain();
}
