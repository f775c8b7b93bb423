/*
 * Sets up on disk and in memory what an artifact screen test needs. Constructing `Bench` clears
 * the two shared lists, installs the device, writes pictures and layouts, stocks the goods, saves
 * the discovered elements and last of all builds the `ArtifactMng` from the definitions. Tests
 * then steer the screens through public fields of the device, the services and the goods. Results
 * come back through `posts()`, the `consumed` counters and `messages()`. The lists are static and
 * outlive a bench, so a test fills `connectedNetworks()` after constructing its `Bench`, not
 * before.
 */
#pragma once

// The artifact screens' bench over the menus' one: artifacts "a" (E01, E01,
// E02), "b" (five elements) and "c" (E08, E09) with ten discovered elements
// E00…E09, counting hint goods and mana, a recording "facebook" and
// "twitter" handler, the boxes of the completion widget and screens of both
// aspects (three slots of 100 × 100 at x 0, 120, 240; the group placeholders
// "g1", "g2").
#include "../menus/MenusTestSupport.h"

#include "core/CommandDispatcher.h"
#include "core/Factory.h"
#include "model/GameFlow.h"
#include "modes/ArtifactMng.h"
#include "shop/Commodity.h"
#include "social/SocialHandler.h"
#include "social/SocialManager.h"

#include <tinyxml.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace arttest {

using Lines = std::vector<std::string>;

// An inline function with a local static gives one list to all files that include this header;
// `Bench` empties it so that no test sees an earlier test's requests.
inline Lines& posts()
{
    static Lines list;
    return list;
}

// A network counts as connected while its name is in this set, for instance after
// `connectedNetworks().insert("twitter")`.
inline std::set<std::string>& connectedNetworks()
{
    static std::set<std::string> networks;
    return networks;
}

// Records "NETWORK ACTION MESSAGE" of every request.
class RecordingHandler : public SocialHandler {
public:
    // Looks up the network named by the current share info, so the answer depends on the request
    // set before. The two subclasses compare a fixed name instead and can answer without any
    // request.
    bool isConnected() override { return connectedNetworks().count(getShareInfo().network) != 0; }
    void setRequest(const ShareInfo& info, SocialCallback callback) override
    {
        SocialHandler::setRequest(info, std::move(callback));
    }
    // Finishes inside the same call, so a test can check `posts()` right after a share without
    // pumping updates.
    void start() override
    {
        posts().push_back(getShareInfo().network + " " + getShareInfo().action + " " + getShareInfo().message);
        finish();
    }
};

class TwitterHandler : public RecordingHandler {
public:
    bool isConnected() override { return connectedNetworks().count("twitter") != 0; }
};

class FacebookHandler : public RecordingHandler {
public:
    bool isConnected() override { return connectedNetworks().count("facebook") != 0; }
};

// A good whose amount the test sets and whose consumption it counts.
class CountingGood : public Commodity {
public:
    // The name goes in through the commodity's own info, loaded from an XML element built in
    // memory, so no commodity file is needed.
    CountingGood(const std::string& name, uint64_t amount) : amount(amount)
    {
        TiXmlElement element("Commodity");
        element.SetAttribute("name", name);
        getInfo().load(&element);
    }
    uint64_t getAmount() override { return amount; }
    void add(uint64_t count, bool) override { amount += count; }
    // `consumed` adds up what was asked for, while `amount` stops at zero because it is unsigned
    // and would wrap. With an amount of 3, `consume(5)` leaves `amount` 0 and `consumed` 5.
    void consume(uint64_t count) override
    {
        consumed += count;
        amount -= std::min(amount, count);
    }
    // Leaves both output parameters untouched, so a caller must not read a price or count from
    // them.
    CommodityTradeMode getTradeTerms(float&, uint64_t&) override { return CommodityTradeMode::NotTraded; }
    // The whole amount counts as free and none as paid, which keeps the two parts adding up to
    // `getAmount()`.
    uint64_t getFree() override { return amount; }
    uint64_t getPaid() override { return 0; }
    const char* getClassName() const override { return "CountingGood"; }
    uint64_t amount;
    uint64_t consumed = 0;
};

// `sells` and `twitter` are plain switches that a test flips through `Bench::device`; `facebook`
// is inherited and therefore set in the constructor body rather than initialized here.
class ArtDevice : public NullDevice {
public:
    ArtDevice() { facebook = true; }
    bool hasInAppSupport() override { return sells; }
    bool hasTwitterSupport() override { return twitter; }
    bool hasSystemShareSupport() override { return false; }
    bool sells = false;
    bool twitter = true;
};

class ArtServices : public menustest::RecordingServices {
public:
    // Full path handed out for the definitions file; `Bench` sets it before the first model is
    // built.
    std::string definitions;
    // Each good sits behind a pointer, so its address stays valid when more goods are added to the
    // map.
    std::map<std::string, std::unique_ptr<CountingGood>> goods;
    std::map<std::string, std::string> texts;

