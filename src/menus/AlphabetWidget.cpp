/*
 * Shows the opened elements as a scrolling list, grouped by first letter, each group with a header
 * and rows of pictures. The content is built when the list appears, dropped when it disappears,
 * and rebuilt when the source or the index changes. Headers and index buttons are tied together
 * only by number: the third header made belongs to the index child named "3", both when its letter
 * is written and when it is pressed. Touches on pictures arrive here, go on to the delegate, and
 * may end in the command configured in the XML.
 */
#include "menus/AlphabetWidget.h"

#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/EventDispatcher.h"
#include "core/EventValue.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "core/Utf8.h"
#include "core/XmlUtils.h"
#include "graphics/ScreenScaler.h"
#include "menus/AlphabetLine.h"
#include "model/GameFlow.h"
#include "resources/AlphabetOrder.h"
#include "resources/Localization.h"
#include "screens/ElementImage.h"
#include "screens/ScreenServices.h"
#include "types/ofRectangle.h"
#include "ui/JButton.h"
#include "ui/Label.h"

#include <tinyxml.h>

#include <cstdlib>
#include <map>

namespace alphabetwidget_detail {

const std::string kRebuildEvent = "e_alphabet_rebuild";
const std::string kIndexSound = "select_alphabetical_tab";
// A prefix: buttonClicked adds 0 or 1 to pick one of two sounds at random.
const std::string kSlideSound = "encyclopedia_sorting_slide_";

// The first UTF-8 character of the text; never reaches past its end.
std::string firstCharacter(const std::string& text)
{
    if (text.empty())
        return std::string();
    return text.substr(0, utf8StepLength(static_cast<unsigned char>(text[0]), text.size()));
}

// The alphabet's order, byte order among texts it holds equal.
struct TextOrder {
    // Not owned; the alphabet must outlive every map that uses this order.
    const AlphabetOrder* order;
    bool operator()(const std::string& a, const std::string& b) const
    {
        if (order->less(a, b))
            return true;
        if (order->less(b, a))
            return false;
        // Without this tie-break the map would take two different texts the alphabet ranks equal
        // for one key and drop the second.
        return a < b;
    }
};

// The elements under one header, sorted by converted name, with the letter for the index button
// and the letters for the header.
struct Group {
    explicit Group(const AlphabetOrder* order) : elements(TextOrder{order}) {}
    std::map<std::string, LogicElementInfo*, TextOrder> elements;
    std::string displayLetter;
    std::string headerLetters;
};

} // namespace alphabetwidget_detail

AlphabetWidget::AlphabetWidget() = default;

AlphabetWidget::~AlphabetWidget() = default;

void AlphabetWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    ScrollView::loadFromXml(xmlPath, element);
    if (element == nullptr)
        return;
    // The present value serves as the default, so a missing attribute changes nothing.
    headerClass_ = xmlAttrString(element, "header_class", headerClass_);
    // Resolved against the XML that names it. The same path later identifies the headers among the
    // children.
    if (element->Attribute("header_xml") != nullptr)
        headerFile_ = resolvePath(xmlPath, xmlAttrString(element, "header_xml", std::string()));
    indexLabelFile_ = xmlAttrString(element, "index_label_xml", indexLabelFile_);
    headerLabelName_ = xmlAttrString(element, "header_label", headerLabelName_);
    // Only the presence of the attribute counts; its value is not read.
    if (element->Attribute("sound") != nullptr)
        indexSound_ = alphabetwidget_detail::kIndexSound;
    // A missing `cmd` leaves the word empty, which makes selecting an element do nothing.
    if (const TiXmlElement* command = element->FirstChildElement("Command")) {
        commandWord_ = xmlAttrString(command, "cmd", std::string());
        commandHandler_ = xmlAttrString(command, "handler", std::string());
    }
}

void AlphabetWidget::willAppear()
{
    // Filled first, so the base class handles the appearance with the rows already in place.
    fillContent();
    ScrollView::willAppear();
}

void AlphabetWidget::didDisappear()
{
    clearContent();
    ScrollView::didDisappear();
}

