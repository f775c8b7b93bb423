/*
 * Drives the list of owned tutorials and moves their state to and from an XML save. Screen changes
 * and ticks go through the list in order, while save() and load() go through saveText() and
 * loadText(), which match tutorials by id. Tutorials must therefore be added before load(), as a
 * saved id that is not in the list is skipped. The write registry holds callbacks into this object
 * for retries and forced saves.
 */
#include "tutorial/TurorialMng.h"

#include "core/Device.h"
#include "core/XmlUtils.h"
#include "screens/ScreenServices.h"
#include "tutorial/ATutorial.h"
#include "utils/ofUtils.h"

#include <algorithm>

#include <tinyxml.h>

TurorialMng::TurorialMng()
{
    writes_ = WriteRegistry::add("tutorials", {[this](bool ending) { saveIfUnsaved(ending); }, [this] { save(); }});
}

TurorialMng::~TurorialMng()
{
    // Given up before the tutorials are deleted, because both callbacks capture `this` and save()
    // walks the list.
    writes_.reset();
    clear();
}

void TurorialMng::add(ATutorial* tutorial)
{
    if (tutorial == nullptr || std::find(tutorials_.begin(), tutorials_.end(), tutorial) != tutorials_.end())
        return;
    tutorials_.push_back(tutorial);
}

ATutorial* TurorialMng::findById(const std::string& id) const
{
    for (ATutorial* tutorial : tutorials_) {
        if (tutorial->getId() == id)
            return tutorial;
    }
    return nullptr;
}

void TurorialMng::update(const JTime& elapsed)
{
    // Indexed, with the size read anew at each step: a tutorial that adds another from its hook
    // would invalidate iterators. The added one is visited in the same pass.
    for (size_t i = 0; i < tutorials_.size(); ++i)
        tutorials_[i]->update(elapsed);
}

void TurorialMng::onLayoutChanged(const std::string& layout)
{
    for (size_t i = 0; i < tutorials_.size(); ++i) {
        if (tutorials_[i]->hasLayout(layout))
            tutorials_[i]->activate();
        else
            tutorials_[i]->deactivate();
    }
}

std::string TurorialMng::getSavePath()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getDocumentsPath(kSaveFile) : std::string();
}

std::string TurorialMng::saveText() const
{
    TiXmlDocument document;
    TiXmlElement* root = xmlAppendElement(&document, "Tutoruals");
    for (const ATutorial* tutorial : tutorials_)
        tutorial->save(xmlAppendElement(root, "Tutorial"));
    return xmlPrint(document);
}

void TurorialMng::save()
{
    const std::string path = getSavePath();
    Device* device = Device::instance();
    // The device replaces the file whole (temporary file, then rename).
    if (!path.empty() && device != nullptr)
        saveRetry_.record(path, device->writeFile(path, saveText()));
}

void TurorialMng::saveIfUnsaved(bool ending)
{
    if (saveRetry_.writeAgain(ending))
        save();
}

void TurorialMng::loadText(const std::string& text, const std::string& source)
{
    if (text.empty())
        return;
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, source)) {
        ofLog(OF_LOG_WARNING, "tutorials: %s is no tutorial save; nothing loaded", source.c_str());
        return;
    }
    for (const TiXmlElement* node = document.RootElement()->FirstChildElement("Tutorial"); node != nullptr;
         node = node->NextSiblingElement("Tutorial")) {
        // Only tutorials named in the text change; the others keep their present state, which is
        // why reload() resets first.
        if (ATutorial* tutorial = findById(xmlAttrString(node, "id", "")))
            tutorial->load(node);
    }
}

void TurorialMng::load()
{
    const std::string path = getSavePath();
    Device* device = Device::instance();
    std::string text;
    if (path.empty() || device == nullptr || !device->readFile(path, text))
        return;
    loadText(text, path);
}

void TurorialMng::reset()
{
    for (ATutorial* tutorial : tutorials_)
        tutorial->reset();
    ATutorial::resetActiveCount();
}

void TurorialMng::reload()
{
    reset();
    load();
}

void TurorialMng::clear()
{
    std::vector<ATutorial*> doomed;
    // The list is emptied before the first delete, so code run by a tutorial's destructor cannot
    // find a dangling pointer in it.
    doomed.swap(tutorials_);
    for (ATutorial* tutorial : doomed)
        delete tutorial;
    // A tutorial deleted while active leaves nothing active behind it.
    ATutorial::resetActiveCount();
}
