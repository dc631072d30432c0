#include "game/frontend/program_entry.h"

int main() { return WinMain(); }
