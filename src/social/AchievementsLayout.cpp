/*
 * Shows the achievement list, a detail box for a tapped entry, the sharing of an unlocked
 * achievement and the reset of all progress. fillList pairs achievements with list widgets by
 * name; a tap goes through buttonClicked and showBox, dialogWillShow fills the box, and
 * dialogDidClose shares or just cleans up. The tapped achievement is carried between these steps
 * as an id and looked up again. icons_ and boxIconPath_ record the paths of images taken from the
 * ImageManager, so that they can be released later.
 */
#include "social/AchievementsLayout.h"

#include "ads/LootsieImpl.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventNames.h"
#include "core/ServiceHooks.h"
#include "core/TextFormat.h"
#include "online/SharePostLink.h"
#include "resources/ImageManager.h"
#include "resources/Localization.h"
#include "screens/ScreenServices.h"
#include "social/Achievement.h"
#include "social/AchievementsMng.h"
#include "social/ShareInfo.h"
#include "social/SocialManager.h"
#include "social/SocialSelector.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"
#include "utils/ofUtils.h"

#include <cstdio>

namespace {

const char* const kGameCenterAppeared = "game_center_appeared";

AchievementsMng* achievements()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getAchievementsMng() : nullptr;
}

ImageManager* images()
{
    ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->getImageManager() : nullptr;
}

// Without a Localization the key itself is returned, so the caller still has a text to show.
std::string achievementText(const std::string& key)
{
    Localization* localization = Localization::instance();
    return localization != nullptr ? localization->getString(key) : key;
}

std::string randomTemplate(const std::string& prefix)
{
    Localization* localization = Localization::instance();
    return localization != nullptr ? localization->getRandomStringWithPrefix(prefix) : prefix;
}

bool sharingReady()
{
    Device* device = Device::instance();
    return device != nullptr && device->isAchievementSharingReady();
}

void setKeyText(Widget* widget, const std::string& key)
{
    if (auto* label = dynamic_cast<Label*>(widget))
        label->setText(true, key);
}

void dispatchTo(const std::string& handler, const std::string& word)
{
    CommandDispatcher::instance().dispatch(Command(word, {}, handler));
}

} // namespace

AchievementsLayout::AchievementsLayout() = default;

// Gives back images still held when the layout is destroyed while shown or with its box open.
// didDisappear and dialogDidClose empty these records, so nothing they released is released again
// here.
AchievementsLayout::~AchievementsLayout()
{
    unsubscribeAll();
    if (ImageManager* cache = images()) {
        for (const auto& [id, path] : icons_)
            cache->releaseImage(path);
        if (!boxIconPath_.empty())
            cache->releaseImage(boxIconPath_);
    }
}

void AchievementsLayout::willAppear()
{
    Widget::willAppear();
    progressLabel_ = findChildAs<Label>("achi_percent", true);
    // Read before fillList writes the label, because fillList paints the count of done
    // achievements in this colour.
    progressColor_ = progressLabel_ != nullptr ? progressLabel_->getTextColor() : 0xffffffff;
    icons_.clear();
    fillList();
    subscribe(kGameCenterAppeared);
}

void AchievementsLayout::didDisappear()
{
    unsubscribeAll();
    Widget::didDisappear();
    if (ImageManager* cache = images())
        for (const auto& [id, path] : icons_)
            cache->releaseImage(path);
    // Emptied so that the destructor does not release the same paths a second time.
    icons_.clear();
}

// Runs on each appearance and again after a reset, so it has to cope with icons that are already
// held.
void AchievementsLayout::fillList()
{
    AchievementsMng* manager = achievements();
    const std::map<std::string, std::string> points = LootsieImpl::instance().getAchievementPoints();
    ImageManager* cache = images();
    size_t done = 0;
    size_t total = 0;
    if (manager != nullptr) {
        for (const auto& [id, achievement] : manager->getAchievements()) {
            // Counted before the widget is looked up, so an achievement without an entry in the
            // layout still belongs to the totals.
            ++total;
            if (achievement->done)
                ++done;
            // Entries are named "a" plus the id, such as "a605982"; buttonClicked relies on this
            // prefix.
            Widget* entry = findChild("a" + id, true);
            if (entry == nullptr)
                continue;
            auto found = points.find(id);
            // The points arrive as text. Only a positive number reveals the reward; otherwise the
            // layout's own state is left as it is.
            if (found != points.end() && ofToInt(found->second) > 0) {
                if (Widget* rewarded = entry->findChild("lootsieRewarded", false))
                    rewarded->setVisible(true);
                if (auto* amount = entry->findChildAs<Label>("lootsiePointAmount", true))
                    amount->setText(false, std::to_string(ofToInt(found->second)) + " ZQ");
            }
            if (auto* button = dynamic_cast<JButton*>(entry))
                button->setDelegate(this);
            setKeyText(entry->findChild("atext_name", false), achievement->name);
            setKeyText(entry->findChild("atext", false), achievement->desc);
            if (auto* icon = entry->findChildAs<JImage>("icon", false)) {
                auto held = icons_.find(id);
                // The assignment below overwrites the only record of the old path, so that image
                // is given back first. After a reset the path changes from the achievement's own
                // picture to the lock picture.
                if (held != icons_.end() && cache != nullptr)
                    cache->releaseImage(held->second);
                const std::string path = achievement->getShownImage();
                icons_[id] = path;
                icon->setImage(cache != nullptr ? cache->getImage(path) : nullptr);
            }
        }
    }
    char count[64];
    // The eight-digit format keeps leading zeros: the colour 0x00ff00ff is written as 00ff00ff.
    std::snprintf(count, sizeof count, "{{color=%08lx}}%lu{{/color}}", static_cast<unsigned long>(progressColor_),
                  static_cast<unsigned long>(done));
    if (progressLabel_ != nullptr)
        progressLabel_->setText(false, formatText(achievementText(kProgressKey), std::string(count), std::to_string(total)));
    if (Widget* reset = findChild("reset", false))
        reset->setVisible(done > 0);
}

