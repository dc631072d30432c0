// Where a voice's frames come from: a sample's memory, a file decoded as it
// plays, or tracker music rendered as it plays. Frames are interleaved
// floats at the source's own rate and channel count.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio {

class Source {
 public:
  virtual ~Source() = default;
  virtual int Channels() const = 0;
  virtual int Rate() const = 0;
  // Frames in the whole sound, -1 when unknown.
  virtual int64_t Length() const = 0;
  // Reads up to frames frames; the number read, 0 at the end.
  virtual int Read(float* out, int frames) = 0;
  virtual bool Seek(int64_t frame) = 0;
  // The frame the next Read starts with.
  virtual int64_t Position() const = 0;
  // Music that loops by itself follows its own song order; others ignore it.
  virtual void SetLooping(bool) {}
  virtual bool LoopsItself() const { return false; }
};

// A sample: 16-bit PCM held whole in memory, shared by its playbacks.
struct SampleData {
  std::vector<int16_t> pcm;
  int channels = 1;
  int rate = 44100;
  int64_t Frames() const { return static_cast<int64_t>(pcm.size()) / channels; }
};

std::unique_ptr<Source> MakeSampleSource(std::shared_ptr<const SampleData> d);

// The bytes of a sound: borrowed memory (the caller keeps it alive) or a
// file on disk, read as the sound plays.
struct SoundBytes {
  const uint8_t* data = nullptr;
  uint64_t size = 0;
  std::string path;  // used when data is null
  uint64_t offset = 0;
  uint64_t length = 0;  // 0: to the end
};

// WAV, OGG, MP3 and whatever else libsndfile reads; null when not a sound.
std::unique_ptr<Source> OpenDecoder(const SoundBytes& bytes);
// True when the decoder reads a compressed format (OGG, MP3).
bool IsCompressed(const Source& decoder);

// MOD, XM, S3M, IT through libopenmpt, rendered stereo at rate.
std::unique_ptr<Source> OpenModule(const uint8_t* data, uint64_t size, int rate);

}  // namespace audio
