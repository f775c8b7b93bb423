/*
 * Bridges the game and a rewards client that start() creates. Events and client callbacks do not
 * open the page themselves: they set a flag, which update() turns into one layout command.
 * Achievements travel from the event through the reader to the client, and its completion
 * refreshes the points. Client callbacks hold a weak reference to a shared cell with this object's
 * address, so one that comes after reset() or destruction finds nothing and does no harm.
 */
#include "ads/LootsieImpl.h"

#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "graphics/ScreenScaler.h"
#include "platform/host/BundleInfo.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/HouseRewardsClient.h"
#include "screens/ScreenServices.h"

namespace {

LootsieImpl::ClientMaker& clientMakerSlot()
{
    static LootsieImpl::ClientMaker maker;
    return maker;
}

std::unique_ptr<RewardsClient> makeRewardsClient()
{
    if (clientMakerSlot())
        return clientMakerSlot()();
    ScreenServices* services = ScreenServices::instance();
    Device* device = Device::instance();
    std::string catalogue;
    // Without a device the catalogue stays empty and the client is still made.
    if (device != nullptr)
        device->readResource(ScreenServices::dataPath("ads/house_rewards.json"), catalogue);
    return std::make_unique<HouseRewardsClient>(
        catalogue, services != nullptr ? services->getDocumentsPath("host/rewards_account.json") : std::string());
}

// Null until a reader is set; achievement events are ignored until then.
LootsieImpl::AchievementReader gAchievementReader = nullptr;

} // namespace

void LootsieImpl::setAchievementReader(AchievementReader reader)
{
    gAchievementReader = reader;
}

// Takes effect at the next start() that creates a client; a running client is not replaced.
void LootsieImpl::setClientMaker(ClientMaker maker)
{
    clientMakerSlot() = std::move(maker);
}

LootsieImpl::LootsieImpl() : self_(std::make_shared<LootsieImpl*>(this)) {}

// The cell is emptied as well as released, so a callback that holds it at this moment sees null
// too.
LootsieImpl::~LootsieImpl()
{
    *self_ = nullptr;
}

void LootsieImpl::reset()
{
    // The order matters: events stop first, then the old cell is emptied, and only then is the
    // client destroyed, so callbacks from its teardown find no bridge. The new cell serves
    // callbacks made after the next start().
    unsubscribeAll();
    *self_ = nullptr;
    self_ = std::make_shared<LootsieImpl*>(this);
    client_.reset();
    showRequested_ = false;
    points_ = 0;
    started_ = false;
    rewardPageVisible_ = false;
}

void LootsieImpl::start()
{
    if (started_)
        return;
    client_ = makeRewardsClient();
    std::shared_ptr<const BundleInfo> bundle = BundleInfo::main();
    const std::string key = bundle != nullptr ? bundle->getString("LootsieKey") : std::string();
    std::weak_ptr<LootsieImpl*> weak = self_;
    auto live = [weak]() -> LootsieImpl* {
        std::shared_ptr<LootsieImpl*> alive = weak.lock();
        // Null in two cases: the cell is gone, or it still exists but was emptied.
        return alive != nullptr ? *alive : nullptr;
    };
    // Without a key the client is neither initialised nor given callbacks, yet the bridge counts
    // as started and subscribes.
    if (!key.empty() && client_ != nullptr) {
        client_->initialise(key, [live](bool ok) {
            if (LootsieImpl* bridge = live(); bridge != nullptr && ok)
                bridge->refreshPoints();
        });
        client_->setRewardRedeemed([live] {
            if (LootsieImpl* bridge = live())
                bridge->refreshPoints();
        });
        client_->setShowPageRequested([live] {
            if (LootsieImpl* bridge = live())
                bridge->showRequested_ = true;
        });
    }
    started_ = true;
    subscribe(kEventAchievement);
    subscribe(kEventLootsieShow);
}

