/*
 * Shows a panel of names for a limited time: willAppear loads the layout and fills the labels,
 * update adds up the time, and either the clock or a touch-up sets the finished flag.
 */
#include "menus/CreditsStage.h"

#include "ui/Label.h"

#include <utility>

namespace Credits {

Stage::Stage(std::string layoutFile, std::string title, std::vector<std::string> names)
    : Base("credits_stage"), layoutFile_(std::move(layoutFile)), title_(std::move(title)), names_(std::move(names))
{
}

Stage::~Stage() = default;

void Stage::willAppear()
{
    if (getXmlFile() != layoutFile_)
        setXmlFile(layoutFile_);
    Base::willAppear();
    if (getParent() == nullptr)
        return;
    elapsed_ = JTime();
    setFinished(false);
    for (size_t i = 0; i < names_.size(); ++i) {
        // names_[0] goes to "name1"; a name without a matching label is skipped.
        if (auto* label = findChildAs<Label>("name" + std::to_string(i + 1), true))
            label->setText(true, names_[i]);
    }
}

void Stage::update(JTime elapsed)
{
    Base::update(elapsed);
    elapsed_ += elapsed;
    if (elapsed_ > JTime::fromSeconds(kShowTime))
        setFinished(true);
}

void Stage::touchUp(const ofPoint& /*point*/)
{
    setFinished(true);
}

} // namespace Credits
