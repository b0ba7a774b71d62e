// 4x4 float transform and projection matrices. Elements are named mRowColumn
// and stored column by column; vectors are columns, so M * v transforms v.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

struct Matrix4x4 {
    // Column 0 .. column 3. Default-constructed to the identity.
    float m00 = 1.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
    float m01 = 0.0f, m11 = 1.0f, m21 = 0.0f, m31 = 0.0f;
    float m02 = 0.0f, m12 = 0.0f, m22 = 1.0f, m32 = 0.0f;
    float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 1.0f;

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
        : m00(column0.x),
          m10(column0.y),
          m20(column0.z),
          m30(column0.w),
          m01(column1.x),
          m11(column1.y),
          m21(column1.z),
          m31(column1.w),
          m02(column2.x),
          m12(column2.y),
          m22(column2.z),
          m32(column2.w),
          m03(column3.x),
          m13(column3.y),
          m23(column3.z),
          m33(column3.w) {}

    static constexpr Matrix4x4 identity() { return {}; }
    static constexpr Matrix4x4 zero() {
        return {Vector4::zero(), Vector4::zero(), Vector4::zero(), Vector4::zero()};
    }

    // Row and column in 0..3; anything else throws std::out_of_range.
    float operator()(int row, int column) const;
    float& operator()(int row, int column);
    // Column-major index 0..15 (index = row + column * 4).
    float operator[](int index) const;
    float& operator[](int index);

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, Vector4 column);

    // The translation part.
    Vector3 GetPosition() const { return {m03, m13, m23}; }
    // For a TRS matrix, the rotation and scale it was built from (up to sign:
    // a mirrored matrix reads as a negative x scale), so that
    // TRS(GetPosition(), rotation(), lossyScale()) rebuilds it.
    Quaternion rotation() const;
    Vector3 lossyScale() const;

    float determinant() const;
    // The zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;

    // Transforms a point with the full matrix, dividing by the resulting w.
    Vector3 MultiplyPoint(Vector3 point) const;
    // Transforms a point by an affine matrix (no projection).
    Vector3 MultiplyPoint3x4(Vector3 point) const {
        return {m00 * point.x + m01 * point.y + m02 * point.z + m03,
                m10 * point.x + m11 * point.y + m12 * point.z + m13,
                m20 * point.x + m21 * point.y + m22 * point.z + m23};
    }
    // Transforms a direction: rotation and scale, no translation.
    Vector3 MultiplyVector(Vector3 vector) const {
        return {m00 * vector.x + m01 * vector.y + m02 * vector.z,
                m10 * vector.x + m11 * vector.y + m12 * vector.z,
                m20 * vector.x + m21 * vector.y + m22 * vector.z};
    }

    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 vector);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 vector);
    // A projection for a camera looking down -z, mapping the view volume to
    // the cube [-1,1]^3 (near plane to z = -1). fov is vertical, in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // The transform of an object at from whose forward (+z) faces to, with
    // its up towards up (not a view matrix: invert it for that).
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, Vector4 v);

}  // namespace platform
