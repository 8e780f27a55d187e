/*
 * Records what the game asks of a source as flags and a position, and leaves the sound to the
 * mixer. Play, Stop, Pause and SetTime only change state that AudioMixer, a friend, reads and
 * updates at the end of the frame; starting and stopping one-shots go straight to it instead.
 * Activation registers the source and deactivation, teardown or destruction unregisters it, so
 * mixer_ is tested before use.
 */
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"

namespace lull {

AudioSource::~AudioSource() {
  if (mixer_) mixer_->Unregister(*this);
}

void AudioSource::Play() {
  if (!clip || !clip->isValid()) return;
  // A playing voice starts over, unless the caller has just placed it (Play then SetTime, or
  // SetTime then Play, in one frame); a paused one resumes at its position.
  if (mainPlaying_ && !paused_ && !seek_) time_ = 0;
  mainPlaying_ = true;
  paused_ = false;
  restart_ = true;
}

// Clearing seek_ along with time_ keeps a position set before the stop from carrying into the next
// Play.
void AudioSource::Stop() {
  mainPlaying_ = false;
  paused_ = false;
  restart_ = false;
  seek_ = false;
  time_ = 0;
  if (mixer_) mixer_->StopOneShots(*this);
}

void AudioSource::Pause() {
  if (mainPlaying_ || oneShots_ > 0) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const AudioClip* oneShotClip, float volumeScale) {
  // Without a mixer the request is dropped, not kept for a later activation.
  if (!oneShotClip || !oneShotClip->isValid() || !mixer_) return;
  mixer_->StartOneShot(*this, *oneShotClip, volumeScale);
}

bool AudioSource::isPlaying() const { return !paused_ && (mainPlaying_ || oneShots_ > 0); }

void AudioSource::SetTime(float seconds) {
  // NaN, infinity and negatives become 0 first, so PlacePosition sees only finite values. In a 3 s
  // clip, 5 then gives 3, or 2 when looping.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  if (clip && clip->isValid()) seconds = AudioMixer::PlacePosition(seconds, clip->length(), loop);
  time_ = seconds;
  seek_ = true;
}

void AudioSource::OnActivate() {
  engine().System<AudioMixer>().Register(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDeactivate() {
  // Stop comes first because it reaches the one-shots through mixer_, which is set only while
  // registered.
  Stop();
  if (mixer_) mixer_->Unregister(*this);
}

void AudioSource::OnTeardown() {
  if (mixer_) mixer_->Unregister(*this);
}

void AudioSource::Inspect(Inspector& in) {
  in.Field("loop", loop);
  in.Field("volume", volume);
  in.Field("pitch", pitch);
  in.Field("mute", mute);
  in.Field("playOnAwake", playOnAwake);
  in.Property("clip", clip ? nlohmann::json(clip->name()) : nlohmann::json(nullptr));
  in.Property("isPlaying", isPlaying());
  in.Property("time", time());
  in.Handler("Play", [this](const nlohmann::json&) { Play(); });
  in.Handler("Stop", [this](const nlohmann::json&) { Stop(); });
  in.Handler("Pause", [this](const nlohmann::json&) { Pause(); });
  in.Handler("UnPause", [this](const nlohmann::json&) { UnPause(); });
  in.Handler("SetTime", [this](const nlohmann::json& a) { SetTime(a.at(0).get<float>()); });
}

}  // namespace lull
