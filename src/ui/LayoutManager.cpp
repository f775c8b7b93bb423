/*
 * Turns the layouts file into registry entries, builds screens from them on demand and counts
 * their uses. loadLayouts reads the text and hands it to loadLayoutsText, which fills registry_;
 * acquireLayout looks in loaded_ first and goes to the registry only on a miss. A screen leaves
 * loaded_ either deleted at once, when its count is 0, or through retired_, where it waits for
 * deleteRetired. After an aspect change the registry is empty too, so the layouts must be loaded
 * again before a name can be acquired.
 */
#include "ui/LayoutManager.h"

#include "core/Device.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/Factory.h"
#include "core/PathUtils.h"
#include "core/XmlUtils.h"
#include "ui/Layout.h"
#include "ui/WidgetServices.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

const std::string LayoutManager::kMainMenu = "MainMenu";
const std::string LayoutManager::kOptions = "Options";
const std::string LayoutManager::kCredits = "Credits";

LayoutManager::~LayoutManager()
{
    // Use counts are ignored here, so a pointer got from acquireLayout must not outlive the
    // manager.
    for (auto& [name, entry] : loaded_)
        delete entry.layout;
    loaded_.clear();
    deleteRetired();
}

void LayoutManager::loadLayouts(const std::string& fileName)
{
    WidgetServices* services = WidgetServices::instance();
    std::string path = services != nullptr ? services->getAspectPath(fileName) : fileName;
    Device* device = Device::instance();
    std::string text;
    if (device == nullptr || !device->readResource(path, text)) {
        ofLog(OF_LOG_ERROR, "layouts: cannot read %s", path.c_str());
        return;
    }
    loadLayoutsText(text, path);
}

bool LayoutManager::loadLayoutsText(const std::string& text, const std::string& fileName)
{
    TiXmlDocument document;
    const TiXmlElement* root = xmlParseDocument(document, text, fileName) ? document.RootElement() : nullptr;
    if (root == nullptr || root->ValueStr() != "Layouts") {
        ofLog(OF_LOG_ERROR, "layouts: %s is not a layouts file; no screens", fileName.c_str());
        return false;
    }
    const char* aspect = root->Attribute("aspect");
    // A missing "aspect" counts as landscape; a value other than "landscape" clears the flag.
    landscape_ = aspect == nullptr || std::string(aspect) == "landscape";
    for (const TiXmlElement* element = root->FirstChildElement("Layout"); element != nullptr;
         element = element->NextSiblingElement("Layout")) {
        const char* name = element->Attribute("name");
        const char* xml = element->Attribute("xml");
        const char* className = element->Attribute("class");
        std::string xmlFile = xml != nullptr ? xml : "";
        // Only the offending entry is skipped; the loop goes on with the next. An empty path
        // passes, so a screen may be registered without a file.
        if (!xmlFile.empty() && !isContainedRelativePath(xmlFile)) {
            ofLog(OF_LOG_ERROR, "layouts: the file of %s leaves the layout folder; refused",
                  name != nullptr ? name : "");
            continue;
        }
        registerLayout(name != nullptr ? name : "", xmlFile, className != nullptr ? className : "Layout");
    }
    return true;
}

void LayoutManager::registerLayout(const std::string& name, const std::string& xmlFile, const std::string& className)
{
    if (name.empty())
        return;
    // emplace leaves an existing entry alone, so loading a second file cannot redefine a name
    // until the registry has been cleared.
    registry_.emplace(name, Registration{className, xmlFile});
}

Layout* LayoutManager::acquireLayout(const std::string& name)
{
    auto found = loaded_.find(name);
    if (found == loaded_.end()) {
        Layout* layout = createLayout(name);
        if (layout == nullptr)
            return nullptr;
        // Entered with 0 uses because the increment below serves both paths: the first acquire
        // gives 1, the second 2.
        found = loaded_.emplace(name, Loaded{layout, 0}).first;
    }
    ++found->second.uses;
    return found->second.layout;
}

Layout* LayoutManager::findLayout(const std::string& name) const
{
    auto found = loaded_.find(name);
    // A cached screen with 0 uses is hidden here, though acquireLayout would still hand out that
    // same object until a purge.
    if (found == loaded_.end() || found->second.uses == 0)
        return nullptr;
    return found->second.layout;
}

int LayoutManager::releaseLayout(const std::string& name)
{
    // The count is unsigned, so the test against 0 keeps it from wrapping to a huge value that no
    // purge would treat as unused. The screen itself stays cached.
    auto found = loaded_.find(name);
    if (found != loaded_.end() && found->second.uses > 0)
        --found->second.uses;
    return 0;
}

// The caller must have taken the entry out of loaded_ first, or the map would keep a pointer to a
// deleted screen.
void LayoutManager::dispose(const Loaded& entry)
{
    if (entry.uses == 0)
        delete entry.layout;
    else
        retired_.push_back(entry.layout);
}

void LayoutManager::purgeUnusedLayouts()
{
    for (auto it = loaded_.begin(); it != loaded_.end();) {
        if (it->second.uses == 0) {
            // The entry is erased before the delete, so code run by the destructor cannot find the
            // dying screen by name.
            Layout* layout = it->second.layout;
            it = loaded_.erase(it);
            delete layout;
        } else {
            ++it;
        }
    }
}

void LayoutManager::purgeAllExcept(const Widget* keep)
{
    for (auto it = loaded_.begin(); it != loaded_.end();) {
        // A null `keep` matches no entry, so the whole cache is emptied.
        if (static_cast<const Widget*>(it->second.layout) == keep) {
            ++it;
            continue;
        }
        // Copied because erase destroys the map's own entry, and dispose still needs the pointer
        // and count.
        Loaded entry = it->second;
        it = loaded_.erase(it);
        dispose(entry);
    }
}

void LayoutManager::deleteRetired()
{
    // Deleting a screen (or its disappear hooks) may run code that retires more.
    while (!retired_.empty()) {
        // Swapping leaves retired_ empty, so a screen retired during the deletions cannot disturb
        // the loop over the batch; the outer loop takes it in its next round.
        std::vector<Layout*> batch;
        batch.swap(retired_);
        for (Layout* layout : batch) {
            // A screen still in use gets the disappear hooks a switch away
            // from it would have run; one that has disappeared goes silently.
            layout->finishDisappearing();
            delete layout;
        }
    }
}

bool LayoutManager::onEvent(const Event& event)
{
    if (event.name != kSystemAspectChangingEvent)
        return false;
    // The hooks run while the screens are still cached and registered, so code they call can look
    // them up.
    for (auto& [name, entry] : loaded_) {
        entry.layout->willDisappear();
        entry.layout->didDisappear();
    }
    // Both maps are emptied before the first disposal. A screen with 0 uses is then deleted now,
    // one with 2 uses waits in retired_.
    std::map<std::string, Loaded> loaded;
    loaded.swap(loaded_);
    registry_.clear();
    for (auto& [name, entry] : loaded)
        dispose(entry);
    return false;
}

Layout* LayoutManager::createLayout(const std::string& name) const
{
    auto found = registry_.find(name);
    if (found == registry_.end())
        return nullptr;
    // The result is neither cached nor counted here and belongs to the caller.
    Layout* layout = createByClass(found->second.className);
    layout->setLayoutName(name);
    layout->setXmlFile(found->second.xmlFile);
    return layout;
}

Layout* LayoutManager::createByClass(const std::string& className)
{
    // An unknown class, or one that is not a Layout, falls back to a plain screen, so createLayout
    // needs no null check.
    if (Layout* layout = im::Factory::create<Layout>(className))
        return layout;
    return new Layout;
}
