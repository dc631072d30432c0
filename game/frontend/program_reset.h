// The whole program's records back to their start values: every area's own
// reset, gameplay and front end alike. The program calls it before anything
// else, and the test harnesses call it around every test, so each test
// starts as the program does. Frees nothing: what was made must be freed
// first by its owner.
#pragma once

void ResetProgram();