void AlphabetWidget::clearContent()
{
    // These pointers are borrowed from the rows, so they are dropped before the rows go.
    images_.clear();
    ScrollView::clearContent();
}

void AlphabetWidget::describe(std::string& out) const
{
    ScrollView::describe(out);
    out += " groups=" + std::to_string(groupCount_) + " images=" + std::to_string(images_.size());
}

void AlphabetWidget::setElementSource(ElementSource source)
{
    if (source == source_)
        return;
    source_ = source;
    rebuild();
}

void AlphabetWidget::setIndexWidget(Widget* index)
{
    indexWidget_.reset(index);
    // Presses on the index buttons then arrive in buttonClicked.
    if (index != nullptr)
        index->setButtonDelegate(this, false);
    // Filling the list is also what labels and shows the index buttons, so a new index needs a
    // full rebuild.
    rebuild();
}

void AlphabetWidget::setElementDelegate(ElementImageDelegate* delegate)
{
    // No rebuild is needed: the pictures report to this widget, which looks the delegate up at
    // each touch.
    delegate_.reset(delegate);
}

ElementImageDelegate* AlphabetWidget::getElementDelegate() const
{
    return delegate_.get();
}

void AlphabetWidget::rebuild()
{
    images_.clear();
    getContent()->removeAllChildren();
    fillContent();
    ScrollView::fitToChildren(false);
    // Sent last, so listeners find the new list already built and fitted.
    sendNamedEvent(alphabetwidget_detail::kRebuildEvent, EventValue(static_cast<Widget*>(this)));
}

AlphabetWidget::ElementMap AlphabetWidget::getElements()
{
    // An installed source wins; then come the current game's elements, then those of the game
    // flow. Without a flow the list is empty.
    if (source_ != nullptr)
        return source_();
    GameFlow* flow = ScreenServices::gameFlow();
    if (flow == nullptr)
        return ElementMap();
    if (Game* game = flow->getCurrentGame())
        return game->getOpenedAvailableElements();
    return flow->getOpenedElementsMap();
}

void AlphabetWidget::fillContent()
{
    using alphabetwidget_detail::Group;
    using alphabetwidget_detail::TextOrder;
    clearContent();
    groupCount_ = 0;
    // All index entries are hidden first, and setIndexLabel shows again those that get a header.
    // Letters without elements therefore stay hidden.
    if (Widget* index = indexWidget_.get())
        for (Widget* child : index->getChildren())
            if (child != nullptr)
                child->setVisible(false);

    const AlphabetOrder& order = AlphabetOrder::current();
    Localization* localization = Localization::instance();
    // Every key is worked out once here; the maps compare finished texts.
    std::map<std::string, Group, TextOrder> groups(TextOrder{&order});
    for (const auto& [key, record] : getElements()) {
        std::string name = localization != nullptr ? localization->getString(key) : key;
        std::string converted = localization != nullptr ? localization->getLetters().convert(name) : name;
        // An order that is not lexical puts everything under one empty key, giving a single group,
        // for which addHeader makes no header.
        std::string groupKey = order.isLexical() ? alphabetwidget_detail::firstCharacter(converted) : std::string();
        std::string initial = alphabetwidget_detail::firstCharacter(name);
        auto found = groups.find(groupKey);
        if (found == groups.end())
            found = groups.emplace(groupKey, Group(&order)).first;
        Group& group = found->second;
        // emplace keeps the first record when two names convert to the same text.
        group.elements.emplace(converted, record);
        // The index shows the common initial while all names share it, and the group key once they
        // differ. If E and É both convert to E, the button shows E and the header lists both.
        if (group.displayLetter.empty())
            group.displayLetter = initial;
        else if (initial != group.displayLetter)
            group.displayLetter = groupKey;
        if (group.headerLetters.empty())
            group.headerLetters = initial;
        else if (group.headerLetters.find(initial) == std::string::npos)
            group.headerLetters += ", " + initial;
    }

    unsigned long headers = 0;
    for (auto& [groupKey, group] : groups) {
        ++groupCount_;
        // Only headers really made are counted, from 1, so that the numbers agree with the count
        // in buttonClicked.
        if (addHeader(group.headerLetters)) {
            ++headers;
            setIndexLabel(headers, group.displayLetter);
        }
        AlphabetLine* row = nullptr;
        for (auto& [converted, record] : group.elements) {
            // The current row is tried first; when it is full, or the group has none yet, a new
            // row is started. Each group begins on its own row.
            if (row != nullptr && row->tryAddElement(record, images_))
                continue;
            row = new AlphabetLine();
            // Must come before tryAddElement, which reads the list's width through the owner.
            row->setOwner(this);
            row->setOwnedByParent(true);
            addChild(row, 100, false);
            row->tryAddElement(record, images_);
            row->willAppear();
        }
    }
    addChild(nullptr, 0, true);
}

