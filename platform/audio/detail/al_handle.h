// A move-only owner of one OpenAL source or buffer name. The context it was made in must be current
// when it is destroyed or reset (AudioMixer makes it so before releasing any).
//
// Public surface: AlSource, AlBuffer (Make, get, reset, explicit bool).
#pragma once

#include <AL/al.h>

#include <utility>

namespace lull::detail {

template <void (*Gen)(ALsizei, ALuint*), void (*Delete)(ALsizei, const ALuint*)> class AlHandle {
 public:
  AlHandle() = default;
  // Null when the library has no more names (OpenAL limits the number of sources).
  static AlHandle Make() {
    alGetError();
    ALuint name = 0;
    Gen(1, &name);
    AlHandle h;
    if (alGetError() == AL_NO_ERROR) h.name_ = name;
    return h;
  }
  ~AlHandle() { reset(); }
  AlHandle(AlHandle&& o) noexcept : name_(std::exchange(o.name_, 0)) {}
  AlHandle& operator=(AlHandle&& o) noexcept {
    if (this != &o) {
      reset();
      name_ = std::exchange(o.name_, 0);
    }
    return *this;
  }
  AlHandle(const AlHandle&) = delete;
  AlHandle& operator=(const AlHandle&) = delete;

  ALuint get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  void reset() {
    if (name_) Delete(1, &name_);
    name_ = 0;
  }

 private:
  ALuint name_ = 0;
};

inline void GenSources(ALsizei n, ALuint* names) { alGenSources(n, names); }
inline void DeleteSources(ALsizei n, const ALuint* names) { alDeleteSources(n, names); }
inline void GenBuffers(ALsizei n, ALuint* names) { alGenBuffers(n, names); }
inline void DeleteBuffers(ALsizei n, const ALuint* names) { alDeleteBuffers(n, names); }

using AlSource = AlHandle<GenSources, DeleteSources>;
using AlBuffer = AlHandle<GenBuffers, DeleteBuffers>;

}  // namespace lull::detail
