// Feeds outside input of the promotions to their readers: a server's promotion
// list (applied, then every slot builds its items and draws one), a featured
// banner list (parsed with tap times, saved and read back), the stored
// full-screen playlist and the games showcase's texts (its packaged file, or
// configuration text naming the games). The first byte picks the reader. Every
// file a list names must stay under "promo_resources/"; a saved banner list
// reads back to the same show order; every showcase picture kept from the web
// lies in the documents folder and only web addresses are fetched.
#include "FuzzTextDevice.h"

#include "ads/ArtefactPromoOperator.h"
#include "ads/EpisodePromoOperator.h"
#include "ads/FeaturedManager.h"
#include "ads/FullscreenPromoOperator.h"
#include "ads/InstallGamePromo.h"
#include "ads/MainMenuPromoOperator.h"
#include "ads/PromoEntry.h"
#include "ads/PromoManager.h"
#include "ads/ReactionResultPromoOperator.h"
#include "ads/RemotePicture.h"
#include "ads/UniverseButton.h"
#include "ads/UniverseGame.h"
#include "ads/UniverseImageRef.h"
#include "ads/UniverseManager.h"
#include "core/Config.h"
#include "core/PathUtils.h"
#include "screens/ScreenServices.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class FuzzPromoServices : public ScreenServices {
public:
    std::string getDocumentsPath(const std::string& relative) const override { return root + "/" + relative; }
    Config* getConfig() const override { return showcaseConfig ? showcaseConfig.get() : const_cast<Config*>(&config); }
    std::string root;
    Config config;
    // The configuration while a showcase input is read, made for that input
    // alone.
    std::unique_ptr<Config> showcaseConfig;
};

struct FuzzPromoWorld {
    FuzzTextDevice* device = new FuzzTextDevice;
    FuzzPromoServices services;
    FuzzPromoWorld()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zemble-fuzz-promo-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        services.root = pattern;
        Device::setInstance(device);
        ScreenServices::setInstance(&services);
        // Every slot registers with the list once.
        MainMenuPromoOperator::instance();
        EpisodePromoOperator::instance();
        ReactionResultPromoOperator::instance();
        ArtefactPromoOperator::instance();
        InstallGamePromo::instance();
        FullscreenPromoOperator::instance();
    }
};

FuzzPromoWorld& world()
{
    static FuzzPromoWorld* made = new FuzzPromoWorld;
    return *made;
}

void applyPromotionList(const std::string& text)
{
    PromoManager& manager = PromoManager::instance();
    manager.resetForTesting();
    manager.applyJson(text, true);
    for (const auto& entry : manager.getAllEntries())
        for (const auto& file : entry->getFiles()) {
            const std::string& path = file->getLocalPath();
            if (path.rfind(PromoManager::kResourceFolder, 0) != 0 || !isContainedRelativePath(path))
                std::abort();
        }
    MainMenuPromoOperator::instance().nextItem();
    ArtefactPromoOperator::instance().nextItem();
    ReactionResultPromoOperator::instance().nextItem();
    for (int kind = 0; kind <= 4; ++kind)
        EpisodePromoOperator::instance().nextItem(kind);
    InstallGamePromo::instance().nextItem();
    FullscreenPromoOperator::instance().nextItem();
}

void readFeatured(const std::string& text)
{
    FeaturedManager manager;
    manager.setFilePath(world().services.getDocumentsPath("feature.xml"));
    manager.parse(text, true);
    for (size_t i = 0; i < manager.getOrder().size() + 1; ++i)
        manager.nextBanner();
    manager.save();
    FeaturedManager reread;
    reread.setFilePath(manager.getFilePath());
    reread.load();
    // Values of printable characters come back as they were written.
    bool printable = true;
    for (const std::string& id : manager.getOrder()) {
        const FeaturedBanner* banner = manager.find(id);
        for (const std::string* value : {&banner->id, &banner->url, &banner->image, &banner->target})
            for (char c : *value)
                printable = printable && c >= 0x20 && c < 0x7f;
    }
    if (!printable)
        return;
    if (reread.getOrder().size() != manager.getOrder().size())
        std::abort();
    for (const std::string& id : manager.getOrder()) {
        const FeaturedBanner* banner = reread.find(id);
        if (banner == nullptr || banner->url != manager.find(id)->url || banner->clickTime != manager.find(id)->clickTime)
            std::abort();
    }
}

