// OGG Vorbis through libvorbisfile and MP3 through libmpg123 (see the header),
// and the byte window every decoder reads through.
#include "platform/audio/compressed_decoders.h"

#include <mpg123.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/failure.h"

namespace audio {

ByteWindow::~ByteWindow() {
  if (file_) std::fclose(file_);
}

bool ByteWindow::Open() {
  uint64_t total = bytes_.size;
  if (!bytes_.data) {
    file_ = std::fopen(bytes_.path.c_str(), "rb");
    if (!file_) {
      platform::SetFailureReasonFromErrno("open " + bytes_.path);
      return false;
    }
    if (std::fseek(file_, 0, SEEK_END) != 0) return false;
    long end = std::ftell(file_);
    if (end < 0) return false;
    total = static_cast<uint64_t>(end);
  }
  if (bytes_.offset > total) {
    platform::SetFailureReason("the sound starts past the end of its data");
    return false;
  }
  size_ = total - bytes_.offset;
  if (bytes_.length && bytes_.length < size_) size_ = bytes_.length;
  return true;
}

int64_t ByteWindow::Seek(int64_t offset, int whence) {
  int64_t base = whence == SEEK_CUR ? pos_ : whence == SEEK_END ? Size() : 0;
  if (offset > Size() || offset < -Size()) return -1;
  int64_t to = base + offset;
  if (to < 0 || to > Size()) return -1;
  pos_ = to;
  return pos_;
}

int64_t ByteWindow::Read(void* out, int64_t count) {
  count = std::max<int64_t>(0, std::min(count, Size() - pos_));
  if (count == 0) return 0;
  uint64_t at = bytes_.offset + static_cast<uint64_t>(pos_);
  size_t got = 0;
  if (bytes_.data) {
    std::memcpy(out, bytes_.data + at, static_cast<size_t>(count));
    got = static_cast<size_t>(count);
  } else {
    if (std::fseek(file_, static_cast<long>(at), SEEK_SET) != 0) return 0;
    got = std::fread(out, 1, static_cast<size_t>(count), file_);
  }
  pos_ += static_cast<int64_t>(got);
  return static_cast<int64_t>(got);
}

SoundKind SniffSound(const uint8_t* head, size_t size) {
  if (size >= 4 && std::memcmp(head, "OggS", 4) == 0) return SoundKind::Ogg;
  if (size >= 3 && std::memcmp(head, "ID3", 3) == 0) return SoundKind::Mpeg;
  // A frame sync with a layer: MPEG audio without a tag in front.
  if (size >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x06) != 0)
    return SoundKind::Mpeg;
  return SoundKind::Other;
}

