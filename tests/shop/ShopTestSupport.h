/*
 * Supplies doubles that record what the shop asks of its surroundings, and a fixture that installs
 * them. Message box requests end up in a list of records, commands and events become text lines,
 * and a test reads these back after acting on a widget. SetUp writes the layout, text and sound
 * files into the test's data folder, then installs the services and the command handler; TearDown
 * takes both out again before the base fixture goes. A typical test loads a widget from layout
 * text, clicks a button, answers the box that came up, and compares the recorded lines.
 */
#pragma once

// The goods fixture with the shop's pieces: services whose message boxes are
// real boxes the test answers, a command handler in the application's place,
// one listener for the shop's events, a localisation, and widgets built from
// layout text.

#include "ads/AdPresenceRequest.h"
#include "application/ApplicationServices.h"
#include "core/CommandDispatcher.h"
#include "core/CommandHandler.h"
#include "core/Config.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventListener.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "core/WeakRef.h"
#include "resources/Localization.h"
#include "shop/GoodsTestSupport.h"
#include "ui/DialogDelegate.h"
#include "ui/JButton.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

namespace shoptest {

// One box that was asked for.
// One box that was asked for; its delegate is held weakly, as the program's
// dialog requests hold theirs.
struct ShownBox {
    WeakRef<DialogDelegate> delegate;
    uint64_t tag = 0;
    std::string text;
    std::string left;
    std::string right;
    std::unique_ptr<JMessageBox> box;
};

// The application's answers; every message box is a real box kept here.
class BoxServices : public ApplicationServices {
public:
    // Builds a real box from "mb/box.xml" and brings it up by hand with willAppear and one update.
    // The caller gets a raw pointer; the record in boxes keeps ownership, and nothing here removes
    // records, so the pointer holds as long as this object does.
    JMessageBox* showMessageBox(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                const std::string& firstCaption, const std::string& secondCaption) override
    {
        auto shown = std::make_unique<ShownBox>();
        shown->delegate.reset(delegate);
        shown->tag = tag;
        shown->text = text;
        shown->left = firstCaption;
        shown->right = secondCaption;
        shown->box = std::make_unique<JMessageBox>("mb/box.xml");
        shown->box->willAppear();
        shown->box->update(JTime());
        // Taken before the move, since `shown` is empty after push_back.
        JMessageBox* box = shown->box.get();
        boxes.push_back(std::move(shown));
        return box;
    }
    Localization* getLocalization() const override { return localization; }
    std::string localize(const std::string& key) const override
    {
        // Without a localisation the key itself is the text, so a test can compare keys directly.
        return localization != nullptr ? localization->getString(key) : key;
    }

    std::vector<std::unique_ptr<ShownBox>> boxes;
    Localization* localization = nullptr;
};

// The application's command handler: "WORD PARAM…" per command.
class CommandLog : public CommandHandler {
public:
    // Accepts whatever command arrives and joins it with its parameters by single spaces:
    // "play_episode" with "q1" is kept as "play_episode q1".
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override
    {
        std::string line = cmd;
        for (const std::string& param : params)
            line += " " + param;
        lines.push_back(line);
        return true;
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        // The swap empties the log, so the next take() returns just what came in since this one.
        taken.swap(lines);
        return taken;
    }
    std::vector<std::string> lines;
};

// "NAME DATA" of the shop's events: the text, "object" for an object, "json
// TEXT" for a JSON document, "-" for none.
class ShopEvents : public EventListener {
public:
    ShopEvents()
    {
        for (const char* name :
             {"event_shop_item_click", "event_shop_item_buy", "event_shop_item_buy_statistic", "event_shop_item_sold",
              "event_shop_item_anim", "e_shop_discount", "pentagram_power_changed", "play_wah_anim",
              "event_artifact_use_hint", "event_artifact_need_buy_hint", "event_ad_hint_clicked",
              "event_inapp_config_change", "event_scrollview_content_changed"})
            subscribe(name);
    }
    bool onEvent(const Event& event) override
    {
        std::string data = "-";
        // Text is tested first and "other" is the last resort, so a kind of value not foreseen
        // here still shows up in the log and is not mistaken for "-".
        if (event.data.text() != nullptr)
            data = event.data.text();
        else if (event.data.kind() == EventValue::Kind::Object)
            data = "object";
        else if (event.data.json() != nullptr)
            data = "json";
        else if (!event.data.isNone())
            data = "other";
        lines.push_back(event.name + " " + data);
        return false;
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
    // The lines of one event name.
    std::vector<std::string> named(const std::string& name) const
    {
        std::vector<std::string> found;
        // The space after the name is part of the comparison. Without it, asking for
        // "event_shop_item_buy" would also return the lines of "event_shop_item_buy_statistic".
        for (const std::string& line : lines)
            if (line.compare(0, name.size() + 1, name + " ") == 0)
                found.push_back(line);
        return found;
    }
    std::vector<std::string> lines;
};

// Answers the ad presence question for the test.
class AdResponder : public EventListener {
public:
    AdResponder() { subscribe(kEventAdPresenceRequest); }
    // Fills in the asker's own request object, then sends the response carrying that same object.
    // `available` has to be set before the send, because a listener of the response may read it at
    // once. An event without a request object is left alone and not counted.
    bool onEvent(const Event& event) override
    {
        AdPresenceRequest* query = event.data.object<AdPresenceRequest>();
        if (query == nullptr)
            return false;
        ++asked;
        query->available = present;
        sendNamedEvent(kEventAdPresenceResponse, EventValue(), EventValue(query));
        return true;
    }
    bool present = true;
    int asked = 0;
};

// Base fixture for shop widget tests, adding the recording services, commands and events to the
// goods fixture. The base SetUp has to run first, because the steps after it use its `app` and
// `data`.
class ShopTest : public goodstest::GoodsTest {
protected:
    void SetUp() override
    {
        GoodsTest::SetUp();
        // Kept so that TearDown can put back whatever services were installed before.
        previous_ = ScreenServices::instance();
        ScreenServices::setInstance(&services);
        std::string path = app.getAspectPath("mb/box.xml");
        // getAspectPath gives a full path while write takes one relative to the data folder, so
        // the folder and its slash are cut off: with a folder of 6 characters, the rest starts at
        // index 7.
        data.write(path.substr(data.path().size() + 1),
                   "<Dialog name=\"box\" width=\"300\" height=\"200\">"
                   "<Button name=\"left\" width=\"10\" height=\"10\"/>"
                   "<Button name=\"middle\" width=\"10\" height=\"10\"/>"
                   "<Button name=\"right\" width=\"10\" height=\"10\"/></Dialog>");
        data.write("localization/EN/interface.xml",
                   "<Localization><String name=\"SHOP_TITLE_HINT1\">Hint</String>"
                   "<String name=\"BUY_HINT1\">Buy %s?</String>"
                   "<String name=\"LIGHT_DESC\">%s elements</String>"
                   "<String name=\"HINT_BUY\">Buy %d hints?</String></Localization>");
        // Created after the file is written, so that the texts are there to be read when the
        // language is set.
        localization = std::make_unique<Localization>(data.file("localization"), "EN");
        localization->setLanguage("EN", nullptr);
        services.localization = localization.get();
        CommandDispatcher::instance().registerHandler("", &commands);
        data.write("sounds/hint_buy.wav", "x");
        app.getSoundManager()->load(data.write(
            "sounds/shop_sounds.xml", "<Sounds><Sound name=\"hint_buy\" preload=\"1\">hint_buy.wav</Sound></Sounds>"));
    }
    void TearDown() override
    {
        // Handler and services are members of this fixture, so the global registrations must be
        // undone before the fixture is destroyed, or they would point at dead objects.
        CommandDispatcher::instance().unregisterHandler("", &commands);
        ScreenServices::setInstance(previous_);
        GoodsTest::TearDown();
    }

