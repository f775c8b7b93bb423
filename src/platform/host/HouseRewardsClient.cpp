/*
 * Keeps a player's points in a JSON file, credits achievements from a catalogue and shows a page
 * of rewards. Each credit or query goes through readAccount, which takes the file afresh unless
 * memory holds something still unwritten, and writeAccount replaces the whole file and updates
 * memory with it. Nothing is credited, queried or shown until initialise has been given a key.
 * Callbacks to the game go through the main thread queue, and those that need the client hold a
 * weak pointer to self_, which the destructor nulls.
 */
#include "platform/host/HouseRewardsClient.h"

#include "core/Json.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HouseAdPanel.h"
#include "platform/host/HouseRewardsPage.h"
#include "platform/host/MainThreadQueue.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

HouseRewardsClient::HouseRewardsClient(const std::string& catalogueText, std::string accountPath)
    : accountPath_(std::move(accountPath)), self_(std::make_shared<HouseRewardsClient*>(this))
{
    Json document(catalogueText);
    JsonNode rewards = document.get("rewards");
    for (int i = 0; rewards.isArray() && i < rewards.childCount(); ++i)
        rewards_.push_back(rewards.at(i).asString());
    JsonNode achievements = document.get("achievements");
    // Negative points become 0, which also keeps the subtraction in reportAchievement from
    // overflowing.
    for (JsonNode item = achievements.isObject() ? achievements.firstChild() : JsonNode(); !item.isNull();
         item.next())
        achievements_.emplace_back(item.name(), std::max(item.asInt(), 0));
    if (!accountPath_.empty())
        writes_ = WriteRegistry::add("house rewards", {[this](bool ending) { saveIfUnsaved(ending); },
                                                       [this] {
                                                           // With no account held, writing would replace the
                                                           // file's points with an empty account.
                                                           if (held_)
                                                               writeAccount(account_);
                                                       }});
}

HouseRewardsClient::~HouseRewardsClient()
{
    // The registered callbacks capture this, so they go first; self_ is nulled before the page
    // finishes, so that its callback finds no client.
    writes_.reset();
    *self_ = nullptr;
    if (HouseAdPanel::isOnOverlay(page_))
        page_->finish();
}

void HouseRewardsClient::initialise(const std::string& key, std::function<void(bool)> started)
{
    // An empty key disables the client. The result is copied into the posted call, which doesn't
    // touch the client and so needs no check that it still exists.
    enabled_ = !key.empty();
    const bool ok = enabled_;
    MainThreadQueue::instance().post([started, ok] {
        if (started)
            started(ok);
    });
}

HouseRewardsClient::Account HouseRewardsClient::readAccount() const
{
    Account account;
    std::string text;
    // What could not be written, or a file gone under the running game,
    // stands as memory holds it.
    if (unsaved_ || accountPath_.empty() || !HostFiles::readAll(accountPath_, text))
        return held_ ? account_ : account;
    Json document(text);
    // Once the file has been read, the old copy no longer stands for it; the new one does only
    // after the text has parsed.
    held_ = false;
    if (document.isEmpty()) {
        ofLog(OF_LOG_WARNING, "house rewards: %s is not JSON; the account starts again", accountPath_.c_str());
        return account;
    }
    // Points are kept as text, so the full 64-bit range survives. Text without a leading number
    // gives 0, and so does a negative one.
    account.points = std::max<int64_t>(std::strtoll(document.get("points").asString().c_str(), nullptr, 10), 0);
    JsonNode credited = document.get("credited");
    for (int i = 0; credited.isArray() && i < credited.childCount(); ++i)
        account.credited.push_back(credited.at(i).asString());
    account_ = account;
    held_ = true;
    return account;
}

bool HouseRewardsClient::writeAccount(const Account& account)
{
    if (accountPath_.empty())
        return false;
    Json document("{}");
    document.add("points", JSON_STRING).setString(std::to_string(account.points));
    document.add("email", JSON_STRING).setString(std::string());
    JsonNode credited = document.add("credited", JSON_ARRAY);
    for (const std::string& id : account.credited)
        credited.add(std::string(), JSON_STRING).setString(id);
    // A path without a slash needs no folder. If the folder can't be made, the write isn't tried
    // and the error text stays empty.
    const size_t slash = accountPath_.rfind('/');
    std::string error;
    const bool written =
        (slash == std::string::npos || HostFiles::makeFolders(accountPath_.substr(0, slash), 0700)) &&
        HostFiles::writeAtomic(accountPath_, document.toString(std::string()), &error, 0600);
    retry_.record(accountPath_, written, error);
    account_ = account;
    held_ = true;
    // While this is set, readAccount ignores the file, so a later credit builds on the unwritten
    // points instead of losing them.
    unsaved_ = !written;
    return written;
}

void HouseRewardsClient::saveIfUnsaved(bool ending)
{
    if (unsaved_ && retry_.writeAgain(ending))
        writeAccount(account_);
}

// An unknown or already credited id changes nothing but still gets its done call, as does a credit
// whose write failed. A disabled client returns without calling it.
void HouseRewardsClient::reportAchievement(const std::string& id, const std::string&, std::function<void()> done)
{
    if (!enabled_)
        return;
    auto found = std::find_if(achievements_.begin(), achievements_.end(),
                              [&](const std::pair<std::string, int64_t>& item) { return item.first == id; });
    if (found != achievements_.end()) {
        Account account = readAccount();
        if (std::find(account.credited.begin(), account.credited.end(), id) == account.credited.end()) {
            account.credited.push_back(id);
            // The sum stops at the int64 maximum: 100 points plus 25 give 125, while a balance 10
            // below the maximum is first lowered to 25 below it and then lands on it exactly.
            account.points = std::min(account.points, std::numeric_limits<int64_t>::max() - found->second) +
                             found->second;
            writeAccount(account);
        }
    }
    std::weak_ptr<HouseRewardsClient*> weak = self_;
    MainThreadQueue::instance().post([weak, done] {
        std::shared_ptr<HouseRewardsClient*> alive = weak.lock();
        if (alive != nullptr && *alive != nullptr && done)
            done();
    });
}

bool HouseRewardsClient::account(int64_t& points, std::string& email) const
{
    if (!enabled_)
        return false;
    // When disabled, the outputs are left as they were.
    points = readAccount().points;
    email.clear();
    return true;
}

void HouseRewardsClient::showRewardPage(bool visible, const Rect& rect)
{
    // The overlay owns the page and may have dropped it already, so the pointer is checked before
    // use. An old page goes first, whether the call hides or shows, so two never stand together.
    if (HouseAdPanel::isOnOverlay(page_))
        page_->finish();
    page_ = nullptr;
    if (!visible || !enabled_)
        return;
    std::string text = "Rewards:";
    for (const std::string& reward : rewards_)
        text += " " + reward;
    std::weak_ptr<HouseRewardsClient*> weak = self_;
    page_ = static_cast<HouseRewardsPage*>(HostOverlay::instance().push(std::make_unique<HouseRewardsPage>(
        rect.x, rect.y, rect.width, rect.height, text, [weak] {
            std::shared_ptr<HouseRewardsClient*> alive = weak.lock();
            // Checked here and again in the posted call, since the client may be gone or its
            // callback cleared in between.
            if (alive != nullptr && *alive != nullptr && (*alive)->redeemed_)
                MainThreadQueue::instance().post([weak] {
                    std::shared_ptr<HouseRewardsClient*> again = weak.lock();
                    if (again != nullptr && *again != nullptr && (*again)->redeemed_)
                        (*again)->redeemed_();
                });
        })));
}
