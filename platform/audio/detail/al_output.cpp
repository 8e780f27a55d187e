/*
 * Opens an OpenAL device, makes a context on it and tears both down again. Both factories build a
 * bare object, give it a device and go through CreateContext, which makes the new context current
 * and records the buffer and channel extensions. A failure on the way fills the error text and
 * returns null, and the destructor releases whatever had been acquired. The render pointer is set
 * only on the loopback path, so it also tells the two kinds of output apart.
 */
#include "platform/audio/detail/al_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace lull::detail {

namespace {

const char* AlcErrorText(ALCenum e) {
  switch (e) {
    case ALC_INVALID_DEVICE:
      return "invalid device";
    case ALC_INVALID_CONTEXT:
      return "invalid context";
    case ALC_INVALID_ENUM:
      return "invalid enum";
    case ALC_INVALID_VALUE:
      return "invalid value";
    case ALC_OUT_OF_MEMORY:
      return "out of memory";
    default:
      return "error";
  }
}

}  // namespace

std::unique_ptr<AlOutput> AlOutput::OpenDefault(std::string& error) {
  std::unique_ptr<AlOutput> out(new AlOutput());
  out->device_ = alcOpenDevice(nullptr);
  if (!out->device_) {
    error = "the default output device could not be opened";
    return nullptr;
  }
  // The early return drops the half-built object, whose destructor closes the device.
  if (!out->CreateContext(nullptr, error)) return nullptr;
  ALCint rate = 0;
  alcGetIntegerv(out->device_, ALC_FREQUENCY, 1, &rate);
  out->sampleRate_ = rate;
  out->canReportConnection_ = alcIsExtensionPresent(out->device_, "ALC_EXT_disconnect") == ALC_TRUE;
  return out;
}

std::unique_ptr<AlOutput> AlOutput::OpenLoopback(int sampleRate, std::string& error) {
  // A null device asks about the library itself, as no device is open yet.
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    error = "this OpenAL has no loopback rendering (ALC_SOFT_loopback)";
    return nullptr;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !supported || !render) {
    error = "the loopback rendering functions are missing";
    return nullptr;
  }
  std::unique_ptr<AlOutput> out(new AlOutput());
  out->device_ = open(nullptr);
  if (!out->device_) {
    error = "the loopback device could not be opened";
    return nullptr;
  }
  if (supported(out->device_, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
    error = "the loopback device cannot render stereo float at " + std::to_string(sampleRate) + " Hz";
    return nullptr;
  }
  // No head-related filtering and no limiter: the rendered samples are the plain sum of the
  // voices times their gains, which is what tests measure.
  const ALCint attributes[] = {ALC_FREQUENCY,
                               sampleRate,
                               ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,
                               0};
  if (!out->CreateContext(attributes, error)) return nullptr;
  out->render_ = reinterpret_cast<RenderFn>(render);
  out->sampleRate_ = sampleRate;
  return out;
}

bool AlOutput::CreateContext(const int* attributes, std::string& error) {
  context_ = alcCreateContext(device_, attributes);
  if (!context_) {
    error = std::string("no context on the device (") + AlcErrorText(alcGetError(device_)) + ")";
    return false;
  }
  // alIsExtensionPresent answers for the current context, so this must come before the two
  // queries.
  MakeCurrent();
  floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
  directChannels_ = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
  return true;
}

AlOutput::~AlOutput() {
  if (context_) {
    // The order matters: a current context cannot be destroyed, and a device cannot be closed
    // while it still has a context. If another context is current, it stays so.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
}

void AlOutput::MakeCurrent() {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void AlOutput::Render(float* interleaved, int frames) {
  // Does nothing on a default output, leaving the buffer as it was. On loopback, 800 frames write
  // 1600 floats.
  if (render_ && frames > 0) render_(device_, interleaved, frames);
}

bool AlOutput::isConnected() const {
  // Without the disconnect extension a loss cannot be seen, so the output counts as connected;
  // loopback ends here too, as OpenLoopback leaves the flag false.
  if (!canReportConnection_) return true;
  ALCint connected = ALC_TRUE;
  alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
  return connected == ALC_TRUE;
}

}  // namespace lull::detail
