/*
 * Shows numbers from event records in a label and can announce each change with a second event.
 * Between willAppear and didDisappear the widget listens for its event, and onEvent hands the
 * record to showValue, which also writes the zeros at appearance. Formats pass through a check
 * before any number is formatted, since they may come from the string table.
 */
#include "ui/ScoreWidget.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Json.h"
#include "core/TextFormat.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "resources/Localization.h"
#include "ui/Label.h"

#include <cctype>
#include <cstring>

const std::vector<std::string> ScoreWidget::kPlayWords{"play"};

namespace {

// Whether every conversion of the format is an integer one ("%d", "%i", with
// flags, width and precision) or "%%": the counter passes only integers, so a
// text or pointer conversion from a string table is refused before it is used.
bool hasOnlyIntegerConversions(const std::string& format)
{
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        ++i;
        if (i < format.size() && format[i] == '%')
            continue;
        while (i < format.size() && std::strchr("-+ #0", format[i]) != nullptr)
            ++i;
        while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
            ++i;
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
                ++i;
        }
        // "%5d" and "%.2i" pass. "%s", "%ld", "%*d" and a lone "%" at the end are refused.
        if (i >= format.size() || (format[i] != 'd' && format[i] != 'i'))
            return false;
    }
    return true;
}

template <typename... Args>
std::string formatCount(const std::string& format, Args... values)
{
    if (!hasOnlyIntegerConversions(format)) {
        reportBadFormat(format, "a counter format takes only integer conversions");
        // A refused format is shown as plain text, with no values put in.
        return format;
    }
    return formatText(format, values...);
}

} // namespace

ScoreWidget::ScoreWidget() = default;

ScoreWidget::~ScoreWidget()
{
    endLiveness();
}

void ScoreWidget::loadFromXml(const std::string& xmlPath, const TiXmlElement* element)
{
    Widget::loadFromXml(xmlPath, element);
    if (element != nullptr) {
        bool two = xmlAttrBool(element, "two", false);
        // "two" changes just the default format; how many numbers are passed depends on the
        // record.
        valueFormat_ = xmlAttrString(element, "alias", two ? "%d/%d" : "%d");
        catchEvent_ = xmlAttrString(element, "catch", emptyString);
        playEvent_ = xmlAttrString(element, "send", emptyString);
    }
    valueLabel_.reset(dynamic_cast<Label*>(findChild("value", true)));
}

void ScoreWidget::willAppear()
{
    Widget::willAppear();
    if (!catchEvent_.empty())
        subscribe(catchEvent_);
    Json initial("{\"value\":[0, 0];\"playAni\":false;}");
    showValue(&initial);
}

void ScoreWidget::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
}

bool ScoreWidget::onEvent(const Event& event)
{
    if (event.name == catchEvent_)
        showValue(event.data.json());
    return false;
}

void ScoreWidget::showValue(Json* record)
{
    Label* label = valueLabel_.get();
    // Without a label or a filled record, the play event is not sent either.
    if (record == nullptr || record->isEmpty() || label == nullptr)
        return;
    JsonNode value = record->get("value");
    if (value.isArray()) {
        Localization* localization = Localization::instance();
        // The stored text serves as the key; without a localisation object it is the format
        // itself.
        std::string format = localization != nullptr ? localization->getString(valueFormat_) : valueFormat_;
        // One element passes one number, any other count passes the first two: [7, 20] with
        // "%d/%d" reads "7/20".
        std::string text = value.childCount() == 1 ? formatCount(format, value.at(0).asInt())
                                                   : formatCount(format, value.at(0).asInt(), value.at(1).asInt());
        label->setText(false, text);
    }
    if (playEvent_.empty())
        return;
    JsonNode play = record->get("playAni");
    // A missing or null "playAni" and the boolean true let the event go out. The boolean false,
    // and a value of another type such as 1, hold it back.
    bool stay = !play.isNull() && !play.isNullValue() && !(play.type() == JSON_BOOL && play.asBool());
    if (!stay)
        sendNamedEvent(playEvent_, EventValue(static_cast<Widget*>(this)), EventValue(kPlayWords));
}
