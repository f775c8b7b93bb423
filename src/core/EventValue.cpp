#include "core/EventValue.h"

#include "core/Json.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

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
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type_->name(), nullptr, nullptr, &status),
                                                    std::free);
        return status == 0 && name ? std::string(name.get()) : std::string(type_->name());
    }
    }
    return std::string();
}
