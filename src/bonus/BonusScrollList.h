#pragma once

#include "core/EventListener.h"
#include "ui/DialogDelegate.h"
#include "ui/JButtonDelegate.h"
#include "ui/Widget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class JButton;
class Json;
class ScalingImage;

// The shop's list of free bonuses ("BonusList"): it fills the ready-made slots
// "free0", "free1", ... of its container with the "shop_bonus_N" entries in
// the order of N. A plain entry opens its link and grants its pack (once, or
// again after its "timeout"), or is checked by the bonus checker; a custom
// entry is run by the bonus handler its "class" names. Entries, their key
// and button records and the icons live from one refresh to the next.
class BonusScrollList : public Widget, public JButtonDelegate, public DialogDelegate, public EventListener {
public:
    // Tags of the connection-error boxes.
    static constexpr uint64_t kTagFacebook = 0;
    static constexpr uint64_t kTagTwitter = 1;
    static constexpr uint64_t kTagGooglePlus = 2;

    BonusScrollList();
    ~BonusScrollList() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;

    void buttonClicked(JButton* button) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    // Never consumes an event.
    bool onEvent(const Event& event) override;

    void refresh();
    // Gives back every icon reference and forgets the entries.
    void clear();

    size_t getEntryCount() const { return entries_.size(); }
    size_t getCachedIconCount() const { return icons_.size(); }
    bool isEmpty() const { return empty_; }
    bool isWaitingForConnection() const { return waitingForConnection_; }

private:
    struct CachedIcon {
        ScalingImage* image = nullptr;
        std::string name;
        bool byPath = false;
    };

    ScalingImage* getIcon(const std::string& kind);
    ScalingImage* getBoxIcon(const std::string& path);
    void fillSlots();
    void activate(Json& entry, const std::string& key);
    void showConnectionError(const std::string& network);

    std::string containerName_;
    std::string showButtonName_;
    Widget* container_ = nullptr;
    std::vector<std::unique_ptr<Json>> entries_;
    std::map<const Json*, std::string> entryKeys_;
    std::map<const JButton*, Json*> entryButtons_;
    std::map<std::string, CachedIcon> icons_;
    bool waitingForConnection_ = false;
    bool empty_ = false;
};
