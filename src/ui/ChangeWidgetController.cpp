#include "ui/ChangeWidgetController.h"

#include "core/Trace.h"

void ChangeWidgetController::changeWidget(const std::string& name, const std::string& param)
{
    std::lock_guard<std::mutex> guard(lock_);
    requests_.emplace_back(name, param);
}

void ChangeWidgetController::goBack(const std::string& param)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (history_.empty())
        return;
    std::string previous = history_.back();
    history_.pop_back();
    requests_.emplace_back(previous, param);
    // The screen left by going back does not join the history.
    current_.clear();
}

void ChangeWidgetController::update(JTime)
{
    std::deque<std::pair<std::string, std::string>> requests;
    {
        std::lock_guard<std::mutex> guard(lock_);
        requests.swap(requests_);
    }
    for (const auto& request : requests) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (!current_.empty())
                history_.push_back(current_);
            current_ = request.first;
        }
        Trace::write("layout", request.first);
    }
}

bool ChangeWidgetController::isBusy() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return !requests_.empty();
}

std::string ChangeWidgetController::getCurrentName() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return current_;
}

void ChangeWidgetController::reset()
{
    std::lock_guard<std::mutex> guard(lock_);
    requests_.clear();
    history_.clear();
    current_.clear();
}
