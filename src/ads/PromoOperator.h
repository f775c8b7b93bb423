#pragma once

// A screen slot of promotions. It registers with the promotion manager when it
// is made and rebuilds its items from the current list on every refresh;
// operators live until the process ends and are never unregistered.
class PromoOperator {
public:
    virtual void refresh() = 0;

protected:
    ~PromoOperator() = default;
};
