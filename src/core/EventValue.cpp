/*
 * Turns an event value into one line of text by its kind and keeps a process-wide table of text
 * functions for object classes. The setter stores or erases an entry under a mutex, while
 * `toString` and `hasObjectText` look a class up through `findObjectText`. The key is the type
 * that the value recorded when it was built from an object pointer.
 */
#include "core/EventValue.h"

#include "core/Json.h"

#include <cxxabi.h>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

namespace event_value_detail {

// Text forms by class. Registered at start-up and read by the trace on any
// thread that sends events.
std::mutex gObjectTextLock;

// Built on first use, so a static initialiser in another source file can already register a form.
// Callers hold `gObjectTextLock` while they touch the map.
std::map<std::type_index, std::function<std::string(const void*)>>& objectTexts()
{
    static std::map<std::type_index, std::function<std::string(const void*)>> texts;
    return texts;
}

// A copy of the form, so that it runs without the lock.
std::function<std::string(const void*)> findObjectText(const std::type_info& type)
{
    std::lock_guard<std::mutex> guard(gObjectTextLock);
    auto found = objectTexts().find(std::type_index(type));
    return found != objectTexts().end() ? found->second : nullptr;
}

} // namespace event_value_detail

void EventValue::setObjectTextFor(const std::type_info& type, ObjectText text)
{
    std::lock_guard<std::mutex> guard(event_value_detail::gObjectTextLock);
    if (text)
        event_value_detail::objectTexts()[std::type_index(type)] = std::move(text);
    else
        event_value_detail::objectTexts().erase(std::type_index(type));
}

bool EventValue::hasObjectText() const
{
    // The kind is tested first because `type_` is null for the other kinds.
    return kind_ == Kind::Object && event_value_detail::findObjectText(*type_) != nullptr;
}

std::string EventValue::toString() const
{
    switch (kind_) {
    case Kind::None:
        return std::string();
    case Kind::Text:
        return text_;
    case Kind::Integer:
        return std::to_string(integer_);
    case Kind::List: {
        std::string joined;
        for (size_t i = 0; i < list_->size(); ++i) {
            if (i)
                joined += ',';
            joined += (*list_)[i];
        }
        return joined;
    }
    case Kind::Json:
        return json_->toString(std::string());
    case Kind::Object: {
        // The lock is already released here, so a form may itself call `toString` or
        // `setObjectText` without deadlock.
        if (auto text = event_value_detail::findObjectText(*type_))
            return text(object_);
        int status = 0;
        // The demangler returns a buffer from malloc, hence `std::free` as the deleter. If it
        // fails, the mangled name is used.
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type_->name(), nullptr, nullptr, &status),
                                                    std::free);
        return status == 0 && name ? std::string(name.get()) : std::string(type_->name());
    }
    }
    return std::string();
}
