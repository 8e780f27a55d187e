// lull's sounds, synthesized in code at start-up instead of shipped as files: the ambient loop,
// the session bell, the rope stress texture, the rope snap, the floating body's hum and the two
// pace cues.
// Every render is deterministic (fixed seeds, own random source) and normalized.
//   struct Pcm; Pcm SynthAmbientLoop(int); Pcm SynthBell(int); Pcm SynthRopeStress(int);
//   Pcm SynthRopeSnap(int); Pcm SynthBodySound(int); Pcm SynthCueFast(int); Pcm SynthCueSlow(int);
//   kMinSynthRate, kMaxSynthRate
#pragma once

#include <vector>

namespace lull {

// Interleaved float PCM in -1..1; frames = samples.size() / channels.
struct Pcm {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;
};

// Sample rates the synthesizer accepts; outside this range a sound comes back with no samples.
inline constexpr int kMinSynthRate = 8000;
inline constexpr int kMaxSynthRate = 192000;

// Stereo, 32 s, seamless loop: a slowly breathing, detuned D-major pad over distant surf.
// Peak about -12 dBFS so it sits under everything else.
Pcm SynthAmbientLoop(int sampleRate);

// Mono one-shot, 4 s: a soft struck bowl-like bell with beating inharmonic partials that decay
// exponentially (higher ones faster), fading to silence by the end. Peak -1.5 dBFS.
Pcm SynthBell(int sampleRate);

// Mono, 4 s, seamless loop: creaks of a taut rope (stick-slip pulse trains through wood-like
// resonances) over a low strain hum and fibre friction. Meant to be played looped with its
// volume following rope stress. Peak -6 dBFS.
Pcm SynthRopeStress(int sampleRate);

// Mono one-shot, 0.5 s: a soft thwack as a rope parts, then the released rope's falling twang
// and a short whoosh. Peak -3 dBFS.
Pcm SynthRopeSnap(int sampleRate);

// Mono, 8 s, seamless loop: a low warm hum with slow beating, water movement and sparse
// rising bubbles, for the floating body (volume follows its particle emission). Peak -6 dBFS.
Pcm SynthBodySound(int sampleRate);

// Mono one-shot, 1.2 s: the too-fast cue, two soft glassy notes rising a fourth (A5 to D6), each
// struck gently and ringing out. Bright but round: nothing above the third partial. Peak -6 dBFS.
Pcm SynthCueFast(int sampleRate);

// Mono one-shot, 1.6 s: the too-slow cue, two low warm notes falling a fifth (A3 to D3) that swell
// in slowly, with enough upper partials to carry on a phone's small speaker. Peak -6 dBFS.
Pcm SynthCueSlow(int sampleRate);

}  // namespace lull