bool AlphabetWidget::addHeader(const std::string& letters)
{
    if (!AlphabetOrder::current().isLexical())
        return false;
    Widget* header = headerClass_.empty() ? nullptr : Widget::createByTag(headerClass_);
    // An empty class name or a tag that yields no widget falls back to a plain one.
    if (header == nullptr)
        header = new Widget();
    // Besides naming the layout, this path marks the widget as a header for buttonClicked.
    header->setXmlFile(headerFile_);
    header->loadPendingXml();
    // The label may be the header itself or lie inside it. The name can be compared only after the
    // XML is loaded; without such a label the header still counts but shows no letters.
    Widget* target = header->getName() == headerLabelName_ ? header : header->findChild(headerLabelName_, false);
    if (auto* label = dynamic_cast<Label*>(target))
        label->setText(false, letters);
    header->setOwnedByParent(true);
    header->willAppear();
    addChild(header, 100, false);
    return true;
}

void AlphabetWidget::setIndexLabel(unsigned long number, const std::string& letter)
{
    Widget* index = indexWidget_.get();
    if (index == nullptr || !AlphabetOrder::current().isLexical())
        return;
    // Buttons are found by name, so header 3 needs one named "3".
    if (auto* button = dynamic_cast<JButton*>(index->findChild(ulongToString(number), false))) {
        if (!indexSound_.empty())
            button->setClickSound(indexSound_);
        button->setVisible(true);
        Label* label = nullptr;
        // An existing label is reused, so rebuilding does not stack a new one on the button each
        // time.
        for (Widget* child : button->getChildren())
            if ((label = dynamic_cast<Label*>(child)) != nullptr)
                break;
        if (label == nullptr) {
            label = new Label();
            label->setOwnedByParent(true);
            if (!indexLabelFile_.empty())
                label->loadXmlFile(indexLabelFile_);
            button->addChild(label, 0, true);
        }
        label->setText(false, letter);
        return;
    }
    // There are more headers than numbered buttons, so the last button has to stand for the
    // remaining letters too.
    JButton* last = nullptr;
    for (Widget* child : index->getChildren())
        if (auto* button = dynamic_cast<JButton*>(child))
            last = button;
    if (last == nullptr)
        return;
    Label* label = nullptr;
    for (Widget* child : last->getChildren())
        if ((label = dynamic_cast<Label*>(child)) != nullptr)
            break;
    if (label == nullptr)
        return;
    std::string text = label->getText();
    // Only a single character gets the dots. With 20 buttons and 23 headers, header 21 turns "T"
    // into "T.." and headers 22 and 23 leave it alone.
    if (!text.empty() && alphabetwidget_detail::firstCharacter(text).size() == text.size()) {
        text += "..";
        label->setText(false, text);
    }
}

void AlphabetWidget::buttonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    bool ok = false;
    unsigned long number = parseULong(button->getName(), ok);
    // Buttons whose names are not numbers are ignored.
    if (!ok)
        return;
    unsigned long count = 0;
    for (Widget* child : getChildren()) {
        // Rows and other children are passed over, so the count runs over headers alone, in the
        // order they were added.
        if (child == nullptr || child->getXmlFile() != headerFile_)
            continue;
        if (++count == number) {
            scrollToChild(child);
            ScreenServices::playSound(alphabetwidget_detail::kSlideSound + std::to_string(std::rand() % 2));
            return;
        }
    }
}

