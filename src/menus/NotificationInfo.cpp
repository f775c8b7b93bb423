/*
 * Carries one log entry between its fields, its displayed text and its XML element. saveFields and
 * loadFields do the round trip for this class and for the kinds with values: a kind passes
 * pointers to its own strings, which travel as numbered children, while getTagName supplies the
 * element's name. The message is stored as a key and looked up whenever the text is asked for, so
 * no translated text reaches the log file.
 */
#include "menus/NotificationInfo.h"

#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "menus/LayoutsDictionary.h"
#include "model/GameClock.h"
#include "resources/Localization.h"

#include <fmt/format.h>
#include <tinyxml.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace notification_info_detail {

// A time stamp from its text: the whole 64-bit decimal (older files wrote it
// as a signed 32-bit number, which reads the same); read from the start of
// the text, 0 when none is there.
int64_t readTime(const std::string& text)
{
    return static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

} // namespace notification_info_detail

NotificationInfo::NotificationInfo()
{
    setTime(GameClock::currentTime());
}

// Members are initialised in the order the class declares them, so clickParam_ already holds its
// text when clickParamKey_ is computed from it. Declaring the key first, or reading the moved-from
// argument, would break this.
NotificationInfo::NotificationInfo(std::string messageKey, std::string icon, std::string clickCmd,
                                   std::string clickParam, std::string clickHandler)
    : messageKey_(std::move(messageKey)), icon_(std::move(icon)), clickCmd_(std::move(clickCmd)),
      clickParam_(std::move(clickParam)), clickParamKey_(LayoutsDictionary::keyOf(clickParam_)),
      clickHandler_(std::move(clickHandler))
{
    setTime(GameClock::currentTime());
}

// The bases start afresh here instead of being copied, which is why the time has to be carried
// over by hand in the body.
NotificationInfo::NotificationInfo(const NotificationInfo& other)
    : Trackable(), TimeHolder(), ISerializable(), messageKey_(other.messageKey_), icon_(other.icon_),
      clickCmd_(other.clickCmd_), clickParam_(other.clickParam_), clickParamKey_(other.clickParamKey_),
      clickHandler_(other.clickHandler_), shown_(other.shown_)
{
    setTime(other.getTime());
}

NotificationInfo& NotificationInfo::operator=(const NotificationInfo& other)
{
    if (this == &other)
        return *this;
    // The fields are listed by hand here and in the copy constructor, so a new field must be added
    // to both.
    messageKey_ = other.messageKey_;
    icon_ = other.icon_;
    clickCmd_ = other.clickCmd_;
    clickParam_ = other.clickParam_;
    clickParamKey_ = other.clickParamKey_;
    clickHandler_ = other.clickHandler_;
    shown_ = other.shown_;
    setTime(other.getTime());
    return *this;
}

NotificationInfo::~NotificationInfo() = default;

std::string NotificationInfo::localized(const std::string& key)
{
    Localization* strings = Localization::instance();
    return strings != nullptr ? strings->getString(key) : key;
}

std::string NotificationInfo::getText() const
{
    return localized(messageKey_);
}

std::string NotificationInfo::formatWithValues(std::initializer_list<const std::string*> values) const
{
    std::vector<std::string> texts;
    for (const std::string* value : values)
        texts.push_back(localized(*value));
    const std::string format = localized(messageKey_);
    // formatText takes its values as separate arguments, so the count known at run time is turned
    // into one fixed call for each size.
    switch (texts.size()) {
    case 1:
        return formatText(format, texts[0]);
    case 2:
        return formatText(format, texts[0], texts[1]);
    case 3:
        return formatText(format, texts[0], texts[1], texts[2]);
    // With no values, or more than three, the message comes back with its placeholders unfilled.
    default:
        return format;
    }
}

std::string NotificationInfo::getTagName() const
{
    return "Notification";
}

// The names come from position alone, so a kind must pass its values in the same order when saving
// and when loading.
void NotificationInfo::saveValues(TiXmlElement* element, std::initializer_list<const std::string*> values)
{
    int index = 0;
    for (const std::string* value : values)
        xmlAppendExactText(xmlAppendElement(element, fmt::format("Val{}", ++index)), *value);
}

void NotificationInfo::loadValues(const TiXmlElement* element, std::initializer_list<std::string*> values)
{
    int index = 0;
    for (std::string* value : values) {
        const std::string name = fmt::format("Val{}", ++index);
        *value = xmlExactText(element != nullptr ? element->FirstChildElement(name) : nullptr, std::string());
    }
}

TiXmlElement* NotificationInfo::saveFields(TiXmlNode* node, std::initializer_list<const std::string*> values)
{
    // The virtual call gives the element the name of the entry's actual kind, which the log's
    // reader needs to make the same kind again.
    TiXmlElement* element = xmlAppendElement(node, getTagName());
    if (element == nullptr)
        return nullptr;
    saveValues(element, values);
    xmlAppendExactText(xmlAppendElement(element, "Msg"), messageKey_);
    xmlAppendExactText(xmlAppendElement(element, "Icon"), icon_);
    xmlAppendText(xmlAppendElement(element, "Shown"), shown_ ? "1" : "0");
    // The parameter and handler are written only along with a command. An entry with an empty
    // command and the parameter "x" therefore reads back with no parameter.
    if (!clickCmd_.empty()) {
        xmlAppendExactText(xmlAppendElement(element, "ClickCmd"), clickCmd_);
        if (!clickParam_.empty())
            xmlAppendExactText(xmlAppendElement(element, "ClickParam"),
                               clickParamKey_.empty() ? clickParam_ : clickParamKey_);
        if (!clickHandler_.empty())
            xmlAppendExactText(xmlAppendElement(element, "ClickHandler"), clickHandler_);
    }
    xmlAppendText(xmlAppendElement(element, "Time"), std::to_string(getTime()));
    return element;
}

// Each lookup accepts a null element as a missing one, so loading from null goes through the same
// defaults as an element without children.
void NotificationInfo::loadFields(const TiXmlElement* element, std::initializer_list<std::string*> values)
{
    loadValues(element, values);
    auto text = [element](const char* name) {
        return xmlExactText(element != nullptr ? element->FirstChildElement(name) : nullptr, std::string());
    };
    messageKey_ = text("Msg");
    icon_ = text("Icon");
    shown_ = xmlTextBool(element != nullptr ? element->FirstChildElement("Shown") : nullptr, false);
    clickCmd_ = text("ClickCmd");
    readClickParam(text("ClickParam"));
    clickHandler_ = text("ClickHandler");
    const std::string time = text("Time");
    // Only an absent or empty time becomes the current one; text with no leading number, such as
    // "abc", gives 0.
    setTime(time.empty() ? GameClock::currentTime() : notification_info_detail::readTime(time));
}

bool NotificationInfo::save(TiXmlNode* node)
{
    return saveFields(node, {}) != nullptr;
}

// Reports success whatever the element holds, since missing parts have defaults.
bool NotificationInfo::load(const TiXmlElement* element)
{
    loadFields(element, {});
    return true;
}

void NotificationInfo::readClickParam(const std::string& saved)
{
    if (saved.empty())
        return;
    // An empty result counts as "not a key", so a key whose value is empty would be kept as a
    // literal parameter.
    const std::string value = LayoutsDictionary::valueOf(saved);
    if (!value.empty()) {
        clickParam_ = value;
        clickParamKey_ = saved;
    } else {
        clickParam_ = saved;
    }
}
