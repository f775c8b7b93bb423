#pragma once

#include "core/Trackable.h"

#include <memory>

// A non-owning link to a Trackable object (or to one of its interfaces) that can
// outlive the current call: `get` gives the pointer while the object lives and
// null once its destruction has begun. Main thread only.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    // T must have Trackable among its bases (virtually, for interfaces).
    WeakRef(T* object) { reset(object); }

    void reset(T* object = nullptr)
    {
        object_ = object;
        if (object != nullptr)
            token_ = object->livenessToken();
        else
            token_.reset();
    }

    T* get() const { return token_ && *token_ ? object_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Whether this names `object`, alive or not (for finding a link in a list).
    bool refersTo(const T* object) const { return object_ == object && token_ != nullptr; }

private:
    T* object_ = nullptr;
    std::shared_ptr<const bool> token_;
};
