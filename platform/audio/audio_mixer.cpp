/*
 * Plays the clips and one-shots of audio sources through OpenAL, or advances their playback state
 * by the clock when there is no output. A registered source holds a slot, one-shots take voices
 * from a fixed pool, and both draw on one shared list of clip buffers. At the end of a frame the
 * mixer pushes component state to OpenAL, renders if the output is a loopback, pulls positions and
 * endings back, and then frees unused buffers. The first registration or frame end opens the
 * output. A failed or lost output switches the mode to None, and the same steps go on without
 * OpenAL handles.
 */
#include "platform/audio/audio_mixer.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/audio/audio_source.h"
#include "platform/audio/detail/al_output.h"
#include "platform/scene/engine.h"

namespace lull {

namespace {

// Clamps before the master volume is applied: volume 0.8 with scale 2 becomes 1, and a master of
// 0.5 then gives 0.5. The negated comparison also turns a NaN master into silence.
float MixGain(const AudioSource& s, float scale, float master) {
  if (s.mute || !(master > 0)) return 0;
  return std::clamp(s.volume * scale, 0.f, 1.f) * master;
}

// A negative pitch gives 0 as well, so nothing plays backwards. The OpenAL and clock paths both
// use this value and so advance at the same speed.
float MixPitch(const AudioSource& s) {
  // NaN fails both comparisons of clamp; treat it as standing still.
  if (!(s.pitch >= 0)) return 0;
  return std::min(s.pitch, AudioMixer::kMaxPitch);
}

// A seek in whole sample frames, which must lie inside the buffer: the last frame is as far as it goes.
ALint SampleOffset(float seconds, const AudioClip& clip) {
  // At 44100 Hz, 1.5 seconds is frame 66150; in a clip of 44100 frames that is clamped to 44099.
  double frame = std::floor(static_cast<double>(seconds) * clip.frequency());
  return static_cast<ALint>(std::clamp(frame, 0.0, static_cast<double>(clip.samples() - 1)));
}

}  // namespace

AudioMixer::AudioMixer(Engine& engine) : engine_(engine) {}

AudioMixer::~AudioMixer() {
  // An output still being opened is waited for and closed with the rest.
  if (opening_.valid()) opening_.get();
  for (Slot& s : slots_)
    if (s.source) {
      // A source that outlives the mixer must not keep a pointer to it.
      s.source->mixer_ = nullptr;
      s.source->slot_ = -1;
    }
  for (Voice& v : voices_)
    if (v.owner) v.owner->oneShots_ = 0;
  DropOutput();
}

// The mode is fixed once the output is open or being opened; a refused call changes nothing.
bool AudioMixer::SetMode(Mode m) {
  if (open_ || opening_.valid()) return false;
  mode_ = m;
  return true;
}

// Sets the loopback rate only; a device output reports its own.
bool AudioMixer::SetSampleRate(int framesPerSecond) {
  if (open_ || framesPerSecond <= 0) return false;
  loopbackRate_ = framesPerSecond;
  return true;
}

int AudioMixer::sampleRate() const {
  if (output_) return output_->sampleRate();
  return mode_ == Mode::Loopback ? loopbackRate_ : 0;
}

// Zero, negative and NaN times or lengths give 0. For a clip of 2 seconds, 5.5 becomes 1.5 when
// looping and 2 when not, which PushSource treats as the end.
float AudioMixer::PlacePosition(float seconds, float length, bool loop) {
  if (!(seconds > 0) || !(length > 0)) return 0;
  if (!loop) return std::min(seconds, length);
  float t = std::fmod(seconds, length);
  // An infinite time makes fmod return NaN, which fails this comparison and yields 0.
  return t < length ? t : 0;
}

void AudioMixer::Open() {
  if (open_) return;
  // Set before anything can fail, so a failed opening is not tried again on the next call.
  open_ = true;
  slots_.reserve(64);
  // Allocated even in mode None, so one-shots are still counted and timed without a device.
  voices_.resize(kMaxOneShotVoices);
  buffers_.reserve(32);
  std::string error;
  switch (mode_) {
    case Mode::None:
      return;
    case Mode::Device: {
      const char* env = std::getenv("LULL_AUDIO");
      if (env && std::strcmp(env, "none") == 0) {
        Fail("LULL_AUDIO=none");
        return;
      }
      if (opening_.valid()) {
        // Blocks until the background opening has finished, then takes over its output or its
        // error text.
        Opening o = opening_.get();
        output_ = std::move(o.output);
        error = std::move(o.error);
      } else {
        output_ = detail::AlOutput::OpenDefault(error);
      }
      break;
    }
    case Mode::Loopback:
      output_ = detail::AlOutput::OpenLoopback(loopbackRate_, error);
      break;
  }
  if (!output_) {
    Fail(error);
    return;
  }
  // Global listener defaults are fine for 2D sound; no distance attenuation at all.
  alDistanceModel(AL_NONE);
  for (Voice& v : voices_) {
    v.al = detail::AlSource::Make();
    if (ALuint al = v.al.get()) {
      alSourcei(al, AL_SOURCE_RELATIVE, AL_TRUE);
      alSourcei(al, AL_LOOPING, AL_FALSE);
      if (output_->hasDirectChannels()) alSourcei(al, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
  }
  if (output_->isLoopback()) {
    // One frame's worth at the longest frame the engine runs; longer frames render in pieces.
    float longest = std::max(engine_.time().maximumDeltaTime, 1.f / 30);
    // At 48000 Hz and a longest frame of 0.25 seconds this is 12001 frames; the extra one leaves
    // room for the fraction Render carries over.
    auto frames = static_cast<size_t>(std::ceil(longest * static_cast<float>(loopbackRate_))) + 1;
    renderBuffer_.assign(frames * kOutputChannels, 0.f);
  }
}

void AudioMixer::OpenInBackground() {
  if (open_ || mode_ != Mode::Device || opening_.valid()) return;
  if (const char* env = std::getenv("LULL_AUDIO"); env && std::strcmp(env, "none") == 0) return;
  // The task captures nothing and touches no mixer state; its result reaches the mixer only
  // through the future that Open or the destructor collects.
  opening_ = std::async(std::launch::async, [] {
    Opening o;
    o.output = detail::AlOutput::OpenDefault(o.error);
    return o;
  });
}

void AudioMixer::Fail(const std::string& reason) {
  engine_.log().Write("No sound device: " + reason);
  // open_ stays true and the mode becomes None, so the device is not tried again and sources
  // continue by the clock.
  DropOutput();
  mode_ = Mode::None;
}

void AudioMixer::MakeCurrent() {
  if (output_) output_->MakeCurrent();
}

void AudioMixer::DropOutput() {
  if (!output_) return;
  // OpenAL deletes objects in the current context, so this output's context has to be current
  // first.
  output_->MakeCurrent();
  // Sources before buffers: a buffer still attached to a source cannot be deleted.
  for (Slot& s : slots_) s.al.reset();
  for (Voice& v : voices_) v.al.reset();
  buffers_.clear();
  output_.reset();
  lastRendered_ = {};
}

int AudioMixer::activeOneShotCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.owner; }));
}