    // A widget of the layout text, loaded (not yet shown).
    template <class T>
    std::unique_ptr<T> load(const std::string& xml)
    {
        // The document ends with this call, so the widget has to take what it needs from the XML
        // inside loadFromXml.
        TiXmlDocument document;
        document.Parse(xml.c_str());
        EXPECT_NE(document.RootElement(), nullptr) << xml;
        auto widget = std::make_unique<T>();
        widget->loadFromXml("", document.RootElement());
        return widget;
    }
    // Presses a button of the last box (or of the box at `index`) and tells its delegate.
    void answer(const std::string& button, int index = -1)
    {
        ASSERT_FALSE(services.boxes.empty());
        // A negative index means the newest box; one past the end throws from at(). The reference
        // stays valid even if the delegate opens another box, because the vector holds pointers
        // and growing it does not move the records.
        ShownBox& shown = *services.boxes.at(index < 0 ? services.boxes.size() - 1 : static_cast<size_t>(index));
        // An empty name presses nothing and just reports the box as closed.
        if (!button.empty())
            shown.box->onButtonClicked(shown.box->findChildAs<JButton>(button, true));
        // The delegate is given the box and the tag but not the button, so the press has to come
        // first for the choice to be found in the box.
        if (DialogDelegate* delegate = shown.delegate.get())
            delegate->dialogDidClose(shown.box.get(), shown.tag);
    }
    ShownBox& lastBox() { return *services.boxes.back(); }
    static std::string text(Widget& widget, const std::string& name)
    {
        Label* label = widget.findChildAs<Label>(name, true);
        // "(none)" tells a missing label from one whose text is empty.
        return label != nullptr ? label->getText() : "(none)";
    }
    static bool shown(Widget& widget, const std::string& name)
    {
        Widget* child = widget.findChild(name, true);
        // False for a missing child as well as a hidden one, so a misspelt name passes an
        // expectation of false.
        return child != nullptr && child->isVisible();
    }
    static void click(Widget& widget, const std::string& name)
    {
        JButton* button = widget.findChildAs<JButton>(name, true);
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on
        // with the failure recorded.
        ASSERT_NE(button, nullptr) << name;
        ASSERT_NE(button->getDelegate(), nullptr) << name;
        button->getDelegate()->buttonClicked(button);
    }
    Commodity& mana() { return good("mana"); }
    // Mana and hints start at none (the configuration gives a new player some).
    void emptyPurse()
    {
        // Consumes exactly the amount held, which brings it to zero; names the registry does not
        // know are skipped.
        for (const char* name : {"mana", "hint1", "hint2", "hint3"})
            if (Commodity* found = registry().get(name))
                found->consume(found->getAmount());
    }

    BoxServices services;
    CommandLog commands;
    ShopEvents shopEvents;
    std::unique_ptr<Localization> localization;

private:
    ScreenServices* previous_ = nullptr;
};

} // namespace shoptest
