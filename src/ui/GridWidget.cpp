/*
 * Lays children out in fixed cells by walking a position through the frame. loadFromXml reads the
 * cell size and the fill direction, and willAppear runs arrangeCells, which works from the frame
 * and the visibility of the children at that moment.
 */
#include "ui/GridWidget.h"

#include "core/XmlUtils.h"

#include <tinyxml.h>

void GridWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    cellWidth_ = xmlAttrFloat(element, "cell_width", 100.0f);
    cellHeight_ = xmlAttrFloat(element, "cell_height", 100.0f);
    if (const char* type = element->Attribute("grid_type"))
        columnFirst_ = type[0] != 'h';
}

void GridWidget::willAppear()
{
    Widget::willAppear();
    arrangeCells();
}

void GridWidget::arrangeCells()
{
    ofRectangle frame = getFrame();
    float x = 0.0f;
    float y = 0.0f;
    // Over a copy: placing a child may make its parent re-sort.
    ChildList children = getChildren();
    for (Widget* child : children) {
        if (child == nullptr)
            continue;
        if (child->isVisible()) {
            child->setPosition(x, y);
            if (columnFirst_)
                y += cellHeight_;
            else
                x += cellWidth_;
        }
        // The check follows the step, so a cell may overhang: at width 250 and cell width 100 the
        // starts are 0, 100 and 200, then 300 wraps.
        if (x >= frame.width) {
            x = 0.0f;
            y += cellHeight_;
        }
        if (y >= frame.height) {
            x += cellWidth_;
            y = 0.0f;
        }
    }
}
