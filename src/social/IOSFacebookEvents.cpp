/*
 * Sends each app event as one form post to the Graph API. The log methods only choose the event
 * name, value and parameter; send builds the address and queues the form, with eventList producing
 * the JSON. The application id is fixed at construction, while the Graph base is asked for on
 * every send.
 */
#include "social/IOSFacebookEvents.h"

#include "core/Json.h"
#include "core/StringUtils.h"
#include "platform/host/BundleInfo.h"
#include "resources/HttpForm.h"
#include "resources/ofxHttpUtils.h"
#include "social/FaceBookHandler.h"

#include <utility>

namespace iosfacebookevents_detail {

const char* const kContentId = "fb_content_id";

std::string bundleAppId()
{
    std::shared_ptr<const BundleInfo> bundle = BundleInfo::main();
    // Without a bundle the id is empty, and send then drops every event.
    return bundle != nullptr ? bundle->getString("FacebookAppID") : std::string();
}

} // namespace iosfacebookevents_detail

using namespace iosfacebookevents_detail;

IOSFacebookEvents::IOSFacebookEvents() : appId_(bundleAppId()) {}

IOSFacebookEvents::IOSFacebookEvents(std::string appId) : appId_(std::move(appId)) {}

std::string IOSFacebookEvents::eventList(const std::string& eventName, bool withValue, double value,
                                         const std::string& parameter, const std::string& parameterValue)
{
    Json json("[]");
    // The service takes a list, so even a single event is wrapped in an array.
    JsonNode event = json.root().add(std::string(), JSON_OBJECT);
    event.add("_eventName", JSON_STRING).setString(eventName);
    // The value is left out altogether when unused, so an event without a value differs from one
    // with value 0.
    if (withValue)
        event.add("_valueToSum", JSON_FLOAT).setFloat(static_cast<float>(value));
    if (!parameter.empty())
        event.add(parameter, JSON_STRING).setString(parameterValue);
    return json.root().toString(std::string());
}

void IOSFacebookEvents::send(const std::string& eventName, bool withValue, double value, const std::string& parameter,
                             const std::string& parameterValue)
{
    const std::string base = FaceBookHandler::graphBase();
    // Both parts are needed for the address; the event is dropped here, not kept for later.
    if (base.empty() || appId_.empty())
        return;
    HttpForm form;
    form.method = HttpForm::kFieldsInPostBody;
    form.action = base + urlEncode(appId_) + "/activities";
    // Answers come back to this object, whose handlers are empty, so a failed event is not sent
    // again from here.
    form.listener = this;
    form.addFormField("event", "CUSTOM_APP_EVENTS");
    // The JSON is encoded because its quotes, braces and any "&" in a name have special meaning or
    // are not allowed in a form body.
    form.addFormField("custom_events", urlEncode(eventList(eventName, withValue, value, parameter, parameterValue)));
    httpUtils.addForm(form);
}

void IOSFacebookEvents::logTutorialCompleted()
{
    send("fb_mobile_tutorial_completion", false, 0.0, std::string(), std::string());
}

void IOSFacebookEvents::logPurchase(const std::string& productId, float value)
{
    send("fb_mobile_purchase", true, value, kContentId, productId);
}

void IOSFacebookEvents::logAddedToWishlist(const std::string& productId, float value)
{
    send("fb_mobile_add_to_wishlist", true, value, kContentId, productId);
}

void IOSFacebookEvents::logRegistrationCompleted()
{
    send("fb_mobile_complete_registration", false, 0.0, std::string(), std::string());
}

void IOSFacebookEvents::logAddedToCart(const std::string& itemName, float value)
{
    send("fb_mobile_add_to_cart", true, value, kContentId, itemName);
}

void IOSFacebookEvents::logContentViewed(const std::string& text, const std::string& kind, uint32_t amount)
{
    // The amount is divided by 200 as a double, so 150 gives 0.75 instead of being cut to 0. Text
    // and kind share one parameter, as in "name:video".
    send("fb_mobile_content_view", true, static_cast<double>(amount) / 200.0, kContentId, text + ":" + kind);
}

void IOSFacebookEvents::logSearched()
{
    send("fb_mobile_search", false, 0.0, std::string(), std::string());
}

void IOSFacebookEvents::logLevelAchieved(int elements)
{
    // The value is always 10; the element count travels in the content id, as in "20 elements".
    send("fb_mobile_level_achieved", true, 10.0, kContentId, std::to_string(elements) + " elements");
}

void IOSFacebookEvents::activateApp()
{
    send("fb_mobile_activate_app", false, 0.0, std::string(), std::string());
}

void IOSFacebookEvents::logNamedEvent(const std::string& name, const std::string& user)
{
    // Here the caller's name is the event name itself, and the user goes under "user" instead of
    // the content id.
    send(name, false, 0.0, "user", user);
}
