/*
 * Hands out message boxes from a free pool, building one only when no free box has the wanted
 * layout file. spawn moves a box from free_ to inUse_, and release moves it back under the box's
 * own file name. Both drop a file's set once it is empty.
 */
#include "ui/JMessageBoxManager.h"

#include "ui/JMessageBox.h"

#include <vector>

JMessageBoxManager::JMessageBoxManager() = default;

JMessageBoxManager::~JMessageBoxManager()
{
    deleteAll(inUse_);
    deleteAll(free_);
}

JMessageBox* JMessageBoxManager::spawn(const std::string& layoutFile)
{
    JMessageBox* box = nullptr;
    auto found = free_.find(layoutFile);
    if (found != free_.end() && !found->second.empty()) {
        box = *found->second.begin();
        found->second.erase(found->second.begin());
        if (found->second.empty())
            free_.erase(found);
    } else {
        box = new JMessageBox(layoutFile);
        box->setPool(this);
    }
    inUse_[layoutFile].insert(box);
    box->setDialogId(std::string());
    return box;
}

void JMessageBoxManager::release(JMessageBox* box)
{
    if (box == nullptr)
        return;
    auto found = inUse_.find(box->getLayoutFile());
    // The erase count doubles as the membership test: a second release of the same box erases
    // nothing and stops here, before free_ is touched.
    if (found == inUse_.end() || found->second.erase(box) == 0)
        return;
    if (found->second.empty())
        inUse_.erase(found);
    free_[box->getLayoutFile()].insert(box);
}

void JMessageBoxManager::deleteAll(PoolMap& pool)
{
    // Taken out first: nothing a box does while it is destroyed finds it here.
    std::vector<JMessageBox*> boxes;
    for (const auto& [name, set] : pool)
        boxes.insert(boxes.end(), set.begin(), set.end());
    pool.clear();
    for (JMessageBox* box : boxes)
        delete box;
}
