#pragma once

#include "ui/Widget.h"

// Places its visible children on a grid of fixed cells when it appears,
// filling columns first (or rows first with "grid_type" "h..."); a hidden
// child takes no cell. Children added later keep their places until the next
// appearance.
class GridWidget : public Widget {
public:
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void arrangeCells();

    void setCellSize(float width, float height)
    {
        cellWidth_ = width;
        cellHeight_ = height;
    }
    void setColumnFirst(bool columnFirst) { columnFirst_ = columnFirst; }

private:
    float cellWidth_ = 100.0f;
    float cellHeight_ = 100.0f;
    bool columnFirst_ = true;
};