    // Redirects the artifact definitions alone; other paths are resolved by the base class.
    std::string getDataPath(const std::string& relative) const override
    {
        return relative == ArtifactMng::kDefinitionsFile ? definitions
                                                         : menustest::RecordingServices::getDataPath(relative);
    }
    Commodity* getCommodity(const std::string& name) const override
    {
        auto found = goods.find(name);
        return found != goods.end() ? found->second.get() : nullptr;
    }
    // A key without a text comes back unchanged, so tests can expect the key itself: "NAME_A"
    // gives "Spring", but "NAME_B" gives "NAME_B".
    std::string localize(const std::string& key) const override
    {
        auto found = texts.find(key);
        return found != texts.end() ? found->second : key;
    }
    // Calling this again for the same name replaces the object: the `consumed` counter starts at
    // zero, and references or pointers to the former good dangle.
    CountingGood& good(const std::string& name, uint64_t amount)
    {
        goods[name] = std::make_unique<CountingGood>(name, amount);
        return *goods[name];
    }
};

// Bare `Artifact` elements without a root, which `makeModel()` adds. The entries differ on
// purpose: "a" repeats E01, so its three places take two distinct elements, and it alone has an
// enigma and a share text; "c" has no description; "d" lists eight elements and has no pictures.
inline const char* artifactDefinitions()
{
    return "<Artifact id=\"a\"><Name>NAME_A</Name><Desc>DESC_A</Desc><Enigma>ENIGMA_A</Enigma>"
           "<Elements>E01,E01,E02</Elements><CloseImg>art/a_close.png</CloseImg><OpenImg>art/a_open.png</OpenImg>"
           "<SortIndex>1</SortIndex><Share><Facebook><Desc>SHARE_A</Desc></Facebook></Share></Artifact>"
           "<Artifact id=\"b\"><Name>NAME_B</Name><Desc>DESC_B</Desc><Elements>E03,E04,E05,E06,E07</Elements>"
           "<CloseImg>art/b_close.png</CloseImg><OpenImg>art/b_open.png</OpenImg><SortIndex>2</SortIndex></Artifact>"
           "<Artifact id=\"c\"><Name>NAME_C</Name><Elements>E08,E09</Elements><CloseImg>art/c_close.png</CloseImg>"
           "<OpenImg>art/c_open.png</OpenImg><SortIndex>3</SortIndex></Artifact>"
           "<Artifact id=\"d\"><Name>NAME_D</Name><Elements>E00,E01,E02,E03,E04,E05,E06,E07</Elements>"
           "<SortIndex>4</SortIndex></Artifact>";
}

// The index becomes part of the name, as in "slot_1". `x` is relative to the parent that the
// caller puts the slot into.
inline std::string elementSlot(int index, int x)
{
    return "<ElementSlot name=\"slot_" + std::to_string(index) + "\" x=\"" + std::to_string(x) +
           "\" y=\"0\" width=\"100\" height=\"100\"><Widget name=\"frame\" width=\"100\" height=\"100\"/>"
           "<Widget name=\"element\" width=\"100\" height=\"100\"/><Button name=\"click\" width=\"100\" "
           "height=\"100\"/><Button name=\"clear\"/></ElementSlot>";
}

// The artifacts screen's file; the phone adds "hints".
inline std::string screenLayout(bool landscape)
{
    // The "slots" parent stands at (100, 100), so the slots at x 0, 120 and 240 begin at 100, 220
    // and 340 in the layout, with gaps of 20 between them.
    std::string text = "<Layout width=\"1024\" height=\"768\"><Widget name=\"slots\" x=\"100\" y=\"100\">" +
                       elementSlot(1, 0) + elementSlot(2, 120) + elementSlot(3, 240) +
                       "</Widget>"
                       "<ArtifactSubmit name=\"right\"><Widget name=\"attempts\"><Text name=\"value\"/></Widget>"
                       "<Widget name=\"timer\"><Text name=\"value\"/></Widget></ArtifactSubmit>"
                       "<Text name=\"enigma\"/><Image name=\"icon\" width=\"50\" height=\"50\"/>"
                       "<Widget name=\"drag\" width=\"1024\" height=\"768\"/>"
                       "<Widget name=\"submit\"><Widget name=\"disabled\"/><Widget name=\"normal\"/>"
                       "<Widget name=\"buy\"/></Widget>"
                       "<Widget name=\"reset_all\"><Widget name=\"disabled\"/><Widget name=\"normal\"/></Widget>"
                       "<PaneController name=\"left\" x=\"600\" width=\"300\" height=\"600\">"
                       "<Widget name=\"alphabet\" width=\"300\" height=\"600\"><AlphabetWidget name=\"search\" "
                       "width=\"300\" height=\"600\"/></Widget><Widget name=\"hints\" width=\"300\" height=\"600\"/>"
                       "</PaneController>"
                       "<Widget name=\"groups\" y=\"300\"><Widget name=\"g1\" width=\"40\" height=\"40\"/>"
                       "<Widget name=\"g2\" x=\"50\" width=\"40\" height=\"40\"/></Widget>";
    // The portrait file thus holds two widgets named "hints": the one inside the "left" pane and
    // this button directly under the layout.
    if (!landscape)
        text += "<Button name=\"hints\" x=\"500\" y=\"700\" width=\"60\" height=\"40\"/>";
    return text + "</Layout>";
}

