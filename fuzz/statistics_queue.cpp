// The readers of the social subsystem's outside input: the statistics queue
// file "statistics.xml" (what loads must write and load again the same, never
// more than the queue's limit), the Graph API's answers to the user-id query,
// the token exchange and a like check, and the Twitter answers (the sign-in's
// token answer, a friendship reply) with the composer's line wrapping. The
// first byte picks the reader.
#include "FuzzMapDevice.h"
#include "core/Device.h"
#include "platform/host/HostSocialLogin.h"
#include "platform/host/HostTwitter.h"
#include "platform/host/HostTwitterComposer.h"
#include "resources/HttpForm.h"
#include "resources/ofxHttpResponse.h"
#include "social/FBExtendListener.h"
#include "social/FBUserIdSaver.h"
#include "social/FaceBookHandler.h"
#include "social/StatisticsManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Files in memory: what the queue reads, and what it writes (the file itself
// or the unreadable one put aside).
class QueueDevice : public FuzzMapDevice {
public:
    bool readFile(const std::string& path, std::string& out) override { return readResource(path, out); }
    bool writeFile(const std::string& path, const std::string& data) override
    {
        files[path] = data;
        return true;
    }
};

void fuzzQueueFile(const std::string& text)
{
    // The process-wide device owns it from here.
    auto* device = new QueueDevice;
    Device::setInstance(device);
    device->files["statistics.xml"] = text;
    {
        StatisticsManager queue("statistics.xml", nullptr);
        const std::vector<HttpForm> forms = queue.queuedForms();
        if (forms.size() > StatisticsManager::kMaxForms)
            std::abort();
        // What was loaded is written and loads again the same.
        const std::string once = StatisticsManager::fileText(forms);
        device->files["statistics.xml"] = once;
        StatisticsManager again("statistics.xml", nullptr);
        if (StatisticsManager::fileText(again.queuedForms()) != once)
            std::abort();
    }
    Device::setInstance(nullptr);
}

void fuzzGraphReply(const std::string& text, int status)
{
    ofxHttpResponse response;
    response.status = status;
    response.responseBody = text;
    FBUserIdSaver::keep(std::make_unique<FBUserIdSaver>())->newResponse(response);
    FBUserIdSaver::keep(std::make_unique<FBExtendListener>())->newResponse(response);
    // A like check of a page object ends (and deletes its handler) on any answer.
    auto* handler = new FaceBookHandler;
    handler->setRequest(ShareInfo{"facebook", "", "", "https://x.example/page", "check_like", "", ""}, nullptr);
    handler->newResponse(response);
}

void fuzzTwitterReply(const std::string& text)
{
    std::string token, username;
    if (HostSocialLogin::parseTokenAnswer(text, token, username) && (token.empty() || username.size() > 256))
        std::abort();
    (void)HostTwitter::followedBy(text);
    auto measure = [](const std::string& line) { return static_cast<float>(line.size()); };
    for (const std::string& line : HostTwitterComposer::wrapLines(text, 12.0f, 4, measure)) {
        // Never wider than asked, except a line of one character.
        bool oneCharacter = true;
        for (size_t i = 1; i < line.size(); ++i)
            oneCharacter = oneCharacter && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80;
        if (line.size() > 12 && !oneCharacter)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        fuzzQueueFile(text);
        break;
    case 1:
        fuzzGraphReply(text, 200);
        break;
    case 2:
        fuzzGraphReply(text, 400 + data[0] % 100);
        break;
    default:
        fuzzTwitterReply(text);
        break;
    }
    return 0;
}
