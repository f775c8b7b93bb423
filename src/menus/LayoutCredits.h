#pragma once

#include "core/WeakRef.h"
#include "model/LogicElementList.h"
#include "ui/JButtonDelegate.h"
#include "ui/Layout.h"

#include <memory>
#include <string>
#include <vector>

class JButton;
namespace Credits {
class Base;
}

// The credits screen (class "LayoutCredits"): an endless show in its direct
// child "stage", each entry of "credits/credits.xml" a reaction of two
// elements followed by a panel of names, the last entry followed by the first
// again. The entries are read once; every appearance starts with the first
// item. "feedback_please" opens the support page, "product_id" shows the
// product and device identification, "game_banners" follows the configuration
// switch "social_net_show_zemble_universe". Without a "stage" no show runs.
// Main thread only.
class LayoutCredits : public Layout, public JButtonDelegate {
public:
    LayoutCredits();
    ~LayoutCredits() override;

    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void buttonClicked(JButton* button) override;
    // " item=I/N" (I from 1, 0 without a show).
    void describe(std::string& out) const override;

    const std::string& getProductText() const { return productText_; }
    size_t getItemCount() const { return items_.size(); }
    // The shown item; null without one.
    Credits::Base* getCurrentItem() const;
    // How many times "credits/credits.xml" was read.
    int getReadCount() const { return readCount_; }

private:
    void readCredits();
    void showItem(Credits::Base* item);

    std::vector<std::unique_ptr<Credits::Base>> items_;
    size_t current_ = 0;
    WeakRef<Widget> stage_;
    LogicElementList elements_;
    std::string productText_;
    int readCount_ = 0;
};
