// A voice's source behind a lock of its own, so that decoding and file reads
// happen outside the mixer's lock. Streams and music are read ahead: before
// each mix, the output's thread decodes the blocks the mix will take
// without the mixer's lock held; the mix (under that lock) then takes
// blocks from the queue and decodes only when the queue runs dry. Sample
// playbacks read their memory as they mix, with no queue.
//
// Lock order: the mixer's lock, then a feed's; a feed's lock is never held
// while taking the mixer's.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/source.h"

namespace audio {

// Up to kFrames consecutive frames of a source, interleaved floats at its
// own channel count, starting with the source's frame start.
struct FeedBlock {
  static constexpr int kFrames = 256;
  std::vector<float> frames;
  int count = 0;
  int64_t start = 0;
};

class Feed {
 public:
  Feed(std::unique_ptr<Source> source, bool read_ahead);
  ~Feed();
  Feed(const Feed&) = delete;
  Feed& operator=(const Feed&) = delete;

  int Channels() const { return channels_; }
  int Rate() const { return rate_; }
  bool ReadsAhead() const { return read_ahead_; }

  // Decodes until at least frames frames wait in the queue (bounded).
  void ReadAhead(int64_t frames);
  // The next block, from the queue or decoded now; false at the end. A
  // looping feed starts again at the first frame when the source ends.
  bool Next(FeedBlock* block);
  // The next frames are read from frame on; the queue is dropped.
  void Seek(int64_t frame);
  void SetLooping(bool on);
  int64_t Length();
  // Reads frames straight from the source (decoding streams), past the
  // queue, which such a stream never has.
  int Read(float* out, int frames);
  // The source is closed; once this returns the feed reads nothing more.
  void Close();

 private:
  bool DecodeLocked(FeedBlock* block);

  const int channels_;
  const int rate_;
  const bool read_ahead_;
  std::mutex lock_;
  std::unique_ptr<Source> source_;
  bool loop_ = false;
  int64_t pending_seek_ = -1;
  std::deque<FeedBlock> queue_;
  std::vector<FeedBlock> spare_;
  int64_t queued_frames_ = 0;
};

}  // namespace audio
