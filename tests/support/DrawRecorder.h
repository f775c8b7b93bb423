#pragma once

#include "core/Matrix4x4.h"
#include "graphics/ofDrawSink.h"

#include <string>
#include <vector>

// Records what the drawing layer is asked to do, in call order, while it is
// alive (it installs itself as the drawing layer's sink and restores the
// previous one when destroyed). It tracks the model-view matrix on its own,
// starting from the identity, so it works with or without a GL context. Its
// storage is reused after `clear`, so steady frames allocate nothing.
class DrawRecorder : public ofDrawSink {
public:
    using Matrix = Matrix4x4;

    enum class Kind {
        PushMatrix, PopMatrix, Translate, Scale, Rotate, MultMatrix,
        PushTint, PopTint, Color, Blend,
        EnableClip, DisableClip, PushClip, PopClip,
        Rect, Image, String,
    };

    struct Op {
        Kind kind = Kind::Rect;
        float values[4] = {0, 0, 0, 0}; // arguments, tint or colour (0..1)
        Matrix matrix;                  // the model-view matrix after the operation
        ofRectangle rect;               // clip, rectangle or image destination
        ofRectangle source;             // image source
        bool active = false;            // the state a clip pop restored
        float screenHeight = 0.0f;
        ofBlendMode blend = OF_BLENDMODE_DISABLED;
        std::string text;               // image name or drawn text
    };

    // A rectangle or picture as it lands on the root's coordinates, with the
    // colour and blending it was drawn with.
    struct Drawn {
        Kind kind = Kind::Rect;
        ofRectangle world;     // the current matrix applied to the local rectangle (bounding box)
        ofRectangle local;
        ofRectangle source;    // pictures
        std::string name;      // pictures
        float color[4] = {1, 1, 1, 1};
        ofBlendMode blend = OF_BLENDMODE_DISABLED;
        bool clipped = false;
        ofRectangle clip;      // the active scissor in window pixels
    };

    DrawRecorder();
    ~DrawRecorder() override;
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;

    // Forgets the operations (keeping the storage) and resets the tracked state.
    void clear();
    size_t size() const { return size_; }
    const Op& at(size_t index) const { return ops_[index]; }
    std::vector<Op> ops() const { return std::vector<Op>(ops_.begin(), ops_.begin() + static_cast<long>(size_)); }
    // The rectangles and pictures, in drawing order.
    std::vector<Drawn> drawn() const;
    // The operations of one kind.
    std::vector<Op> ofKind(Kind kind) const;

    void pushMatrix() override;
    void popMatrix() override;
    void translate(float x, float y, float z) override;
    void scale(float x, float y, float z) override;
    void rotate(float degrees, float x, float y, float z) override;
    void multMatrix(const float* matrix) override;
    void pushTint(float r, float g, float b, float a) override;
    void popTint(float r, float g, float b, float a) override;
    void color(float r, float g, float b, float a) override;
    void blendMode(ofBlendMode mode) override;
    void enableClip(const ofRectangle& rect, float screenHeight) override;
    void disableClip() override;
    void pushClip() override;
    void popClip(bool active, const ofRectangle& rect) override;
    void rect(float x, float y, float w, float h) override;
    void image(const std::string& name, const ofRectangle& destination, const ofRectangle& source) override;
    void string(const std::string& text, float x, float y, float r, float g, float b, float a) override;

    // Applies a column-major matrix to a point.
    static void transformPoint(const Matrix& m, float x, float y, float& outX, float& outY);

private:
    Op& append(Kind kind);
    Op& appendValues(Kind kind, float a, float b, float c, float d);
    void multiply(const Matrix& right);

    ofDrawSink* previous_ = nullptr;
    std::vector<Op> ops_;
    size_t size_ = 0;
    Matrix matrix_;
    std::vector<Matrix> stack_;
};
