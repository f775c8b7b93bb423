/*
 * Builds and multiplies 4 x 4 transforms whose element at a row and column sits at m[col * 4 +
 * row]. The static builders start from the constructor's identity and overwrite only the cells
 * they need.
 */
#include "core/Matrix4x4.h"

#include <cmath>

Matrix4x4::Matrix4x4()
{
    // Indexes 0, 5, 10 and 15 form the diagonal: a step of 5 is one column plus one row.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& other) const
{
    Matrix4x4 result;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * other.m[col * 4 + k];
            result.m[col * 4 + row] = sum;
        }
    }
    return result;
}

Matrix4x4 Matrix4x4::translation(float x, float y, float z)
{
    Matrix4x4 result;
    result.m[12] = x;
    result.m[13] = y;
    result.m[14] = z;
    return result;
}

Matrix4x4 Matrix4x4::scaling(float x, float y, float z)
{
    Matrix4x4 result;
    result.m[0] = x;
    result.m[5] = y;
    result.m[10] = z;
    return result;
}

Matrix4x4 Matrix4x4::lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ,
                            float upX, float upY, float upZ)
{
    float fx = centerX - eyeX, fy = centerY - eyeY, fz = centerZ - eyeZ;
    float fl = std::sqrt(fx * fx + fy * fy + fz * fz);
    // When eye and center coincide the length is zero, and skipping the division keeps NaN out of
    // the matrix.
    if (fl > 0.0f) {
        fx /= fl;
        fy /= fl;
        fz /= fl;
    }
    // side = forward × up
    float sx = fy * upZ - fz * upY, sy = fz * upX - fx * upZ, sz = fx * upY - fy * upX;
    float sl = std::sqrt(sx * sx + sy * sy + sz * sz);
    // Zero when the up vector is parallel to the view direction.
    if (sl > 0.0f) {
        sx /= sl;
        sy /= sl;
        sz /= sl;
    }
    // true up = side × forward
    float ux = sy * fz - sz * fy, uy = sz * fx - sx * fz, uz = sx * fy - sy * fx;
    Matrix4x4 rotation;
    rotation.m[0] = sx;
    rotation.m[4] = sy;
    rotation.m[8] = sz;
    rotation.m[1] = ux;
    rotation.m[5] = uy;
    rotation.m[9] = uz;
    // Forward is negated because the view looks down the negative z axis.
    rotation.m[2] = -fx;
    rotation.m[6] = -fy;
    rotation.m[10] = -fz;
    // The translation applies first, bringing the eye to the origin before the rotation.
    return rotation * translation(-eyeX, -eyeY, -eyeZ);
}