namespace {

bool PlayableFormat(long channels, long rate) {
  if (channels < 1 || channels > 8) {
    platform::SetFailureReason("the sound has " + std::to_string(channels) +
                               " channels; 1 to 8 can be played");
    return false;
  }
  if (rate < 1000 || rate > 384000) {
    platform::SetFailureReason("the sound's rate of " + std::to_string(rate) +
                               " Hz cannot be played");
    return false;
  }
  return true;
}

float Sane(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

// ---- OGG Vorbis ----------------------------------------------------------

size_t VorbisRead(void* out, size_t size, size_t count, void* user) {
  if (size == 0) return 0;
  int64_t got =
      static_cast<ByteWindow*>(user)->Read(out, static_cast<int64_t>(size * count));
  return static_cast<size_t>(got) / size;
}

std::string VorbisError(int code) {
  switch (code) {
    case OV_EREAD:
      return "the data cannot be read";
    case OV_ENOTVORBIS:
      return "not a Vorbis stream";
    case OV_EVERSION:
      return "a Vorbis version it does not know";
    case OV_EBADHEADER:
      return "a damaged Vorbis header";
    default:
      return "a damaged stream (" + std::to_string(code) + ")";
  }
}

// The smallest r with r^dim > entries, less one: how many values a lookup
// table of the first kind holds per dimension.
int64_t LookupValues(int64_t entries, int64_t dim) {
  int64_t r = static_cast<int64_t>(
      std::floor(std::pow(static_cast<double>(entries), 1.0 / static_cast<double>(dim))));
  const auto fits = [&](int64_t v) {
    double p = std::pow(static_cast<double>(v), static_cast<double>(dim));
    return p <= static_cast<double>(entries);
  };
  while (r > 0 && !fits(r)) --r;
  while (fits(r + 1)) ++r;
  return r;
}

// libvorbis leaves a setup it failed to build half made, and decodes with it
// on a later packet: a book it could not build then reads as one without
// dimensions, and it divides by that. So a setup header is refused before a
// frame is decoded when a codebook has no dimensions, no used entries, or
// code lengths that make no whole prefix code (only a book of one entry may
// leave the code unfilled). The walk stops where the header stops making
// sense: libvorbis refuses what follows itself.
bool CodebooksAreSound(const unsigned char* packet, long bytes) {
  if (bytes < 7 || packet[0] != 5 || std::memcmp(packet + 1, "vorbis", 6) != 0)
    return true;
  oggpack_buffer bits;
  oggpack_readinit(&bits, const_cast<unsigned char*>(packet + 7), bytes - 7);
  const long books = oggpack_read(&bits, 8) + 1;
  for (long book = 0; book < books; ++book) {
    if (oggpack_read(&bits, 24) != 0x564342) return true;
    const long dim = oggpack_read(&bits, 16);
    const long entries = oggpack_read(&bits, 24);
    if (dim == 0) return false;
    if (dim < 0 || entries < 0) return true;
    long used = 0;
    uint64_t kraft = 0;  // the share of the code space taken, in 2^-32ths
    const auto code = [&](long length) {
      ++used;
      if (length >= 1 && length <= 32) kraft += uint64_t{1} << (32 - length);
    };
    if (oggpack_read(&bits, 1) == 0) {  // lengths one by one
      const bool sparse = oggpack_read(&bits, 1) == 1;
      for (long i = 0; i < entries; ++i) {
        if (sparse && oggpack_read(&bits, 1) != 1) continue;
        const long length = oggpack_read(&bits, 5);
        if (length < 0) return true;
        code(length + 1);
      }
    } else {  // lengths in runs
      long length = oggpack_read(&bits, 5) + 1;
      for (long i = 0; i < entries; ++length) {
        const long run =
            oggpack_read(&bits, static_cast<int>(std::log2(entries - i)) + 1);
        if (run <= 0 || run > entries - i || length > 32) return true;
        for (long k = 0; k < run; ++k) code(length);
        i += run;
      }
    }
    if (used == 0 || (used > 1 && kraft != uint64_t{1} << 32)) return false;
    const long lookup = oggpack_read(&bits, 4);
    if (lookup == 1 || lookup == 2) {
      oggpack_read(&bits, 32);
      oggpack_read(&bits, 32);
      const long value_bits = oggpack_read(&bits, 4) + 1;
      oggpack_read(&bits, 1);
      const int64_t values =
          lookup == 1 ? LookupValues(entries, dim) : static_cast<int64_t>(entries) * dim;
      for (int64_t v = 0; v < values; ++v)
        if (oggpack_read(&bits, static_cast<int>(value_bits)) < 0) return true;
    } else if (lookup != 0) {
      return true;
    }
  }
  return true;
}

// What the page walk learns of one link of a (maybe chained) file.
struct LinkPages {
  bool vorbis = false;  // its first packet is a Vorbis identification header
  bool other = false;   // it is one of the other codecs OGG pages carry
  int channels = 0;
  long rate = 0;
  int64_t frames = 0;  // what its whole packets decode to
};

// One link while the walk reads it: its headers go into a Vorbis setup, by
// which every later packet's block size, and so its frames, are counted.
struct LinkWalk {
  LinkWalk(int serial) {
    ogg_stream_init(&state, serial);
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~LinkWalk() {
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ogg_stream_clear(&state);
  }
  LinkWalk(const LinkWalk&) = delete;
  LinkWalk& operator=(const LinkWalk&) = delete;

  ogg_stream_state state;
  vorbis_info info;
  vorbis_comment comment;
  int packets = 0;
  bool headers_read = false;
  bool headers_failed = false;
  long last_block = 0;
  int64_t counted = 0;
  int64_t granule = -1;  // the last whole page's stated position
};

// A link's length: its packets' frames, or less where its last page says
// so (an encoder trims the last block to the sound's end). A position a
// page states beyond what its packets hold, or more than a block short of
// it, is false and not taken.
int64_t LinkFrames(const LinkWalk& walk) {
  if (!walk.headers_read) return 0;
  const long longest = vorbis_info_blocksize(const_cast<vorbis_info*>(&walk.info), 1);
  if (walk.granule >= 0 && walk.granule <= walk.counted &&
      walk.granule >= walk.counted - longest)
    return walk.granule;
  return walk.counted;
}

// Reads the pages through once: every link's setup header is checked, and
// its format and length are taken from its whole packets, so a cut file
// counts what it holds and a false position on a page counts for nothing.
// False when a setup header is refused.
bool WalkPages(ByteWindow& window, std::vector<LinkPages>* links) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  std::map<int, std::unique_ptr<LinkWalk>> walks;  // by serial
  std::map<int, size_t> link_of;                   // serial to link
  bool sound = true;
  for (bool more = true; more && sound;) {
    char* buffer = ogg_sync_buffer(&sync, 4096);
    const int64_t got = buffer ? window.Read(buffer, 4096) : 0;
    more = got > 0;
    ogg_sync_wrote(&sync, static_cast<long>(got));
    ogg_page page;
    for (int found; sound && (found = ogg_sync_pageout(&sync, &page)) != 0;) {
      if (found < 0) continue;  // bytes skipped to the next page
      const int serial = ogg_page_serialno(&page);
      if (ogg_page_bos(&page) && !link_of.count(serial) && link_of.size() < 256) {
        link_of[serial] = links->size();
        links->emplace_back();
        walks[serial] = std::make_unique<LinkWalk>(serial);
      }
      auto link = link_of.find(serial);
      if (link == link_of.end()) continue;
      LinkPages& pages = (*links)[link->second];
      LinkWalk& walk = *walks[serial];
      ogg_stream_pagein(&walk.state, &page);
      ogg_packet packet;
      while (sound && ogg_stream_packetout(&walk.state, &packet) == 1) {
        const int index = walk.packets++;
        if (index == 0 && packet.bytes >= 16) {  // identification: channels, rate
          const auto starts = [&](const char* magic, size_t size) {
            return std::memcmp(packet.packet, magic, size) == 0;
          };
          pages.vorbis = starts("\x01vorbis", 7);
          pages.other = starts("OpusHead", 8) ||
                        starts(
                            "\x7f"
                            "FLAC",
                            5) ||
                        starts("Speex   ", 8);
          pages.channels = packet.packet[11];
          pages.rate = static_cast<long>(packet.packet[12] | packet.packet[13] << 8 |
                                         packet.packet[14] << 16 |
                                         static_cast<uint32_t>(packet.packet[15]) << 24);
        }
        if (index == 2) sound = CodebooksAreSound(packet.packet, packet.bytes);
        if (index < 3) {
          // A header the setup cannot take leaves the link uncounted.
          if (sound && !walk.headers_failed &&
              vorbis_synthesis_headerin(&walk.info, &walk.comment, &packet) == 0)
            walk.headers_read = index == 2;
          else
            walk.headers_failed = true;
          continue;
        }
        if (!walk.headers_read) continue;
        const long block = vorbis_packet_blocksize(&walk.info, &packet);
        if (block <= 0) continue;
        if (walk.last_block) walk.counted += walk.last_block / 4 + block / 4;
        walk.last_block = block;
      }
      if (ogg_page_granulepos(&page) >= 0) walk.granule = ogg_page_granulepos(&page);
    }
  }
  for (auto& [serial, walk] : walks) (*links)[link_of[serial]].frames = LinkFrames(*walk);
  ogg_sync_clear(&sync);
  window.Rewind();
  return sound;
}

// Plays every link of a chained file in turn, each at the first link's rate
// and channel count (a link of another rate is resampled, of other channels
// mapped); a cut file plays up to its last whole page. libvorbisfile reads
// the file as a stream, front to back: its own seeking trusts the positions
// of the last pages, and skips links; a seek here decodes up to the frame.
class VorbisSource final : public CompressedSource {
 public:
  explicit VorbisSource(const SoundBytes& b) : window_(b) {}
  ~VorbisSource() override {
    if (open_) ov_clear(&file_);
  }

  bool Open(bool* not_vorbis) {
    *not_vorbis = false;
    if (!window_.Open()) return false;
    std::vector<LinkPages> links;
    if (!WalkPages(window_, &links)) {
      platform::SetFailureReason("libvorbisfile: a damaged codebook");
      return false;
    }
    // Only the pages of another codec go to another decoder: Vorbis whose
    // headers are cut or damaged, and pages of nothing known, are refused
    // here (libsndfile would leak its Vorbis setup on them).
    const auto any = [&](bool LinkPages::*flag) {
      return std::any_of(links.begin(), links.end(),
                         [&](const LinkPages& link) { return link.*flag; });
    };
    const bool other = any(&LinkPages::other) && !any(&LinkPages::vorbis);
    if (!Start(not_vorbis)) {
      if (!other) *not_vorbis = false;
      if (any(&LinkPages::vorbis))
        platform::SetFailureReason(
            "libvorbisfile: the Vorbis headers are cut short or damaged");
      return false;
    }
    const vorbis_info* first = ov_info(&file_, -1);
    if (!first || !PlayableFormat(first->channels, first->rate)) return false;
    channels_ = first->channels;
    rate_ = static_cast<int>(first->rate);
    // The links that can be played, up to the first that cannot.
    for (const LinkPages& link : links) {
      if (link.channels < 1 || link.rate < 1000 || link.rate > 384000) break;
      length_ += link.rate == rate_
                     ? link.frames
                     : std::llrint(static_cast<double>(link.frames) * rate_ / link.rate);
    }
    return true;
  }

  int Channels() const override { return channels_; }
  int Rate() const override { return rate_; }
  int64_t Length() const override { return length_; }
  int64_t Position() const override { return position_; }

  int Read(float* out, int frames) override {
    int done = 0;
    while (done < frames) {
      if (staged_next_ >= staged_.size() / channels_ && !Stage()) break;
      const size_t n =
          std::min<size_t>(frames - done, staged_.size() / channels_ - staged_next_);
      std::memcpy(out + static_cast<size_t>(done) * channels_,
                  staged_.data() + staged_next_ * channels_,
                  n * channels_ * sizeof(float));
      staged_next_ += n;
      done += static_cast<int>(n);
    }
    position_ += done;
    return done;
  }

  bool Seek(int64_t frame) override {
    frame = std::clamp<int64_t>(frame, 0, std::max<int64_t>(length_, 0));
    if (frame < position_) {
      ov_clear(&file_);
      open_ = false;
      window_.Rewind();
      bool not_vorbis = false;
      if (!Start(&not_vorbis)) return false;
    }
    std::vector<float> skip(1024 * static_cast<size_t>(channels_));
    while (position_ < frame) {
      const int want = static_cast<int>(std::min<int64_t>(1024, frame - position_));
      if (Read(skip.data(), want) == 0) break;
    }
    return true;
  }

 private:
  bool Start(bool* not_vorbis) {
    const ov_callbacks io = {VorbisRead, nullptr, nullptr, nullptr};
    int error = ov_open_callbacks(&window_, &file_, nullptr, 0, io);
    if (error < 0) {
      *not_vorbis = error == OV_ENOTVORBIS;
      platform::SetFailureReason("libvorbisfile: " + VorbisError(error));
      return false;
    }
    open_ = true;
    position_ = 0;
    link_ = -1;
    staged_.clear();
    staged_next_ = 0;
    return true;
  }

  void ResetStage(int link) {
    link_ = link;
    const vorbis_info* info = ov_info(&file_, -1);
    link_channels_ = info ? info->channels : 0;
    link_rate_ = info ? static_cast<int>(info->rate) : 0;
    phase_ = 1.0;
    last_.assign(static_cast<size_t>(channels_), 0.0f);
  }

  // Decodes the next piece into staged_, in the first link's channels and
  // rate; false at the end (or at a link that cannot be played).
  bool Stage() {
    staged_.clear();
    staged_next_ = 0;
    for (int failures = 0; failures < 64;) {
      float** pcm = nullptr;
      int link = 0;
      long n = ov_read_float(&file_, &pcm, 1024, &link);
      if (n == 0) return false;
      if (n == OV_HOLE) {  // a gap in the data, or a new link: play on after it
        ++failures;
        continue;
      }
      if (n < 0) return false;
      if (link != link_) ResetStage(link);
      if (link_channels_ < 1 || link_rate_ < 1000 || link_rate_ > 384000) return false;
      Append(pcm, static_cast<int>(n));
      if (!staged_.empty()) return true;
    }
    return false;
  }

  void Append(float** pcm, int n) {
    const auto in = [&](int frame, int channel) {
      return frame < 0 ? last_[static_cast<size_t>(channel)]
                       : Sane(pcm[std::min(channel, link_channels_ - 1)][frame]);
    };
    if (link_rate_ == rate_) {
      for (int f = 0; f < n; ++f)
        for (int c = 0; c < channels_; ++c) staged_.push_back(in(f, c));
      return;
    }
    // Linear interpolation between the link's frames; phase_ counts from
    // the last frame of the piece before.
    const double step = static_cast<double>(link_rate_) / rate_;
    while (phase_ < n) {
      const int k = static_cast<int>(std::floor(phase_));
      const float t = static_cast<float>(phase_ - k);
      for (int c = 0; c < channels_; ++c) {
        const float a = in(k - 1, c), b = in(k, c);
        staged_.push_back(a + (b - a) * t);
      }
      phase_ += step;
    }
    phase_ -= n;
    for (int c = 0; c < channels_; ++c) last_[static_cast<size_t>(c)] = in(n - 1, c);
  }

  ByteWindow window_;
  OggVorbis_File file_{};
  bool open_ = false;
  int channels_ = 0;
  int rate_ = 0;
  int64_t length_ = 0;
  int64_t position_ = 0;
  int link_ = -1;
  int link_channels_ = 0;
  int link_rate_ = 0;
  std::vector<float> staged_;
  size_t staged_next_ = 0;
  double phase_ = 1.0;
  std::vector<float> last_;
};

// ---- MPEG audio ----------------------------------------------------------

ssize_t MpegRead(void* user, void* out, size_t count) {
  return static_cast<ssize_t>(
      static_cast<ByteWindow*>(user)->Read(out, static_cast<int64_t>(count)));
}
off_t MpegSeek(void* user, off_t offset, int whence) {
  return static_cast<off_t>(static_cast<ByteWindow*>(user)->Seek(offset, whence));
}

class BitReader {
 public:
  BitReader(const unsigned char* data, size_t bytes) : data_(data), bits_(bytes * 8) {}
  uint32_t Take(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i, ++at_) {
      const uint32_t bit = at_ < bits_ ? (data_[at_ / 8] >> (7 - at_ % 8)) & 1u : 0u;
      value = (value << 1) | bit;
    }
    return value;
  }
  bool Overrun() const { return at_ > bits_; }

 private:
  const unsigned char* data_;
  size_t bits_;
  size_t at_ = 0;
};

// A Layer III frame's side information as an encoder writes it: no more
// than 288 big values in a granule, and a block type wherever windows
// switch. Noise behind a frame header rarely passes. Other layers carry no
// side information to check.
bool SideInfoIsSound(unsigned long header, const unsigned char* body, size_t bytes) {
  const int version = (header >> 19) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
  const int layer = (header >> 17) & 3;    // 1: Layer III
  if (layer != 1) return true;
  const bool mpeg1 = version == 3;
  const bool mono = ((header >> 6) & 3) == 3;
  const size_t crc = ((header >> 16) & 1) == 0 ? 2 : 0;
  if (bytes < crc) return false;
  BitReader bits(body + crc, bytes - crc);
  const int channels = mono ? 1 : 2;
  bits.Take(mpeg1 ? 9 : 8);                            // main data begin
  bits.Take(mpeg1 ? (mono ? 5 : 3) : (mono ? 1 : 2));  // private bits
  if (mpeg1) bits.Take(4 * channels);                  // scale factor sharing
  for (int granule = 0; granule < (mpeg1 ? 2 : 1); ++granule) {
    for (int channel = 0; channel < channels; ++channel) {
      bits.Take(12);                          // part 2 and 3 length
      if (bits.Take(9) > 288) return false;   // big values
      bits.Take(8 + (mpeg1 ? 4 : 9));         // global gain, scale factor size
      if (bits.Take(1)) {                     // window switching
        if (bits.Take(2) == 0) return false;  // block type
        bits.Take(1 + 2 * 5 + 3 * 3);
      } else {
        bits.Take(3 * 5 + 4 + 3);
      }
      bits.Take(mpeg1 ? 3 : 2);
    }
  }
  return !bits.Overrun();
}

constexpr int kFramesChecked = 16;

class MpegSource final : public CompressedSource {
 public:
  explicit MpegSource(const SoundBytes& b) : window_(b) {}
  ~MpegSource() override {
    if (handle_) mpg123_delete(handle_);
  }

