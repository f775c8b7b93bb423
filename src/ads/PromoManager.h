#pragma once

// Stand-in for the promotion manager until the advertising subsystem lands:
// only its holds, which keep a newly received promotion list from being
// applied while someone works on the current one. Main thread only.
class PromoManager {
public:
    static PromoManager& instance();

    void lock() { ++holds_; }
    // Not below 0.
    void unlock()
    {
        if (holds_ > 0)
            --holds_;
    }
    int getHolds() const { return holds_; }

private:
    int holds_ = 0;
};
