// One reference to the engine, held by a toolkit object for its whole life:
// taken through CreateEngine when the object is made or copied, given back
// when it is destroyed. As a member it lets the owner's copies be the
// compiler's own, so a copy never drops a field and never shares or loses a
// reference. Declare it before the members whose destructors use the
// engine, so that it is given back after them.
#pragma once

#include "engine/core/engine.h"

class EngineReference {
 public:
  EngineReference() : engine_(CreateEngine(EngineInterfaceVersion)) {}
  // A copy holds a reference of its own.
  EngineReference(const EngineReference&) : EngineReference() {}
  // Both sides keep the reference they hold: there is one engine.
  EngineReference& operator=(const EngineReference&) { return *this; }
  ~EngineReference() {
    if (engine_) engine_->Release();
  }

  Engine* get() const { return engine_; }

 private:
  Engine* engine_;
};