bool LootsieImpl::isActive() const
{
    if (!started_ || client_ == nullptr)
        return false;
    Device* device = Device::instance();
    // The paid game on an iPad never offers rewards, whatever the client says.
    if (device != nullptr && device->getPlatform() == "IPAD" && device->getGameTypeName() == "PAID")
        return false;
    return client_->isEnabled() && client_->rewardCount() > 0;
}

void LootsieImpl::setPoints(int64_t points)
{
    // A negative total is ignored: with 120 points held, -1 leaves 120. The update event goes out
    // either way.
    if (points >= 0)
        points_ = points;
    sendNamedEvent(kEventUpdateLootsiePoint);
}

void LootsieImpl::refreshPoints()
{
    int64_t total = 0;
    std::string email;
    // If the account cannot be read, the last known points stay.
    if (client_ != nullptr && client_->account(total, email))
        setPoints(total);
}

void LootsieImpl::showRewardPage(bool visible, float x, float y, float width, float height)
{
    if (!started_)
        return;
    // Remembered even when there is no client to show the page.
    rewardPageVisible_ = visible;
    if (client_ == nullptr)
        return;
    const ScreenScaler& scaler = ScreenScaler::instance();
    const float scale = scaler.getFitScale() * scaler.getPixelScale();
    // Falls back to 1 so the divisions below never divide by zero.
    const float screenScale = DeviceProfile::current().scale > 0.0f ? DeviceProfile::current().scale : 1.0f;
    RewardsClient::Rect rect;
    // Layout units become device pixels and then screen points. With a combined scale of 2, an
    // offset of 20 and a screen scale of 2, x = 100 gives (200 + 20) / 2 = 110. The offset shifts
    // the position alone; a width of 50 stays 100 / 2 = 50.
    rect.x = (x * scale + static_cast<float>(scaler.getOffsetX())) / screenScale;
    rect.y = (y * scale + static_cast<float>(scaler.getOffsetY())) / screenScale;
    rect.width = width * scale / screenScale;
    rect.height = height * scale / screenScale;
    client_->showRewardPage(visible, rect);
}

std::string LootsieImpl::userEmail() const
{
    int64_t total = 0;
    std::string email;
    if (!started_ || client_ == nullptr || !client_->account(total, email))
        return std::string();
    return email;
}

std::map<std::string, std::string> LootsieImpl::getAchievementPoints() const
{
    std::map<std::string, std::string> points;
    if (!started_ || client_ == nullptr)
        return points;
    for (const auto& achievement : client_->achievements())
        points[achievement.first] = std::to_string(achievement.second);
    return points;
}

void LootsieImpl::reportAchievement(const std::string& id)
{
    // Dropped, not queued, while the rewards are inactive.
    if (!isActive() || id.empty())
        return;
    std::weak_ptr<LootsieImpl*> weak = self_;
    Trace::write("ad", "rewards report " + id);
    // The completion may come after this object is gone, so it captures the weak cell and not
    // this.
    client_->reportAchievement(id, "default", [weak] {
        std::shared_ptr<LootsieImpl*> alive = weak.lock();
        if (alive != nullptr && *alive != nullptr)
            (*alive)->refreshPoints();
    });
}

bool LootsieImpl::onEvent(const Event& event)
{
    if (!isActive())
        return false;
    if (event.name == kEventLootsieShow) {
        showRequested_ = true;
    } else if (event.name == kEventAchievement && gAchievementReader != nullptr) {
        std::string id;
        bool done = false;
        // Reported only if the reader understood the data and the achievement is complete;
        // progress alone sends nothing.
        if (gAchievementReader(event.data, id, done) && done)
            reportAchievement(id);
    }
    return false;
}

void LootsieImpl::update()
{
    if (!showRequested_)
        return;
    // Cleared before the activity check, so a request made just before the rewards became inactive
    // is dropped and does not open the page later. Several requests between two updates open it
    // once.
    showRequested_ = false;
    if (!isActive())
        return;
    if (ScreenServices* services = ScreenServices::instance())
        services->runProgramCommand("layout", {"Lootsie"});
}