class Bench {
public:
    Bench() : bench({"hint", "element_click"})
    {
        IM_FACTORY_REGISTER("facebook", FacebookHandler);
        IM_FACTORY_REGISTER("twitter", TwitterHandler);
        posts().clear();
        connectedNetworks().clear();
        // The pointer is kept so that tests can change the switches later; `Bench` itself does not
        // delete the device.
        device = new ArtDevice;
        Device::setInstance(device);
        services.definitions = bench.env.dir().file("artifacts.xml");
        for (const char* picture : {"art/a_close.png", "art/a_open.png", "art/b_close.png", "art/b_open.png",
                                    "art/c_close.png", "art/c_open.png"})
            bench.env.addPicture(picture, 20, 20);
        // `rfind("</")` finds the closing tag of the root, so the extra widgets become its last
        // children. `insert` changes `box` itself, which is why the next dialog starts again from
        // a fresh `messageBoxLayout()`.
        std::string box = messageBoxLayout();
        bench.env.writeLayout("artifacts/art_complete_dlg.xml",
                              box.insert(box.rfind("</"), "<Image name=\"icon\"/><Text name=\"msg\"/>"
                                                          "<Button name=\"share_facebook\"/>"
                                                          "<Widget name=\"element\"/><Widget name=\"artifact\" "
                                                          "visible=\"0\"/><Properties><Property key=\"show_right\">"
                                                          "1</Property></Properties>"));
        box = messageBoxLayout();
        std::string toggles;
        for (const char* name : {"facebook_button", "twitter_button", "googleplus_button", "winshare_button"})
            toggles += std::string("<Button name=\"") + name + "\"><State name=\"ON\"/><State name=\"OFF\"/></Button>";
        bench.env.writeLayout("message_box/message_box_share_artifact.xml",
                              box.insert(box.rfind("</"), toggles + "<Image name=\"icon\"/><Properties><Property "
                                                                    "key=\"show_right\">0</Property></Properties>"));
        bench.env.writeLayout("artifacts_land.xml", screenLayout(true));
        bench.env.writeLayout("artifacts_port.xml", screenLayout(false));
        bench.env.writeLayout("artifacts/artifacts_hint.xml",
                              "<HintDialog width=\"300\" height=\"200\"><Widget name=\"anchor\" x=\"40\" y=\"150\"/>"
                              "<Image name=\"bkg_tail\" width=\"20\" height=\"20\"/><Image name=\"bkg\" width=\"300\" "
                              "height=\"200\"/></HintDialog>");
        for (const char* good : {"ha_fifty_fifty", "ha_show_group", "ha_show_ele"})
            services.good(good, 3);
        services.good("mana", 1000);
        services.texts = {{"ART_COMPLETE_MSG", "Opened: %s!"}, {"NAME_A", "Spring"}, {"MSG_BUY", "Buy %d hints?"}};
        discover({"E00", "E01", "E02", "E03", "E04", "E05", "E06", "E07", "E08", "E09"});
        makeModel();
    }
    ~Bench()
    {
        // The dispatcher is a singleton, so a "cur_layout" handler left behind would still be
        // registered when the next test starts.
        CommandDispatcher::instance().unregisterHandler("cur_layout", nullptr);
        // Destroys the model while the services and the inner bench still exist.
        manager.reset();
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // Rewrites the save with just the given names instead of appending to it, then has the manager
    // load and refresh from that file. The file must be written before `loadFiles()`.
    void discover(const Lines& names)
    {
        std::string text = "<Elements>";
        for (const std::string& name : names)
            text += "<Element name=\"" + name + "\"/>";
        bench.env.dir().write("documents/opened_elements_save.xml", text + "</Elements>");
        bench.flow().getOpenedElementsManager().loadFiles();
        bench.flow().getOpenedElementsManager().refresh();
    }
    // Writes the definitions before constructing the manager and destroys the old manager first,
    // so two never exist together. References returned by an earlier call are invalid afterwards.
    ArtifactMng& makeModel()
    {
        bench.env.dir().write("artifacts.xml", std::string("<Artifacts>") + artifactDefinitions() + "</Artifacts>");
        manager.reset();
        manager = std::make_unique<ArtifactMng>();
        manager->updateAvailability();
        return *manager;
    }
    // The messages of a list, left in place.
    Lines messages(const std::string& list)
    {
        // The list is read by popping, with an empty string as the end mark, so the texts are
        // collected first and added back in a second loop. Adding them back inside the first loop
        // would keep it from ending.
        Lines out;
        for (std::string text; !(text = ScreenServices::popMessage(list)).empty();)
            out.push_back(text);
        for (const std::string& text : out)
            ScreenServices::addMessage(list, text);
        return out;
    }

    // Declared first, so it is built before the services and the model and destroyed after them.
    menustest::Bench bench;
    ArtServices services;
    ArtDevice* device = nullptr;
    std::unique_ptr<ArtifactMng> manager;
};

} // namespace arttest
