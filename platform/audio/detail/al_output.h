// One OpenAL output: a device (the system's default output, or a loopback device that renders into
// memory on request) and its context. Owns both; every AL call of its user goes through a context
// made current by MakeCurrent(), since OpenAL's current context is one per process.
//
// Public surface: AlOutput::OpenDefault, AlOutput::OpenLoopback, MakeCurrent, Render, isConnected,
// sampleRate, hasFloatBuffers, hasDirectChannels.
#pragma once

#include <AL/alc.h>

#include <memory>
#include <string>

namespace lull::detail {

class AlOutput {
 public:
  // Null with `error` set when no output can be opened.
  static std::unique_ptr<AlOutput> OpenDefault(std::string& error);
  // Stereo float32 at `sampleRate` frames per second, mixed only inside Render().
  static std::unique_ptr<AlOutput> OpenLoopback(int sampleRate, std::string& error);

  ~AlOutput();
  AlOutput(const AlOutput&) = delete;
  AlOutput& operator=(const AlOutput&) = delete;

  void MakeCurrent();
  // Loopback only: mixes `frames` stereo frames into `interleaved` (2 × frames floats).
  void Render(float* interleaved, int frames);
  // False once the device is gone (a headset unplugged); a loopback device stays connected.
  bool isConnected() const;
  int sampleRate() const { return sampleRate_; }
  bool isLoopback() const { return render_ != nullptr; }
  bool hasFloatBuffers() const { return floatBuffers_; }
  bool hasDirectChannels() const { return directChannels_; }

 private:
  using RenderFn = void (*)(ALCdevice*, void*, int);
  AlOutput() = default;
  bool CreateContext(const int* attributes, std::string& error);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  RenderFn render_ = nullptr;
  bool canReportConnection_ = false;
  int sampleRate_ = 0;
  bool floatBuffers_ = false;
  bool directChannels_ = false;
};

}  // namespace lull::detail