void readPlaylist(const std::string& text)
{
    const std::string path = world().services.getDocumentsPath(FullscreenPromoOperator::kPlaylistFile);
    if (!world().device->writeFile(path, text))
        return;
    // Three full-screen entries the stored order is checked against.
    PromoManager& manager = PromoManager::instance();
    manager.resetForTesting();
    manager.applyJson(R"({"promo":[)"
                      R"({"id":1,"promo_type":"fullscreen","vertical_priority":1,"horizontal_priority":1},)"
                      R"({"id":2,"promo_type":"fullscreen","vertical_priority":1,"horizontal_priority":2},)"
                      R"({"id":3,"promo_type":"fullscreen","vertical_priority":0,"horizontal_priority":1}]})",
                      false);
    // A stored order that matches keeps only the entries it names (at least
    // its first); the others wait for the next reshuffle. Each entry once.
    const auto& items = FullscreenPromoOperator::instance().getItems();
    std::set<int32_t> ids;
    for (const auto& item : items)
        if (item == nullptr || !ids.insert(item->entryId()).second)
            std::abort();
    if (items.empty() || items.size() > 3)
        std::abort();
    FullscreenPromoOperator::instance().nextItem();
}

void checkShowcasePicture(const UniverseImageRef& image)
{
    if (!image.local || image.path.empty())
        return;
    const std::string& root = world().services.root;
    if (image.path.rfind(root + "/", 0) != 0 || !isContainedRelativePath(image.path.substr(root.size() + 1)))
        std::abort();
}

// The second byte picks the showcase's source: odd, the text is configuration
// text ("universe_baners" and the games' keys); even, the packaged file.
void readShowcase(const std::string& input)
{
    if (input.empty())
        return;
    const std::string text = input.substr(1);
    FuzzPromoWorld& fuzz = world();
    fuzz.services.showcaseConfig = std::make_unique<Config>();
    fuzz.device->served.clear();
    if (static_cast<unsigned char>(input[0]) % 2 != 0) {
        fuzz.services.showcaseConfig->parse(text, false);
    }
    else {
        fuzz.device->served.insert("universe.json");
        fuzz.device->input = text;
    }
    UniverseManager showcase;
    showcase.setRequestSinkForTesting([](const std::string& url) {
        if (!RemotePicture::isHttpUrl(url))
            std::abort();
    });
    showcase.load();
    showcase.startDownloads();
    std::vector<std::string> keys = showcase.getIds();
    const bool absentNamed = std::find(keys.begin(), keys.end(), "uni_game_absent") != keys.end();
    keys.push_back("uni_game_absent");
    for (const std::string& key : keys) {
        const UniverseGame game = showcase.getGame(key);
        for (const UniverseImageRef* image : {&game.banner, &game.gameImage, &game.gameImage2, &game.icon})
            checkShowcasePicture(*image);
        for (const UniverseButton& button : game.buttons) {
            checkShowcasePicture(button.image);
            checkShowcasePicture(button.image2);
        }
        for (const UniverseImageRef& screenshot : game.screenshots)
            checkShowcasePicture(screenshot);
    }
    // A key no text names gives a valid empty record.
    if (!absentNamed && !showcase.getGame("uni_game_absent").valid)
        std::abort();
    fuzz.device->served.clear();
    fuzz.services.showcaseConfig.reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    world();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        applyPromotionList(text);
        break;
    case 1:
        readFeatured(text);
        break;
    case 2:
        readPlaylist(text);
        break;
    default:
        readShowcase(text);
        break;
    }
    return 0;
}
