/*
 * Shows full-screen promotions in a message box after reactions and keeps their order across runs.
 * refresh builds items_ from the promotion list and orders them by the saved playlist, or by a new
 * shuffle when that no longer fits. Each return from a reaction goes through isShowDue, perhaps
 * show, and countDown. show picks current_ and takes the promotion lock; dialogWillShow fills the
 * box; dialogDidClose handles the tap, moves the item to the back and unlocks. current_ points
 * into items_ and locked_ marks a box under way.
 */
#include "ads/FullscreenPromoOperator.h"

#include "ads/PromoEntry.h"
#include "ads/PromoEntryContent.h"
#include "ads/PromoFile.h"
#include "ads/PromoManager.h"
#include "ads/PromoOrder.h"
#include "ads/PromoWidgetTools.h"
#include "core/Config.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/ServiceHooks.h"
#include "core/XmlUtils.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "screens/ScreenServices.h"
#include "ui/Dialog.h"
#include "ui/JImage.h"
#include "ui/JMessageBox.h"
#include "ui/Label.h"

#include <tinyxml.h>

#include <utility>

namespace {

std::string documentsPath(const std::string& relative)
{
    ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->getDocumentsPath(relative) : relative;
}

bool parsePlaylist(const std::string& text, TiXmlDocument& document)
{
    if (!xmlParseDocument(document, text))
        return false;
    // The root is checked here, so playlistMatches and applyPlaylist can use RootElement without a
    // null test.
    const TiXmlElement* root = document.RootElement();
    return root != nullptr && root->ValueStr() == "FullscreenPromoPlaylist";
}

} // namespace

FullscreenPromoOperator& FullscreenPromoOperator::instance()
{
    // Made once and kept: the manager and the dialogs refer to it until exit.
    static FullscreenPromoOperator* promoOperator = new FullscreenPromoOperator();
    return *promoOperator;
}

FullscreenPromoOperator::FullscreenPromoOperator()
{
    // The first callback repeats a write when playlistRetry_ asks for it; the second writes in any
    // case.
    writes_ = WriteRegistry::add("fullscreen promotion", {[this](bool ending) {
                                                              if (playlistRetry_.writeAgain(ending))
                                                                  writePlaylist();
                                                          },
                                                          [this] { writePlaylist(); }});
    PromoManager::instance().registerOperator(this);
    refresh();
    subscribe(kEventReturnToGameFromReaction);
}

FullscreenPromoOperator::~FullscreenPromoOperator()
{
    // The callbacks and the subscription lead back to this object, so both end before the items
    // go.
    writes_.reset();
    unsubscribeAll();
    clearItems();
}

void FullscreenPromoOperator::clearItems()
{
    // Reset first, as it points at an item about to be destroyed. A box may still be open then, so
    // the dialog methods and sendStat allow for a null current_.
    current_ = nullptr;
    items_.clear();
}

void FullscreenPromoOperator::refresh()
{
    clearItems();
    buildItems();
    // The playlist last read or written stands in for a file gone under the
    // running game, which it then writes again.
    TiXmlDocument document;
    bool fromMemory = false;
    if (readPlaylist(playlist_, document, fromMemory) && playlistMatches(document)) {
        applyPlaylist(document);
        if (fromMemory)
            writePlaylist();
        return;
    }
    // Reached without a playlist, with an unreadable one, or when the promotion list has changed
    // under it.
    shuffleItems();
    writePlaylist();
}

// Fills document from the file, or from held when the file cannot be read; fromMemory tells which.
// A file that can be read but not parsed does not fall back to held: the result is false and
// refresh makes a new order.
bool FullscreenPromoOperator::readPlaylist(std::string& held, TiXmlDocument& document, bool& fromMemory)
{
    Device* device = Device::instance();
    std::string text;
    fromMemory = false;
    if (device != nullptr && device->readFile(documentsPath(kPlaylistFile), text)) {
        held = text;
        return parsePlaylist(text, document);
    }
    fromMemory = !held.empty();
    return fromMemory && parsePlaylist(held, document);
}

