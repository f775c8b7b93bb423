#pragma once

#include "social/SocialHandler.h"

#include <map>
#include <string>

class TiXmlElement;

// One network's share texts of an artifact: the text key of a message format
// with one "%s" for the artifact's name, a picture address format with one
// "%s" for the short game id, and a link.
struct ShareData {
    std::string desc;
    std::string pic;
    std::string link;
};

// The share texts of an artifact by network key (lower case).
class ShareDataContainer {
public:
    ShareDataContainer() = default;
    // Reads the children of "Share": one element per network, its name lower
    // cased as the key, holding "Desc", "Pic" and "Link" (an empty link is the
    // game's post link). Entries without a "Desc" are skipped; a later
    // network of the same key replaces an earlier one.
    explicit ShareDataContainer(const TiXmlElement* share);
    virtual ~ShareDataContainer();

    // Posts the entry of the network (the first entry when the network has
    // none; nothing without entries) under the network name as given, with
    // the localised message made of the artifact's localised name and the
    // picture address made of the short game id.
    void share(const std::string& network, SocialCallback callback, const std::string& artifactName) const;

    const std::map<std::string, ShareData>& getShareData() const { return shareData_; }

private:
    std::map<std::string, ShareData> shareData_;
};
