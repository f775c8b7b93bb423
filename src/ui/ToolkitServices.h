#pragma once

#include <cstdint>
#include <functional>
#include <string>

class DialogDelegate;
class ImageManager;
class JMessageBox;
class MessageQueue;

// What toolkit widgets ask of the program above them. The toolkit includes
// nothing above its own layer: the application installs these answers when it
// is made and takes them back when it goes. Without an answer installed the
// image cache and the box are null and the screen name is empty. Main thread
// only.
namespace toolkit_services {

using ImageCacheLookup = std::function<ImageManager*()>;
using ScreenNameLookup = std::function<std::string()>;
// Queues a message box: delegate, tag, text, first and second caption.
using MessageBoxShower = std::function<JMessageBox*(DialogDelegate*, uint64_t, const std::string&,
                                                    const std::string&, const std::string&)>;

void setImageCacheLookup(ImageCacheLookup lookup);
// The running program's image cache.
ImageManager* imageCache();

void setScreenNameLookup(ScreenNameLookup lookup);
// The name under which the current screen was registered.
std::string currentScreenName();

void setMessageQueueLookup(std::function<MessageQueue*()> lookup);
// The running program's named message lists; null without a program.
MessageQueue* messageQueue();

void setMessageBoxShower(MessageBoxShower shower);
// A message box with the texts queued over every screen; null when none can be shown.
JMessageBox* showMessageBox(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                            const std::string& firstCaption, const std::string& secondCaption);

} // namespace toolkit_services
