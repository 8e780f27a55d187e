#include "app/scenes/app_sounds.h"

#include <algorithm>
#include <utility>

#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace lull {

// Above 48 kHz buys nothing audible and costs start-up time; below 22.05 kHz the surf dulls. A mixer
// whose output is not open yet reports 0: the clips are then made at 48 kHz.
AppSounds::AppSounds(Engine& engine) : engine_(engine) {
  const int mixerRate = engine.System<AudioMixer>().sampleRate();
  rate_ = mixerRate > 0 ? std::clamp(mixerRate, 22050, 48000) : 48000;
  static_assert(kCount == 7);
}

AppSounds::~AppSounds() {
  if (!worker_.joinable()) return;
  handover_->stop.store(true, std::memory_order_relaxed);
  if (handover_->finished.load(std::memory_order_acquire) == kCount) worker_.join();
  else
    worker_.detach();
}

void AppSounds::UseCache(std::filesystem::path folder) {
  if (folder.empty()) cache_.reset();
  else
    cache_.emplace(std::move(folder));
}

void AppSounds::PrepareInBackground(std::filesystem::path folder) {
  if (worker_.joinable() || taken_ > 0 || background_) return;
  UseCache(std::move(folder));
  // The worker starts once the first frame has been drawn: its reads and the device's copies then
  // do not pile onto the shader compiler's memory and time of that frame.
  background_ = true;
  startAtFrame_ = engine_.time().frameCount() + 2;
}

void AppSounds::OnFrameBegin() {
  if (background_ && !worker_.joinable() && taken_ == 0 && engine_.time().frameCount() >= startAtFrame_) StartWorker();
}

void AppSounds::StartWorker() {
  // The worker owns copies of what it reads; it shares only the pending slots and the counter.
  const std::optional<ClipCache> cache = cache_;
  const int rate = rate_;
  worker_ = std::thread([handover = handover_, cache, rate] {
    const auto recipes = SoundRecipes();
    for (int i = 0; i < kCount; ++i) {
      if (handover->stop.load(std::memory_order_relaxed)) return;
      const auto k = static_cast<size_t>(i);
      handover->pending[k] = MakeRecipePcm16(recipes[k], rate, cache ? &*cache : nullptr, &handover->errors[k]);
      handover->finished.store(i + 1, std::memory_order_release);
    }
  });
}

void AppSounds::PrepareAcrossFrames(int framesShownFirst) {
  if (worker_.joinable() || taken_ > 0 || background_) return;
  acrossFrames_ = true;
  framesBeforeClips_ = std::max(0, framesShownFirst);
}

void AppSounds::Take(int index, Pcm pcm) {
  const auto i = static_cast<size_t>(index);
  clips_[i] = AudioClip(pcm.sampleRate, pcm.channels, std::move(pcm.samples), SoundRecipes()[i].name);
  made_[i] = true;
  ++taken_;
}

void AppSounds::Take(int index, Pcm16 pcm) {
  const auto i = static_cast<size_t>(index);
  clips_[i] = AudioClip(pcm.sampleRate, pcm.channels, std::move(pcm.samples), SoundRecipes()[i].name);
  made_[i] = true;
  ++taken_;
}

const AudioClip& AppSounds::Clip(int index) {
  const auto i = static_cast<size_t>(index);
  if (!made_[i] && !background_ && !acrossFrames_) {
    std::string error;
    Take(index, MakeRecipePcm(SoundRecipes()[i], rate_, cache_ ? &*cache_ : nullptr, &error));
    if (!error.empty()) engine_.log().Write("Sound cache: " + error);
  }
  return clips_[i];
}

void AppSounds::OnFrameEnd() {
  if (acrossFrames_) {
    if (taken_ == kCount) return;
    if (framesBeforeClips_ > 0) {
      --framesBeforeClips_;
      return;
    }
    const int i = taken_;
    std::string error;
    Take(i, MakeRecipePcm(SoundRecipes()[static_cast<size_t>(i)], rate_, nullptr, &error));
    if (!error.empty()) engine_.log().Write("Sound cache: " + error);
    PlayArrived(i, i + 1);
    return;
  }
  if (!worker_.joinable()) return;
  const int first = taken_, finished = handover_->finished.load(std::memory_order_acquire);
  if (finished == first) return;
  for (int i = first; i < finished; ++i) {
    const auto k = static_cast<size_t>(i);
    if (!handover_->errors[k].empty()) engine_.log().Write("Sound cache: " + handover_->errors[k]);
    Take(i, std::move(handover_->pending[k]));
  }
  PlayArrived(first, finished);
  if (taken_ == kCount) worker_.join();
}

// A source that was to play on awake asked while its clip was still empty, which plays nothing:
// it starts now that the samples are there. Once per arrival, never in a steady frame.
void AppSounds::PlayArrived(int first, int end) {
  if (Scene* scene = engine_.scene()) {
    std::vector<AudioSource*> sources;
    scene->FindComponents<AudioSource>(sources);
    for (AudioSource* s : sources) {
      if (!s->playOnAwake || !s->isActiveAndEnabled() || s->isPlaying()) continue;
      for (int i = first; i < end; ++i)
        if (s->clip == &clips_[static_cast<size_t>(i)]) s->Play();
    }
  }
}

}  // namespace lull
