#pragma once

#include "ui/JImage.h"
#include "ui/ProgressBar.h"

#include <memory>
#include <string>

class VertexBuffer;

// An image (layout tag "RadialProgressBarWidget") of which only a pie sector
// is drawn: from the top, clockwise, one triangle per whole degree of the
// filled share. Its value is set by code. The sector is built at every draw in
// a vertex buffer of its own; without one (a device that gives none) nothing
// is drawn.
class RadialProgressBarWidget : public JImage, public ProgressBar {
public:
    static constexpr unsigned kBufferVertices = 361;

    RadialProgressBarWidget();
    ~RadialProgressBarWidget() override;

    void willAppear() override;
    void draw() override;
    void describe(std::string& out) const override;

    float getStartAngle() const { return startAngle_; }
    float getSweep() const { return sweep_; }

protected:
    // The sector is computed at every draw.
    void onValueChanged() override {}

private:
    std::unique_ptr<VertexBuffer> buffer_;
    float startAngle_ = -90.0f;
    float sweep_ = 360.0f;
};
