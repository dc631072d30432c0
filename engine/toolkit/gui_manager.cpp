#include "engine/toolkit/gui_manager.h"

#include "engine/toolkit/sprite.h"

Engine* GuiManager::engine = nullptr;

namespace {

bool IsFocusable(const GuiControl* control) {
  return !control->is_static && control->visible && control->enabled;
}

}  // namespace

GuiManager::GuiManager() { engine = engine_reference_.get(); }

GuiManager::~GuiManager() {
  GuiControl* control = first;
  while (control) {
    GuiControl* next = control->next;
    delete control;
    control = next;
  }
}

GuiControl* GuiManager::Last() {
  GuiControl* control = first;
  while (control && control->next) control = control->next;
  return control;
}

void GuiManager::AddControl(GuiControl* control) {
  if (!control) return;
  control->manager = this;
  control->next = nullptr;
  control->prev = Last();
  if (control->prev) {
    control->prev->next = control;
  } else {
    first = control;
  }
}

void GuiManager::DeleteControl(int id) {
  GuiControl* control = GetControl(id);
  if (!control) return;
  if (control->prev) {
    control->prev->next = control->next;
  } else {
    first = control->next;
  }
  if (control->next) control->next->prev = control->prev;
  if (captured == control) captured = nullptr;
  if (focused == control) focused = nullptr;
  if (under_mouse == control) under_mouse = nullptr;
  delete control;
}

GuiControl* GuiManager::GetControl(int id) {
  for (GuiControl* control = first; control; control = control->next) {
    if (control->id == id) return control;
  }
  return nullptr;
}

void GuiManager::MoveControl(int id, float x, float y) {
  GuiControl* control = GetControl(id);
  if (!control) return;
  Rect& r = control->rect;
  r = Rect(x, y, x + (r.x2 - r.x1), y + (r.y2 - r.y1));
}

void GuiManager::ShowControl(int id, bool visible) {
  if (GuiControl* control = GetControl(id)) control->visible = visible;
}

void GuiManager::EnableControl(int id, bool enabled) {
  if (GuiControl* control = GetControl(id)) control->enabled = enabled;
}

void GuiManager::FocusControl(GuiControl* control) {
  if (focused) focused->OnFocus(false);
  control->OnFocus(true);
  focused = control;
}

void GuiManager::SetFocus(int id) {
  GuiControl* control = GetControl(id);
  if (control == focused) return;
  if (!control) {
    if (focused) focused->OnFocus(false);
    focused = nullptr;
    return;
  }
  if (IsFocusable(control)) FocusControl(control);
}

int GuiManager::GetFocus() { return focused ? focused->id : 0; }

void GuiManager::Enter() {
  for (GuiControl* control = first; control; control = control->next) control->Enter();
  transition = TransitionEntering;
}

void GuiManager::Leave() {
  for (GuiControl* control = first; control; control = control->next) control->Leave();
  focused = nullptr;
  under_mouse = nullptr;
  captured = nullptr;
  transition = TransitionLeaving;
}

void GuiManager::Render() {
  for (GuiControl* control = first; control; control = control->next) {
    if (control->visible) control->Render();
  }
  if (cursor) cursor->Render(mouse_x, mouse_y);
}

// Steps from the focused control (or, without focus, from the list's far
// end) to the nearest focusable one. Past an end the walk wraps only with
// Wrap or when nothing has the focus; it never runs more than once around.
void GuiManager::MoveFocus(bool forwards) {
  if (!first) return;
  GuiControl* start = focused ? focused : (forwards ? Last() : first);
  bool may_wrap = (nav_mode & GuiNavMode::Wrap) || !focused;
  GuiControl* control = start;
  for (;;) {
    control = forwards ? control->next : control->prev;
    if (!control) {
      if (!may_wrap) return;
      control = forwards ? first : Last();
    }
    if (control == focused) return;
    if (IsFocusable(control)) break;
    if (control == start) return;
  }
  FocusControl(control);
}

