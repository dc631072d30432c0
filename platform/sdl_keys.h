// SDL scancodes and keycodes to Windows virtual keys and set-1 scan codes
// (internal to platform/; takes plain ints so no SDL header leaks).
#pragma once

namespace platform {

int VirtualKeyFromSdl(int scancode, int keycode);
int ScanCodeFromSdl(int scancode);

}  // namespace platform
