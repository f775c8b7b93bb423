/*
 * Gives the answers a bonus handler falls back on when it overrides nothing: available, no pack,
 * placeholder texts.
 */
#include "bonus/BonusHandler.h"

#include "bonus/BonusPack.h"
#include "core/Json.h"

// Defined where BonusPack is a complete type, which the unique_ptr member needs to delete it.
BonusHandler::~BonusHandler() = default;

void BonusHandler::load(Json& /*description*/) {}

bool BonusHandler::isAvailable()
{
    return true;
}

BonusPack* BonusHandler::getBonusPack(bool /*flag*/)
{
    return nullptr;
}

std::string BonusHandler::getButtonText()
{
    return "custom";
}

std::string BonusHandler::getDescription()
{
    return "custom";
}

std::string BonusHandler::getAction()
{
    return "custom";
}

std::string BonusHandler::getMessageBoxText()
{
    return "custom";
}

std::string BonusHandler::getIcon()
{
    return std::string();
}

void BonusHandler::onAction(const std::string& /*key*/) {}

void BonusHandler::check(const std::string& key, CheckResult result)
{
    // An empty callback is skipped; otherwise it runs before check returns.
    if (result)
        result(key, -1, std::string(), this);
}