bool AchievementsLayout::handleCommand(const std::string& cmd, const std::vector<std::string>& params)
{
    if (cmd == "reset") {
        // Only asks; the reset itself happens in dialogDidClose, which knows this question by its
        // tag 0. Without parameters the command is consumed and nothing is shown.
        if (!params.empty())
            if (ScreenServices* services = ScreenServices::instance())
                services->showMessageBox(this, 0, "RESET_ACHIEVEMENTS", "MESSAGEBOX_YES", "MESSAGEBOX_NO");
        return true;
    }
    if (cmd == "goto_game_center") {
        sendNamedEvent(kEventGamecenterOpen, EventValue(this));
        // The event has been sent, yet the result is the same false as for an unknown command.
        return false;
    }
    return false;
}

bool AchievementsLayout::onEvent(const Event& event)
{
    if (event.name != kGameCenterAppeared)
        return false;
    if (Widget* gameCenter = findChild("game_center", true)) {
        Device* device = Device::instance();
        gameCenter->setVisible(device != nullptr && device->getSocialNetwork() != nullptr);
    }
    return true;
}

void AchievementsLayout::buttonClicked(JButton* button)
{
    AchievementsMng* manager = achievements();
    if (button == nullptr || manager == nullptr || button->getName().empty())
        return;
    // Strips the prefix, so "a605982" becomes "605982". The test for an empty name above is needed
    // because substr(1) throws on an empty string.
    const Achievement* achievement = manager->find(button->getName().substr(1));
    if (achievement != nullptr)
        showBox(*achievement);
}

