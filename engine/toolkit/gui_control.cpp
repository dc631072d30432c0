#include "engine/toolkit/gui_control.h"

Engine* GuiControl::engine = nullptr;

GuiControl::GuiControl() { engine = CreateEngine(EngineInterfaceVersion); }

GuiControl::GuiControl(const GuiControl& other)
    : id(other.id),
      is_static(other.is_static),
      visible(other.visible),
      enabled(other.enabled),
      rect(other.rect) {
  engine = CreateEngine(EngineInterfaceVersion);
}

GuiControl::~GuiControl() {
  if (engine) engine->Release();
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
