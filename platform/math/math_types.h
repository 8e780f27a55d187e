// Plain value types for positions, directions, colours and rectangles, in single precision.
// Vec2/Vec3/Vec4, Quat, Color, Rect, Ray, Plane and a column-major Matrix4x4.
#pragma once

#include <cmath>

namespace lull {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Compares components exactly, with no tolerance, so two results that differ by rounding are
  // unequal, and a vector holding a NaN is unequal even to itself.
  constexpr bool operator==(const Vec2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Spares the square root; enough for comparing lengths, as long as the other side is squared
  // too.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  // With two arguments z is 0, which puts the point in the z = 0 plane.
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Explicit, so a Vec2 does not turn into a Vec3 unnoticed in a call or an assignment.
  constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Vectors of length 1e-5 or less come back as zero rather than being divided by a tiny number,
  // so callers must be ready for a result that is not unit length. (3, 0, 4) has length 5 and
  // gives (0.6, 0, 0.8).
  Vec3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vec3{};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments matters: swapping them negates the result. Cross(up(), forward())
  // is (1, 0, 0), the +x axis.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
};
// Lets the scalar stand on the left; the member operator covers only vector * scalar.
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Vec4&) const = default;
};

// RGBA, each channel nominally 0..1 (high-dynamic-range values above 1 are allowed).
struct Color {
  // A default Color is fully transparent black, whereas the constructor taking three channels sets
  // alpha to 1.
  float r = 0, g = 0, b = 0, a = 0;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // The arithmetic operators treat alpha like the other channels and do not clamp: white() +
  // white() has alpha 2, and a difference may be negative. The Lerp for colours in mathf needs
  // those negative differences to fade downwards.
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
};

// A rotation as a quaternion, with the vector part in x, y, z and the scalar part in w. The
// default w of 1 makes a new Quat the identity rotation. Rotating and inverting both assume unit
// length, which the four-number constructor does not enforce.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;
  static constexpr Quat identity() { return {}; }
  // Rotation of `degrees` about a unit axis.
  static Quat AngleAxis(float degrees, Vec3 axis);
  // Rotation by Euler angles in degrees, applied z, then x, then y.
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  // Combines two rotations: (a * b) * v equals a * (b * v), so the right operand is applied first.
  Quat operator*(const Quat& o) const;
  Vec3 operator*(Vec3 v) const;
  // Negating the vector part gives the conjugate, which equals the inverse only at unit length;
  // there is no division by the squared length here.
  Quat inverse() const { return {-x, -y, -z, w}; }
};

// Axis-aligned rectangle: position is the minimum corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vec2 size() const { return {width, height}; }
  // The minimum edges belong to the rectangle and the maximum edges do not, so of two rectangles
  // sharing an edge just one claims a point on it. Rect(0, 0, 10, 10) contains (0, 0) but not (10,
  // 5). With a zero or negative width or height nothing is contained.
  constexpr bool Contains(Vec2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
  constexpr bool operator==(const Rect&) const = default;
};

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  // Because direction has unit length, d is a distance; passing the enter value of Plane::Raycast
  // yields the point of impact.
  constexpr Vec3 GetPoint(float d) const { return origin + direction * d; }
};

// The plane of points p with Dot(normal, p) + distance = 0.
struct Plane {
  // Must stay declared before distance: members are initialized in declaration order, and the
  // second constructor computes distance from the already normalized normal.
  Vec3 normal{0, 0, 1};
  float distance = 0;
  constexpr Plane() = default;
  // Any point on the plane will do. A normal of (0, 0, 2) through (0, 0, 3) is stored as (0, 0, 1)
  // with distance -3.
  Plane(Vec3 n, Vec3 point) : normal(n.normalized()), distance(-Vec3::Dot(normal, point)) {}
  // Distance along the ray to the plane; false (and 0) when the ray is parallel to it or points away.
  bool Raycast(const Ray& ray, float& enter) const;
};

// Column-major 4x4 matrix: m[col * 4 + row].
struct Matrix4x4 {
  // Starts as the identity. TRS relies on this for its bottom row, and inverse for its result when
  // there is no inverse.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Takes the row first although storage runs by column: (0, 3), the x translation, is m[12].
  // Indices are not checked and must be 0 to 3.
  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vec4 operator*(Vec4 v) const;
  Vec3 MultiplyPoint(Vec3 p) const;     // with perspective divide
  Vec3 MultiplyPoint3x4(Vec3 p) const;  // affine only
  Vec3 MultiplyVector(Vec3 v) const;
  Matrix4x4 inverse() const;
  static Matrix4x4 TRS(Vec3 t, Quat r, Vec3 s);
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  static Matrix4x4 identity() { return {}; }
};

}  // namespace lull