// The handlers in their fixed order; the first that reports ends the round.
bool GuiManager::DispatchMouse(GuiControl* control) {
  bool acted = false;
  if (left_now && !left_before) {
    captured = control;
    SetFocus(control->id);
    acted = control->OnLeftButton(true);
  }
  if (right_now && !right_before) {
    captured = control;
    SetFocus(control->id);
    if (!acted) acted = control->OnRightButton(true);
  }
  if (!acted && !left_now && left_before) acted = control->OnLeftButton(false);
  if (!acted && !right_now && right_before) acted = control->OnRightButton(false);
  if (!acted && wheel != 0) acted = control->OnWheel(wheel);
  if (!acted) {
    acted = control->OnMouseMove(mouse_x - control->rect.x1, mouse_y - control->rect.y1);
  }
  return acted;
}

int GuiManager::Update(float dt) {
  engine->Input_GetMousePos(&mouse_x, &mouse_y);
  left_before = left_now;
  left_now = engine->Input_IsKeyDown(Key::LButton);
  right_before = right_now;
  right_now = engine->Input_IsKeyDown(Key::RButton);
  wheel = engine->Input_GetWheel();

  for (GuiControl* control = first; control; control = control->next) control->Update(dt);

  if (transition != TransitionNone) {
    for (GuiControl* control = first; control; control = control->next) {
      if (!control->IsDone()) return 0;
    }
    // A finished leave stays finished: the caller acts on -1 until Enter.
    if (transition == TransitionLeaving) return -1;
    transition = TransitionNone;
  }

  // Navigation follows the frame's last key, as the screens read it. The
  // focused control gets every other press of the frame in order: keys
  // typed faster than the frames come all at once.
  KeyCode last = engine->Input_GetLastKey();
  bool horizontal = nav_mode & GuiNavMode::Horizontal;
  bool vertical = nav_mode & GuiNavMode::Vertical;
  auto backwards = [&](KeyCode key) {
    return (horizontal && key == Key::Left) || (vertical && key == Key::Up);
  };
  auto forwards = [&](KeyCode key) {
    return (horizontal && key == Key::Right) || (vertical && key == Key::Down);
  };
  int presses = Input_GetPressCount();
  for (int i = 0; i < presses && focused; ++i) {
    KeyCode key = 0;
    int chr = 0;
    if (!Input_GetPress(i, &key, &chr)) break;
    // A character typed without a key of its own comes as key 0.
    bool typed = key != 0 || chr != 0;
    if (!typed || key == Key::LButton || key == Key::RButton) continue;
    // Navigation keys are navigation's, wherever they come in the frame.
    if (backwards(key) || forwards(key)) continue;
    // The handler may move the focus; the id is the one of the control asked.
    GuiControl* control = focused;
    if (control->OnKey(key, chr)) return control->id;
  }
  if (backwards(last)) {
    MoveFocus(false);
  } else if (forwards(last)) {
    MoveFocus(true);
  }

  if (captured) {
    GuiControl* control = captured;
    // The release still reaches the captured control, wherever the mouse is.
    if (!left_now && !right_now) captured = nullptr;
    return DispatchMouse(control) ? control->id : 0;
  }

  GuiControl* hit = nullptr;
  for (GuiControl* control = Last(); control; control = control->prev) {
    // Hidden controls are still hit; only disabled ones are passed over.
    if (control->enabled && control->rect.Contains(mouse_x, mouse_y)) {
      hit = control;
      break;
    }
  }
  if (!hit) {
    if (under_mouse) under_mouse->OnMouseOver(false);
    under_mouse = nullptr;
    return 0;
  }
  if (hit != under_mouse) {
    if (under_mouse) under_mouse->OnMouseOver(false);
    hit->OnMouseOver(true);
    under_mouse = hit;
  }
  return DispatchMouse(hit) ? hit->id : 0;
}
