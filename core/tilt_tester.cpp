#include "core/tilt_tester.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/text.h"

namespace lull {

namespace {

// Appends to a fixed buffer, dropping what does not fit.
class Writer {
 public:
  explicit Writer(std::span<char> out) : out_(out) {}
  void Put(char c) {
    if (n_ < out_.size()) out_[n_++] = c;
  }
  void Put(std::string_view s) {
    for (char c : s) Put(c);
  }
  std::span<char> rest() const { return out_.subspan(n_); }
  void Advance(size_t k) { n_ += k; }
  size_t size() const { return n_; }

 private:
  std::span<char> out_;
  size_t n_ = 0;
};

// Sign and the two non-numbers, shared by both formats; true when `v` is fully written.
bool PutSpecial(Writer& w, float v) {
  if (std::isnan(v)) {
    w.Put("NaN");
    return true;
  }
  if (std::signbit(v)) w.Put('-');
  if (std::isinf(v)) {
    w.Put("Infinity");
    return true;
  }
  return false;
}

void PutVector(Writer& w, Vec3 v) {
  w.Put('(');
  w.Advance(TiltTester::FormatFixed1(v.x, w.rest()));
  w.Put(", ");
  w.Advance(TiltTester::FormatFixed1(v.y, w.rest()));
  w.Put(", ");
  w.Advance(TiltTester::FormatFixed1(v.z, w.rest()));
  w.Put(')');
}

}  // namespace

size_t TiltTester::FormatGeneral(float v, std::span<char> out) {
  Writer w(out);
  if (PutSpecial(w, v)) return w.size();

  // The shortest round-trip digits, read off the scientific form "d.ddde±x".
  char sci[32];
  const auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(v), std::chars_format::scientific);
  char digits[12];
  int count = 0;
  const char* p = sci;
  for (; p < res.ptr && *p != 'e'; ++p)
    if (*p != '.' && count < static_cast<int>(sizeof digits)) digits[count++] = *p;
  int exponent = 0;
  if (p < res.ptr) {
    ++p;
    if (p < res.ptr && *p == '+') ++p;
    std::from_chars(p, res.ptr, exponent);
  }
  while (count > 1 && digits[count - 1] == '0') --count;
  if (count == 1 && digits[0] == '0') {
    w.Put('0');
    return w.size();
  }

  // `scale`: the value is 0.d1d2d3... × 10^scale. A float needs at most 9 significant digits, so
  // plain notation holds up to 9 integer digits and at most three zeros after the point.
  const int scale = exponent + 1;
  const int maxDigits = count > 9 ? count : 9;
  const bool scientific = scale > maxDigits || scale < -3;
  int pos = scientific ? 1 : scale;
  int i = 0;
  if (pos > 0) {
    for (; pos > 0; --pos) w.Put(i < count ? digits[i++] : '0');
  } else {
    w.Put('0');
  }
  if (i < count || pos < 0) {
    w.Put('.');
    for (; pos < 0; ++pos) w.Put('0');
    while (i < count) w.Put(digits[i++]);
  }
  if (scientific) {
    int e = scale - 1;
    w.Put('E');
    w.Put(e < 0 ? '-' : '+');
    if (e < 0) e = -e;
    if (e < 10) w.Put('0');
    char buf[4];
    const auto er = std::to_chars(buf, buf + sizeof buf, e);
    w.Put(std::string_view(buf, static_cast<size_t>(er.ptr - buf)));
  }
  return w.size();
}

size_t TiltTester::FormatFixed1(float v, std::span<char> out) {
  Writer w(out);
  if (PutSpecial(w, v)) return w.size();
  // Exact decimal expansion of the float, rounded to one place with ties to even.
  char buf[48];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, 1);
  w.Put(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
  return w.size();
}

void TiltTester::OnStart() {
  // The readout changes every frame; giving the text element its longest length once here lets
  // every later frame write into storage it already has.
  if (text) {
    text->SetText(std::string(kReadoutCapacity, ' '));
    text->SetText({});
  }
}

void TiltTester::OnFrame() {
  const Input& input = engine().input();
  const float dt = engine().time().deltaTime();

  rotHistory.Add(input.rotationRate.magnitude());
  accHistory.Add(input.userAcceleration.magnitude());
  const bool rotationGood =
      !useRotation || (minRotationRate < rotHistory.average && rotHistory.average < maxRotationRate);
  const bool accelerationGood =
      !useAcceleration || (minAcceleration < accHistory.average && accHistory.average < maxAcceleration);
  goodMove = rotationGood && accelerationGood;
  MoveGoodness(goodMove ? 1.f : 0.f, dt);  // one unit per second

  if (text) WriteReadout();
}

void TiltTester::WriteReadout() {
  const Input& input = engine().input();
  Writer w(readout_);
  w.Put("Rotation Rate = ");
  PutVector(w, input.rotationRate);
  w.Put("\nRotation Speed = ");
  w.Advance(FormatGeneral(rotHistory.average, w.rest()));
  w.Put("\nAcceleration = ");
  PutVector(w, input.acceleration);
  w.Put("\nUser Acceleration = ");
  PutVector(w, input.userAcceleration);
  w.Put("\nAcceleration Speed = ");
  w.Advance(FormatGeneral(accHistory.average, w.rest()));
  text->SetText(std::string_view(readout_.data(), w.size()));
}

void TiltTester::Inspect(Inspector& in) {
  TouchTester::Inspect(in);
  in.Field("text", text);
  in.Field("useRotation", useRotation);
  in.Field("minRotationRate", minRotationRate);
  in.Field("maxRotationRate", maxRotationRate);
  in.Field("useAcceleration", useAcceleration);
  in.Field("minAcceleration", minAcceleration);
  in.Field("maxAcceleration", maxAcceleration);
}

}  // namespace lull
