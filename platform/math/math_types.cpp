/*
 * Implements the parts of Quat, Plane and Matrix4x4 that are too long for the header. Everything
 * is a pure function of its arguments, with no shared state. Rotations start in AngleAxis, are
 * chained with the quaternion product, and reach geometry either through Quat times Vec3 or
 * through TRS, which bakes them into a matrix. Matrices multiply column vectors, so in a product
 * the right-hand factor acts first, for quaternions as well. The three Multiply methods build on
 * the Vec4 product and differ in the w they feed in and in what they do with the resulting w.
 */
#include "platform/math/math_types.h"

#include "platform/math/mathf.h"

namespace lull {

// A unit quaternion holds the sine and cosine of half the angle, because rotating a vector applies
// it twice. For 90 degrees about +y the half angle is 45, giving about (0, 0.707, 0, 0.707). The
// axis is normalized here, so its length does not matter.
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 a = axis.normalized();
  float half = degrees * mathf::kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // The rightmost factor acts first, so reordering these three changes the resulting rotation.
  return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Gives the same result as q * v * inverse(q) for a unit quaternion, with two cross products. With
// 90 degrees about +y and v = (0, 0, 1), t is (1.414, 0, 0), t * w adds (1, 0, 0), the last cross
// adds (0, 0, -1), and the sum is (1, 0, 0).
Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Vec3::Cross(u, v) * 2.f;
  return v + t * w + Vec3::Cross(u, t);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  float denom = Vec3::Dot(ray.direction, normal);
  // Solves Dot(origin + enter * direction, normal) + distance = 0 for enter. From origin (0, 0,
  // -5) along +z to the plane z = 0, num is 5 and denom is 1, so enter is 5.
  float num = -Vec3::Dot(ray.origin, normal) - distance;
  if (std::fabs(denom) < 1e-6f) {
    enter = 0;
    return false;
  }
  enter = num / denom;
  // For a plane behind the origin, enter keeps its negative value while the result is false. An
  // origin exactly on the plane also returns false.
  return enter > 0;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  // Filled separately from the operands, so a = a * b reads unmodified values throughout.
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += (*this)(rr, k) * o(k, c);
      r(rr, c) = s;
    }
  return r;
}

Vec4 Matrix4x4::operator*(Vec4 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

Vec3 Matrix4x4::MultiplyPoint(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
  // A zero w cannot be divided by, so such a point keeps its undivided coordinates.
  float w = r.w != 0 ? r.w : 1.f;
  return {r.x / w, r.y / w, r.z / w};
}

Vec3 Matrix4x4::MultiplyPoint3x4(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
  return {r.x, r.y, r.z};
}

// With w = 0 the translation column drops out, so directions are rotated and scaled but not moved.
Vec3 Matrix4x4::MultiplyVector(Vec3 v) const {
  Vec4 r = *this * Vec4{v.x, v.y, v.z, 0};
  return {r.x, r.y, r.z};
}

Matrix4x4 Matrix4x4::inverse() const {
  // Cofactor expansion (general 4x4); the matrices here are small in number, not in a hot loop.
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  // Row 0 of the adjugate times column 0 of the matrix is the determinant, so the cofactors above
  // are reused.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // A matrix with determinant exactly 0 has no inverse; the result is then the identity that r
  // starts as.
  if (det == 0) return r;
  float invDet = 1.f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
  return r;
}

// Equals translation * rotation * scale: a point is scaled first, then rotated, then moved. Each
// rotation column is multiplied by one scale factor, and the bottom row stays (0, 0, 0, 1) from
// the default matrix. The formulas expect q to be of unit length.
Matrix4x4 Matrix4x4::TRS(Vec3 t, Quat q, Vec3 s) {
  Matrix4x4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r(0, 0) = (1 - 2 * (yy + zz)) * s.x;
  r(0, 1) = 2 * (xy - wz) * s.y;
  r(0, 2) = 2 * (xz + wy) * s.z;
  r(1, 0) = 2 * (xy + wz) * s.x;
  r(1, 1) = (1 - 2 * (xx + zz)) * s.y;
  r(1, 2) = 2 * (yz - wx) * s.z;
  r(2, 0) = 2 * (xz - wy) * s.x;
  r(2, 1) = 2 * (yz + wx) * s.y;
  r(2, 2) = (1 - 2 * (xx + yy)) * s.z;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

// Left-handed view space looking down +z (the scene's convention: the camera looks along its
// forward axis); clip depth in [-1, 1].
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
  Matrix4x4 r;
  float t = 1.f / std::tan(fovYDeg * mathf::kDeg2Rad * 0.5f);
  // The default matrix is the identity; a leftover 1 at (3, 3) would be added to clip w.
  for (float& v : r.m) v = 0;
  r(0, 0) = t / aspect;
  r(1, 1) = t;
  r(2, 2) = (f + n) / (f - n);
  r(2, 3) = -2.f * f * n / (f - n);
  // Copies view z into clip w, so the later divide shrinks distant things. With n = 1 and f = 3
  // the depth row is 2z - 3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
  r(3, 2) = 1.f;
  return r;
}

}  // namespace lull
