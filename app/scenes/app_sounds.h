// The program's sounds as clips, made once per engine and kept for the engine's lifetime, so the
// sources that play them never outlive their clips. By default a clip is synthesized in place the
// first time a scene asks for it (the simulator and tests: repeatable, nothing written). The desktop
// program instead calls PrepareInBackground: once the first frame has been drawn, one worker thread
// reads every clip from the user's cache (or synthesizes and stores it there) as 16-bit samples,
// since the device is all that reads them, and each clip object, handed out empty at once, takes
// its samples at the first frame end after they are ready. Nothing is heard before that, and the
// ambient bed, prepared first, is ready long before a session can fade it in (a cache read takes
// milliseconds; a source asked to play an empty clip simply tries again next frame). A program
// without threads (the browser's) calls PrepareAcrossFrames: the clips are handed out empty the
// same way and one is synthesized at each frame end once the first frame has shown.
// Surface: AppSounds (ambient(), bell(), ropeStress(), ropeSnap(), body(), cueFast(), cueSlow(),
// UseCache, PrepareInBackground, PrepareAcrossFrames, isReady); reach it with engine.System<AppSounds>().
#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/sounds/clip_cache.h"
#include "app/sounds/sound_synth.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/engine_system.h"

namespace lull {

class Engine;

class AppSounds : public EngineSystem {
 public:
  explicit AppSounds(Engine& engine);
  ~AppSounds() override;  // waits for the worker, if one still runs
  AppSounds(const AppSounds&) = delete;
  AppSounds& operator=(const AppSounds&) = delete;

  // Clips made in place from now on are read from and stored into `folder` (empty: none).
  void UseCache(std::filesystem::path folder);
  // Has a worker prepare all the clips through the cache in `folder` (empty: synthesized only),
  // started at the beginning of the second frame from now (the first one drawn before it reads).
  // Once only, before any clip is asked for; later calls are ignored.
  void PrepareInBackground(std::filesystem::path folder);
  // Makes the clips (synthesized only) one per frame end, in order, from the first frame end on,
  // or after `framesShownFirst` frame ends have passed (a page lets its first frame show before the
  // longest clip takes a frame). Once only, before any clip is asked for; ignored after
  // PrepareInBackground.
  void PrepareAcrossFrames(int framesShownFirst = 0);
  // Every clip has its samples.
  bool isReady() const { return taken_ == kCount; }

  // The breathing pad under the exercise: stereo, 32 s, loops seamlessly.
  const AudioClip& ambient() { return Clip(0); }
  // The soft bell that marks the end of the chosen session length: mono, 4 s.
  const AudioClip& bell() { return Clip(1); }
  // Creaks of a taut rope, mono, 4 s, loops seamlessly; its volume follows the rope stress.
  const AudioClip& ropeStress() { return Clip(2); }
  // A rope parting, mono, 0.5 s one-shot.
  const AudioClip& ropeSnap() { return Clip(3); }
  // The floating body's low hum with bubbles, mono, 8 s, loops seamlessly.
  const AudioClip& body() { return Clip(4); }
  // The pace cues: a rising bright pair for too fast, a falling low pair for too slow; mono one-shots.
  const AudioClip& cueFast() { return Clip(5); }
  const AudioClip& cueSlow() { return Clip(6); }

  // The rate the clips are made at: the mixer's, held to what the synthesizer accepts.
  int sampleRate() const { return rate_; }

  // Starts the worker when its frame has come.
  void OnFrameBegin() override;
  // Hands the clips the worker has finished (or makes the next one) to their objects (main thread).
  void OnFrameEnd() override;

 private:
  static constexpr int kCount = 7;  // the recipes of SoundRecipes(), in its order
  const AudioClip& Clip(int index);
  void StartWorker();
  void Take(int index, Pcm pcm);
  // Starts the play-on-awake sources of clips [first, end) that asked while those were empty.
  void PlayArrived(int first, int end);
  void Take(int index, Pcm16 pcm);

  Engine& engine_;
  int rate_;
  std::optional<ClipCache> cache_;
  // Stable objects: sources keep pointers to them while their samples arrive.
  std::array<AudioClip, kCount> clips_;
  std::array<bool, kCount> made_{};
  int taken_ = 0;  // clips made, in order while the worker runs
  bool acrossFrames_ = false;
  int framesBeforeClips_ = 0;  // frame ends still to pass before the first clip is made
  bool background_ = false;    // PrepareInBackground was called: clips come from the worker
  int startAtFrame_ = 0;       // the frame count at whose beginning the worker starts

  // What the worker hands over. Written by the worker, then published through `finished`
  // (release); read by the main thread only below that count (acquire). Shared, so a program that
  // quits while a clip is still being synthesized (a first launch) leaves the worker behind instead
  // of waiting for it: `stop` tells it to make nothing more, and the process ends it.
  struct Handover {
    std::array<Pcm16, kCount> pending;
    std::array<std::string, kCount> errors;
    std::atomic<int> finished{0};
    std::atomic<bool> stop{false};
  };
  std::shared_ptr<Handover> handover_ = std::make_shared<Handover>();
  std::thread worker_;
};

}  // namespace lull
