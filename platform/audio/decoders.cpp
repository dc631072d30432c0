// The kinds of source: sample memory, decoders over memory or a file
// (libvorbisfile and libmpg123 for OGG Vorbis and MP3, libsndfile for the
// rest), and libopenmpt modules.
#include <libopenmpt/libopenmpt.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/audio/compressed_decoders.h"
#include "platform/audio/source.h"
#include "platform/failure.h"

namespace audio {
namespace {

// Plays decoded 16-bit interleaved PCM from memory, scaled to floats; the shared pointer keeps the
// samples alive for as long as any source reads them.
class SampleSource final : public Source {
 public:
  explicit SampleSource(std::shared_ptr<const SampleData> d) : data_(std::move(d)) {}
  int Channels() const override { return data_->channels; }
  int Rate() const override { return data_->rate; }
  int64_t Length() const override { return data_->Frames(); }
  int Read(float* out, int frames) override {
    int64_t left = data_->Frames() - cursor_;
    // The count is capped by what is left: with 100 frames, the cursor at 90 and 64 asked for, n
    // is 10. A negative request gives 0.
    int n = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(frames, left)));
    const int16_t* in = data_->pcm.data() + cursor_ * data_->channels;
    for (int i = 0, count = n * data_->channels; i < count; i++)
      out[i] = static_cast<float>(in[i]) * (1.0f / 32768.0f);
    cursor_ += n;
    return n;
  }
  bool Seek(int64_t frame) override {
    cursor_ = std::clamp<int64_t>(frame, 0, data_->Frames());
    return true;
  }
  int64_t Position() const override { return cursor_; }

 private:
  std::shared_ptr<const SampleData> data_;
  int64_t cursor_ = 0;
};

// These adapt a ByteWindow to libsndfile's virtual I/O, so memory and files take the same path and
// reads stop at the window's end.
sf_count_t WindowSize(void* user) { return static_cast<ByteWindow*>(user)->Size(); }
sf_count_t WindowSeek(sf_count_t offset, int whence, void* user) {
  return static_cast<ByteWindow*>(user)->Seek(offset, whence);
}
sf_count_t WindowRead(void* out, sf_count_t count, void* user) {
  return static_cast<ByteWindow*>(user)->Read(out, count);
}
// Reports nothing written, as the file is only opened for reading.
sf_count_t WindowWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t WindowTell(void* user) { return static_cast<ByteWindow*>(user)->Tell(); }

SF_VIRTUAL_IO kWindowIo = {WindowSize, WindowSeek, WindowRead, WindowWrite, WindowTell};

class FileDecoder final : public Source {
 public:
  explicit FileDecoder(const SoundBytes& b) : window_(b) {}
  ~FileDecoder() override { Close(); }

