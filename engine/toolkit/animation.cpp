#include "engine/toolkit/animation.h"

#include <cmath>

Animation::Animation(TextureHandle texture, int frame_count, float fps, float region_x,
                     float region_y, float width, float height)
    : Sprite(texture, region_x, region_y, width, height),
      frame_time_(1.0f / fps),
      frame_count_(frame_count) {
  SetFrame(0);
}

void Animation::ResetToFirstFrame() {
  if (mode_ & AnimationMode::REVERSE) {
    step_ = -1;
    SetFrame(frame_count_ - 1);
  } else {
    step_ = 1;
    SetFrame(0);
  }
}

void Animation::SetMode(int mode) {
  mode_ = mode;
  ResetToFirstFrame();
}

void Animation::Play() {
  playing_ = true;
  since_last_frame_ = -1.0f;
  ResetToFirstFrame();
}

void Animation::Resume() {
  playing_ = true;
  since_last_frame_ = -1.0f;
}

void Animation::Update(float seconds) {
  if (!playing_) return;
  if (since_last_frame_ == -1.0f)
    since_last_frame_ = 0.0f;
  else
    since_last_frame_ += seconds;
  // A frame rate of 0 or below never advances (and would never end the loop).
  if (!(frame_time_ > 0.0f) || std::isinf(frame_time_)) return;

  while (since_last_frame_ >= frame_time_) {
    float left = since_last_frame_ - frame_time_;
    if (left == since_last_frame_) {
      // Too far behind for float steps to count down: drop the time.
      since_last_frame_ = 0.0f;
      break;
    }
    since_last_frame_ = left;
    if (!playing_) continue;  // whole frame times still go after a stop
    int next = current_frame_ + step_;
    int mode = mode_ & 7;
    if (next == frame_count_) {
      if (mode == 0 || mode == 3)
        playing_ = false;
      else if (mode == 2 || mode == 6 || mode == 7)
        step_ = -step_;
    } else if (next < 0) {
      if (mode == 1 || mode == 2)
        playing_ = false;
      else if (mode == 3 || mode == 6 || mode == 7)
        step_ = -step_;
    }
    if (playing_) SetFrame(current_frame_ + step_);
  }
}

void Animation::SetFrame(int index) {
  if (frame_count_ <= 0) return;
  int w = static_cast<int>(std::lrintf(width_));
  int tex_w = static_cast<int>(std::lrintf(tex_width_));
  int per_row = w > 0 ? tex_w / w : 0;

  index %= frame_count_;
  if (index < 0) index += frame_count_;
  current_frame_ = index;

  float frame_x = static_cast<float>(index) * width_ + region_x_;
  float frame_y = region_y_;
  if (frame_x > tex_width_ - width_) {
    if (per_row <= 0) {
      // Not one frame fits in a row (a missing texture counts as 1 x 1):
      // keep showing the first frame's rectangle.
      frame_x = region_x_;
    } else {
      int first_row = static_cast<int>(std::lrintf(tex_width_ - region_x_)) / w;
      int k = index - first_row;
      if (k < 0) k = 0;  // rounding of fractional regions; stay on the grid
      frame_x = static_cast<float>(k % per_row) * width_;
      frame_y = static_cast<float>(k / per_row + 1) * height_ + region_y_;
    }
  }
  SetTextureCoords(frame_x, frame_y, width_, height_);
}
