// Input fields of the engine: the frame's event queue and its last key,
// character, wheel and mouse position.
#pragma once

struct InputState {};
