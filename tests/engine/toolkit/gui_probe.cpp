/*
 * A GuiControl test double that logs each call it receives as "name:call" into a shared vector and
 * returns whichever report flag the test set for that handler. Enter and Leave reset a countdown
 * from busy_calls, so the manager sees IsDone return false that many times before true. With a
 * null log nothing is recorded, but the flags still apply.
 */
#include <cstdio>

#include "tests/engine/toolkit/gui_script.h"

namespace guitest {

Probe::Probe(std::vector<std::string>* log, const char* name, int id, float x, float y,
             float width, float height)
    : log_(log), name_(name) {
  this->id = id;
  rect = Rect(x, y, x + width, y + height);
}

// Logs "deleted", so the log must outlive the manager that deletes the probe.
Probe::~Probe() { Log("deleted"); }

void Probe::Log(const std::string& call) {
  if (log_) log_->push_back(name_ + ":" + call);
}

void Probe::Render() { Log("render"); }

void Probe::Update(float /*dt*/) {
  if (log_updates) Log("update");
}

void Probe::Enter() {
  Log("enter");
  busy_left_ = busy_calls;
}

void Probe::Leave() {
  Log("leave");
  busy_left_ = busy_calls;
}

// With busy_calls 2, the calls after Enter return false, false, then true from then on.
bool Probe::IsDone() {
  if (busy_left_ > 0) {
    busy_left_--;
    return false;
  }
  return true;
}

void Probe::OnFocus(bool focused) { Log(focused ? "focus+" : "focus-"); }

void Probe::OnMouseOver(bool over) { Log(over ? "over+" : "over-"); }

// %g prints whole numbers without decimals, giving entries such as "move 10,5".
bool Probe::OnMouseMove(float x, float y) {
  if (log_moves) {
    char text[64];
    std::snprintf(text, sizeof(text), "move %g,%g", x, y);
    Log(text);
  }
  return report_move;
}

bool Probe::OnLeftButton(bool down) {
  Log(down ? "left+" : "left-");
  return down ? report_left_down : report_left_up;
}

bool Probe::OnRightButton(bool down) {
  Log(down ? "right+" : "right-");
  return down ? report_right_down : report_right_up;
}

bool Probe::OnWheel(int notches) {
  Log("wheel " + std::to_string(notches));
  return report_wheel;
}

bool Probe::OnKey(KeyCode key, int chr) {
  Log("key " + std::to_string(key) + "," + std::to_string(chr));
  return report_key;
}

}  // namespace guitest
