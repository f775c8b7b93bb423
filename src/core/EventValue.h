#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

class Json;

// The sender or data of an event: a small tagged value. A listener asks for the
// kind it expects; any other kind answers null or the given default.
//
// Texts, lists, documents and objects are not owned: they must outlive the
// delivery (a temporary passed to `sendNamedEvent` does).
class EventValue {
public:
    enum class Kind { None, Text, Integer, List, Json, Object };

    EventValue() = default;
    // A C text; null makes an empty value.
    EventValue(const char* text) : kind_(text ? Kind::Text : Kind::None), text_(text) {}
    EventValue(const std::string& text) : kind_(Kind::Text), text_(text.c_str()) {}
    EventValue(std::nullptr_t) {}
    template <std::integral T>
    EventValue(T value) : kind_(Kind::Integer), integer_(static_cast<int64_t>(value))
    {
    }
    EventValue(const std::vector<std::string>& list) : kind_(Kind::List), list_(&list) {}
    // A document; null makes an empty value.
    EventValue(Json* json) : kind_(json ? Kind::Json : Kind::None), json_(json) {}
    // An object of class T, read back only through `object<T>()` with the same T:
    // senders pass the class that the event's listeners ask for.
    template <class T>
        requires std::is_class_v<T>
    EventValue(T* object)
    {
        if (object) {
            kind_ = Kind::Object;
            object_ = const_cast<void*>(static_cast<const void*>(object));
            type_ = &typeid(std::remove_cv_t<T>);
        }
    }

    Kind kind() const { return kind_; }
    bool isNone() const { return kind_ == Kind::None; }

    const char* text() const { return kind_ == Kind::Text ? text_ : nullptr; }
    int64_t integer(int64_t fallback = 0) const { return kind_ == Kind::Integer ? integer_ : fallback; }
    const std::vector<std::string>* list() const { return kind_ == Kind::List ? list_ : nullptr; }
    Json* json() const { return kind_ == Kind::Json ? json_ : nullptr; }
    template <class T>
    T* object() const
    {
        if (kind_ != Kind::Object || *type_ != typeid(std::remove_cv_t<T>))
            return nullptr;
        return static_cast<T*>(object_);
    }

    // One line for the trace: nothing for none, the text, the decimal number, the
    // list joined by ",", the document on one line, or the object's text form
    // (its class name when its class has none).
    std::string toString() const;

    // Whether the value is an object whose class has a text form.
    bool hasObjectText() const;
    // Whether both values are objects at the same address.
    bool isSameObject(const EventValue& other) const
    {
        return kind_ == Kind::Object && other.kind_ == Kind::Object && object_ == other.object_;
    }

    // Gives objects of class T (exactly T, as senders pass it) a one-line text
    // form for the trace. A later call replaces the earlier form; null removes it.
    template <class T>
        requires std::is_class_v<T>
    static void setObjectText(std::string (*text)(const T& object))
    {
        if (text == nullptr) {
            setObjectTextFor(typeid(T), nullptr);
            return;
        }
        setObjectTextFor(typeid(T), [text](const void* object) { return text(*static_cast<const T*>(object)); });
    }

private:
    using ObjectText = std::function<std::string(const void* object)>;
    static void setObjectTextFor(const std::type_info& type, ObjectText text);

    Kind kind_ = Kind::None;
    union {
        const char* text_ = nullptr;
        int64_t integer_;
        const std::vector<std::string>* list_;
        Json* json_;
        void* object_;
    };
    const std::type_info* type_ = nullptr;
};
