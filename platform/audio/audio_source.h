// A sound source on a scene object: one main voice that plays `clip` (optionally looping) and any
// number of overlapping one-shot voices, all scaled by the source's volume and pitch. Sound is 2D:
// no position, no distance. The source keeps the state the exercise reads (isPlaying, time); the
// AudioMixer turns it into sound at the end of every frame and reads the playback position back.
//
// Public surface: clip, loop, volume, pitch, mute, playOnAwake; Play, Stop, Pause, UnPause,
// PlayOneShot, isPlaying, time, SetTime.
#pragma once

#include "platform/scene/component.h"

namespace lull {

class AudioClip;
class AudioMixer;

class AudioSource : public Component {
  LULL_COMPONENT(AudioSource)
 public:
  const AudioClip* clip = nullptr;  // not owned; the clip the main voice plays
  bool loop = false;                // the main voice starts over at the clip's end
  float volume = 1;                 // linear gain, 0..1 (mixed clamped to that range)
  float pitch = 1;                  // playback rate: 2 plays an octave up in half the time; 0..AudioMixer::kMaxPitch
  bool mute = false;                // silences every voice of the source without stopping it
  bool playOnAwake = false;         // Play() each time the source becomes active

  ~AudioSource() override;

  // Starts the main voice at the position set by SetTime (0 unless set since the last stop). While
  // playing it starts over from 0, unless SetTime was called since the last frame; while paused it
  // resumes where it paused. Without a playable clip it does nothing.
  void Play();
  // Stops the main voice and every one-shot; the position returns to 0.
  void Stop();
  // Holds every voice where it is (isPlaying turns false) until UnPause or Play.
  void Pause();
  void UnPause();
  // Plays `oneShotClip` once on a voice of its own, at volume × volumeScale, overlapping the main
  // voice and earlier one-shots. Needs the source to be active; when every one-shot voice of the
  // mixer is busy the oldest one is taken over.
  void PlayOneShot(const AudioClip* oneShotClip, float volumeScale = 1);

  // The main voice or a one-shot is sounding (a paused source is not playing).
  bool isPlaying() const;
  // Position of the main voice in seconds of the clip (pitch 2 advances it 2 s per second).
  float time() const { return time_; }
  // Moves the main voice there at once (playing or paused) or sets where the next Play starts.
  // Wraps into the clip when looping; otherwise clamped to [0, length].
  void SetTime(float seconds);

  void OnActivate() override;
  void OnDeactivate() override;
  void OnTeardown() override;
  void Inspect(Inspector& in) override;

 private:
  friend class AudioMixer;

  // State shared with the mixer, which updates it at the end of every frame.
  bool mainPlaying_ = false;  // the main voice is started and has not ended (it may be paused)
  bool paused_ = false;
  bool restart_ = false;         // Play() since the last frame end: (re)start the main voice at time_
  bool seek_ = false;            // SetTime() since the last frame end
  float time_ = 0;               // seconds into the clip
  int oneShots_ = 0;             // one-shot voices the mixer runs for this source
  AudioMixer* mixer_ = nullptr;  // set while registered (active)
  int slot_ = -1;                // index of this source's slot in the mixer
};

}  // namespace lull
