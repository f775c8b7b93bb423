/*
 * Stands in as the draw sink and keeps each call as an operation, together with the matrix in
 * force at that moment. Transforms update a running matrix as they arrive, while colour, blend
 * mode and clip are only recorded and are worked out later, when drawn() replays the list from the
 * start. The constructor installs the recorder and the destructor puts the former sink back, so
 * nested recorders have to end in reverse order.
 */
#include "support/DrawRecorder.h"

#include <algorithm>
#include <cmath>

DrawRecorder::DrawRecorder()
{
    // These are spare slots, not recorded operations; size_ tells how many are in use.
    ops_.resize(64);
    stack_.reserve(32);
    previous_ = ofSetDrawSink(this);
}

DrawRecorder::~DrawRecorder()
{
    ofSetDrawSink(previous_);
}

void DrawRecorder::clear()
{
    // The slots stay allocated for the next recording. The matrix and its stack start afresh, so
    // unbalanced pushes don't carry over.
    size_ = 0;
    matrix_ = Matrix();
    stack_.clear();
}

// The reference holds only until the next append, which may grow the vector and move its elements.
DrawRecorder::Op& DrawRecorder::append(Kind kind)
{
    if (size_ == ops_.size())
        ops_.resize(ops_.size() * 2);
    Op& op = ops_[size_++];
    op.kind = kind;
    // A slot may hold an operation from before clear(), so every field is reset before the caller
    // fills in its own.
    std::fill(std::begin(op.values), std::end(op.values), 0.0f);
    op.rect = ofRectangle();
    op.source = ofRectangle();
    op.active = false;
    op.screenHeight = 0.0f;
    op.blend = OF_BLENDMODE_DISABLED;
    op.text.clear();
    op.matrix = matrix_;
    return op;
}

DrawRecorder::Op& DrawRecorder::appendValues(Kind kind, float a, float b, float c, float d)
{
    Op& op = append(kind);
    op.values[0] = a;
    op.values[1] = b;
    op.values[2] = c;
    op.values[3] = d;
    return op;
}

void DrawRecorder::multiply(const Matrix& right)
{
    // The new transform goes on the right and so acts on points first: after a translation by 10
    // and a scaling by 2, x = 3 lands at 2 × 3 + 10 = 16.
    matrix_ = matrix_ * right;
}

void DrawRecorder::transformPoint(const Matrix& m, float x, float y, float& outX, float& outY)
{
    // The matrix is stored by columns, with the translation in elements 12 and 13. Depth is
    // ignored.
    outX = m[0] * x + m[4] * y + m[12];
    outY = m[1] * x + m[5] * y + m[13];
}

void DrawRecorder::pushMatrix()
{
    stack_.push_back(matrix_);
    append(Kind::PushMatrix);
}

void DrawRecorder::popMatrix()
{
    // A pop without a push leaves the matrix as it is but is still recorded. The restored matrix
    // is in place before the append, so the operation carries that one.
    if (!stack_.empty()) {
        matrix_ = stack_.back();
        stack_.pop_back();
    }
    append(Kind::PopMatrix);
}

void DrawRecorder::translate(float x, float y, float z)
{
    multiply(Matrix::translation(x, y, z));
    appendValues(Kind::Translate, x, y, z, 0.0f);
}

void DrawRecorder::scale(float x, float y, float z)
{
    multiply(Matrix::scaling(x, y, z));
    appendValues(Kind::Scale, x, y, z, 0.0f);
}

void DrawRecorder::rotate(float degrees, float x, float y, float z)
{
    // Only rotations about z occur in 2-D drawing.
    Matrix r;
    if (z != 0.0f && x == 0.0f && y == 0.0f) {
        // An axis pointing the other way reverses the turn. With any other axis the matrix stays
        // the identity, though the call is still recorded with its degrees.
        float radians = degrees * 3.14159265358979f / 180.0f * (z > 0.0f ? 1.0f : -1.0f);
        r[0] = std::cos(radians);
        r[1] = std::sin(radians);
        r[4] = -std::sin(radians);
        r[5] = std::cos(radians);
    }
    multiply(r);
    Op& op = append(Kind::Rotate);
    op.values[0] = degrees;
}

void DrawRecorder::multMatrix(const float* matrix)
{
    Matrix m;
    std::copy(matrix, matrix + 16, m.m);
    multiply(m);
    append(Kind::MultMatrix);
}

