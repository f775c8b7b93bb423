/*
 * Holds four replaceable callbacks and forwards each toolkit request to the one installed for it.
 * Each callback sits in a function-local static, built on first use, so a setter may run even
 * during the static initialization of another file. An installed callback is run afresh on each
 * request and its answer is not kept here. Installing an empty function restores the unanswered
 * state.
 */
#include "ui/ToolkitServices.h"

#include <utility>

namespace toolkit_services {
namespace {

ImageCacheLookup& imageCacheLookup()
{
    static ImageCacheLookup lookup;
    return lookup;
}

ScreenNameLookup& screenNameLookup()
{
    static ScreenNameLookup lookup;
    return lookup;
}

std::function<MessageQueue*()>& messageQueueLookup()
{
    static std::function<MessageQueue*()> lookup;
    return lookup;
}

MessageBoxShower& messageBoxShower()
{
    static MessageBoxShower shower;
    return shower;
}

} // namespace

void setImageCacheLookup(ImageCacheLookup lookup)
{
    imageCacheLookup() = std::move(lookup);
}

ImageManager* imageCache()
{
    // Calling an empty std::function would throw std::bad_function_call, hence the test first.
    return imageCacheLookup() ? imageCacheLookup()() : nullptr;
}

void setScreenNameLookup(ScreenNameLookup lookup)
{
    screenNameLookup() = std::move(lookup);
}

std::string currentScreenName()
{
    return screenNameLookup() ? screenNameLookup()() : std::string();
}

void setMessageQueueLookup(std::function<MessageQueue*()> lookup)
{
    messageQueueLookup() = std::move(lookup);
}

MessageQueue* messageQueue()
{
    return messageQueueLookup() ? messageQueueLookup()() : nullptr;
}

void setMessageBoxShower(MessageBoxShower shower)
{
    messageBoxShower() = std::move(shower);
}

JMessageBox* showMessageBox(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                            const std::string& firstCaption, const std::string& secondCaption)
{
    return messageBoxShower() ? messageBoxShower()(delegate, tag, text, firstCaption, secondCaption) : nullptr;
}

} // namespace toolkit_services
