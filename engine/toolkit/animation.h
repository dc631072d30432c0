// A sprite that steps through a strip of equal frames of one texture.
// Frame 0 is the constructor's region; the next frames lie to its right
// while they fit in the texture surface, then continue on the rows below,
// each such row starting at x 0.
#pragma once

#include "engine/core/engine.h"
#include "engine/toolkit/sprite.h"

// Combinable flags, 0 to 7.
namespace AnimationMode {
constexpr int FORWARD = 0;
constexpr int REVERSE = 1;
constexpr int PINGPONG = 2;
constexpr int LOOP = 4;
}  // namespace AnimationMode

class Animation : public Sprite {
 public:
  Animation(TextureHandle texture, int frame_count, float fps, float region_x,
            float region_y, float width, float height);
  Animation(const Animation& other) = default;
  Animation& operator=(const Animation& other) = default;

  void SetMode(int mode);
  void Play();
  // Plays on from the frame shown, where Play starts again from the first.
  void Resume();
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  void SetSpeed(float fps) { frame_time_ = 1.0f / fps; }
  void Update(float seconds);
  void SetFrame(int index);

  int GetFrame() const { return current_frame_; }
  int GetFrameCount() const { return frame_count_; }
  int GetMode() const { return mode_; }

 private:
  void ResetToFirstFrame();

  bool playing_ = false;
  float frame_time_;
  float since_last_frame_ = -1.0f;  // -1: the clock starts at the next update
  int mode_ = AnimationMode::LOOP;
  int step_ = 1;
  int frame_count_;
  int current_frame_ = 0;
};
