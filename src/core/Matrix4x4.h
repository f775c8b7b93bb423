#pragma once

// A 4 x 4 matrix of floats in the column-major order GL takes; a new one is the
// identity.
class Matrix4x4 {
public:
    Matrix4x4();

    float& operator[](int index) { return m[index]; }
    float operator[](int index) const { return m[index]; }
    const float* getPtr() const { return m; }

    // this × other (other applied first to a vector).
    Matrix4x4 operator*(const Matrix4x4& other) const;

    static Matrix4x4 translation(float x, float y, float z);
    static Matrix4x4 scaling(float x, float y, float z);
    // The view matrix looking from `eye` at `center` with `up` upwards.
    static Matrix4x4 lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ,
                            float upX, float upY, float upZ);

    float m[16];
};
