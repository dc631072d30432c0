// 4 x 4 float matrices for the device transforms. Points are row vectors
// (p' = p * M), so a product A * B applies A first, then B.
#pragma once

namespace platform {

struct Matrix4 {
  float m[4][4];

  static Matrix4 Identity();
  static Matrix4 Scaling(float sx, float sy, float sz);
  static Matrix4 Translation(float tx, float ty, float tz);
  // Rotation about the z axis by angle radians.
  static Matrix4 RotationZ(float angle);
  // Left-handed off-centre orthographic projection onto x, y in [-1, 1], z in [0, 1].
  static Matrix4 OrthoOffCenterLH(float left, float right, float bottom, float top,
                                  float znear, float zfar);

  // Applies the matrix to the point (x, y, z, 1); w of the result is returned in *w.
  void Transform(float x, float y, float z, float* ox, float* oy, float* oz,
                 float* ow = nullptr) const;
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);

}  // namespace platform
