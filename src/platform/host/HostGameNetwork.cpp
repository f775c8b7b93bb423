/*
 * Keeps achievement percents and best scores in two maps and mirrors them to one JSON file. The
 * constructor loads that file; each record call changes a map under lock_ and then runs save(),
 * which turns both maps into text and rewrites the file whole. Every write result goes to
 * saveRetry_, and the hooks registered in the constructor come back through saveIfUnsaved(), which
 * asks it whether another write is due. The views are built from copies of the maps, so no lock is
 * held while they are pushed.
 */
#include "platform/host/HostGameNetwork.h"

#include "core/Json.h"
#include "core/StringUtils.h"
#include "core/Trace.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostGameNetworkView.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostServices.h"
#include "platform/host/MainThreadQueue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

HostGameNetwork::HostGameNetwork(const std::string& documentsFolder)
    : path_(documentsFolder.empty() ? std::string() : documentsFolder + "/host/game_network.json")
{
    std::string text;
    if (path_.empty())
        return;
    HostServices::add(this, [this] { saveIfUnsaved(); });
    writes_ = WriteRegistry::add("game network",
                                 {[this](bool ending) { saveIfUnsaved(ending); }, [this] { save(); }});
    if (!HostFiles::readAll(path_, text))
        return;
    // The text is handed over on failure because the next save() replaces the whole file.
    if (!parse(text, achievements_, scores_)) {
        achievements_.clear();
        scores_.clear();
        HostFiles::keepUnreadable("game network", path_, text, "starting an empty record");
    }
}

HostGameNetwork::~HostGameNetwork()
{
    // Both registrations hold lambdas that capture this, so they are dropped before the maps and
    // mutexes they reach are destroyed.
    writes_.reset();
    HostServices::remove(this);
}

bool HostGameNetwork::isEnabled()
{
    // Read anew at each call. Only the exact text "off" disables sign-in; "OFF" or an empty value
    // leaves it enabled.
    const char* setting = std::getenv("ZEMBLE_ORIN_GAME_NETWORK");
    return setting == nullptr || std::string(setting) != "off";
}

void HostGameNetwork::authenticate(std::function<void(bool signedIn)> done)
{
    // The setting is sampled now, not when the posted task runs. The task captures no this, so it
    // does not depend on the object still existing.
    const bool enabled = isEnabled();
    MainThreadQueue::instance().post([done = std::move(done), enabled] {
        if (done)
            done(enabled);
    });
}

std::string HostGameNetwork::percentText(float percent)
{
    // serialize() writes this text as a JSON number, which has no form for NaN or infinity.
    if (!std::isfinite(percent))
        return "0";
    // Whole values skip %g, which keeps six significant digits: 1234567 would become 1.23457e+06.
    // The bound also keeps the cast within range. A fraction such as 33.333332 is stored as
    // 33.3333.
    if (percent == std::floor(percent) && std::fabs(percent) < 1e9f)
        return std::to_string(static_cast<long long>(percent));
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(percent));
    return text;
}

void HostGameNetwork::recordAchievement(const std::string& id, float percent)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        // The latest report wins, even when it is lower than the stored percent. The guard's block
        // must end before save(), which takes lock_ again.
        achievements_[id] = percent;
    }
    Trace::write("device", "gamenetwork achievement " + id + " " + percentText(percent));
    save();
}

void HostGameNetwork::recordScore(const std::string& board, int64_t score)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto found = scores_.find(board);
        // A board's first score is stored even when negative, since a missing entry does not count
        // as 0. After 500, a report of 300 leaves 500 in place but is still traced and saved.
        if (found == scores_.end() || found->second < score)
            scores_[board] = score;
    }
    Trace::write("device", "gamenetwork score " + board + " " + std::to_string(score));
    save();
}

std::map<std::string, float> HostGameNetwork::achievements() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return achievements_;
}

std::map<std::string, int64_t> HostGameNetwork::scores() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return scores_;
}

void HostGameNetwork::showAchievements()
{
    Trace::write("device", "gamenetwork view achievements -");
    std::vector<std::string> lines;
    for (const auto& [id, percent] : achievements())
        lines.push_back(id + "  " + percentText(percent) + "%");
    HostOverlay::instance().push(std::make_unique<HostGameNetworkView>("achievements", "", std::move(lines)));
}

void HostGameNetwork::showLeaderboard(const std::string& board)
{
    Trace::write("device", "gamenetwork view leaderboard " + (board.empty() ? std::string("-") : board));
    std::vector<std::string> lines;
    // A board without a score gives no lines, and the view then shows its placeholder text.
    for (const auto& [name, score] : scores())
        if (board.empty() || name == board)
            lines.push_back(name + "  " + std::to_string(score));
    HostOverlay::instance().push(std::make_unique<HostGameNetworkView>("leaderboard", board, std::move(lines)));
}

std::string HostGameNetwork::serialize(const std::map<std::string, float>& achievements,
                                       const std::map<std::string, int64_t>& scores)
{
    std::string text = "{\"achievements\":{";
    bool first = true;
    for (const auto& [id, percent] : achievements) {
        // The separator goes before each entry, so the last one has no trailing comma, which JSON
        // forbids.
        text += (first ? "\n" : ",\n") + jsonQuoted(id) + ":" + percentText(percent);
        first = false;
    }
    text += "},\n\"scores\":{";
    first = true;
    for (const auto& [board, score] : scores) {
        text += (first ? "\n" : ",\n") + jsonQuoted(board) + ":" + std::to_string(score);
        first = false;
    }
    return text + "}}\n";
}

bool HostGameNetwork::parse(const std::string& text, std::map<std::string, float>& achievements,
                            std::map<std::string, int64_t>& scores)
{
    Json document(text);
    // Only a root that is not an object is a failure; a missing section just adds nothing. Entries
    // are added to the caller's maps, which are not cleared first.
    if (!document.root().isObject())
        return false;
    JsonNode list = document.get("achievements");
    if (list.isObject()) {
        JsonNode item = list.firstChild();
        for (bool more = !item.isNull(); more; more = item.next())
            achievements[item.name()] = item.asFloat();
    }
    JsonNode boards = document.get("scores");
    if (boards.isObject()) {
        JsonNode item = boards.firstChild();
        for (bool more = !item.isNull(); more; more = item.next())
            scores[item.name()] = item.asInt();
    }
    return true;
}

void HostGameNetwork::save()
{
    if (path_.empty())
        return;
    bool written = false;
    std::string error;
    {
        // Held from the snapshot to the end of the write, so that of two concurrent saves the
        // older text cannot land last. lock_ covers just the snapshot, leaving the maps reachable
        // during disk work.
        std::lock_guard<std::mutex> writing(saveLock_);
        std::string text;
        {
            std::lock_guard<std::mutex> guard(lock_);
            text = serialize(achievements_, scores_);
        }
        size_t slash = path_.rfind('/');
        // The folder is ensured at every save, so one deleted during the run comes back. If that
        // step fails, the write is skipped and error stays empty.
        written =
            HostFiles::makeFolders(path_.substr(0, slash), 0700) && HostFiles::writeAtomic(path_, text, &error, 0600);
    }
    // Logged after the write lock is released.
    saveRetry_.record(path_, written, error);
}

void HostGameNetwork::saveIfUnsaved(bool ending)
{
    if (saveRetry_.writeAgain(ending))
        save();
}
