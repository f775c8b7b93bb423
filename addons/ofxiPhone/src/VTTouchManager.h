#pragma once

#include "events/ofTouchEventArgs.h"
#include "ofxiPhoneApp.h"

#include <cstdint>
#include <map>
#include <vector>

// One platform touch: its identity while the finger is down and its position
// in the view, in points.
struct HostTouch {
    int64_t key = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// Numbers the fingers on the GL view (ids 0..19, kept while a finger is down)
// and drives the application's single-touch operations while one finger is
// bound and its multi-touch operations while two or more are. Positions reach
// the application in pixels (points × retina scale).
class VTTouchManager {
public:
    static const unsigned kSlots = 20;

    // The receiver defaults to the application the runner drives.
    explicit VTTouchManager(float retinaScale, ofxiPhoneApp* receiver = nullptr);

    void touchesBegan(const std::vector<HostTouch>& touches);
    void touchesMoved(const std::vector<HostTouch>& touches);
    void touchesEnded(const std::vector<HostTouch>& touches);
    void touchesCancelled(const std::vector<HostTouch>& touches);

    size_t boundCount() const { return touchMap_.size(); }

private:
    using BindingMap = std::map<int64_t, unsigned>;
    using SlotTable = std::vector<int64_t>; // -1: empty

    unsigned bindTouch(int64_t key, BindingMap& map, SlotTable& slots) const;
    ofTouchEventArgs toSingle(int64_t key, unsigned id) const;
    ofTouchMap toMulti(const BindingMap& map) const;
    void remember(const std::vector<HostTouch>& touches);
    void began(const std::vector<int64_t>& keys);
    void unbindAll();
    // The record of the one bound touch, which is then released.
    ofTouchEventArgs releaseSingle();
    ofxiPhoneApp* receiver() const;

    float retinaScale_;
    ofxiPhoneApp* receiver_;
    SlotTable slots_;
    BindingMap touchMap_;
    std::map<int64_t, HostTouch> positions_;
};