void AlphabetWidget::elementSelected(const std::string& name)
{
    if (commandWord_.empty())
        return;
    CommandDispatcher::instance().dispatch(Command(commandWord_, {name}, commandHandler_));
}

void AlphabetWidget::elementTouchDown(BaseElementImage* picture, const ofPoint& point)
{
    ElementImageDelegate* delegate = delegate_.get();
    if (delegate == nullptr)
        return;
    // Kept so that later moves can be corrected for any scrolling since the touch began.
    touchDownContentY_ = getContent()->getPosition().y;
    delegate->elementTouchDown(picture, point);
}

void AlphabetWidget::elementTouchMoved(BaseElementImage* picture, const ofPoint& point)
{
    ElementImageDelegate* delegate = delegate_.get();
    if (delegate == nullptr)
        return;
    ofPoint moved = point;
    // Takes the scrolling back out, so a still finger does not look like a drag. If the content
    // moves from 0 to -30 and the point's y grows from 20 to 50 with it, the delegate still gets
    // 20.
    moved.y = point.y - (touchDownContentY_ - getContent()->getPosition().y);
    delegate->elementTouchMoved(picture, moved);
}

void AlphabetWidget::elementTouchUp(BaseElementImage* picture, const ofPoint& point)
{
    if (picture == nullptr)
        return;
    // The delegate may rebuild the list and delete the picture: keep what the
    // command needs first.
    std::string name = picture->getName();
    ofRectangle bounds = picture->getBounds();
    if (ElementImageDelegate* delegate = delegate_.get())
        delegate->elementTouchUp(picture, point);
    // The point is in the picture's own coordinates. A release outside, or exactly on an edge,
    // selects nothing, though the delegate has been told of it.
    if (point.x > 0.0f && point.y > 0.0f && point.x < bounds.width && point.y < bounds.height)
        elementSelected(name);
}

void AlphabetWidget::elementTouchCancelled(BaseElementImage* picture)
{
    if (ElementImageDelegate* delegate = delegate_.get())
        delegate->elementTouchCancelled(picture);
}

ElementImage* AlphabetWidget::findImageUnder(Widget* dragged, float* ratio)
{
    if (dragged == nullptr)
        return nullptr;
    Widget* content = getContent();
    ofRectangle bounds = dragged->getBounds();
    // Both rectangles are brought into the content's coordinates, so they can be compared however
    // far the list is scrolled.
    ofPoint origin = content->convertPointFrom(dragged, ofPoint(0.0f, 0.0f, 0.0f));
    ofRectangle draggedRect(origin.x, origin.y, bounds.width, bounds.height);
    ElementImage* best = nullptr;
    float bestArea = 0.0f;
    for (ElementImage* image : images_) {
        if (image == nullptr || !image->isVisible())
            continue;
        ofRectangle imageBounds = image->getBounds();
        ofPoint imageOrigin = content->convertPointFrom(image, ofPoint(0.0f, 0.0f, 0.0f));
        ofRectangle imageRect(imageOrigin.x, imageOrigin.y, imageBounds.width, imageBounds.height);
        ofRectangle overlap = intersectRects(draggedRect, imageRect);
        float area = overlap.width * overlap.height;
        // On equal overlaps the earlier picture wins. If no area exceeds 0, the result is null and
        // `ratio` keeps its old value.
        if (area > bestArea) {
            bestArea = area;
            best = image;
            // The ratio is the covered share of the picture, not of the dragged widget: 50 by 40
            // over a 100 by 100 picture gives 0.2.
            if (ratio != nullptr) {
                float imageArea = imageBounds.width * imageBounds.height;
                *ratio = imageArea > 0.0f ? area / imageArea : 0.0f;
            }
        }
    }
    return best;
}

ElementImage* AlphabetWidget::randomElementImage()
{
    // Also keeps the remainder below from dividing by zero.
    if (images_.empty())
        return nullptr;
    return images_[static_cast<size_t>(std::rand()) % images_.size()];
}