void FullscreenPromoOperator::buildItems()
{
    PromoManager& manager = PromoManager::instance();
    // The items keep plain pointers to the manager's entries and files, so they have to be rebuilt
    // when its list changes.
    for (const PromoEntry* entry : manager.getEntries("fullscreen")) {
        auto item = std::make_unique<FullscreenPromoItem>();
        item->entry = entry;
        const PromoEntryContent content = PromoEntryContent::read(*entry);
        item->verticalPriority = content.verticalPriority;
        item->horizontalPriority = content.horizontalPriority;
        for (const PromoEntryContent::Part& part : content.parts) {
            // Parts with other types or names are skipped, and of two parts with the same name the
            // later one counts.
            if (part.type == "file") {
                const PromoFile* file = manager.findFile(*entry, part.fileKey);
                if (part.name == "fullscreen_promo_video")
                    item->video = file;
                else if (part.name == "fullscreen_promo_background_image")
                    item->backgroundImage = file;
                else if (part.name == "fullscreen_promo_logo_image")
                    item->logoImage = file;
            }
            else if (part.type == "url" && part.name == "promo_link") {
                item->linkUrl = part.url;
                item->linkTarget = part.target;
            }
            else if (part.type == "text" && part.name == "body") {
                item->bodyText = part.text;
            }
        }
        items_.push_back(std::move(item));
    }
}

// Decides whether the saved order still fits. The first listed id must exist; later ids may be
// gone. Each listed item that exists must have its saved priorities, and a missing attribute reads
// as -1. With A, B and C listed, losing B is accepted, while losing A or a new priority for C is
// not.
bool FullscreenPromoOperator::playlistMatches(const TiXmlDocument& document) const
{
    bool first = true;
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement("PromoItem"); element != nullptr;
         element = element->NextSiblingElement("PromoItem")) {
        const int id = xmlAttrInt(element, "id", -1);
        const FullscreenPromoItem* found = nullptr;
        for (const auto& item : items_)
            if (item->entryId() == id) {
                found = item.get();
                break;
            }
        if (found == nullptr) {
            if (first)
                return false;
        }
        else if (found->verticalPriority != xmlAttrInt(element, "verticalPriority", -1) ||
                 found->horizontalPriority != xmlAttrInt(element, "horizontalPriority", -1)) {
            return false;
        }
        first = false;
    }
    // Still true when the playlist has no item at all, which counts as no match.
    return !first;
}

void FullscreenPromoOperator::applyPlaylist(const TiXmlDocument& document)
{
    std::vector<std::unique_ptr<FullscreenPromoItem>> ordered;
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement("PromoItem"); element != nullptr;
         element = element->NextSiblingElement("PromoItem")) {
        const int id = xmlAttrInt(element, "id", -1);
        // Items already moved out are null, so the test comes before entryId, and an id listed
        // twice is taken only once.
        for (auto& item : items_)
            if (item != nullptr && item->entryId() == id) {
                ordered.push_back(std::move(item));
                break;
            }
    }
    // items_ becomes the listed items that still exist, in playlist order. Without a match the old
    // order stays untouched.
    if (!ordered.empty())
        items_ = std::move(ordered);
}

void FullscreenPromoOperator::shuffleItems()
{
    PromoOrder::sortAndShuffle(items_);
    // The item at the back marks the end of the round; nextItem shuffles again when that one comes
    // up.
    if (!items_.empty())
        lastId_ = items_.back()->entryId();
}

std::string FullscreenPromoOperator::playlistText() const
{
    TiXmlDocument document;
    TiXmlElement* root = xmlAppendElement(&document, "FullscreenPromoPlaylist");
    for (const auto& item : items_) {
        TiXmlElement* element = xmlAppendElement(root, "PromoItem");
        // The id finds the item again on the next start; the priorities let playlistMatches notice
        // a change.
        element->SetAttribute("id", item->entryId());
        element->SetAttribute("verticalPriority", item->verticalPriority);
        element->SetAttribute("horizontalPriority", item->horizontalPriority);
    }
    return xmlPrint(document);
}