void DrawRecorder::pushTint(float r, float g, float b, float a)
{
    appendValues(Kind::PushTint, r, g, b, a);
}

void DrawRecorder::popTint(float r, float g, float b, float a)
{
    appendValues(Kind::PopTint, r, g, b, a);
}

void DrawRecorder::color(float r, float g, float b, float a)
{
    appendValues(Kind::Color, r, g, b, a);
}

void DrawRecorder::blendMode(ofBlendMode mode)
{
    append(Kind::Blend).blend = mode;
}

void DrawRecorder::enableClip(const ofRectangle& rect, float screenHeight)
{
    Op& op = append(Kind::EnableClip);
    op.rect = rect;
    op.screenHeight = screenHeight;
    op.active = true;
}

void DrawRecorder::disableClip()
{
    append(Kind::DisableClip);
}

void DrawRecorder::pushClip()
{
    append(Kind::PushClip);
}

void DrawRecorder::popClip(bool active, const ofRectangle& rect)
{
    Op& op = append(Kind::PopClip);
    op.active = active;
    op.rect = rect;
}

void DrawRecorder::rect(float x, float y, float w, float h)
{
    append(Kind::Rect).rect = ofRectangle(x, y, w, h);
}

void DrawRecorder::image(const std::string& name, const ofRectangle& destination, const ofRectangle& source)
{
    Op& op = append(Kind::Image);
    op.text = name;
    op.rect = destination;
    op.source = source;
}

void DrawRecorder::string(const std::string& text, float x, float y, float r, float g, float b, float a)
{
    Op& op = appendValues(Kind::String, r, g, b, a);
    op.text = text;
    op.rect = ofRectangle(x, y, 0, 0);
}

std::vector<DrawRecorder::Op> DrawRecorder::ofKind(Kind kind) const
{
    std::vector<Op> out;
    for (size_t i = 0; i < size_; ++i)
        if (ops_[i].kind == kind)
            out.push_back(ops_[i]);
    return out;
}

// Rebuilds the state that each rectangle and image was drawn under. The replay starts from white,
// no blending and no clip, so it depends on the recording holding every change since clear().
std::vector<DrawRecorder::Drawn> DrawRecorder::drawn() const
{
    std::vector<Drawn> out;
    float color[4] = {1, 1, 1, 1};
    ofBlendMode blend = OF_BLENDMODE_DISABLED;
    bool clipped = false;
    ofRectangle clip;
    std::vector<std::pair<bool, ofRectangle>> clipStack;
    for (size_t i = 0; i < size_; ++i) {
        const Op& op = ops_[i];
        switch (op.kind) {
        case Kind::Color:
            std::copy(std::begin(op.values), std::end(op.values), color);
            break;
        case Kind::Blend:
            blend = op.blend;
            break;
        case Kind::EnableClip:
            clipped = true;
            clip = op.rect;
            break;
        case Kind::DisableClip:
            clipped = false;
            break;
        case Kind::PushClip:
            clipStack.emplace_back(clipped, clip);
            break;
        case Kind::PopClip:
            // The state to return to comes from the operation itself, as the caller reported it.
            clipped = op.active;
            clip = op.rect;
            if (!clipStack.empty())
                clipStack.pop_back();
            break;
        case Kind::Rect:
        case Kind::Image: {
            Drawn d;
            d.kind = op.kind;
            d.local = op.rect;
            d.source = op.source;
            d.name = op.text;
            std::copy(std::begin(color), std::end(color), d.color);
            d.blend = blend;
            d.clipped = clipped;
            d.clip = clip;
            float xs[4], ys[4];
            const ofRectangle& r = op.rect;
            // All four corners are transformed because a rotation can make any of them the
            // outermost. A 10 × 4 rectangle at the origin, turned by 90 degrees, covers x from -4
            // to 0 and y from 0 to 10.
            transformPoint(op.matrix, r.x, r.y, xs[0], ys[0]);
            transformPoint(op.matrix, r.x + r.width, r.y, xs[1], ys[1]);
            transformPoint(op.matrix, r.x, r.y + r.height, xs[2], ys[2]);
            transformPoint(op.matrix, r.x + r.width, r.y + r.height, xs[3], ys[3]);
            float left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
            float top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
            d.world = ofRectangle(left, top, right - left, bottom - top);
            out.push_back(d);
            break;
        }
        default:
            // Transforms need no replay, since each operation already holds its matrix. Tint
            // changes are passed over too: only a Color operation alters the colour reported here.
            break;
        }
    }
    return out;
}
