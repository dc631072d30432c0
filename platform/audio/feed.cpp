#include "platform/audio/feed.h"

#include <algorithm>
#include <utility>

namespace audio {
namespace {

// Enough for one large mix at a high pitch; a mix that wants more decodes
// the rest as it goes.
constexpr int64_t kMaxAheadFrames = 1 << 16;

}  // namespace

Feed::Feed(std::unique_ptr<Source> source, bool read_ahead)
    : channels_(source ? source->Channels() : 1),
      rate_(source ? source->Rate() : 44100),
      read_ahead_(read_ahead),
      source_(std::move(source)) {}

Feed::~Feed() = default;

bool Feed::DecodeLocked(FeedBlock* block) {
  block->count = 0;
  if (!source_) return false;
  if (pending_seek_ >= 0) {
    source_->Seek(pending_seek_);
    pending_seek_ = -1;
  }
  block->frames.resize(static_cast<size_t>(FeedBlock::kFrames) * channels_);
  block->start = source_->Position();
  int n = source_->Read(block->frames.data(), FeedBlock::kFrames);
  if (n == 0 && loop_ && !source_->LoopsItself()) {
    // The first frame follows the last one directly: the loop is seamless.
    source_->Seek(0);
    block->start = source_->Position();
    n = source_->Read(block->frames.data(), FeedBlock::kFrames);
  }
  block->count = std::max(0, n);
  return block->count > 0;
}

void Feed::ReadAhead(int64_t frames) {
  if (!read_ahead_) return;
  frames = std::min(frames, kMaxAheadFrames);
  for (;;) {
    // One block at a time, so that a caller waiting for the lock (a seek, a
    // free) waits for one block's decoding at most.
    std::lock_guard<std::mutex> guard(lock_);
    if (!source_ || queued_frames_ >= frames) return;
    FeedBlock block;
    if (!spare_.empty()) {
      block = std::move(spare_.back());
      spare_.pop_back();
    }
    if (!DecodeLocked(&block)) {
      spare_.push_back(std::move(block));
      return;
    }
    queued_frames_ += block.count;
    queue_.push_back(std::move(block));
  }
}

bool Feed::Next(FeedBlock* block) {
  std::lock_guard<std::mutex> guard(lock_);
  if (queue_.empty()) return DecodeLocked(block);
  std::swap(*block, queue_.front());
  queued_frames_ -= block->count;
  spare_.push_back(std::move(queue_.front()));
  queue_.pop_front();
  return true;
}

void Feed::Seek(int64_t frame) {
  std::lock_guard<std::mutex> guard(lock_);
  pending_seek_ = std::max<int64_t>(0, frame);
  while (!queue_.empty()) {
    spare_.push_back(std::move(queue_.front()));
    queue_.pop_front();
  }
  queued_frames_ = 0;
}

void Feed::SetLooping(bool on) {
  std::lock_guard<std::mutex> guard(lock_);
  loop_ = on;
  if (source_) source_->SetLooping(on);
}

int64_t Feed::Length() {
  std::lock_guard<std::mutex> guard(lock_);
  return source_ ? source_->Length() : -1;
}

int Feed::Read(float* out, int frames) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!source_) return 0;
  if (pending_seek_ >= 0) {
    source_->Seek(pending_seek_);
    pending_seek_ = -1;
  }
  return source_->Read(out, frames);
}

void Feed::Close() {
  std::lock_guard<std::mutex> guard(lock_);
  source_.reset();
  queue_.clear();
  spare_.clear();
  queued_frames_ = 0;
}

}  // namespace audio
