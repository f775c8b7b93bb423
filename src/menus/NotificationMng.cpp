/*
 * Owns the notification log in memory and mirrors it in a file. The constructor reads the file;
 * after that, each new entry, shown mark or counter reset writes the whole document again. The
 * outcome of a write is recorded in saveRetry_, which saveIfUnsaved later asks whether to write
 * once more. Entries stand in the order they were added, so the first unshown one is the oldest.
 */
#include "menus/NotificationMng.h"

#include "core/Device.h"
#include "core/XmlUtils.h"
#include "menus/NotificationInfo2.h"
#include "menus/NotificationInfo3.h"
#include "menus/NotificationInfo4.h"
#include "screens/ScreenServices.h"
#include "utils/ofUtils.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>

namespace notification_mng_detail {

// The log file's path; empty without a program.
std::string logPath()
{
    ScreenServices* services = ScreenServices::instance();
    return services != nullptr ? services->getDocumentsPath(NotificationMng::kFileName) : std::string();
}

// An empty entry of the kind an element names; null for other names.
NotificationInfo* makeEntry(const std::string& tag)
{
    // These names must match what each kind's getTagName returns, or saved entries would not be
    // read back.
    if (tag == "Notification")
        return new NotificationInfo();
    if (tag == "Notification2")
        return new NotificationInfo2();
    if (tag == "Notification3")
        return new NotificationInfo3();
    if (tag == "Notification4")
        return new NotificationInfo4();
    return nullptr;
}

} // namespace notification_mng_detail

NotificationMng::NotificationMng()
{
    // Read before registering, so that a registered callback cannot write a still empty log over
    // the file.
    load();
    writes_ = WriteRegistry::add("notification log",
                                 {[this](bool ending) { saveIfUnsaved(ending); }, [this] { save(); }});
}

NotificationMng::~NotificationMng()
{
    // The callbacks capture this object, so they are withdrawn before anything is torn down. The
    // save must come before the clear, or an empty log would be written.
    writes_.reset();
    unsubscribeAll();
    save();
    clear();
}

bool NotificationMng::onEvent(const Event& /*event*/)
{
    return false;
}

// Takes ownership of the entry. A pointer already in the log is ignored, since a second owner
// would delete it twice.
void NotificationMng::add(NotificationInfo* notification)
{
    if (notification == nullptr)
        return;
    for (const auto& entry : notifications_) {
        if (entry.get() == notification)
            return;
    }
    notifications_.emplace_back(notification);
    ++newInLog_;
    // Newest first: once three unshown entries are counted, the older ones
    // count as shown.
    int unshown = 0;
    // With a limit of 3 and five unshown entries A to E, E being the newest, E, D and C are
    // counted, then B and A are marked shown. Entries are only marked here, not removed.
    for (auto entry = notifications_.rbegin(); entry != notifications_.rend(); ++entry) {
        if (unshown >= kUnshownKept)
            (*entry)->setShown(true);
        else if (!(*entry)->isShown())
            ++unshown;
    }
    save();
}

NotificationInfo* NotificationMng::getFirstUnshown() const
{
    for (const auto& entry : notifications_) {
        if (!entry->isShown())
            return entry.get();
    }
    return nullptr;
}

void NotificationMng::markShown(const NotificationInfo* notification)
{
    auto found = std::find_if(notifications_.begin(), notifications_.end(),
                              [notification](const auto& entry) { return entry.get() == notification; });
    // The argument is only compared, not dereferenced, so a pointer to an entry no longer in the
    // log does nothing.
    if (notification == nullptr || found == notifications_.end())
        return;
    (*found)->setShown(true);
    save();
}

void NotificationMng::resetNewInLogCount()
{
    newInLog_ = 0;
    save();
}

void NotificationMng::save()
{
    const std::string path = notification_mng_detail::logPath();
    Device* device = Device::instance();
    if (path.empty() || device == nullptr)
        return;
    TiXmlDocument document;
    TiXmlElement* root = xmlAppendElement(&document, "Notifications");
    xmlAppendInt(xmlAppendElement(root, "NewInLogCount"), newInLog_);
    // The virtual save lets each entry append an element of its own kind, values included.
    for (const auto& entry : notifications_)
        entry->save(root);
    saveRetry_.record(path, device->writeFile(path, xmlPrint(document)));
}

void NotificationMng::saveIfUnsaved(bool ending)
{
    if (saveRetry_.writeAgain(ending))
        save();
}

void NotificationMng::load()
{
    // Emptied first, so that a missing or unreadable file does not leave the former entries in
    // place.
    clear();
    const std::string path = notification_mng_detail::logPath();
    Device* device = Device::instance();
    std::string text;
    if (path.empty() || device == nullptr || !device->readFile(path, text))
        return;
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, path)) {
        ofLog(OF_LOG_WARNING, "notification log: %s is no log file; the log starts empty", path.c_str());
        return;
    }
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        if (element->ValueStr() == "NewInLogCount") {
            newInLog_ = xmlTextInt(element, 0);
            continue;
        }
        // Elements with unknown names are passed over, and the next save leaves them out of the
        // file.
        if (NotificationInfo* entry = notification_mng_detail::makeEntry(element->ValueStr())) {
            entry->load(element);
            notifications_.emplace_back(entry);
        }
    }
}

void NotificationMng::reload()
{
    load();
}
