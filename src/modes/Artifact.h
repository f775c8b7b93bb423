#pragma once

#include "modes/ArtifactInfo.h"

#include <map>
#include <string>
#include <vector>

class ScalingImage;
class TiXmlElement;
class Widget;

// An artifact with the player's progress: locked while one of its elements
// is undiscovered, available once all are known, opened once assembled. The
// promotion slot of the artifacts menu ("artifact_promo") is never opened and
// never has a picture. Main thread.
class Artifact : public ArtifactInfo {
public:
    static inline const std::string kPromoId = "artifact_promo";

    // A picture of the cache bound on first use: it holds one cache reference
    // from then on and gives it back when it goes.
    class ResourceImg {
    public:
        ResourceImg() = default;
        virtual ~ResourceImg();
        ResourceImg(const ResourceImg&) = delete;
        ResourceImg& operator=(const ResourceImg&) = delete;

        // The picture of `path`, fetched from the cache the first time; null
        // for an empty path or a picture the cache does not have.
        ScalingImage* get(const std::string& path);
        ScalingImage* getImage() const { return image_; }

    private:
        std::string path_;
        ScalingImage* image_ = nullptr;
    };

    // Reads one "Artifact" element of the definitions file.
    explicit Artifact(const TiXmlElement* element);
    // Deletes its promotion widget.
    ~Artifact() override;

    // Writes "id" and the flags "Opened", "Available", "OldAvailable" and
    // "NotificationCompl".
    void save(TiXmlElement* element) const override;
    // Reads the four flags; a missing one reads false.
    void load(const TiXmlElement* element) override;
    // Available when opened or when every element is in `discovered`.
    template <typename Map>
    void updateAvailable(const Map& discovered)
    {
        available_ = true;
        if (opened_)
            return;
        for (const std::string& name : getElements()) {
            if (discovered.find(name) == discovered.end()) {
                available_ = false;
                return;
            }
        }
    }

    // Whether `names` is the element set in any order (repeats count).
    bool matchesElements(const std::vector<std::string>& names) const;
    // Opens an available artifact that is not opened yet; false (nothing
    // changed) for the promotion slot and every other one. The caller saves.
    bool open();
    // The opened picture when opened, the closed one when available, else
    // null; null for the promotion slot.
    ScalingImage* getImage();
    // Shares on the network with the artifact's name.
    void share(const std::string& network, SocialCallback callback) const;

    bool isPromo() const { return promo_; }
    bool isOpened() const { return opened_; }
    bool isAvailable() const { return available_; }
    bool isOldAvailable() const { return oldAvailable_; }
    // Available and not seen yet in the menu.
    bool isNew() const { return available_ && !oldAvailable_; }
    void markSeen() { oldAvailable_ = true; }
    bool getNotificationCompl() const { return notificationCompl_; }
    void setNotificationCompl(bool done) { notificationCompl_ = done; }

    // Whether the promotion operator had something to show at the last fill.
    bool promoAvailable = false;
    // Owned; the artifacts menu hangs it on a slot button without handing it over.
    Widget* getPromoWidget() const { return promoWidget_; }
    void setPromoWidget(Widget* widget);
    // Deletes the promotion widget (leaving its parent) and forgets it.
    void deletePromoWidget();

private:
    bool promo_ = false;
    Widget* promoWidget_ = nullptr;
    bool opened_ = false;
    bool available_ = true;
    bool oldAvailable_ = false;
    ResourceImg openImage_;
    ResourceImg closedImage_;
    bool notificationCompl_ = false;
};
