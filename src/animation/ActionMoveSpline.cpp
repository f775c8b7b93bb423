/*
 * Samples a spline at the eased value and moves the target to the point found. load only fills the
 * point list; the first apply copies it into the Spline2D, which later calls reuse. The end is
 * judged by the eased value, not by local time.
 */
#include "animation/ActionMoveSpline.h"

#include "animation/Spline2D.h"
#include "core/XmlUtils.h"
#include "ui/Widget.h"

ActionMoveSpline::ActionMoveSpline() = default;

ActionMoveSpline::~ActionMoveSpline() = default;

void ActionMoveSpline::apply(float value)
{
    if (spline_ == nullptr) {
        spline_ = std::make_unique<Spline2D>();
        for (const ofPoint& point : points_)
            spline_->addPoint(point);
    }
    // Without points the spline logs an error and gives (0, 0).
    ofPoint p = spline_->sampleAt(value);
    if (Widget* target = getTarget()) {
        if (centre_ != 0) {
            // Half the current size is taken off so that the centre lies on the curve: p.x 100
            // with a width of 40 gives position x 80.
            ofRectangle bounds = target->getBounds();
            target->setPosition(p.x - bounds.width * 0.5f, p.y - bounds.height * 0.5f);
        } else {
            target->setPosition(p.x, p.y);
        }
    }
    if (value >= 1.0f)
        setFinished(true);
}

bool ActionMoveSpline::load(const TiXmlElement* element)
{
    EffectorWidget::load(element);
    // A load without "center" keeps the earlier setting, whereas the points are always replaced.
    if (element != nullptr && element->Attribute("center") != nullptr)
        centre_ = xmlAttrInt(element, "center", 0);
    points_.clear();
    if (element == nullptr)
        return true;
    for (const TiXmlElement* point = element->FirstChildElement("Point"); point != nullptr;
         point = point->NextSiblingElement("Point"))
        points_.push_back(xmlAttrPointXY(point, "coor", ofPoint(0.0f, 0.0f, 0.0f)));
    return true;
}
