// The sound facility: owns the OpenAL output and turns every active AudioSource into sound. At the
// end of each frame it pushes volume, pitch, looping and play state to the library, renders (in
// loopback mode) and reads the playback positions back into the sources. Clips become one library
// buffer each, the first time they play.
//
// Output modes, chosen before the output opens (at the first active source or the first frame end):
//   Device   the system's default output; OpenAL mixes on a thread inside the library, nothing of
//            ours runs there.
//   Loopback a device without hardware that renders exactly the frame's unscaled duration at the end
//            of every frame into a buffer handed to the render sink (tests, the simulator).
//   None     silence; positions advance by the unscaled clock so sources behave as with sound.
// A device that cannot be opened, or LULL_AUDIO=none in the environment for Device mode, gives None
// with one log line "No sound device: <reason>".
//
// Public surface: Mode, SetMode, SetSampleRate, SetRenderSink, Open, isOpen, mode, sampleRate,
// SetMasterVolume, masterVolume, lastRendered, clipBufferCount, activeOneShotCount, kMaxOneShotVoices, kMaxPitch,
// kOutputChannels, PlacePosition.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/detail/al_handle.h"
#include "platform/scene/engine_system.h"

namespace lull {

class AudioSource;
class Engine;

namespace detail {
class AlOutput;
}

class AudioMixer : public EngineSystem {
 public:
  enum class Mode { Device, Loopback, None };
  // Render sink: one frame's interleaved stereo samples at sampleRate(); valid during the call only.
  using RenderSink = std::function<void(std::span<const float> interleaved)>;

  static constexpr int kMaxOneShotVoices = 32;  // one-shots sounding at once, over all sources
  static constexpr float kMaxPitch = 8;         // pitch is mixed clamped to [0, kMaxPitch]
  static constexpr int kOutputChannels = 2;     // loopback renders stereo; mono clips play on both

  explicit AudioMixer(Engine& engine);
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Settings; refused (false) once the output is open.
  bool SetMode(Mode m);
  bool SetSampleRate(int framesPerSecond);  // loopback rate, default 48000
  void SetRenderSink(RenderSink sink) { sink_ = std::move(sink); }

  // Opens the output now (otherwise done on first need). Failure leaves None and logs once.
  void Open();
  // Device mode: starts opening the system's output on a worker thread, so that what the program
  // does meanwhile (its window, the GL context) does not wait for the sound system; Open() then
  // takes the result, waiting for it if need be. Nothing else changes: the same output, the same
  // failure logged once, by Open().
  void OpenInBackground();
  bool isOpen() const { return open_; }
  // The mode in effect: the requested one until the output opens, None once it failed.
  Mode mode() const { return mode_; }
  int sampleRate() const;
  // The user's volume, 0..1, over every voice of every source (clamped; NaN counts as 0). At 0 every
  // voice is mixed at a gain of exactly 0: nothing is heard, not even a residue.
  void SetMasterVolume(float v) { masterVolume_ = v >= 0 ? std::min(v, 1.f) : 0.f; }
  float masterVolume() const { return masterVolume_; }
  // Loopback: the samples rendered at the end of the last frame (empty in other modes).
  std::span<const float> lastRendered() const { return lastRendered_; }
  int clipBufferCount() const { return static_cast<int>(buffers_.size()); }
  int activeOneShotCount() const;

  // A position for a clip of `length` seconds: wrapped when looping, else clamped to [0, length].
  static float PlacePosition(float seconds, float length, bool loop);

  void OnFrameEnd() override;

 private:
  friend class AudioSource;

  struct Slot {
    AudioSource* source = nullptr;
    detail::AlSource al;              // empty without output: the slot then runs on the clock
    const void* boundData = nullptr;  // the clip data the main voice is set up for
  };
  struct Voice {
    AudioSource* owner = nullptr;  // null: the voice is free
    detail::AlSource al;
    const void* data = nullptr;
    float volumeScale = 1;
    float position = 0;  // seconds into the clip
    float length = 0;
    uint64_t order = 0;  // start order, to take over the oldest voice
    bool started = false;
  };
  struct ClipBuffer {
    std::weak_ptr<const AudioClip::Data> data;
    const void* key = nullptr;
    detail::AlBuffer buffer;
  };

  // For AudioSource.
  void Register(AudioSource& s);
  void Unregister(AudioSource& s);
  void StartOneShot(AudioSource& s, const AudioClip& clip, float volumeScale);
  void StopOneShots(AudioSource& s);

  void Fail(const std::string& reason);
  void DropOutput();
  void MakeCurrent();
  ALuint BufferFor(const AudioClip& clip);
  void CollectBuffers();
  void PushSource(Slot& slot);
  void PullSource(Slot& slot, float dt);
  void PushVoice(Voice& v);
  void PullVoice(Voice& v, float dt);
  void FreeVoice(Voice& v);
  void Render(float dt);

  Engine& engine_;
  Mode mode_ = Mode::Device;
  int loopbackRate_ = 48000;
  bool open_ = false;
  std::unique_ptr<detail::AlOutput> output_;
  // The output being opened by OpenInBackground, until Open() takes it.
  struct Opening {
    std::unique_ptr<detail::AlOutput> output;
    std::string error;
  };
  std::future<Opening> opening_;
  std::vector<ClipBuffer> buffers_;
  std::vector<Slot> slots_;
  std::vector<Voice> voices_;
  uint64_t voiceOrder_ = 0;
  RenderSink sink_;
  std::vector<float> renderBuffer_;
  std::span<const float> lastRendered_;
  double renderDebt_ = 0;
  float masterVolume_ = 1;  // output frames owed to the clock, carried between frames
};

}  // namespace lull