void AchievementsLayout::showBox(const Achievement& achievement)
{
    // Built on the first tap and kept for later ones; its XML is loaded at once so that its child
    // widgets can be found.
    if (!box_) {
        box_ = std::make_unique<JMessageBox>(kBoxFile);
        box_->setXmlFile(kBoxFile);
        box_->loadPendingXml();
    }
    // Must be set before the box can appear, since dialogWillShow finds its achievement by this
    // id.
    boxAchievementId_ = achievement.id;
    ScreenServices* services = ScreenServices::instance();
    if (services == nullptr)
        return;
    // A first choice of buttons: dialogWillShow sets them again, when it also knows whether the
    // selector has networks to offer.
    if (sharingReady() && achievement.done)
        services->fillMessageBox(box_.get(), this, kAchievementTag, std::string(), "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    else
        services->fillMessageBox(box_.get(), this, kAchievementTag, std::string(), "DISMISS", std::string());
}

// Puts the "2x/" folder just before the file name: "/achievements/star.png" becomes
// "/achievements/2x/star.png", and "star.png" becomes "2x/star.png".
std::string AchievementsLayout::boxImagePath(const std::string& image, bool use2x)
{
    if (!use2x)
        return image;
    const size_t slash = image.rfind('/');
    if (slash == std::string::npos)
        return "2x/" + image;
    return image.substr(0, slash + 1) + "2x/" + image.substr(slash + 1);
}

void AchievementsLayout::dialogWillShow(Dialog* dialog, uint64_t tag)
{
    AchievementsMng* manager = achievements();
    const Achievement* achievement = manager != nullptr ? manager->find(boxAchievementId_) : nullptr;
    // The reset question uses the same delegate, so both the tag and the dialog are compared
    // before the box is touched.
    if (tag != kAchievementTag || dialog != box_.get() || achievement == nullptr)
        return;
    auto* sharing = box_->findChildAs<SocialSelector>("sharing", true);
    if (sharing != nullptr)
        sharing->layoutChecks();
    // The box is reused, so both branches set the selector's visibility, the button mode and the
    // animation; what the previous achievement left behind would show otherwise. An unlocked
    // achievement with no network to share to gets the single button too.
    if (sharingReady() && achievement->done && sharing != nullptr && sharing->hasNetworks()) {
        dispatchTo("move_back", "play");
        sharing->setVisible(true);
        box_->setButtonMode(JMessageBox::kButtonsLeftRight);
        box_->setText(JMessageBox::kTextLeft, "MESSAGEBOX_YES");
        box_->setText(JMessageBox::kTextRight, "MESSAGEBOX_NO");
    } else {
        dispatchTo("move_icon", "play");
        if (Widget* direct = box_->findChild("sharing", false))
            direct->setVisible(false);
        box_->setButtonMode(JMessageBox::kButtonsMiddle);
        box_->setText(JMessageBox::kTextMiddle, "DISMISS");
    }
    if (auto* icon = box_->findChildAs<JImage>("icon", true)) {
        ImageManager* cache = images();
        // An image left from an earlier showing is given back before its path is overwritten.
        if (cache != nullptr && !boxIconPath_.empty())
            cache->releaseImage(boxIconPath_);
        // Uses the achievement's own picture even while the list still shows the lock. Any
        // non-empty use_2x text selects the 2x folder.
        boxIconPath_ = boxImagePath(achievement->image, !box_->getString("use_2x").empty());
        icon->setImage(cache != nullptr ? cache->getImage(boxIconPath_) : nullptr);
    }
    setKeyText(box_->findChild("caption", true), achievement->name);
    setKeyText(box_->findChild("desc", true), achievement->desc);
}

void AchievementsLayout::dialogDidClose(Dialog* dialog, uint64_t tag)
{
    AchievementsMng* manager = achievements();
    if (tag == kAchievementTag && dialog == box_.get()) {
        if (auto* icon = box_->findChildAs<JImage>("icon", true))
            icon->setImage(nullptr);
        if (ImageManager* cache = images(); cache != nullptr && !boxIconPath_.empty())
            cache->releaseImage(boxIconPath_);
        // Cleared so that neither the next showing nor the destructor releases this path again.
        boxIconPath_.clear();
        const Achievement* achievement = manager != nullptr ? manager->find(boxAchievementId_) : nullptr;
        // Only the left button, labelled MESSAGEBOX_YES, shares; DISMISS is set as the middle
        // button.
        if (achievement != nullptr && box_->getResult() == JMessageBox::kResultLeft)
            shareAchievement(*achievement);
        return;
    }
    auto* confirmation = dynamic_cast<JMessageBox*>(dialog);
    if (tag == 0 && confirmation != nullptr && confirmation->getResult() == JMessageBox::kResultLeft &&
        manager != nullptr) {
        // The reset comes before the refill, because fillList reads the done flags from the
        // manager to choose pictures and counts.
        manager->resetAll();
        fillList();
        dispatchTo("crossfade", "back");
    }
}

void AchievementsLayout::shareAchievement(const Achievement& achievement)
{
    auto* sharing = box_->findChildAs<SocialSelector>("sharing", true);
    if (sharing == nullptr)
        return;
    for (const ShareInfo& info : achievementShares(achievement, sharing->getSelectedNetworks()))
        SocialManager::instance().post(info, nullptr);
}

// Builds one entry per selected network, in their order, and posts nothing itself;
// shareAchievement does the posting. No networks give an empty list.
std::vector<ShareInfo> AchievementsLayout::achievementShares(const Achievement& achievement,
                                                             const std::vector<std::string>& networks)
{
    std::vector<ShareInfo> shares;
    const std::string name = achievementText(achievement.name);
    for (const std::string& network : networks) {
        ShareInfo info;
        info.network = network;
        if (network == "twitter" || network == "googleplus") {
            // These two networks get a message alone, from their own template. A template is drawn
            // for each network in turn, so the texts of one share may differ.
            info.message = formatText(randomTemplate("SOCIAL_ACHIEVEMENT_TWITTER_TEMPLATE"), name);
        } else {
            info.message = formatText(randomTemplate("SOCIAL_ACHIEVEMENT_TEMPLATE"), name);
            Device* device = Device::instance();
            const std::string game =
                device != nullptr ? device->getShortGameID() + device->getShortGameVariant() : std::string();
            // For the game id "abc", variant "free" and achievement 605982, the path after the
            // server address is /abcfree/achievements/605982.png.
            info.picture = std::string(kBannerServerUrl) + "/" + game + "/achievements/" + achievement.id + ".png";
            // Only facebook gets a link made for the post; the other networks in this branch point
            // to the web site.
            info.link = network == "facebook" ? makeSharePostLink() : std::string(kWebSiteUrl);
            info.action = "share";
        }
        shares.push_back(std::move(info));
    }
    return shares;
}
