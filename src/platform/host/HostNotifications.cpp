/*
 * Keeps a list of reminders in memory and in a JSON file, and has each shown either by a systemd
 * user timer or by `update`. Every change follows one pattern: alter `entries_` under `lock_`,
 * release it, then call `save`, which takes `saveLock_` and then `lock_` itself. Calling `save`
 * with `lock_` held would therefore deadlock. Exit reports of the tools can arrive on another
 * thread and reach the list through `timerFailed`, which is why even short accesses take the lock.
 */
#include "platform/host/HostNotifications.h"

#include <algorithm>

#include "core/Json.h"
#include "core/StringUtils.h"
#include "core/Trace.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostTools.h"

namespace {

const char* const kTitle = "Zemble Orin";
constexpr size_t kFileLimit = 1 << 20;

bool digitsOnly(const std::string& text)
{
    // At most 18 digits pass, and the largest such number, 999999999999999999, fits a signed
    // 64-bit integer, so stoull and stoll in `parse` cannot throw.
    return !text.empty() && text.size() < 19 && text.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

HostNotifications::HostNotifications(const std::string& documentsFolder, int64_t now)
    : path_(documentsFolder + "/host/notifications.json")
{
    // The first callback writes only when the retry state asks for it; the second writes
    // unconditionally.
    writes_ = WriteRegistry::add("notifications", {[this](bool ending) {
                                                       if (saveRetry_.writeAgain(ending))
                                                           save();
                                                   },
                                                   [this] { save(); }});
    std::string text;
    if (!HostFiles::readAll(path_, text, nullptr, kFileLimit))
        return;
    std::vector<Entry> read;
    // A text over the limit counts as unreadable even if it would parse. `entries_` is still empty
    // here, so the `save` below writes an empty list, and keepUnreadable has to be given the old
    // text before that.
    if (text.size() > kFileLimit || !parse(text, read)) {
        HostFiles::keepUnreadable("notifications", path_, text, "starting with none");
        save();
        return;
    }
    size_t dropped = 0;
    for (Entry& entry : read) {
        // Done for dropped entries as well, so that new ids lie above every id in the file: with
        // ids 3 and 9 read, the next is 10 even if 9 is past due. The id also names the timer's
        // unit.
        nextId_ = std::max(nextId_, entry.id + 1);
        if (entry.fireTime <= now)
            ++dropped;
        else
            entries_.push_back(std::move(entry));
    }
    if (dropped != 0) {
        HostLog::write("notifications: %zu reminder(s) past due at start dropped", dropped);
        save();
    }
}

HostNotifications::~HostNotifications()
{
    // Both the registered write callbacks and the tools' exit reports use this object, so they are
    // ended here, while its members still exist.
    writes_.reset();
    HostTools::shutdown();
}

std::string HostNotifications::escapeMarkup(const std::string& text)
{
    // A single pass over the input, so the ampersand of an entity just added is not escaped again.
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

bool HostNotifications::parse(const std::string& text, std::vector<Entry>& out)
{
    Json document(text);
    JsonNode list = document.get("notifications");
    // A parse error, a missing list and a value of another type are all refused alike.
    if (document.errorDescription() != nullptr || !list.isArray())
        return false;
    for (JsonNode item = list.firstChild(); !item.isNull(); item.next()) {
        Entry entry;
        std::string id = item.get("id").asString();
        std::string fire = item.get("fire").asString();
        // One bad id or time refuses the whole list, not just its entry. `out` may then hold the
        // entries read before it, so callers must not use it after false.
        if (!digitsOnly(id) || !digitsOnly(fire))
            return false;
        entry.id = std::stoull(id);
        entry.fireTime = std::stoll(fire);
        entry.body = item.get("body").asString();
        entry.action = item.get("action").asString();
        entry.timer = item.get("timer").asBool();
        entry.badge = item.get("badge").asInt();
        entry.badgeOnly = item.get("badge_only").asBool();
        out.push_back(std::move(entry));
    }
    return true;
}

std::string HostNotifications::serialize(const std::vector<Entry>& entries)
{
    std::string text = "{\"notifications\":[";
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        text += (i ? ",\n" : "\n");
        // Id and time are written as quoted digits, the form `parse` checks and converts, so
        // 64-bit values never pass through a JSON number. Body and action go through jsonQuoted
        // because they are free text.
        text += "{\"id\":\"" + std::to_string(e.id) + "\",\"fire\":\"" + std::to_string(e.fireTime) +
                "\",\"body\":" + jsonQuoted(e.body) + ",\"action\":" + jsonQuoted(e.action) +
                ",\"timer\":" + (e.timer ? "true" : "false") + ",\"badge\":" + std::to_string(e.badge) +
                ",\"badge_only\":" + (e.badgeOnly ? "true" : "false") + "}";
    }
    return text + "\n]}\n";
}

void HostNotifications::save()
{
    // One writer at a time, each with the entries as they are when it writes:
    // a report from the tool thread never puts back an older list.
    bool written = false;
    std::string error;
    {
        std::lock_guard<std::mutex> writing(saveLock_);
        std::string text;
        {
            // Held only while the text is made, so that the slow file write does not block code
            // that needs the entries.
            std::lock_guard<std::mutex> guard(lock_);
            text = serialize(entries_);
        }
        // The constructor's path always contains a slash, so the cut always gives the "host"
        // folder, which must exist before the file is written.
        size_t slash = path_.rfind('/');
        written =
            HostFiles::makeFolders(path_.substr(0, slash), 0700) && HostFiles::writeAtomic(path_, text, &error, 0600);
    }
    saveRetry_.record(path_, written, error);
}

void HostNotifications::schedule(const std::string& body, const std::string& action, unsigned secondsFromNow,
                                 int64_t now)
{
    // Settled before `lock_` is taken, because the first question to the service manager may wait
    // for a tool to finish.
    const bool timers =
        HostTools::available("systemd-run") && HostTools::available("notify-send") && serviceManagerAnswers();
    Entry entry;
    {
        std::lock_guard<std::mutex> guard(lock_);
        entry.id = nextId_++;
        entry.timer = timers;
        entry.fireTime = now + static_cast<int64_t>(secondsFromNow);
        entry.body = body;
        entry.action = action;
        // A copy goes into the list; the local entry stays readable below without the lock.
        entries_.push_back(entry);
    }
    // The entry is listed and saved before the timer is started, so a failure report, however
    // early, finds it by its id.
    save();
    Trace::write("device", "notify scheduled in " + std::to_string(secondsFromNow) + " s");
    if (!entry.timer)
        return;
    uint64_t id = entry.id;
    // Id 7 gives the unit "zemble-orin-notify-7", which the pattern in `cancelAll` matches. Only
    // the text sent to the notifier is escaped; the stored body stays as given.
    bool started = HostTools::run("systemd-run",
                                  {"--user", "--quiet", "--unit=zemble-orin-notify-" + std::to_string(id),
                                   "--on-active=" + std::to_string(secondsFromNow), "notify-send",
                                   "--app-name=zemble-orin", kTitle, escapeMarkup(body)},
                                  [this, id](int code) {
                                      if (code != 0)
                                          timerFailed(id);
                                  });
    // Covers a tool that could not be started; the callback above covers one that ran and returned
    // an error. Either way `update` takes over the showing.
    if (!started)
        timerFailed(id);
}

void HostNotifications::scheduleBadge(int badge, unsigned secondsFromNow, int64_t now)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        Entry entry;
        entry.id = nextId_++;
        entry.fireTime = now + static_cast<int64_t>(secondsFromNow);
        entry.badge = badge;
        // `timer` stays false, so this flag is what keeps `update` from showing an empty reminder.
        entry.badgeOnly = true;
        entries_.push_back(entry);
    }
    save();
    Trace::write("device", "badge " + std::to_string(badge) + " scheduled in " + std::to_string(secondsFromNow) + " s");
}

