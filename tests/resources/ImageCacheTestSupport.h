#pragma once

// The image cache over the fixture bundle tests/fixtures/imagecache: level 0
// "2048x1536" at scale 1, level 1 "1024x768" at scale 2, a 1024 × 768 design
// at pixel scale 2, and a device that loads by-path pictures as the platform
// does and notes each path it was asked for.
#include "application/Application.h"
#include "core/Device.h"
#include "graphics/ofImage.h"
#include "resources/ImageManager.h"
#include "support/BuildPaths.h"
#include "support/NullDevice.h"
#include "support/TempDir.h"
#include "graphics/ScreenScaler.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoadingDevice : public NullDevice {
public:
    int loadImage(const std::string& path, unsigned keepPixels, ofImage* image) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            paths_.push_back(path);
        }
        return image != nullptr ? image->loadImage(path, keepPixels == 0) : OF_IMAGE_NOT_LOADED;
    }
    std::vector<std::string> paths()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return paths_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> paths_;
};

class ImageCacheEnvironment {
public:
    static inline const std::string kRoot = BuildPaths::fixturesDir() + "/imagecache";

    ImageCacheEnvironment() : device_(new LoadingDevice)
    {
        Device::setInstance(device_);
        Application::setInstance(&application_);
        application_.setDataRoot(kRoot);
        application_.setDocumentsRoot(dir_.path());
        ScreenScaler& scaler = ScreenScaler::instance();
        scaler.reset();
        scaler.setDesignSize(1024, 768);
        scaler.setPixelScale(2.0f);
        cache().setResolution(0, ImageResolution{"2048x1536", 1.0f});
        cache().setResolution(1, ImageResolution{"1024x768", 2.0f});
    }
    ~ImageCacheEnvironment()
    {
        ScreenScaler::instance().reset();
        Application::setInstance(nullptr);
        Device::setInstance(nullptr);
    }
    ImageCacheEnvironment(const ImageCacheEnvironment&) = delete;
    ImageCacheEnvironment& operator=(const ImageCacheEnvironment&) = delete;

    Application& application() { return application_; }
    ImageManager& cache() { return *application_.getImageManager(); }
    LoadingDevice& device() { return *device_; }
    const TempDir& dir() const { return dir_; }

    // The state and references of the name's entry at a level; false when it has none.
    bool entry(const std::string& name, int level, ImageManager::EntryInfo& info)
    {
        return cache().findEntry(cache().getKey(name, level), info);
    }
    // Copies a fixture picture of level 0 into the documents folder.
    std::string copyToDocuments(const std::string& fixture, const std::string& name)
    {
        std::string target = dir_.file(name);
        std::filesystem::copy_file(kRoot + "/resolution/2048x1536/" + fixture, target,
                                   std::filesystem::copy_options::overwrite_existing);
        return target;
    }
    // Waits up to `seconds` until every name is cached at level 0 in `state`.
    bool waitFor(const std::vector<std::string>& names, ImageEntryState state, double seconds = 10.0)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            bool all = true;
            for (const std::string& name : names) {
                ImageManager::EntryInfo info;
                if (!entry(name, 0, info) || info.state != state) {
                    all = false;
                    break;
                }
            }
            if (all)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

private:
    TempDir dir_;
    LoadingDevice* device_;
    Application application_;
};
