/*
 * Turns platform touches into the application's single-touch or multi-touch calls. Positions are
 * stored by key first; touchMap_ then ties a key to its id, slots_ is the reverse table, and the
 * number of bound fingers picks the kind of call. A second finger cancels the single touch before
 * the multi-touch starts, and lifting one finger of a group sends the others through began again.
 */
#include "VTTouchManager.h"

#include "ofAppiPhoneWindow.h"

VTTouchManager::VTTouchManager(float retinaScale, ofxiPhoneApp* receiver)
    : retinaScale_(retinaScale), receiver_(receiver), slots_(kSlots, -1)
{
}

// The cast gives null when no application is set or it is not an ofxiPhoneApp, so callers test the
// result.
ofxiPhoneApp* VTTouchManager::receiver() const
{
    return receiver_ != nullptr ? receiver_ : dynamic_cast<ofxiPhoneApp*>(ofGetAppPtr());
}

// A key already bound keeps its id; a new one takes the lowest empty slot, so with 0 and 2 taken
// it gets 1. When all 20 are taken, kSlots comes back and nothing is bound.
unsigned VTTouchManager::bindTouch(int64_t key, BindingMap& map, SlotTable& slots) const
{
    auto found = map.find(key);
    if (found != map.end())
        return found->second;
    for (unsigned i = 0; i < kSlots; ++i) {
        if (slots[i] == -1) {
            slots[i] = key;
            map[key] = i;
            return i;
        }
    }
    return kSlots;
}

ofTouchEventArgs VTTouchManager::toSingle(int64_t key, unsigned id) const
{
    ofTouchEventArgs args;
    args.id = static_cast<int>(id);
    auto found = positions_.find(key);
    if (found != positions_.end()) {
        args.x = found->second.x * retinaScale_;
        args.y = found->second.y * retinaScale_;
    }
    return args;
}

ofTouchMap VTTouchManager::toMulti(const BindingMap& map) const
{
    ofTouchMap touches;
    for (const auto& entry : map)
        touches[static_cast<int>(entry.second)] = toSingle(entry.first, entry.second);
    return touches;
}

void VTTouchManager::remember(const std::vector<HostTouch>& touches)
{
    for (const HostTouch& t : touches)
        positions_[t.key] = t;
}

void VTTouchManager::touchesBegan(const std::vector<HostTouch>& touches)
{
    remember(touches);
    std::vector<int64_t> keys;
    for (const HostTouch& t : touches)
        keys.push_back(t.key);
    began(keys);
}

void VTTouchManager::began(const std::vector<int64_t>& keys)
{
    // Binding works on copies, so touchMap_ still holds the earlier state when the single touch is
    // cancelled below.
    BindingMap map = touchMap_;
    SlotTable slots = slots_;
    size_t before = map.size();
    for (int64_t key : keys)
        bindTouch(key, map, slots);
    size_t after = map.size();
    ofxiPhoneApp* app = receiver();
    if (app != nullptr) {
        // From 0 to 1 finger gives touchDown; from 1 to 2 gives touchCancelled, then
        // multiTouchDown with both; from 0 to 2 goes straight to multiTouchDown. A repeated key
        // with one finger bound gives no call.
        if (before == 0 && after == 1) {
            ofTouchEventArgs args = toSingle(map.begin()->first, map.begin()->second);
            app->touchDown(args);
        } else if (after >= 2) {
            if (before == 1) {
                ofTouchEventArgs args = toSingle(touchMap_.begin()->first, touchMap_.begin()->second);
                app->touchCancelled(args);
            }
            ofTouchMap all = toMulti(map);
            app->multiTouchDown(all);
        }
    }
    touchMap_ = map;
    slots_ = slots;
}

void VTTouchManager::touchesMoved(const std::vector<HostTouch>& touches)
{
    remember(touches);
    ofxiPhoneApp* app = receiver();
    if (app == nullptr || touchMap_.empty())
        return;
    if (touchMap_.size() == 1) {
        ofTouchEventArgs args = toSingle(touchMap_.begin()->first, touchMap_.begin()->second);
        app->touchMoved(args);
    } else {
        ofTouchMap all = toMulti(touchMap_);
        app->multiTouchMoved(all);
    }
}

void VTTouchManager::touchesEnded(const std::vector<HostTouch>& touches)
{
    remember(touches);
    ofxiPhoneApp* app = receiver();
    if (touchMap_.empty())
        return;
    if (touchMap_.size() == 1) {
        ofTouchEventArgs args = releaseSingle();
        if (app != nullptr)
            app->touchUp(args);
        return;
    }
    // Taken before anything is unbound, so the application gets the lifted fingers together with
    // those still down.
    ofTouchMap all = toMulti(touchMap_);
    if (app != nullptr)
        app->multiTouchUp(all);
    for (const HostTouch& t : touches) {
        auto found = touchMap_.find(t.key);
        if (found == touchMap_.end())
            continue;
        slots_[found->second] = -1;
        touchMap_.erase(found);
        positions_.erase(t.key);
    }
    if (!touchMap_.empty()) {
        std::vector<int64_t> remaining;
        for (const auto& entry : touchMap_)
            remaining.push_back(entry.first);
        // With the tables empty, began sees a new gesture and numbers the remaining fingers from 0
        // in key order. If ids 0, 1 and 2 were down and 0 lifts, the other two become 0 and 1 and
        // are reported by multiTouchDown; a lone finger gets touchDown.
        touchMap_.clear();
        slots_.assign(kSlots, -1);
        began(remaining);
    }
}

void VTTouchManager::touchesCancelled(const std::vector<HostTouch>& touches)
{
    remember(touches);
    ofxiPhoneApp* app = receiver();
    if (touchMap_.empty())
        return;
    if (touchMap_.size() == 1) {
        ofTouchEventArgs args = releaseSingle();
        if (app != nullptr)
            app->touchCancelled(args);
        return;
    }
    // A cancel ends the whole group, whichever fingers it names. The record comes first because
    // unbindAll also clears the positions it is built from.
    ofTouchMap all = toMulti(touchMap_);
    unbindAll();
    if (app != nullptr)
        app->multiTouchCancelled(all);
}

ofTouchEventArgs VTTouchManager::releaseSingle()
{
    // Callers make sure a finger is bound. The copy must precede unbindAll, or the position would
    // be lost.
    ofTouchEventArgs args = toSingle(touchMap_.begin()->first, touchMap_.begin()->second);
    unbindAll();
    return args;
}

void VTTouchManager::unbindAll()
{
    touchMap_.clear();
    slots_.assign(kSlots, -1);
    positions_.clear();
}
