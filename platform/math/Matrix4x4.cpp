/*
 * Implements element access, decomposition, inversion and the factory functions for column-vector
 * matrices. Indexed access goes through one table of member pointers, which fixes the column-major
 * order for the row, column and flat-index forms alike. The factories build on each other: LookAt
 * calls TRS, and TRS starts from Rotate. Determinant and inverse share a set of 2x2 minors
 * computed in double and narrow to float at the end. In a product the right-hand matrix acts
 * first.
 */
#include "platform/math/Matrix4x4.h"

#include <array>

namespace platform {

namespace {

// Column-major element order.
constexpr float Matrix4x4::*kElements[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33,
};

bool InRange(int index, int count) {
    return index >= 0 && index < count;
}

// a[row][column] in double, for the inverse and determinant.
using Rows = std::array<std::array<double, 4>, 4>;

// A float has 24 significant bits, so the product of two fits exactly in a double's 53. The
// subtractions in the minors therefore cancel far fewer useful digits than they would in float.
Rows ToRows(const Matrix4x4& m) {
    Rows a{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            a[r][c] = m(r, c);
    }
    return a;
}

// The 2x2 minors of the top two rows (s) and bottom two rows (c), from which
// both the determinant and the adjugate are assembled.
struct Minors {
    double s0, s1, s2, s3, s4, s5;
    double c0, c1, c2, c3, c4, c5;
    double determinant;
};

// This is a Laplace expansion along the top two rows, which needs twelve small minors instead of
// four 3x3 ones. For Scale(2, 3, 4), s0 is 2 * 3 = 6, c5 is 4 * 1 = 4, the other terms vanish and
// the determinant is 24.
Minors ComputeMinors(const Rows& a) {
    Minors n{};
    n.s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    n.s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    n.s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    n.s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    n.s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    n.s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    n.c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    n.c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    n.c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    n.c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    n.c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    n.c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    // Each s minor is paired with the c minor over the other two columns: s0 covers columns 0 and
    // 1, c5 covers 2 and 3. The signs follow the parity of the column choice, so the numbering and
    // the signs must change together.
    n.determinant =
        n.s0 * n.c5 - n.s1 * n.c4 + n.s2 * n.c3 + n.s3 * n.c2 - n.s4 * n.c1 + n.s5 * n.c0;
    return n;
}

}  // namespace

float Matrix4x4::operator()(int row, int column) const {
    // The cast lets both overloads share one bounds check and lookup. It is sound on a const
    // matrix because the reference is read and never written through.
    return const_cast<Matrix4x4&>(*this)(row, column);
}

float& Matrix4x4::operator()(int row, int column) {
    // Row and column are checked separately because a bad pair can still form a valid flat index:
    // row 4 of column 0 would land on index 4, which is m01.
    if (!InRange(row, 4) || !InRange(column, 4))
        detail::ThrowIndexOutOfRange("Matrix4x4");
    return this->*kElements[row + column * 4];
}

float Matrix4x4::operator[](int index) const {
    return const_cast<Matrix4x4&>(*this)[index];
}

float& Matrix4x4::operator[](int index) {
    if (!InRange(index, 16))
        detail::ThrowIndexOutOfRange("Matrix4x4");
    return this->*kElements[index];
}

Vector4 Matrix4x4::GetColumn(int index) const {
    const Matrix4x4& m = *this;
    return {m(0, index), m(1, index), m(2, index), m(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
    const Matrix4x4& m = *this;
    return {m(index, 0), m(index, 1), m(index, 2), m(index, 3)};
}

// A bad index throws on the first assignment, before anything is written, so the matrix is left
// unchanged.
void Matrix4x4::SetColumn(int index, Vector4 column) {
    Matrix4x4& m = *this;
    m(0, index) = column.x;
    m(1, index) = column.y;
    m(2, index) = column.z;
    m(3, index) = column.w;
}

// The columns still carry their scale here; LookRotation normalises them, so it need not be
// removed first. A z column shorter than 1e-6 yields the identity.
Quaternion Matrix4x4::rotation() const {
    // The x column is implied by the other two, so a mirror shows up as a
    // negative x scale rather than a reflected rotation.
    return Quaternion::LookRotation(Vector3(GetColumn(2)), Vector3(GetColumn(1)));
}

Vector3 Matrix4x4::lossyScale() const {
    const Vector3 x(GetColumn(0)), y(GetColumn(1)), z(GetColumn(2));
    // The triple product has the sign of the upper 3x3 determinant. A scale of (-2, 3, 4) gives
    // -24 and reads back with x negative. Two negative scales cancel: (-1, -1, 1) reads as (1, 1,
    // 1), and rotation() supplies the half turn about z.
    const float mirrored = Vector3::Dot(Vector3::Cross(y, z), x) < 0.0f ? -1.0f : 1.0f;
    return {mirrored * x.magnitude(), y.magnitude(), z.magnitude()};
}

float Matrix4x4::determinant() const {
    return static_cast<float>(ComputeMinors(ToRows(*this)).determinant);
}

Matrix4x4 Matrix4x4::inverse() const {
    const Rows a = ToRows(*this);
    const Minors n = ComputeMinors(a);
    // The comparison is exact, so small but invertible matrices still go through: a uniform scale
    // of 0.001 has a determinant near 1e-9.
    if (n.determinant == 0.0)
        return zero();
    const double k = 1.0 / n.determinant;
    // The adjugate divided by the determinant. Column c leaves out row c of the source, so the
    // first two columns can use the bottom-row minors and the last two the top-row ones. For
    // Scale(2, 4, 8) the first entry is 4 * 8 / 64 = 0.5.
    const double b[4][4] = {
        {(a[1][1] * n.c5 - a[1][2] * n.c4 + a[1][3] * n.c3) * k,
         (-a[0][1] * n.c5 + a[0][2] * n.c4 - a[0][3] * n.c3) * k,
         (a[3][1] * n.s5 - a[3][2] * n.s4 + a[3][3] * n.s3) * k,
         (-a[2][1] * n.s5 + a[2][2] * n.s4 - a[2][3] * n.s3) * k},
        {(-a[1][0] * n.c5 + a[1][2] * n.c2 - a[1][3] * n.c1) * k,
         (a[0][0] * n.c5 - a[0][2] * n.c2 + a[0][3] * n.c1) * k,
         (-a[3][0] * n.s5 + a[3][2] * n.s2 - a[3][3] * n.s1) * k,
         (a[2][0] * n.s5 - a[2][2] * n.s2 + a[2][3] * n.s1) * k},
        {(a[1][0] * n.c4 - a[1][1] * n.c2 + a[1][3] * n.c0) * k,
         (-a[0][0] * n.c4 + a[0][1] * n.c2 - a[0][3] * n.c0) * k,
         (a[3][0] * n.s4 - a[3][1] * n.s2 + a[3][3] * n.s0) * k,
         (-a[2][0] * n.s4 + a[2][1] * n.s2 - a[2][3] * n.s0) * k},
        {(-a[1][0] * n.c3 + a[1][1] * n.c1 - a[1][2] * n.c0) * k,
         (a[0][0] * n.c3 - a[0][1] * n.c1 + a[0][2] * n.c0) * k,
         (-a[3][0] * n.s3 + a[3][1] * n.s1 - a[3][2] * n.s0) * k,
         (a[2][0] * n.s3 - a[2][1] * n.s1 + a[2][2] * n.s0) * k},
    };
    Matrix4x4 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            result(r, c) = static_cast<float>(b[r][c]);
    }
    return result;
}

Matrix4x4 Matrix4x4::transpose() const {
    // The constructor takes columns, so passing it the rows produces the transpose.
    return {GetRow(0), GetRow(1), GetRow(2), GetRow(3)};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
    const Vector3 p = MultiplyPoint3x4(point);
    // For an affine matrix the divisor is 1 and this matches MultiplyPoint3x4. With a Perspective
    // matrix it is -z, so a point at z = -5 is divided by 5.
    const float w = 1.0f / (m30 * point.x + m31 * point.y + m32 * point.z + m33);
    return p * w;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 m = Rotate(rotation);
    // Scaling the columns of the rotation applies the scale before the rotation, along the
    // object's own axes. Scaling the rows would stretch the result after it was rotated.
    m.SetColumn(0, m.GetColumn(0) * scale.x);
    m.SetColumn(1, m.GetColumn(1) * scale.y);
    m.SetColumn(2, m.GetColumn(2) * scale.z);
    m.SetColumn(3, Vector4(position, 1.0f));
    return m;
}

Matrix4x4 Matrix4x4::Translate(Vector3 vector) {
    Matrix4x4 m;
    m.m03 = vector.x;
    m.m13 = vector.y;
    m.m23 = vector.z;
    return m;
}

// Expects a unit quaternion, since nothing is normalised here. A quarter turn about z has z = w =
// 0.7071, so zz and wz are both 1, m00 is 0 and m10 is 1: the x axis goes to y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    m.m00 = 1.0f - (yy + zz);
    m.m10 = xy + wz;
    m.m20 = xz - wy;
    m.m01 = xy - wz;
    m.m11 = 1.0f - (xx + zz);
    m.m21 = yz + wx;
    m.m02 = xz + wy;
    m.m12 = yz - wx;
    m.m22 = 1.0f - (xx + yy);
    return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 vector) {
    Matrix4x4 m;
    m.m00 = vector.x;
    m.m11 = vector.y;
    m.m22 = vector.z;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    const float cotangent = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    // Starting from zero matters because m33 has to be 0; the default identity would add 1 to w.
    // With m32 = -1, w becomes the distance in front of the camera.
    Matrix4x4 m = zero();
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    // At z = -zNear the two depth terms add up to -zNear, and dividing by w = zNear gives -1. The
    // planes must differ, or depth is zero.
    m.m22 = (zFar + zNear) / depth;
    m.m23 = 2.0f * zNear * zFar / depth;
    m.m32 = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    Matrix4x4 m;
    // Each axis is scaled to a width of 2 and then shifted to centre on 0. With planes 1 and 11,
    // m22 is -0.2 and m23 is -1.2, so z = -1 maps to -1 and z = -11 to 1.
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    // When from equals to there is no direction, and LookRotation returns the identity, leaving a
    // pure translation.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result = Matrix4x4::zero();
    for (int c = 0; c < 4; ++c) {
        // Column c of the product is a applied to column c of b, so (a * b) * v equals a * (b *
        // v).
        const Vector4 column = b.GetColumn(c);
        result.SetColumn(c, a * column);
    }
    return result;
}

Vector4 operator*(const Matrix4x4& m, Vector4 v) {
    return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
            m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
            m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
            m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

}  // namespace platform
