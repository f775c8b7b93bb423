/*
 * Asks for four digits on picture buttons and uses them to switch the kids-safe option on or off.
 * willAppear reads the option and picks the starting mode; each accepted click fills one slot,
 * from cursor 3 down to 0, and the fourth hands the entry to checkEntry. There entered_ is
 * compared with reference_, which holds either the stored code or the first of two new entries,
 * and one of two timers is started. update counts the timers down, then restarts the entry or
 * leaves the screen. Both vectors keep the units digit at index 0, so they can be compared
 * directly.
 */
#include "menus/LayoutPinCode.h"

#include "core/Config.h"
#include "core/EventDispatcher.h"
#include "model/GameFlow.h"
#include "modes/ElementSlot.h"
#include "screens/ElementImage.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"

#include <algorithm>
#include <fmt/format.h>

namespace layout_pin_code_detail {

const char* const kDigitElements[] = {"Human", "Air", "Earth", "Fire", "Life", "Metal", "Tree", "Water", "Fish", "Book"};
const std::string kDigitPrefix = "element_";

// The digit of a button named "element_" and exactly one digit; -1 otherwise.
int digitOf(const std::string& name)
{
    // The length test also rules out an empty name before back() is called below.
    if (name.size() != kDigitPrefix.size() + 1 || name.compare(0, kDigitPrefix.size(), kDigitPrefix) != 0)
        return -1;
    const char c = name.back();
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// Entered digits (first entered at index 3) in entry order.
std::vector<int> inEntryOrder(const std::vector<int>& digits)
{
    // Entering 1, 2, 3, 4 stores {4, 3, 2, 1}; reading it backwards gives {1, 2, 3, 4}.
    return std::vector<int>(digits.rbegin(), digits.rend());
}

} // namespace layout_pin_code_detail

LayoutPinCode::LayoutPinCode() = default;

LayoutPinCode::~LayoutPinCode()
{
    endLiveness();
}

const char* LayoutPinCode::elementOfDigit(int digit)
{
    return digit >= 0 && digit <= 9 ? layout_pin_code_detail::kDigitElements[digit] : "";
}

std::vector<int> LayoutPinCode::referenceOf(const std::string& stored)
{
    // Eighteen digits always fit in a long long, so stoll cannot throw here; the digit test also
    // rejects signs and spaces.
    if (stored.empty() || stored.size() > 18
        || !std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    long long number = std::stoll(stored);
    std::vector<int> digits;
    // "1234" gives {4, 3, 2, 1}, the layout of entered_. Shorter numbers are filled with zeros:
    // "12" gives {2, 1, 0, 0}, so a code entered as 0012 still matches after being stored as the
    // number 12.
    for (int i = 0; i < 4; ++i) {
        digits.push_back(static_cast<int>(number % 10));
        number /= 10;
    }
    return digits;
}

void LayoutPinCode::willAppear()
{
    Layout::willAppear();
    setButtonDelegate(this, false);
    entered_.clear();
    reference_.clear();
    Config* config = ScreenServices::config();
    const bool kidsSafe = config != nullptr && config->getBool("options_kids_safe");
    // With the option off, reference_ stays empty until the first entry is complete.
    if (kidsSafe)
        reference_ = referenceOf(config->getString("options_pin_code"));
    entered_.assign(4, -1);
    // The screen can appear many times, but the pictures are added to the buttons just once.
    if (!buttonsDressed_) {
        buttonsDressed_ = true;
        dressButtons();
    }
    resetEntry(kidsSafe ? kVerify : kFirstEntry);
    // Drops a pause left from an earlier appearance, which would otherwise reset the entry or
    // leave the screen now.
    retryTimer_ = JTime();
    leaveTimer_ = JTime();
}

void LayoutPinCode::dressButtons()
{
    using namespace layout_pin_code_detail;
    for (int digit = 0; digit <= 9; ++digit) {
        auto* button = findChildAs<JButton>(kDigitPrefix + std::to_string(digit), true);
        if (button == nullptr)
            continue;
        auto* image = new ElementImage(kDigitElements[digit], "image");
        image->setOwnedByParent(true);
        button->addChild(image, 0, true);
        const ofRectangle size = image->getFrame();
        const ofPoint at = button->getPosition();
        // The button keeps its position but takes the size of its picture.
        button->setFrame(ofRectangle(at.x, at.y, size.width, size.height));
        button->setDelegate(this);
        // buttonClicked reads this property back to build the picture for the filled place.
        button->set("elementName", kDigitElements[digit]);
    }
}

void LayoutPinCode::resetEntry(int mode)
{
    mode_ = mode;
    for (int title = 0; title <= 2; ++title) {
        if (Widget* widget = findChild("title_" + std::to_string(title), true))
            widget->setVisible(title == mode);
    }
    // -1 marks a digit not yet entered; no real digit equals it.
    entered_.assign(4, -1);
    for (int i = 0; i < 4; ++i) {
        if (auto* place = findChildAs<ElementSlot>("place" + std::to_string(i), true))
            place->setElement(nullptr);
    }
    cursor_ = 3;
}

void LayoutPinCode::buttonClicked(JButton* button)
{
    if (button == nullptr)
        return;
    const int digit = layout_pin_code_detail::digitOf(button->getName());
    // After the fourth digit the cursor is -1, so clicks during the pause are ignored until
    // resetEntry sets it back to 3.
    if (digit < 0 || cursor_ < 0)
        return;
    auto* place = findChildAs<ElementSlot>("place" + std::to_string(cursor_), true);
    // Without its place widget the digit is not recorded and the cursor stays where it is.
    if (place == nullptr)
        return;
    auto* image = new ElementImage(button->getString("elementName"), "element");
    image->setOwnedByParent(true);
    place->setElement(image);
    entered_[static_cast<size_t>(cursor_)] = digit;
    // Noted before the decrement: the digit for index 0 is the fourth and last one.
    const bool complete = cursor_ == 0;
    --cursor_;
    if (complete)
        checkEntry();
}

void LayoutPinCode::checkEntry()
{
    using namespace layout_pin_code_detail;
    Config* config = ScreenServices::config();
    ScreenServices* services = ScreenServices::instance();
    // An unusable stored code leaves reference_ empty, which can never equal four entered digits.
    const bool matches = entered_ == reference_;
    if (mode_ == kFirstEntry) {
        reference_ = entered_;
        nextMode_ = kConfirmation;
        retryTimer_ = JTime::fromSeconds(kPause);
    } else if (mode_ == kConfirmation && matches) {
        int64_t code = 0;
        // Index 3 holds the first digit, so {4, 3, 2, 1} builds 1, 12, 123 and then 1234.
        for (int i = 3; i >= 0; --i)
            code = code * 10 + entered_[static_cast<size_t>(i)];
        if (config != nullptr) {
            config->setBool("options_kids_safe", true);
            config->setInt("options_pin_code", code);
        }
        leaveTimer_ = JTime::fromSeconds(kPause);
        sendNamedEvent("event_kids_safe_toggle", EventValue(static_cast<Layout*>(this)), EventValue(1));
        ScreenServices::playSound("children_mode_on");
        commonEnd();
    } else if (mode_ == kConfirmation) {
        if (services != nullptr)
            services->checkPinCodeCheat(inEntryOrder(reference_), inEntryOrder(entered_));
        // The whole procedure starts over; the next first entry overwrites reference_.
        nextMode_ = kFirstEntry;
        retryTimer_ = JTime::fromSeconds(kPause);
        ScreenServices::playSound("no");
    } else if (matches) {
        if (config != nullptr)
            config->setBool("options_kids_safe", false);
        leaveTimer_ = JTime::fromSeconds(kPause);
        sendNamedEvent("event_kids_safe_toggle", EventValue(static_cast<Layout*>(this)));
        commonEnd();
    } else {
        if (services != nullptr)
            services->showMessageBox(nullptr, 0, "PINCODE_WRONG_CODE", "DISMISS", std::string());
        ScreenServices::playSound("no");
        nextMode_ = kVerify;
        retryTimer_ = JTime::fromSeconds(kPause);
    }
}

// Shared end of switching on and off. It reads the option back from the config, so checkEntry must
// write the new value before calling it.
void LayoutPinCode::commonEnd()
{
    if (GameFlow* flow = ScreenServices::gameFlow())
        flow->applyKidsSafe();
    Config* config = ScreenServices::config();
    const bool kidsSafe = config != nullptr && config->getBool("options_kids_safe");
    sendNamedEvent("kids_mode_change", EventValue(static_cast<Layout*>(this)), EventValue(kidsSafe ? 1 : 0));
}

void LayoutPinCode::update(JTime elapsed)
{
    Layout::update(elapsed);
    // Exactly zero means the timer is idle. On expiry it is set back to zero, because a negative
    // rest would count as running and fire again on the next update.
    if (retryTimer_.milliseconds() != 0.0) {
        retryTimer_ -= elapsed;
        if (retryTimer_.milliseconds() <= 0.0) {
            retryTimer_ = JTime();
            resetEntry(nextMode_);
        }
    }
    if (leaveTimer_.milliseconds() != 0.0) {
        leaveTimer_ -= elapsed;
        if (leaveTimer_.milliseconds() <= 0.0) {
            leaveTimer_ = JTime();
            if (ScreenServices* services = ScreenServices::instance())
                services->changeLayout("back", std::string());
        }
    }
}

void LayoutPinCode::describe(std::string& out) const
{
    out += fmt::format(" mode={} cursor={}", mode_, cursor_);
}
