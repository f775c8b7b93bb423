#include "bonus/Rewarder.h"

#include "core/Config.h"
#include "core/Json.h"
#include "screens/ScreenServices.h"

void Rewarder::load()
{
    Config* config = ScreenServices::config();
    Json document(config != nullptr ? config->getString(configKey_) : std::string());
    if (document.isEmpty())
        return;
    JsonNode active = document.get("active");
    active_ = !active.isNull() && active.type() == JSON_BOOL && active.asBool();
    JsonNode amount = document.get("amount");
    amount_ = !amount.isNull() && amount.type() == JSON_INT ? amount.asInt() : 0;
    JsonNode temp = document.get("temp");
    temp_ = !temp.isNull() && temp.type() == JSON_INT ? temp.asInt() : 0;
}

void Rewarder::save()
{
    Json document("{}");
    document.add("active", JSON_BOOL).setBool(active_);
    document.add("amount", JSON_INT).setInt(amount_);
    document.add("temp", JSON_INT).setInt(temp_);
    if (Config* config = ScreenServices::config())
        config->setString(configKey_, document.toString(std::string()));
}

void Rewarder::reset()
{
    configKey_.clear();
    active_ = false;
    amount_ = 0;
    temp_ = 0;
}
