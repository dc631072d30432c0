#include "engine/toolkit/gui_control.h"

Engine* GuiControl::engine = nullptr;

GuiControl::GuiControl() { engine = engine_reference_.get(); }

GuiControl::GuiControl(const GuiControl& other) {
  // Every field but the manager's links, which belong to the list the
  // original is in.
  *this = other;
  manager = nullptr;
  next = nullptr;
  prev = nullptr;
}

void GuiControl::Update(float /*dt*/) {}
void GuiControl::Enter() {}
void GuiControl::Leave() {}
bool GuiControl::IsDone() { return true; }
void GuiControl::OnFocus(bool /*focused*/) {}
void GuiControl::OnMouseOver(bool /*over*/) {}
bool GuiControl::OnMouseMove(float /*x*/, float /*y*/) { return false; }
bool GuiControl::OnLeftButton(bool /*down*/) { return false; }
bool GuiControl::OnRightButton(bool /*down*/) { return false; }
bool GuiControl::OnWheel(int /*notches*/) { return false; }
bool GuiControl::OnKey(KeyCode /*key*/, int /*chr*/) { return false; }
