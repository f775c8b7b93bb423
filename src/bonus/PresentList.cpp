/*
 * Keeps one process-wide list of presents, built from the bundle's XML on first use. The holder is
 * a function's static pointer, so that a reset can drop the list and the next access builds it
 * anew.
 */
#include "bonus/PresentList.h"

#include "core/Device.h"
#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"

#include <memory>

#include <tinyxml.h>

namespace {

std::unique_ptr<PresentList>& loaded()
{
    static std::unique_ptr<PresentList> list;
    return list;
}

} // namespace

PresentList& PresentList::instance()
{
    std::unique_ptr<PresentList>& list = loaded();
    if (list == nullptr) {
        // Stored before the file is read: after a failed read the empty list stays, and later
        // calls do not try the file again.
        list = std::make_unique<PresentList>();
        std::string text;
        Device* device = Device::instance();
        if (device != nullptr && device->readFile(ScreenServices::dataPath(kPresentFile), text))
            list->loadFromText(text);
    }
    return *list;
}

void PresentList::reset()
{
    // References got from `instance` before this dangle afterwards.
    loaded().reset();
}

bool PresentList::loadFromText(const std::string& text)
{
    // Cleared before parsing, so a text that fails leaves no presents of an earlier load.
    presents_.clear();
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, kPresentFile))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr)
        return false;
    for (const TiXmlElement* element = root->FirstChildElement("present"); element != nullptr;
         element = element->NextSiblingElement("present")) {
        PresentInfo present;
        present.load(element);
        presents_.push_back(std::move(present));
    }
    return true;
}