  bool Open() {
    static const bool ready = mpg123_init() == MPG123_OK;
    int error = MPG123_OK;
    handle_ = ready ? mpg123_new(nullptr, &error) : nullptr;
    if (!handle_) return Fail("libmpg123: cannot start the decoder");
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
      mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_replace_reader_handle(handle_, MpegRead, MpegSeek, nullptr) != MPG123_OK)
      return Fail(std::string("libmpg123: ") + mpg123_strerror(handle_));
    if (!window_.Open()) return false;
    if (mpg123_open_handle(handle_, &window_) != MPG123_OK)
      return Fail(std::string("libmpg123: ") + mpg123_strerror(handle_));
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK)
      return Fail("libmpg123: no MPEG audio frames");
    if (!PlayableFormat(channels, rate)) return false;
    rate_ = static_cast<int>(rate);
    channels_ = channels;
    // The whole file plays in its first frame's format: libmpg123 converts
    // the frames of another rate (up or down, by its forced rate) or channel
    // count (a file made of joined pieces) rather than changing the format
    // mid-stream.
    mpg123_param(handle_, MPG123_FORCE_RATE, rate, 0.0);
    mpg123_format_none(handle_);
    if (mpg123_format(handle_, rate, channels == 1 ? MPG123_MONO : MPG123_STEREO,
                      MPG123_ENC_FLOAT_32) != MPG123_OK)
      return Fail(std::string("libmpg123: ") + mpg123_strerror(handle_));
    if (!FramesLookSound()) return Fail("libmpg123: the frames hold no MPEG audio");
    // The length counted from the frames that are there, not the one a tag
    // claims.
    if (mpg123_scan(handle_) != MPG123_OK)
      return Fail(std::string("libmpg123: ") + mpg123_strerror(handle_));
    const off_t length = mpg123_length(handle_);
    length_ = length >= 0 ? static_cast<int64_t>(length) : -1;
    if (mpg123_seek(handle_, 0, SEEK_SET) < 0)
      return Fail(std::string("libmpg123: ") + mpg123_strerror(handle_));
    // Frames of another rate count at the first one's.
    const int64_t converted = ConvertedLength();
    if (converted >= 0) length_ = converted;
    if (mpg123_seek(handle_, 0, SEEK_SET) < 0)
      return Fail(std::string("libmpg123: ") + mpg123_strerror(handle_));
    return true;
  }

  int Channels() const override { return channels_; }
  int Rate() const override { return rate_; }
  int64_t Length() const override { return length_; }
  int64_t Position() const override { return position_; }

  int Read(float* out, int frames) override {
    if (ended_ || frames <= 0) return 0;
    const size_t frame_bytes = sizeof(float) * static_cast<size_t>(channels_);
    size_t filled = 0;
    const size_t wanted = frame_bytes * static_cast<size_t>(frames);
    unsigned char* bytes = reinterpret_cast<unsigned char*>(out);
    while (filled < wanted) {
      size_t done = 0;
      const int result = mpg123_read(handle_, bytes + filled, wanted - filled, &done);
      filled += done;
      if (result == MPG123_OK) continue;
      // The one format announced again (after a seek, or at a joined
      // piece): play on.
      if (result == MPG123_NEW_FORMAT && SameFormat()) continue;
      // The end, or damage: the sound ends.
      ended_ = true;
      break;
    }
    const int n = static_cast<int>(filled / frame_bytes);
    for (size_t i = 0, count = static_cast<size_t>(n) * channels_; i < count; ++i)
      out[i] = Sane(out[i]);
    position_ += n;
    return n;
  }

  bool Seek(int64_t frame) override {
    const off_t at =
        mpg123_seek(handle_, static_cast<off_t>(std::max<int64_t>(frame, 0)), SEEK_SET);
    if (at < 0) return false;
    ended_ = false;
    position_ = static_cast<int64_t>(at);
    return true;
  }

 private:
  // The length at the first frame's rate when some frames have another
  // rate, from the frame headers alone; -1 when every frame has that rate.
  int64_t ConvertedLength() {
    double frames = 0;
    bool other = false;
    for (;;) {
      const int result = mpg123_framebyframe_next(handle_);
      if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
      mpg123_frameinfo info{};
      if (mpg123_info(handle_, &info) != MPG123_OK || info.rate <= 0) break;
      other = other || info.rate != rate_;
      frames += static_cast<double>(mpg123_spf(handle_)) * rate_ / info.rate;
    }
    return other ? static_cast<int64_t>(std::llround(frames)) : -1;
  }

  bool SameFormat() {
    long rate = 0;
    int channels = 0, encoding = 0;
    return mpg123_getformat(handle_, &rate, &channels, &encoding) == MPG123_OK &&
           rate == rate_ && channels == channels_;
  }

  bool Fail(const std::string& reason) {
    platform::SetFailureReason(reason);
    return false;
  }

  // Garbage that happens to hold frame headers is refused: most of the
  // first frames must carry sound side information.
  bool FramesLookSound() {
    int checked = 0, sound = 0;
    for (; checked < kFramesChecked; ++checked) {
      const int result = mpg123_framebyframe_next(handle_);
      if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
      unsigned long header = 0;
      unsigned char* body = nullptr;
      size_t bytes = 0;
      if (mpg123_framedata(handle_, &header, &body, &bytes) != MPG123_OK) break;
      sound += SideInfoIsSound(header, body, bytes);
    }
    return checked > 0 && 2 * sound > checked;
  }

  ByteWindow window_;
  mpg123_handle* handle_ = nullptr;
  int channels_ = 0;
  int rate_ = 0;
  int64_t length_ = -1;
  int64_t position_ = 0;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<Source> OpenVorbis(const SoundBytes& bytes, bool* not_vorbis) {
  auto source = std::make_unique<VorbisSource>(bytes);
  if (!source->Open(not_vorbis)) return nullptr;
  return source;
}

std::unique_ptr<Source> OpenMpeg(const SoundBytes& bytes) {
  auto source = std::make_unique<MpegSource>(bytes);
  if (!source->Open()) return nullptr;
  return source;
}

}  // namespace audio
