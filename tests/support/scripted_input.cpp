/*
 * Turns each scripted frame into window events by comparing it with the previous frame, kept in
 * last_. While known_ is false, the next frame counts as entirely new.
 */
#include "tests/support/scripted_input.h"

#include "engine/core/engine.h"
#include "platform/window.h"

namespace test_support {

namespace {

void PushMouse(platform::EventType type, int key, const ScriptedFrameInput& at) {
  platform::Event event;
  event.type = type;
  event.key = key;
  event.x = at.x;
  event.y = at.y;
  platform::PushEvent(event);
}

void PushButton(bool held, bool was_held, int key, const ScriptedFrameInput& at) {
  // Only a change of state makes an event. While nothing is known, was_held is false, so a held
  // button gives a down and a released one gives nothing.
  if (held == was_held) return;
  PushMouse(held ? platform::EventType::MouseDown : platform::EventType::MouseUp, key,
            at);
}

// A press and its release; a character alone has no release.
void PushKey(int key, int chr) {
  // A key gives a down and an up; a character with key 0 gives only a down that carries the
  // character.
  if (key != 0 || chr != 0) {
    platform::Event down;
    down.type = platform::EventType::KeyDown;
    down.key = key;
    down.chr = chr;
    platform::PushEvent(down);
  }
  if (key != 0) {
    platform::Event up;
    up.type = platform::EventType::KeyUp;
    up.key = key;
    platform::PushEvent(up);
  }
}

}  // namespace

void ScriptedInput::Push(const ScriptedFrameInput& in) {
  if (!known_ || in.x != last_.x || in.y != last_.y)
    PushMouse(platform::EventType::MouseMove, 0, in);
  PushButton(in.left, known_ && last_.left, Key::LButton, in);
  PushButton(in.right, known_ && last_.right, Key::RButton, in);
  if (in.wheel != 0) {
    platform::Event event;
    event.type = platform::EventType::MouseWheel;
    // Each notch becomes 120 units: wheel -2 gives -240.
    event.wheel = in.wheel * 120;
    event.x = in.x;
    event.y = in.y;
    platform::PushEvent(event);
  }
  PushKey(in.key, in.chr);
  for (const auto& [key, chr] : in.more_keys) PushKey(key, chr);
  known_ = true;
  last_ = in;
}

}  // namespace test_support