void HostNotifications::timerFailed(uint64_t id)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        // An entry already cancelled or past due is no longer in the list, and then nothing is
        // changed.
        for (Entry& entry : entries_) {
            if (entry.id == id)
                entry.timer = false; // shown by update() while the game runs
        }
    }
    // Kept as timer-less on disk too, so that the next run shows it when due.
    save();
}

void HostNotifications::cancelAll()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        entries_.clear();
    }
    save();
    Trace::write("device", "notify cancelled");
    // The list is emptied in any case; without a service manager there are no timers to stop.
    if (serviceManagerAnswers())
        HostTools::run("systemctl", {"--user", "stop", "zemble-orin-notify-*.timer"});
}

bool HostNotifications::serviceManagerAnswers()
{
    // Concurrent first callers wait here until the answer is set. The early return leaves it
    // false, and without a log line.
    std::call_once(managerAsked_, [this] {
        // A desktop without the manager's tools has no timers to set or stop.
        if (!HostTools::available("systemd-run") && !HostTools::available("systemctl"))
            return;
        // Where no user session bus exists (a headless machine, CI) the tools
        // fail with an error of their own on every run: asked once here,
        // quietly, they are then left alone.
        managerAnswers_ = HostTools::check("systemctl", {"--user", "show", "--property=Version"}) == 0;
        if (!managerAnswers_)
            HostLog::line("notifications: the user service manager does not answer; reminders are shown while the "
                          "game runs");
    });
    return managerAnswers_;
}

void HostNotifications::update(int64_t now)
{
    if (saveRetry_.writeAgain())
        save();
    std::vector<Entry> due;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Moves the due entries to the end, keeping the order within both groups. An entry due
        // exactly now counts as due: at time 100, entries for 90, 150 and 100 leave 150 in the
        // list and show 90, then 100.
        auto it = std::stable_partition(entries_.begin(), entries_.end(),
                                        [now](const Entry& e) { return e.fireTime > now; });
        if (it == entries_.end())
            return;
        // Copied out so that the file write and the notifier run without the lock.
        due.assign(it, entries_.end());
        entries_.erase(it, entries_.end());
    }
    // Written before anything is shown, so that the file no longer lists reminders being shown
    // now.
    save();
    for (const Entry& entry : due) {
        // Timer entries are shown by systemd, so showing them here would give the reminder twice;
        // they only leave the list.
        if (entry.timer || entry.badgeOnly)
            continue;
        Trace::write("device", "notify shown");
        HostTools::run("notify-send", {"--app-name=zemble-orin", kTitle, escapeMarkup(entry.body)});
    }
}

std::vector<HostNotifications::Entry> HostNotifications::entries() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return entries_;
}
