// One screen's controls, driven once per frame.
//
// Update reads the mouse and keyboard, updates every control (hidden ones
// too), waits for enter and leave transitions, then routes the input: a key
// to the focused control, the mouse to the control that captured it (a
// button went down on it and one is still held) or else to the topmost
// enabled control under the pointer. It returns the id of a control that
// reported an action, 0, or -1 on every call after a leave has finished until
// the next Enter.
#pragma once

#include "engine/core/engine.h"
#include "engine/toolkit/engine_reference.h"
#include "engine/toolkit/gui_control.h"

class Sprite;

class GuiManager {
 public:
  GuiManager();
  GuiManager(const GuiManager&) = delete;  // the controls have one owner
  GuiManager& operator=(const GuiManager&) = delete;
  ~GuiManager();

  // Takes ownership; the control is drawn last and hit-tested first.
  void AddControl(GuiControl* control);
  void DeleteControl(int id);
  GuiControl* GetControl(int id);
  void MoveControl(int id, float x, float y);
  void ShowControl(int id, bool visible);
  void EnableControl(int id, bool enabled);

  void SetNavMode(int mode) { nav_mode = mode; }
  void SetCursor(Sprite* sprite) { cursor = sprite; }  // not owned
  void SetFocus(int id);
  int GetFocus();

  void Enter();
  // Clears focus, hover and capture without telling the controls.
  void Leave();
  void Render();
  int Update(float dt);

  GuiControl* first = nullptr;
  GuiControl* captured = nullptr;
  GuiControl* focused = nullptr;
  GuiControl* under_mouse = nullptr;
  int nav_mode = GuiNavMode::None;
  int transition = 0;  // Transition values below
  Sprite* cursor = nullptr;
  float mouse_x = 0;
  float mouse_y = 0;
  int wheel = 0;
  bool left_now = false;
  bool left_before = false;
  bool right_now = false;
  bool right_before = false;

  static constexpr int TransitionNone = 0;
  static constexpr int TransitionLeaving = 1;
  static constexpr int TransitionEntering = 2;

  static Engine* engine;

 private:
  // Given back after the destructor has deleted the controls.
  EngineReference engine_reference_;

  GuiControl* Last();
  void FocusControl(GuiControl* control);
  void MoveFocus(bool forwards);
  bool DispatchMouse(GuiControl* control);
};
