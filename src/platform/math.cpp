#include "platform/math.h"

namespace hangar {

namespace {

// Cosine and sine of an angle in degrees. Most objects are not turned: an
// angle of zero gives exactly what the library would (1 and the zero itself,
// with its sign) without calling it.
struct Turn {
  float c, s;
  explicit Turn(float degrees) {
    const float radians = degrees * kDegToRad;
    if (degrees == 0) {
      c = 1;
      s = radians;
    } else {
      c = std::cos(radians);
      s = std::sin(radians);
    }
  }
};

}  // namespace

Mat4 Mat4::Trs(Vec3 p, Vec3 e, Vec3 s) {
  const Turn x(e.x), y(e.y), z(e.z);
  const float cx = x.c, sx = x.s, cy = y.c, sy = y.s, cz = z.c, sz = z.s;
  // R = Ry * Rx * Rz (rotation about z first, then x, then y).
  const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
  const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
  const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
  Mat4 t;
  t.m[0] = r00 * s.x; t.m[1] = r10 * s.x; t.m[2] = r20 * s.x;
  t.m[3] = r01 * s.y; t.m[4] = r11 * s.y; t.m[5] = r21 * s.y;
  t.m[6] = r02 * s.z; t.m[7] = r12 * s.z; t.m[8] = r22 * s.z;
  t.m[9] = p.x; t.m[10] = p.y; t.m[11] = p.z;
  return t;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  // The product applies o first and then this matrix, so each axis of o is turned and scaled by
  // this one, and its translation is moved as a point.
  for (int c = 0; c < 3; ++c) {
    const Vec3 v = TransformVector(o.Column(c));
    r.m[c * 3] = v.x; r.m[c * 3 + 1] = v.y; r.m[c * 3 + 2] = v.z;
  }
  const Vec3 t = TransformPoint(o.Translation());
  r.m[9] = t.x; r.m[10] = t.y; r.m[11] = t.z;
  return r;
}

Vec3 Mat4::TransformVector(Vec3 v) const {
  return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
          m[2] * v.x + m[5] * v.y + m[8] * v.z};
}

Vec3 Mat4::TransformPoint(Vec3 p) const { return TransformVector(p) + Translation(); }

Mat4 Mat4::Inverse() const {
  const float a = m[0], b = m[3], c = m[6], d = m[1], e = m[4], f = m[7], g = m[2], h = m[5], i = m[8];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  // A flattened matrix, such as one with a zero scale, has no inverse; identity is returned
  // instead of dividing by zero.
  if (std::fabs(det) < 1e-20f) return Identity();
  const float inv = 1.0f / det;
  Mat4 r;
  r.m[0] = A * inv; r.m[3] = -(b * i - c * h) * inv; r.m[6] = (b * f - c * e) * inv;
  r.m[1] = B * inv; r.m[4] = (a * i - c * g) * inv; r.m[7] = -(a * f - c * d) * inv;
  r.m[2] = C * inv; r.m[5] = -(a * h - b * g) * inv; r.m[8] = (a * e - b * d) * inv;
  // From p = R * q + t follows q = R^-1 * p - R^-1 * t, so the new translation is the old one
  // through the inverted axes, negated.
  const Vec3 t = r.TransformVector(Translation());
  r.m[9] = -t.x; r.m[10] = -t.y; r.m[11] = -t.z;
  return r;
}

void Mat4::Decompose(Vec3& translation, Vec3& euler, Vec3& scale) const {
  translation = Translation();
  Vec3 cx = Column(0), cy = Column(1), cz = Column(2);
  scale = {cx.Length(), cy.Length(), cz.Length()};
  const float det = cx.x * (cy.y * cz.z - cz.y * cy.z) - cy.x * (cx.y * cz.z - cz.y * cx.z) +
                    cz.x * (cx.y * cy.z - cy.y * cx.z);
  // Lengths are never negative, so a mirror shows only in the determinant and is put on x. Scale
  // (1, -1, 1) comes back as (-1, 1, 1) with a half turn about z.
  if (det < 0) scale.x = -scale.x;
  auto unit = [](Vec3 v, float s) { return s != 0 ? v * (1.0f / s) : v; };
  cx = unit(cx, scale.x); cy = unit(cy, scale.y); cz = unit(cz, scale.z);
  // R = Ry * Rx * Rz: r12 = -sin x, r02 = sin y cos x, r22 = cos y cos x, r10 = cos x sin z, r11 = cos x cos z.
  const float r12 = cz.y, r02 = cz.x, r22 = cz.z, r10 = cx.y, r11 = cy.y;
  // Rounding can push the value slightly past 1, where asin would give NaN.
  const float sx = std::fmax(-1.0f, std::fmin(1.0f, -r12));
  euler.x = std::asin(sx) * kRadToDeg;
  // Within about 0.8 degrees of x = 90 or -90, all four atan2 inputs shrink towards zero. There x
  // 90, y 50, z 20 comes back as y 30, z 0, which is the same rotation.
  if (std::fabs(sx) < 0.9999f) {
    euler.y = std::atan2(r02, r22) * kRadToDeg;
    euler.z = std::atan2(r10, r11) * kRadToDeg;
  } else {
    // Looking straight along y: fold the z turn into y.
    euler.y = std::atan2(-cx.z, cx.x) * kRadToDeg;
    euler.z = 0;
  }
}

}  // namespace hangar
