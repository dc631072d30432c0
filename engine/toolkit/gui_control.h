// The base of every control a GuiManager holds, the stock ones and the
// game's own. The manager routes input to these handlers; a true result from
// an input handler is an action, and Update then returns the control's id.
#pragma once

#include "engine/core/engine.h"
#include "engine/toolkit/engine_reference.h"
#include "engine/toolkit/rect.h"

class GuiManager;

// Which arrow keys move the focus, and whether it wraps at the list's ends.
namespace GuiNavMode {
constexpr int None = 0;
constexpr int Horizontal = 1;
constexpr int Vertical = 2;
constexpr int Wrap = 4;
}  // namespace GuiNavMode

class GuiControl {
 public:
  GuiControl();
  // A copy takes its own engine reference and belongs to no manager.
  GuiControl(const GuiControl& other);
  virtual ~GuiControl() = default;

  virtual void Render() = 0;
  virtual void Update(float dt);
  virtual void Enter();
  virtual void Leave();
  virtual bool IsDone();
  virtual void OnFocus(bool focused);
  virtual void OnMouseOver(bool over);
  // x and y are relative to the rectangle's top-left corner.
  virtual bool OnMouseMove(float x, float y);
  virtual bool OnLeftButton(bool down);
  virtual bool OnRightButton(bool down);
  virtual bool OnWheel(int notches);
  virtual bool OnKey(KeyCode key, int chr);

  int id = 0;
  bool is_static = false;  // never takes the focus
  bool visible = true;
  bool enabled = true;
  Rect rect;
  GuiManager* manager = nullptr;
  GuiControl* next = nullptr;
  GuiControl* prev = nullptr;

  // Shared by every control class, the game's own included.
  static Engine* engine;

 private:
  // For the copy constructor only: controls are not assignable.
  GuiControl& operator=(const GuiControl&) = default;

  EngineReference engine_reference_;
};
