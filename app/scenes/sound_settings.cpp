#include "app/scenes/sound_settings.h"

#include <algorithm>
#include <cmath>

#include "app/scenes/segmented_choice.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/slider.h"

namespace lull {

namespace {

float ClampVolume(float v) { return v >= 0 ? std::min(v, 1.f) : 0.f; }  // NaN reads as muted

PaceCueMode ClampMode(int m) { return static_cast<PaceCueMode>(std::clamp(m, 0, 2)); }

// A device without a vibration motor plays a stored "sound and vibration" as sound; the stored
// choice stays, so it comes back on a device that can (a settings file carried over, a controller
// plugged in).
PaceCueMode PlayedMode(PaceCueMode stored, bool canVibrate) {
  return stored == PaceCueMode::SoundAndVibration && !canVibrate ? PaceCueMode::Sound : stored;
}

}  // namespace

void SoundSettings::OnActivate() {
  SettingsStore& store = engine().settings();
  if (store.HasKey(keyVolume)) volume = ClampVolume(store.GetFloat(keyVolume, volume));
  if (store.HasKey(keyPaceCues)) paceCues = ClampMode(store.GetInt(keyPaceCues, static_cast<int>(paceCues)));
  ApplyVolume();
  ApplyPaceCues();
}

void SoundSettings::OnVolumeChange(float percent) {
  const float v = ClampVolume(percent / 100);
  if (v != volume) engine().settings().SetFloat(keyVolume, v);
  volume = v;
  ApplyVolume();
}

void SoundSettings::OnPaceCuesChange(int mode) {
  const PaceCueMode m = ClampMode(mode);
  if (m != paceCues) engine().settings().SetInt(keyPaceCues, static_cast<int>(m));
  paceCues = m;
  ApplyPaceCues();
}

void SoundSettings::OnPaceCuesNext() {
  const bool canVibrate = engine().deviceServices().CanVibrate();
  const int next = (static_cast<int>(PlayedMode(paceCues, canVibrate)) + 1) % 3;
  OnPaceCuesChange(next == static_cast<int>(PaceCueMode::SoundAndVibration) && !canVibrate ? 0 : next);
}

void SoundSettings::ApplyVolume() {
  engine().System<AudioMixer>().SetMasterVolume(volume);
  // The slider may call OnVolumeChange again with the same value: it then writes nothing.
  if (volumeSlider) volumeSlider->SetValue(std::round(volume * 100));
}

void SoundSettings::ApplyPaceCues() {
  // The stored mode stays as chosen; the cues and the choice show what this device can do with it.
  const bool canVibrate = engine().deviceServices().CanVibrate();
  const PaceCueMode played = PlayedMode(paceCues, canVibrate);
  if (cues) cues->mode = played;
  if (paceCuesChoice) {
    paceCuesChoice->SetOptionShown(static_cast<int>(PaceCueMode::SoundAndVibration), canVibrate);
    paceCuesChoice->Show(static_cast<int>(played));
  }
}

void SoundSettings::Inspect(Inspector& in) {
  in.Field("volume", volume);
  in.EnumField("paceCues", paceCues, {"Off", "Sound", "SoundAndVibration"});
  in.Handler("OnVolumeChange", [this](const nlohmann::json& a) { OnVolumeChange(a.at(0).get<float>()); });
  in.Handler("OnPaceCuesChange", [this](const nlohmann::json& a) { OnPaceCuesChange(a.at(0).get<int>()); });
  in.Handler("OnPaceCuesNext", [this](const nlohmann::json&) { OnPaceCuesNext(); });
}

}  // namespace lull
