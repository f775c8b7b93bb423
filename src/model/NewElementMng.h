#pragma once

#include <cstdint>
#include <map>
#include <string>

// Per-group counters of new elements, shown as badges on the group buttons.
// Not saved; a reset empties them.
class NewElementMng {
public:
    virtual ~NewElementMng() = default;

    // The group's counter; 0 when the group has none.
    virtual int64_t getCount(const std::string& group) const;

    // Adds `amount` to the group's counter (a missing counter starts at 0).
    void add(const std::string& group, int64_t amount);
    // Erases the group's counter; the number of counters removed (0 or 1).
    size_t remove(const std::string& group);
    void clear() { counters_.clear(); }

protected:
    std::map<std::string, int64_t> counters_;
};