void FullscreenPromoOperator::writePlaylist()
{
    Device* device = Device::instance();
    if (device == nullptr)
        return;
    const std::string path = documentsPath(kPlaylistFile);
    // Kept even if the write fails, so that refresh can restore the order from memory.
    playlist_ = playlistText();
    playlistRetry_.record(path, device->writeFile(path, playlist_));
}

FullscreenPromoItem* FullscreenPromoOperator::nextItem()
{
    // An item stays chosen until finishItem, a failed show or a refresh clears it, so repeated
    // calls give the same one.
    if (current_ != nullptr)
        return current_;
    for (const auto& item : items_)
        if (item->isReady()) {
            current_ = item.get();
            // After a shuffle to A, B, C the last id is C. A and B are shown and go to the back in
            // turn, and when C comes up the round is over and the order is drawn anew. The shuffle
            // moves the owning pointers, not the items, so current_ stays valid. The loop must not
            // go on afterwards, hence the return.
            if (current_->entryId() == lastId_)
                shuffleItems();
            return current_;
        }
    return nullptr;
}

void FullscreenPromoOperator::finishItem()
{
    if (!items_.empty() && current_ != nullptr) {
        // Searched by address, because the shuffle in nextItem may have moved the item away from
        // the front.
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == current_) {
                std::unique_ptr<FullscreenPromoItem> item = std::move(items_[i]);
                items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
                // The back of the list is the end of the queue, so every other ready item gets its
                // turn first.
                items_.push_back(std::move(item));
                break;
            }
    }
    current_ = nullptr;
    // Saves the new order at once, so a restart goes on with the next item.
    writePlaylist();
}

void FullscreenPromoOperator::sendStat(const std::string& event) const
{
    if (current_ != nullptr)
        PromoManager::instance().sendStat(event, current_->linkUrl, &current_->linkTarget);
}

void FullscreenPromoOperator::show()
{
    // One box at a time: the one queued keeps the item until it closes.
    if (locked_)
        return;
    FullscreenPromoItem* item = nextItem();
    if (item == nullptr)
        return;
    ScreenServices* services = ScreenServices::instance();
    // The lock is taken before anything is shown. It is given back exactly once, in dialogDidClose
    // or below when no box was made; locked_ keeps the two sides paired.
    PromoManager::instance().lock();
    locked_ = true;
    if (services != nullptr)
        services->showWaitScreen();
    // Counts from this showing, so the next one is a full interval away.
    restartCountdown();
    sendStat("promo_2_0_fullscreen_promo_shown");
    Device* device = Device::instance();
    if (item->video != nullptr && device != nullptr) {
        const std::string path = documentsPath(item->video->getLocalPath());
        // A movie that is not stored is left out and the box comes without it, as isReady asks
        // only for the pictures.
        if (device->fileExists(path))
            device->playVideo(path, this, false);
    }
    JMessageBox* box =
        services != nullptr ? services->showMessageBoxOfType(kBoxLayout, this, 0, "", "", "") : nullptr;
    if (box == nullptr) {
        // Nothing was queued, so no close will come.
        if (services != nullptr)
            services->hideWaitScreen();
        // Cleared without finishItem, so the item keeps its place in the order and can be chosen
        // again.
        current_ = nullptr;
        locked_ = false;
        PromoManager::instance().unlock();
    }
}

void FullscreenPromoOperator::dialogWillShow(Dialog* dialog, uint64_t)
{
    // Ends the wait screen that show put up, even when there is nothing to fill in.
    if (ScreenServices* services = ScreenServices::instance())
        services->hideWaitScreen();
    if (dialog == nullptr || current_ == nullptr)
        return;
    PromoWidgetTools::showPicture(PromoWidgetTools::findImage(dialog, "promo_background_image"),
                                  current_->backgroundImage);
    PromoWidgetTools::showPicture(PromoWidgetTools::findImage(dialog, "promo_logo_image"), current_->logoImage);
    Label* message = PromoWidgetTools::findLabel(dialog, "message");
    if (message != nullptr && !current_->bodyText.empty())
        message->setText(false, current_->bodyText);
}

