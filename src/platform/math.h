#pragma once
// Small value types shared by the whole engine: vectors, colours, affine matrices.
#include <cmath>

namespace hangar {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3, Vec3) = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color White(float alpha = 1) { return {1, 1, 1, alpha}; }
  friend bool operator==(Color, Color) = default;
  friend Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
};

// Affine 3D transform, column-major 4x4 with an implicit last row (0 0 0 1).
struct Mat4 {
  float m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};  // columns x, y, z, then translation

  static Mat4 Identity() { return {}; }
  // Translation * rotation (Euler degrees, applied z, then x, then y) * scale.
  static Mat4 Trs(Vec3 position, Vec3 eulerDegrees, Vec3 scale);
  Mat4 operator*(const Mat4& o) const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 TransformVector(Vec3 v) const;
  Vec3 Translation() const { return {m[9], m[10], m[11]}; }
  Mat4 Inverse() const;
  // Splits into translation, Euler degrees (z, then x, then y) and scale; assumes no shear.
  void Decompose(Vec3& translation, Vec3& eulerDegrees, Vec3& scale) const;
  Vec3 Column(int i) const { return {m[i * 3], m[i * 3 + 1], m[i * 3 + 2]}; }
};

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29578f;

}  // namespace hangar
