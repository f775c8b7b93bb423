#pragma once

#include <cstdint>
#include <string>

// Base of the records that carry one time stamp (reactions, made reactions,
// notifications); the owner decides what the stamp means.
class TimeHolder {
public:
    virtual ~TimeHolder();
    virtual void setTime(int64_t time);
    virtual int64_t getTime() const;
    // The record's text; empty here.
    virtual std::string toString() const;

private:
    int64_t time_ = 0;
};