  bool Open() {
    if (!window_.Open()) return false;
    // Reopen fills info_, which the checks below and every accessor read.
    if (!Reopen()) return false;
    // Sounds without frames or beyond what a mixer can sensibly play are
    // refused here rather than later in the mix.
    if (info_.channels < 1 || info_.channels > 8) {
      platform::SetFailureReason("the sound has " + std::to_string(info_.channels) +
                                 " channels; 1 to 8 can be played");
      return false;
    }
    if (info_.samplerate < 1000 || info_.samplerate > 384000) {
      platform::SetFailureReason("the sound's rate of " +
                                 std::to_string(info_.samplerate) +
                                 " Hz cannot be played");
      return false;
    }
    return true;
  }
  int Channels() const override { return info_.channels; }
  int Rate() const override { return info_.samplerate; }
  int64_t Length() const override {
    // A negative count or SF_COUNT_MAX is taken as an unknown length and reported as -1.
    return info_.frames >= 0 && info_.frames < SF_COUNT_MAX ? info_.frames : -1;
  }
  int Read(float* out, int frames) override {
    if (!file_ || frames <= 0) return 0;
    sf_count_t n = sf_readf_float(file_, out, frames);
    // End and error both give 0 here, and position_ stays where it was.
    if (n <= 0) return 0;
    // Decoders may hand out values beyond full scale; keep the mix sane.
    for (sf_count_t i = 0, count = n * info_.channels; i < count; i++) {
      float v = out[i];
      out[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    position_ += n;
    return static_cast<int>(n);
  }
  bool Seek(int64_t frame) override {
    if (frame < 0) frame = 0;
    // sf_seek returns the frame it reached, so only an exact landing counts as a seek.
    if (file_ && sf_seek(file_, frame, SEEK_SET) == frame) {
      position_ = frame;
      return true;
    }
    // Not every format seeks: start again and read up to the frame.
    if (!Reopen()) return false;
    // Reopen has set position_ to 0, so the loop reads forward in pieces of up to 4096 frames.
    // Data that ends early stops the loop short of the frame, and the seek still reports success.
    std::vector<float> skip(4096 * static_cast<size_t>(info_.channels));
    while (position_ < frame) {
      int want = static_cast<int>(std::min<int64_t>(4096, frame - position_));
      if (Read(skip.data(), want) == 0) break;
    }
    return true;
  }
  int64_t Position() const override { return position_; }
  // Lets IsCompressed count OGG or MPEG that libsndfile decodes as compressed.
  bool Compressed() const {
    int major = info_.format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_OGG || major == SF_FORMAT_MPEG;
  }
  // OpenDecoder uses this to pass MPEG that libsndfile recognised on to OpenMpeg.
  bool Mpeg() const { return (info_.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG; }

 private:
  // Closes any open handle and rewinds the window, so libsndfile reads the header from the start
  // again. info_ is zeroed first because libsndfile in read mode expects a zero format field.
  bool Reopen() {
    Close();
    window_.Rewind();
    std::memset(&info_, 0, sizeof(info_));
    file_ = sf_open_virtual(&kWindowIo, SFM_READ, &info_, &window_);
    if (!file_)
      platform::SetFailureReason(std::string("libsndfile: ") + sf_strerror(nullptr));
    position_ = 0;
    return file_ != nullptr;
  }
  void Close() {
    if (file_) sf_close(file_);
    file_ = nullptr;
  }

  ByteWindow window_;
  SNDFILE* file_ = nullptr;
  SF_INFO info_{};
  int64_t position_ = 0;
};

class ModuleSource final : public Source {
 public:
  ModuleSource(openmpt_module* m, int rate) : module_(m), rate_(rate) {
    // A repeat count of 0 plays the module once; SetLooping switches it to -1, which repeats
    // without end.
    openmpt_module_set_repeat_count(module_, 0);
  }
  ~ModuleSource() override { openmpt_module_destroy(module_); }
  int Channels() const override { return 2; }
  int Rate() const override { return rate_; }
  int64_t Length() const override {
    double seconds = openmpt_module_get_duration_seconds(module_);
    // Seconds become frames at the output rate: 2.5 s at 48000 Hz is 120000 frames.
    return std::isfinite(seconds) && seconds >= 0 ? std::llrint(seconds * rate_) : -1;
  }
  int Read(float* out, int frames) override {
    if (frames <= 0) return 0;
    size_t n = openmpt_module_read_interleaved_float_stereo(
        module_, rate_, static_cast<size_t>(frames), out);
    for (size_t i = 0; i < n * 2; i++) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    return static_cast<int>(n);
  }
  bool Seek(int64_t frame) override {
    // A frame becomes seconds at the output rate: frame 96000 at 48000 Hz is 2.0 s.
    openmpt_module_set_position_seconds(module_, static_cast<double>(frame) / rate_);
    return true;
  }
  int64_t Position() const override {
    return std::llrint(openmpt_module_get_position_seconds(module_) * rate_);
  }
  void SetLooping(bool on) override {
    looping_ = on;
    openmpt_module_set_repeat_count(module_, on ? -1 : 0);
  }
  // Tells the caller that the module repeats by itself, so it needs no restart at its end.
  bool LoopsItself() const override { return looping_; }

 private:
  openmpt_module* module_;
  int rate_;
  bool looping_ = false;
};

}  // namespace

std::unique_ptr<Source> MakeSampleSource(std::shared_ptr<const SampleData> d) {
  return std::make_unique<SampleSource>(std::move(d));
}

std::unique_ptr<Source> OpenDecoder(const SoundBytes& bytes) {
  // head starts zeroed and got records how many bytes were read, so data shorter than four bytes
  // is sniffed on only what is there.
  uint8_t head[4] = {};
  size_t got = 0;
  {
    // The window lives only for this block and closes before a decoder opens its own.
    ByteWindow window(bytes);
    if (!window.Open()) return nullptr;
    got = static_cast<size_t>(window.Read(head, sizeof head));
  }
  switch (SniffSound(head, got)) {
    case SoundKind::Ogg: {
      bool not_vorbis = false;
      if (auto vorbis = OpenVorbis(bytes, &not_vorbis)) return vorbis;
      // When OpenVorbis fails on a stream that is not another codec's, its reason is already set
      // and the sound is refused. Pages of another codec fall through to libsndfile.
      if (!not_vorbis) return nullptr;
      break;  // another codec in OGG pages
    }
    case SoundKind::Mpeg:
      // MPEG goes to libmpg123 alone, with no libsndfile fallback.
      return OpenMpeg(bytes);
    case SoundKind::Other:
      break;
  }
  auto decoder = std::make_unique<FileDecoder>(bytes);
  if (!decoder->Open()) return nullptr;
  // MPEG audio found past a header of another kind still gets the checks of
  // its own decoder.
  if (decoder->Mpeg()) return OpenMpeg(bytes);
  return decoder;
}

bool IsCompressed(const Source& decoder) {
  // Vorbis and MPEG sources from compressed_decoders are CompressedSource; a FileDecoder counts
  // only when libsndfile found OGG or MPEG. Samples and modules count as uncompressed.
  if (dynamic_cast<const CompressedSource*>(&decoder)) return true;
  auto* file = dynamic_cast<const FileDecoder*>(&decoder);
  return file && file->Compressed();
}

std::unique_ptr<Source> OpenModule(const uint8_t* data, uint64_t size, int rate) {
  // These inputs are refused without setting a failure reason.
  if (!data || size == 0 || rate <= 0) return nullptr;
  int error = 0;
  openmpt_module* m = openmpt_module_create_from_memory2(
      data, static_cast<size_t>(size), openmpt_log_func_silent, nullptr,
      openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
  if (!m) {
    const char* text = openmpt_error_string(error);
    platform::SetFailureReason(std::string("libopenmpt: ") +
                               (text ? text : "not a module"));
    // The string from openmpt_error_string belongs to the caller and is freed once it has been
    // copied.
    openmpt_free_string(text);
    return nullptr;
  }
  // The source takes ownership of the module and destroys it in its destructor.
  return std::make_unique<ModuleSource>(m, rate);
}

}  // namespace audio
