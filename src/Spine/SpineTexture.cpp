/*
 * Maps an atlas page's path to an image cache name and holds that image for the object's lifetime.
 */
#include "Spine/SpineTexture.h"

#include "resources/ImageManager.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

std::string SpineTexture::pictureName(const std::string& pagePath, const std::string& levelFolder)
{
    std::string prefix = levelFolder;
    while (!prefix.empty() && (prefix.back() == '/' || prefix.back() == '\\'))
        prefix.pop_back();
    // With folder "res/hd/", "res/hd/a.png" gives "/a.png", while "res/hdx/a.png" fails the
    // separator test below and gives an empty name.
    if (prefix.empty() || pagePath.size() <= prefix.size() + 1 || pagePath.compare(0, prefix.size(), prefix) != 0)
        return std::string();
    char separator = pagePath[prefix.size()];
    if (separator != '/' && separator != '\\')
        return std::string();
    return pagePath.substr(prefix.size());
}

SpineTexture::SpineTexture(const std::string& pagePath)
{
    name_ = pictureName(pagePath, ScreenServices::resolutionPath(std::string(), 0));
    if (name_.empty()) {
        ofLog(OF_LOG_WARNING, "skeleton: page %s is outside the resolution folder; drawn untextured",
            pagePath.c_str());
        return;
    }
    cache_ = ScreenServices::imageCache();
    if (cache_ != nullptr)
        image_ = cache_->getImage(name_);
}

SpineTexture::~SpineTexture()
{
    // A non-null image implies that cache_ was set, so no separate check is needed.
    if (image_ != nullptr)
        cache_->releaseImage(name_);
}