// --- sources ---

void AudioMixer::Register(AudioSource& s) {
  if (s.mixer_ == this) return;
  Open();
  MakeCurrent();
  // Reuses a vacated slot along with the OpenAL source it still holds.
  auto it = std::find_if(slots_.begin(), slots_.end(), [](const Slot& sl) { return !sl.source; });
  if (it == slots_.end()) it = slots_.insert(slots_.end(), Slot{});
  it->source = &s;
  // A null binding makes the next PushSource see the clip as new and attach its buffer.
  it->boundData = nullptr;
  if (output_ && !it->al) {
    it->al = detail::AlSource::Make();
    if (ALuint al = it->al.get()) {
      alSourcei(al, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(al, AL_POSITION, 0, 0, 0);
      // Stereo clips go straight to the speakers, unpanned (mono ones are uploaded as stereo).
      if (output_->hasDirectChannels()) alSourcei(al, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
  }
  // Upload the clip now, at activation, rather than in the frame that first plays it.
  if (output_ && s.clip && s.clip->isValid()) BufferFor(*s.clip);
  s.mixer_ = this;
  // Stored as an index, because inserting into slots_ may move the slots in memory.
  s.slot_ = static_cast<int>(it - slots_.begin());
}

void AudioMixer::Unregister(AudioSource& s) {
  if (s.mixer_ != this) return;
  // The voices point at their owner, so they have to be released before the source leaves the
  // mixer.
  StopOneShots(s);
  Slot& slot = slots_[static_cast<size_t>(s.slot_)];
  if (ALuint al = slot.al.get()) {
    MakeCurrent();
    alSourceStop(al);
    alSourcei(al, AL_BUFFER, 0);
  }
  slot.source = nullptr;
  slot.boundData = nullptr;
  s.mixer_ = nullptr;
  s.slot_ = -1;
}

// Brings the slot's OpenAL source in line with the component once per frame, and carries out the
// start and seek requests made since the last push.
void AudioMixer::PushSource(Slot& slot) {
  AudioSource& s = *slot.source;
  const AudioClip* clip = (s.clip && s.clip->isValid()) ? s.clip : nullptr;
  // Clips are compared by their shared sample data, so assigning a copy of the same clip does not
  // interrupt playback.
  const void* key = clip ? clip->data_.get() : nullptr;
  ALuint al = slot.al.get();
  if (key != slot.boundData) {
    // A new clip ends what the old one was playing; a Play() in the same frame starts the new one.
    if (!s.restart_) {
      s.mainPlaying_ = false;
      s.time_ = 0;
    }
    if (al) {
      // OpenAL refuses to change the buffer of a playing or paused source, so it is stopped first.
      alSourceStop(al);
      alSourcei(al, AL_BUFFER, key ? static_cast<ALint>(BufferFor(*clip)) : 0);
    }
    slot.boundData = key;
  }
  if (!clip) {
    s.mainPlaying_ = false;
    s.restart_ = s.seek_ = false;
    return;
  }
  const float length = clip->length();
  if (s.restart_ || s.seek_) {
    s.time_ = PlacePosition(s.time_, length, s.loop);
    // Started (or moved) at the very end of a clip that does not loop: it has nothing left to play.
    if (s.mainPlaying_ && !s.loop && s.time_ >= length) {
      s.mainPlaying_ = false;
      s.time_ = 0;
    }
  }
  if (al) {
    alSourcef(al, AL_GAIN, MixGain(s, 1, masterVolume_));
    alSourcef(al, AL_PITCH, MixPitch(s));
    alSourcei(al, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    if (s.restart_ && s.mainPlaying_) {
      // Stopping first makes the offset apply to the start (a playing source would ignore it).
      alSourceStop(al);
      alSourcei(al, AL_SAMPLE_OFFSET, SampleOffset(s.time_, *clip));
      alSourcePlay(al);
    } else if (s.seek_ && s.mainPlaying_) {
      alSourcei(al, AL_SAMPLE_OFFSET, SampleOffset(s.time_, *clip));
    }
    // Read after the start above, so a source started while paused is paused in the same push. One
    // that has stopped by itself is left alone here; PullSource records its end.
    ALint state = AL_STOPPED;
    alGetSourcei(al, AL_SOURCE_STATE, &state);
    if (!s.mainPlaying_) {
      if (state == AL_PLAYING || state == AL_PAUSED) alSourceStop(al);
    } else if (s.paused_ && state == AL_PLAYING) {
      alSourcePause(al);
    } else if (!s.paused_ && state == AL_PAUSED) {
      alSourcePlay(al);
    }
  }
  // Requests last for one push and are cleared even without an OpenAL source.
  s.restart_ = s.seek_ = false;
}

// With an OpenAL source, its state decides the position and the end of playback; without one, the
// clock does.
void AudioMixer::PullSource(Slot& slot, float dt) {
  AudioSource& s = *slot.source;
  if (!s.mainPlaying_) return;
  if (ALuint al = slot.al.get()) {
    ALint state = AL_STOPPED;
    alGetSourcei(al, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED) {
      alGetSourcef(al, AL_SEC_OFFSET, &s.time_);
    } else {
      s.mainPlaying_ = false;
      s.time_ = 0;
    }
    return;
  }
  if (s.paused_ || !s.clip) return;
  const float length = s.clip->length();
  // At pitch 2, a frame of 0.1 seconds advances the clip by 0.2. In a looping clip of 2 seconds,
  // 2.1 then wraps to 0.1.
  s.time_ += dt * MixPitch(s);
  if (s.time_ >= length) {
    if (s.loop) {
      s.time_ = PlacePosition(s.time_, length, true);
    } else {
      s.mainPlaying_ = false;
      s.time_ = 0;
    }
  }
}

// --- one-shots ---

void AudioMixer::StartOneShot(AudioSource& s, const AudioClip& clip, float volumeScale) {
  // Only a source registered with this mixer can start a one-shot.
  if (s.mixer_ != this) return;
  MakeCurrent();
  Voice* v = nullptr;
  for (Voice& c : voices_)
    if (!c.owner) {
      v = &c;
      break;
    }
  // With every voice taken, the one started longest ago is cut off. FreeVoice also lowers its
  // owner's count, which keeps the counts right.
  if (!v) {
    v = &*std::min_element(voices_.begin(), voices_.end(),
                           [](const Voice& a, const Voice& b) { return a.order < b.order; });
    FreeVoice(*v);
  }
  v->owner = &s;
  v->data = clip.data_.get();
  v->volumeScale = std::isfinite(volumeScale) ? volumeScale : 0;
  v->position = 0;
  v->length = clip.length();
  v->order = ++voiceOrder_;
  v->started = false;
  // Only attaches the buffer; the sound starts in PushVoice at the end of the frame, with the gain
  // and pitch set by then.
  if (ALuint al = v->al.get()) alSourcei(al, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
  ++s.oneShots_;
}

void AudioMixer::StopOneShots(AudioSource& s) {
  MakeCurrent();
  for (Voice& v : voices_)
    if (v.owner == &s) FreeVoice(v);
}

void AudioMixer::FreeVoice(Voice& v) {
  // Ignoring a free voice ensures that the owner's count drops only once for each start.
  if (!v.owner) return;
  --v.owner->oneShots_;
  v.owner = nullptr;
  v.data = nullptr;
  if (ALuint al = v.al.get()) {
    alSourceStop(al);
    // Detaching lets CollectBuffers delete the buffer later.
    alSourcei(al, AL_BUFFER, 0);
  }
}

// Gain and pitch are taken from the owner again each frame, so changing its volume also affects
// one-shots already playing. A voice without an OpenAL source is left to PullVoice.
void AudioMixer::PushVoice(Voice& v) {
  ALuint al = v.al.get();
  if (!al) return;
  const AudioSource& s = *v.owner;
  alSourcef(al, AL_GAIN, MixGain(s, v.volumeScale, masterVolume_));
  alSourcef(al, AL_PITCH, MixPitch(s));
  if (!v.started) {
    v.started = true;
    if (!s.paused_) alSourcePlay(al);
    return;
  }
  ALint state = AL_STOPPED;
  alGetSourcei(al, AL_SOURCE_STATE, &state);
  if (s.paused_ && state == AL_PLAYING) alSourcePause(al);
  else if (!s.paused_ && (state == AL_PAUSED || state == AL_INITIAL))
    alSourcePlay(al);
}

void AudioMixer::PullVoice(Voice& v, float dt) {
  if (ALuint al = v.al.get()) {
    ALint state = AL_STOPPED;
    alGetSourcei(al, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) FreeVoice(v);
    else
      alGetSourcef(al, AL_SEC_OFFSET, &v.position);
    return;
  }
  v.started = true;
  if (v.owner->paused_) return;
  // Clock path: a one-shot moves at its owner's pitch, so at pitch 0 it stays in its voice until
  // it is stopped or displaced.
  v.position += dt * MixPitch(*v.owner);
  if (v.position >= v.length) FreeVoice(v);
}

// --- clips ---

namespace {

// The samples as interleaved stereo: a stereo clip's own, a mono one's doubled into `scratch`.
template <typename Sample>
const Sample* Stereo(const std::vector<Sample>& samples, int channels, size_t frames, std::vector<Sample>& scratch) {
  // Stereo data is returned in place without copying. Mono samples a, b become a, a, b, b in
  // scratch, which has to outlive the returned pointer.
  if (channels != 1) return samples.data();
  scratch.resize(frames * 2);
  for (size_t i = 0; i < frames; ++i) scratch[2 * i] = scratch[2 * i + 1] = samples[i];
  return scratch.data();
}

}  // namespace

// Returns the existing buffer for this sample data or uploads a new one; 0 means there is none to
// play. It needs an open output, so callers check output_ or hold an OpenAL source first.
ALuint AudioMixer::BufferFor(const AudioClip& clip) {
  const void* key = clip.data_.get();
  for (ClipBuffer& b : buffers_)
    if (b.key == key) return b.buffer.get();
  ClipBuffer b;
  b.data = clip.data_;
  b.key = key;
  b.buffer = detail::AlBuffer::Make();
  if (!b.buffer) return 0;
  // Mono is uploaded as two equal channels so it plays at full level on both speakers, as a 2D
  // sound should, instead of through the library's panning law.
  const AudioClip::Data& d = *clip.data_;
  const size_t frames = static_cast<size_t>(d.frames);
  // Clears any earlier error, so that the check after the upload speaks only for this clip.
  alGetError();
  if (!d.pcm16.empty()) {
    // A compact clip goes to the device as it is held: 16-bit, the mono one doubled.
    std::vector<int16_t> stereo;
    const int16_t* src = Stereo(d.pcm16, d.channels, frames, stereo);
    alBufferData(b.buffer.get(), AL_FORMAT_STEREO16, src, static_cast<ALsizei>(frames * 2 * sizeof(int16_t)),
                 d.frequency);
  } else {
    std::vector<float> stereo;
    const float* src = Stereo(d.pcm, d.channels, frames, stereo);
    if (output_->hasFloatBuffers()) {
      alBufferData(b.buffer.get(), AL_FORMAT_STEREO_FLOAT32, src, static_cast<ALsizei>(frames * 2 * sizeof(float)),
                   d.frequency);
    } else {
      // Without float support in the output, the samples are converted to 16-bit for the upload.
      std::vector<int16_t> pcm16(frames * 2);
      for (size_t i = 0; i < pcm16.size(); ++i) pcm16[i] = AudioClip::ToSample16(src[i]);
      alBufferData(b.buffer.get(), AL_FORMAT_STEREO16, pcm16.data(),
                   static_cast<ALsizei>(pcm16.size() * sizeof(int16_t)), d.frequency);
    }
  }
  // A failed buffer is not added to the list, so a later request for the clip tries the upload
  // again.
  if (alGetError() != AL_NO_ERROR) {
    engine_.log().Write("Sound clip could not be loaded: " + d.name);
    return 0;
  }
  buffers_.push_back(std::move(b));
  return buffers_.back().buffer.get();
}

void AudioMixer::CollectBuffers() {
  for (size_t i = 0; i < buffers_.size();) {
    ClipBuffer& b = buffers_[i];
    // A buffer stays while a copy of its clip exists, or while a slot or voice still uses it,
    // since an attached buffer cannot be deleted.
    bool inUse = !b.data.expired() || std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) {
      return s.source && s.boundData == b.key;
    }) || std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.owner && v.data == b.key; });
    if (inUse) {
      ++i;
    } else {
      buffers_.erase(buffers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// --- the frame ---

void AudioMixer::Render(float dt) {
  lastRendered_ = {};
  // Carries the fraction of a frame forward: 0.0125 seconds at 44100 Hz owes 551.25 frames, so 551
  // are rendered and 0.25 is kept. Four such frames give exactly 2205.
  renderDebt_ += static_cast<double>(dt) * output_->sampleRate();
  auto owed = static_cast<size_t>(renderDebt_);
  renderDebt_ -= static_cast<double>(owed);
  const size_t capacity = renderBuffer_.size() / kOutputChannels;
  while (owed > 0) {
    size_t n = std::min(owed, capacity);
    output_->Render(renderBuffer_.data(), static_cast<int>(n));
    lastRendered_ = std::span<const float>(renderBuffer_.data(), n * kOutputChannels);
    // The sink receives each piece before the next one overwrites the buffer; lastRendered_ ends
    // up covering only the last piece.
    if (sink_) sink_(lastRendered_);
    owed -= n;
  }
}

void AudioMixer::OnFrameEnd() {
  Open();
  // Unscaled time, so changing the game's time scale does not alter the speed of sounds.
  const float dt = engine_.time().unscaledDeltaTime();
  if (output_) {
    output_->MakeCurrent();
    if (!output_->isConnected()) {
      // Keep every source's state and go on by the clock, as if there had never been a device.
      Fail("the output device was disconnected");
    }
  }
  // Pushing comes before rendering so that sounds started in this frame are heard in it, and
  // pulling comes after so that positions include what was rendered.
  for (Slot& s : slots_)
    if (s.source) PushSource(s);
  if (output_)
    for (Voice& v : voices_)
      if (v.owner) PushVoice(v);
  if (output_ && output_->isLoopback()) Render(dt);
  for (Slot& s : slots_)
    if (s.source) PullSource(s, dt);
  for (Voice& v : voices_)
    if (v.owner) PullVoice(v, dt);
  // Runs last, when voices that ended in this frame have already let go of their buffers.
  if (output_) CollectBuffers();
}

}  // namespace lull
