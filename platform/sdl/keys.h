// SDL scancodes and keycodes to Windows virtual keys and set-1 scan codes
// (internal to platform/; takes plain ints so no SDL header leaks).
#pragma once

namespace platform {

int VirtualKeyFromSdl(int scancode, int keycode);
int ScanCodeFromSdl(int scancode);
// 0xA0 to 0xA5 for the left and right Shift, Ctrl and Alt keys, else 0.
int SideKeyFromSdl(int scancode);

}  // namespace platform
