/*
 * Runs the credits as a loop over items_, which readCredits() fills with pairs, a reaction at an
 * even index and its panel of names right after it. willAppear() loads the element data, binds the
 * stage and shows the first item; update() waits until the shown item reports isFinished() and
 * then swaps in the next. items_ owns the items and the stage holds just the current one as a
 * child.
 */
#include "menus/LayoutCredits.h"

#include "core/Config.h"
#include "core/ConditionParser.h"
#include "core/Device.h"
#include "core/ServiceHooks.h"
#include "core/XmlUtils.h"
#include "graphics/ElementImagesManager2.h"
#include "menus/CreditsReaction.h"
#include "menus/CreditsStage.h"
#include "online/Networking.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"
#include "ui/Label.h"
#include "ui/WidgetXmlSymbolResolver.h"

#include <fmt/format.h>
#include <tinyxml.h>

namespace layout_credits_detail {

std::string productText()
{
    Device* device = Device::instance();
    if (device == nullptr)
        return std::string();
    return fmt::format("{}/{}/{}/{}/{}/{}/{}", device->getVersion(), Device::getRevision(), device->getGameTypeName(),
                       device->getShortGameID(), device->getPlatform(), device->getStore(), device->getUDID());
}

} // namespace layout_credits_detail

LayoutCredits::LayoutCredits() : productText_(layout_credits_detail::productText()) {}

LayoutCredits::~LayoutCredits()
{
    endLiveness();
    // The item belongs to items_, so it leaves the stage here, before items_ destroys it.
    if (Credits::Base* item = getCurrentItem())
        item->detachFromParent();
}

Credits::Base* LayoutCredits::getCurrentItem() const
{
    // An item counts as shown only while it has a parent, so after didDisappear() this is null
    // although current_ still names its slot. The range check covers an empty items_.
    return current_ < items_.size() && items_[current_]->getParent() != nullptr ? items_[current_].get() : nullptr;
}

void LayoutCredits::willAppear()
{
    Layout::willAppear();
    ServiceHooks* services = ServiceHooks::instance();
    // A filled map skips this block at later appearances; a load that left it empty is tried
    // again.
    if (elements_.getMap().empty()) {
        if (WidgetServices* widgets = WidgetServices::instance())
            elements_.load(widgets->getAspectPath("credits/elements.xml"));
        ElementImagesManager2* images = services != nullptr ? services->getElementImagesManager() : nullptr;
        if (images != nullptr && !images->isLoaded())
            images->load(ScreenServices::resolutionPath("elements/elements.xml", 0));
        if (images != nullptr && !elements_.getMap().empty())
            images->getElementImage(elements_.getMap().begin()->first);
    }
    stage_.reset(findChild("stage", false));
    // A read that gave no items is repeated at the next appearance.
    if (items_.empty())
        readCredits();
    current_ = 0;
    if (!items_.empty() && stage_)
        showItem(items_.front().get());
    if (auto* feedback = findChildAs<JButton>("feedback_please", true))
        feedback->setDelegate(this);
    if (auto* product = findChildAs<Label>("product_id", true))
        product->setText(false, productText_);
    if (Widget* banners = findChild("game_banners", false)) {
        Config* config = ScreenServices::config();
        banners->setVisible(config != nullptr && config->getBool("social_net_show_zemble_universe"));
    }
}

void LayoutCredits::readCredits()
{
    // Counted before the checks, so an attempt that fails counts too.
    ++readCount_;
    std::string text;
    Device* device = Device::instance();
    if (device == nullptr || !device->readResource(ScreenServices::dataPath("data/credits/credits.xml"), text))
        return;
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, "credits/credits.xml"))
        return;
    const TiXmlElement* root = document.FirstChildElement("Credits");
    if (root == nullptr)
        return;
    WidgetXmlSymbolResolver resolver(nullptr);
    for (const TiXmlElement* credit = root->FirstChildElement("Credit"); credit != nullptr;
         credit = credit->NextSiblingElement("Credit")) {
        const std::string condition = xmlAttrString(credit, "create_if", std::string());
        if (!condition.empty() && !ConditionParser(&resolver).evaluate(condition))
            continue;
        const std::string xml = xmlAttrString(credit, "xml", std::string());
        const std::string title = xmlAttrString(credit, "title", std::string());
        const std::string first = xmlAttrString(credit, "e1", std::string());
        const std::string second = xmlAttrString(credit, "e2", std::string());
        std::vector<std::string> names;
        for (const TiXmlElement* name = credit->FirstChildElement("Name"); name != nullptr;
             name = name->NextSiblingElement("Name"))
            names.push_back(xmlAttrString(name, "value", std::string()));
        // An incomplete entry is dropped whole, which keeps reactions and panels paired: three
        // complete entries give six items.
        if (xml.empty() || title.empty() || first.empty() || second.empty() || names.empty())
            continue;
        items_.push_back(std::make_unique<Credits::Reaction>(first, second));
        items_.push_back(std::make_unique<Credits::Stage>(xml, title, std::move(names)));
    }
}

void LayoutCredits::showItem(Credits::Base* item)
{
    Widget* stage = stage_.get();
    if (stage == nullptr)
        return;
    stage->addChild(item, 0, true);
    const ofRectangle bounds = stage->getBounds();
    // Set before willAppear() too, so the item already has the stage's size while it appears.
    item->setFrame(bounds);
    item->willAppear();
    // A panel's own layout file may bring its own frame: the stage decides.
    item->setFrame(bounds);
}

void LayoutCredits::update(JTime elapsed)
{
    Layout::update(elapsed);
    if (items_.empty() || !stage_ || current_ >= items_.size() || !items_[current_]->isFinished())
        return;
    Credits::Base* previous = items_[current_].get();
    previous->detachFromParent();
    // Wraps at the end: with four items, index 3 gives (3 + 1) % 4 = 0, the first reaction again.
    current_ = (current_ + 1) % items_.size();
    Credits::Base* next = items_[current_].get();
    showItem(next);
    // With a single item the index would come back to itself, and didDisappear() would then reach
    // an item that showItem() has just told to appear.
    if (next != previous)
        previous->didDisappear();
    next->didAppear();
    // Layout::update() ran before this item was on the stage, so it gets the frame's time here
    // instead of starting one frame late.
    next->update(elapsed);
}

void LayoutCredits::didDisappear()
{
    // current_ is left as it is, since willAppear() sets it back to 0.
    if (Credits::Base* item = getCurrentItem()) {
        item->didDisappear();
        item->detachFromParent();
    }
    Layout::didDisappear();
}

void LayoutCredits::buttonClicked(JButton* button)
{
    if (button == nullptr || button->getName() != "feedback_please")
        return;
    Config* config = ScreenServices::config();
    Device* device = Device::instance();
    if (config != nullptr && device != nullptr)
        device->openLink(config->getString("support_url") + "?" + Networking::commonQuery());
}

void LayoutCredits::describe(std::string& out) const
{
    // current_ counts from 0 and the text from 1: index 2 of six items prints item=3/6, and an
    // empty stage prints item=0/6.
    const size_t shown = getCurrentItem() != nullptr ? current_ + 1 : 0;
    out += fmt::format(" item={}/{}", shown, items_.size());
}
