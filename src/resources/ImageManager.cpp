#include "resources/ImageManager.h"

#include "core/Application.h"
#include "graphics/ScalingImage.h"
#include "graphics/ofImage.h"

namespace image_manager_standin_detail {

// The picture of a name from the first resolution folder that has it; null
// when none has.
std::unique_ptr<ScalingImage> loadFromResolutionFolders(const std::string& name, bool keepPixels)
{
    Application* application = Application::instance();
    if (application == nullptr)
        return nullptr;
    const auto& folders = application->getResolutionFolders();
    for (size_t level = 0; level < folders.size(); ++level) {
        auto image = std::make_unique<ScalingImage>();
        int result = image->loadImage(application->getResolutionPath(name, static_cast<int>(level)), !keepPixels);
        if (result == OF_IMAGE_LOADED || result == OF_IMAGE_NO_TEXTURE) {
            image->setScale(level == 0 ? 1.0f : folders[level].upscale);
            return image;
        }
    }
    return nullptr;
}

} // namespace image_manager_standin_detail

ImageManager::ImageManager() = default;

ImageManager::~ImageManager() = default;

ScalingImage* ImageManager::getImage(const std::string& name, bool keepPixels)
{
    if (name.empty())
        return nullptr;
    auto found = entries_.find(name);
    if (found == entries_.end()) {
        // A name that has no picture is remembered as such.
        found = entries_.emplace(name, Entry()).first;
        found->second.image = image_manager_standin_detail::loadFromResolutionFolders(name, keepPixels);
    }
    if (found->second.image == nullptr)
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
