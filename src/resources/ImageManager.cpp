#include "resources/ImageManager.h"

#include "graphics/ScalingImage.h"

ImageManager::ImageManager() = default;

ImageManager::~ImageManager() = default;

ScalingImage* ImageManager::getImage(const std::string& name, bool)
{
    if (name.empty())
        return nullptr;
    auto found = entries_.find(name);
    if (found == entries_.end() || found->second.image == nullptr)
        return nullptr;
    ++found->second.references;
    return found->second.image.get();
}

void ImageManager::releaseImage(const std::string& name)
{
    auto found = entries_.find(name);
    if (found != entries_.end() && found->second.references > 0)
        --found->second.references;
}

void ImageManager::preloadImage(const std::string& name, bool, bool skip, int)
{
    if (!skip)
        preloadRequests_.push_back(name);
}

void ImageManager::addImage(const std::string& name, std::unique_ptr<ScalingImage> image)
{
    entries_[name].image = std::move(image);
}

unsigned ImageManager::getReferenceCount(const std::string& name) const
{
    auto found = entries_.find(name);
    return found != entries_.end() ? found->second.references : 0;
}
