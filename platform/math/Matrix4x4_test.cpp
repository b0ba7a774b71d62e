/*
 * Checks matrix construction, decomposition, inversion and projection against results worked out
 * another way, such as quaternion arithmetic or simple geometry. One read-only table of transforms
 * feeds the TRS tests, so a row added there is run through inversion, composition and read-back
 * together. Comparisons use tolerances wherever trigonometry or division is involved.
 */
#include "platform/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/math/MathTesting.h"

using namespace platform;
using platform::mathtest::Near;
using platform::mathtest::SameRotation;

namespace {

// The inputs of one TRS matrix. euler is in degrees and goes through Quaternion::Euler before use.
struct Trs {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The rows cover the identity, uniform and uneven scales, a quarter turn and, last, a mirrored x
// axis. The inverse tests need every scale component to be non-zero.
const Trs kTransforms[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {30, 45, 60}, {2, 2, 2}},
    {{-5, 0.5f, 10}, {-80, 10, 170}, {0.5f, 3, 1.25f}},
    {{100, -200, 3}, {0, 90, 0}, {1, 1, 4}},
    {{0.1f, 0.2f, 0.3f}, {45, -135, 20}, {-2, 3, 4}},
};

}  // namespace

TEST(Matrix4x4Test, TrsTimesItsInverseIsTheIdentity) {
    for (const Trs& t : kTransforms) {
        const Matrix4x4 m = Matrix4x4::TRS(t.position, Quaternion::Euler(t.euler), t.scale);
        // Both orders are checked, with the inverse on the right and then on the left.
        EXPECT_TRUE(Near(m * m.inverse(), Matrix4x4::identity(), 1e-5f));
        EXPECT_TRUE(Near(m.inverse() * m, Matrix4x4::identity(), 1e-5f));
    }
}

TEST(Matrix4x4Test, TrsScalesThenRotatesThenTranslates) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, -2, 3.5f}};
    for (const Trs& t : kTransforms) {
        const Quaternion q = Quaternion::Euler(t.euler);
        const Matrix4x4 m = Matrix4x4::TRS(t.position, q, t.scale);
        for (const Vector3& p : points) {
            // The expected point is built step by step with the quaternion, without going through
            // a matrix, so an error in the element layout cannot cancel itself out.
            const Vector3 expected = t.position + q * Vector3::Scale(t.scale, p);
            EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-4f));
            // The bottom row of a TRS matrix is 0, 0, 0, 1, so the version without the divide must
            // agree with the full one.
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-4f));
            EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vector3::Scale(t.scale, p), 1e-4f));
        }
        // The rightmost factor acts first, so the product reads in reverse order of application.
        EXPECT_TRUE(Near(
            m, Matrix4x4::Translate(t.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(t.scale),
            1e-5f));
    }
}

TEST(Matrix4x4Test, TrsPartsReadBackAndRebuildTheMatrix) {
    for (const Trs& t : kTransforms) {
        const Matrix4x4 m = Matrix4x4::TRS(t.position, Quaternion::Euler(t.euler), t.scale);
        EXPECT_TRUE(Near(m.GetPosition(), t.position, 1e-5f));
        const Matrix4x4 rebuilt = Matrix4x4::TRS(m.GetPosition(), m.rotation(), m.lossyScale());
        EXPECT_TRUE(Near(rebuilt, m, 1e-4f));
        // The row with x scale -2 is held to its position and to rebuilding the same matrix;
        // rotation and scale are compared separately for positive x scales.
        if (t.scale.x > 0) {
            EXPECT_TRUE(SameRotation(m.rotation(), Quaternion::Euler(t.euler), 1e-2f));
            EXPECT_TRUE(Near(m.lossyScale(), t.scale, 1e-5f));
        }
    }
}

TEST(Matrix4x4Test, ElementsAreNamedRowColumnAndStoredByColumn) {
    Matrix4x4 m = Matrix4x4::Translate(Vector3(7, 8, 9));
    EXPECT_FLOAT_EQ(m.m03, 7.0f);
    EXPECT_FLOAT_EQ(m(1, 3), 8.0f);
    // Index 14 is row 2 of column 3 (2 + 3 * 4), the z translation.
    EXPECT_FLOAT_EQ(m[14], 9.0f);
    EXPECT_EQ(m.GetColumn(3), Vector4(7, 8, 9, 1));
    EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 7));
    m.SetColumn(1, Vector4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(m.m21, 3.0f);
    EXPECT_FLOAT_EQ(m.m31, 4.0f);
    EXPECT_EQ(m.transpose().GetRow(1), Vector4(1, 2, 3, 4));
    m(2, 0) = 5.0f;
    EXPECT_FLOAT_EQ(m.m20, 5.0f);
    EXPECT_THROW(m(4, 0), std::out_of_range);
    EXPECT_THROW(m[16], std::out_of_range);
    EXPECT_TRUE(Near(Matrix4x4(), Matrix4x4::identity(), 0.0f));
    EXPECT_EQ(Matrix4x4::identity() * Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4));
}

TEST(Matrix4x4Test, DeterminantAndSingularInverse) {
    EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24.0f);
    // Rotation and translation preserve volume, so the determinant stays at 1 for any angles.
    EXPECT_NEAR(Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3::one())
                    .determinant(),
                1.0f, 1e-5f);
    // A zero scale makes the determinant exactly 0, which selects the zero-matrix result instead
    // of a division.
    EXPECT_TRUE(Near(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero(), 0.0f));
    EXPECT_TRUE(Near(Matrix4x4::Scale(Vector3(2, 4, 8)).inverse(),
                     Matrix4x4::Scale(Vector3(0.5f, 0.25f, 0.125f)), 1e-7f));
}

TEST(Matrix4x4Test, PerspectiveMapsTheViewVolumeToTheUnitCube) {
    const float nearPlane = 0.3f, farPlane = 1000.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, nearPlane, farPlane);
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, -nearPlane)), Vector3(0, 0, -1), 1e-4f));
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, -farPlane)), Vector3(0, 0, 1), 1e-4f));
    // With a 90 degree vertical field the top edge at depth d is at height d,
    // and the right edge at twice that for aspect 2.
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 5, -5)).y, 1.0f, 1e-5f);
    // The 90 degree field has a cotangent of 1, and aspect 2 halves it for x: 10 * 0.5 / 5 = 1.
    EXPECT_NEAR(p.MultiplyPoint(Vector3(10, 0, -5)).x, 1.0f, 1e-5f);

    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    // Opposite corners of the box must land on opposite corners of the cube, which checks scale
    // and offset on all three axes.
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(4, 2, -1)), Vector3(1, 1, -1), 1e-5f));
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(-4, -2, -11)), Vector3(-1, -1, 1), 1e-5f));
}

TEST(Matrix4x4Test, LookAtPlacesAnObjectFacingTheTarget) {
    const Vector3 from(1, 2, 3), to(4, 2, 7);
    const Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up());
    EXPECT_TRUE(Near(m.GetPosition(), from, 1e-6f));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward()), (to - from).normalized(), 1e-5f));
    // The offset (3, 0, 4) has length 5, so five units along the object's forward axis reach the
    // target exactly.
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3(0, 0, 5)), to, 1e-4f));
    // Both points are at the same height, so forward is level and the object's up stays the world
    // up.
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::up()), Vector3::up(), 1e-5f));
}