void FullscreenPromoOperator::dialogDidClose(Dialog* dialog, uint64_t)
{
    // Also hidden here, in case the box closes without dialogWillShow having run.
    if (ScreenServices* services = ScreenServices::instance())
        services->hideWaitScreen();
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // Only the middle button opens the link. The statistic and the link both need current_, so
    // they come before finishItem clears it.
    if (box != nullptr && current_ != nullptr && box->getResult() == JMessageBox::kResultMiddle) {
        sendStat("promo_2_0_fullscreen_promo_click");
        if (Device* device = Device::instance())
            device->openLink(current_->linkUrl);
    }
    finishItem();
    // Done even if a refresh has cleared current_ meanwhile; otherwise the lock would stay taken
    // and show would keep returning early.
    if (locked_) {
        locked_ = false;
        PromoManager::instance().unlock();
    }
}

void FullscreenPromoOperator::onVideoStarted()
{
    sendStat("promo_2_0_fullscreen_promo_video_started");
}

void FullscreenPromoOperator::onVideoFinished(bool closedByUser)
{
    // A movie the player closes early is not counted as watched.
    if (!closedByUser)
        sendStat("promo_2_0_fullscreen_promo_video_watched");
}

bool FullscreenPromoOperator::onEvent(const Event& event)
{
    if (event.name != kEventReturnToGameFromReaction)
        return false;
    GameFlow* flow = ScreenServices::gameFlow();
    Game* game = flow != nullptr ? flow->getCurrentGame() : nullptr;
    onReturnFromReaction(game != nullptr && game->isUnlocked(),
                         flow != nullptr ? flow->getCurrentGameName() : std::string());
    // Returns false for the handled event too.
    return false;
}

void FullscreenPromoOperator::onReturnFromReaction(bool playable, const std::string& gameName)
{
    if (isShowDue(playable, gameName))
        show();
    // Counts every return, due or not. It comes after show, so a showing that restarts the
    // countdown at 3 leaves 2.
    countDown();
}

bool FullscreenPromoOperator::isShowDue(bool playable, const std::string& gameName)
{
    Config* config = ScreenServices::config();
    // An interval of 0 turns these promotions off. This and a game that is not playable return
    // before the name is stored, so such a return does not count as a change of game.
    if (config == nullptr || config->getUInt(cfgkey::count_element_to_show_promo_after_reaction) == 0 || !playable)
        return false;
    // Read before the next line replaces it with the current name.
    const std::string lastName = config->getString(cfgkey::name_last_show_promo_after_reaction);
    config->setString(cfgkey::name_last_show_promo_after_reaction, gameName);
    // Another game starts the interval over. With an interval of 3 the first return in a new game
    // leaves 2, the next two leave 1 and 0, and the fourth one is due.
    if (lastName != gameName) {
        restartCountdown();
        return false;
    }
    return config->getUInt(cfgkey::count_el_last_show_promo_after_reaction) == 0;
}

void FullscreenPromoOperator::restartCountdown()
{
    if (Config* config = ScreenServices::config())
        config->setUInt(cfgkey::count_el_last_show_promo_after_reaction,
                        config->getUInt(cfgkey::count_element_to_show_promo_after_reaction));
}

void FullscreenPromoOperator::countDown()
{
    Config* config = ScreenServices::config();
    if (config == nullptr)
        return;
    const uint64_t interval = config->getUInt(cfgkey::count_element_to_show_promo_after_reaction);
    uint64_t countdown = config->getUInt(cfgkey::count_el_last_show_promo_after_reaction);
    // Brings the value back into range when the interval was lowered, or after the subtraction
    // below went under 0.
    if (countdown > interval)
        countdown = interval;
    // At 0, when a showing was due but no item was ready, the unsigned value wraps to its largest.
    // That is not 0, so the next return is not due, and the limit above then cuts it to the
    // interval: with 3 it goes on at 2.
    config->setUInt(cfgkey::count_el_last_show_promo_after_reaction, countdown - 1);
}
