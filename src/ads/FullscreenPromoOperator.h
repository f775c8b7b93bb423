#pragma once

#include "ads/FullscreenPromoItem.h"
#include "ads/PromoOperator.h"
#include "ads/VideoPlaybackDelegate.h"
#include "core/WriteRegistry.h"
#include "core/WriteRetry.h"
#include "ui/DialogDelegate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Dialog;
class Event;
class TiXmlDocument;

// The full-screen promotion: a message box with a background, a logo, a text
// and one button, after an optional movie, offered every N returns from the
// reaction screen while one game is played (N from the configuration) and on
// direct calls of `show`. The show order of the "fullscreen" entries is kept
// in the documents file "fullscreen_promo_playlist.xml" so the rotation goes
// on after a restart.
//
// The promotion list is locked from `show` until the box has closed, so the
// item the queued box shows stays alive.
class FullscreenPromoOperator : public PromoOperator, public DialogDelegate, public VideoPlaybackDelegate {
public:
    static constexpr const char* kPlaylistFile = "fullscreen_promo_playlist.xml";
    static constexpr const char* kBoxLayout = "message_box/fullscreen_promo.xml";

    static FullscreenPromoOperator& instance();

    void refresh() override;
    // Offers the next ready item at once, whatever the countdown says.
    void show();

    bool onEvent(const Event& event) override;
    void dialogWillShow(Dialog* dialog, uint64_t tag) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    void onVideoStarted() override;
    void onVideoFinished(bool closedByUser) override;

    // One return from the reaction screen in a game (playable: the game
    // exists and is unlocked): shows when due, then counts down.
    void onReturnFromReaction(bool playable, const std::string& gameName);
    bool isShowDue(bool playable, const std::string& gameName);
    void restartCountdown();
    void countDown();

    // The item offered next (kept until the box closes); null when none is ready.
    FullscreenPromoItem* nextItem();
    const std::vector<std::unique_ptr<FullscreenPromoItem>>& getItems() const { return items_; }
    const FullscreenPromoItem* getCurrentItem() const { return current_; }
    int32_t getLastId() const { return lastId_; }

private:
    FullscreenPromoOperator();
    ~FullscreenPromoOperator() override;

    void clearItems();
    void buildItems();
    // The playlist file (its text then in `held`), or when it cannot be read
    // `held` (the playlist last read or written, empty for none); false when
    // neither is a playlist.
    static bool readPlaylist(std::string& held, TiXmlDocument& document, bool& fromMemory);
    bool playlistMatches(const TiXmlDocument& document) const;
    void applyPlaylist(const TiXmlDocument& document);
    void shuffleItems();
    // The playlist as writePlaylist writes it.
    std::string playlistText() const;
    void writePlaylist();
    void finishItem();
    void sendStat(const std::string& event) const;

    int32_t lastId_ = 0;
    std::vector<std::unique_ptr<FullscreenPromoItem>> items_;
    FullscreenPromoItem* current_ = nullptr;
    // The list lock taken by `show`, given back when the box closes.
    bool locked_ = false;
    WriteRetry playlistRetry_{"fullscreen promotion"};
    // The playlist last read or written this run.
    std::string playlist_;
    WriteRegistry::Registration writes_;
};
