/*
 * Builds 4 x 4 matrices in the row-vector convention, with translation in row 3, and multiplies
 * them; Transform applies one to a point.
 */
#include "platform/matrix.h"

#include <cmath>

namespace platform {

Matrix4 Matrix4::Identity() {
  Matrix4 r{};
  for (int i = 0; i < 4; i++) r.m[i][i] = 1.0f;
  return r;
}

Matrix4 Matrix4::Scaling(float sx, float sy, float sz) {
  Matrix4 r = Identity();
  r.m[0][0] = sx;
  r.m[1][1] = sy;
  r.m[2][2] = sz;
  return r;
}

Matrix4 Matrix4::Translation(float tx, float ty, float tz) {
  Matrix4 r = Identity();
  r.m[3][0] = tx;
  r.m[3][1] = ty;
  r.m[3][2] = tz;
  return r;
}

Matrix4 Matrix4::RotationZ(float angle) {
  Matrix4 r = Identity();
  float c = std::cos(angle), s = std::sin(angle);
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

Matrix4 Matrix4::OrthoOffCenterLH(float l, float r, float b, float t, float zn,
                                  float zf) {
  Matrix4 o = Identity();
  // Maps left..right onto -1..1: with l = 0 and r = 800 the scale is 2/800 and the offset (0 +
  // 800)/(0 - 800) = -1, so x = 0 lands on -1 and x = 800 on 1.
  o.m[0][0] = 2.0f / (r - l);
  o.m[1][1] = 2.0f / (t - b);
  // With the offset below, z = zn gives zn/(zf - zn) + zn/(zn - zf) = 0 and z = zf gives 1.
  o.m[2][2] = 1.0f / (zf - zn);
  o.m[3][0] = (l + r) / (l - r);
  o.m[3][1] = (t + b) / (b - t);
  o.m[3][2] = zn / (zn - zf);
  return o;
}

void Matrix4::Transform(float x, float y, float z, float* ox, float* oy, float* oz,
                        float* ow) const {
  float in[4] = {x, y, z, 1.0f};
  float out[4];
  for (int c = 0; c < 4; c++) {
    // Output c is the row vector (x, y, z, 1) times column c of m.
    out[c] = in[0] * m[0][c] + in[1] * m[1][c] + in[2] * m[2][c] + in[3] * m[3][c];
  }
  *ox = out[0];
  *oy = out[1];
  *oz = out[2];
  if (ow) *ow = out[3];
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 r{};
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      float s = 0;
      // Row of a times column of b, so p * (a * b) equals (p * a) * b.
      for (int k = 0; k < 4; k++) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

}  // namespace platform
