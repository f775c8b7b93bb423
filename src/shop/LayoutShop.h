#pragma once

#include "animation/EffectorChain.h"
#include "core/EventListener.h"
#include "core/WeakRef.h"
#include "ui/Layout.h"

#include <memory>
#include <string>
#include <vector>

class ShopFlightEvent;
class Label;
class PriceTag;

// The shop screen (layout class "LayoutShop"): its items sell goods for mana.
// It keeps the mana counter ("mana_amount_label" with the tag
// "mana_amount_tag" after its text) current, announces configured discounts
// once, notes store purchases, and flies the icon of a bought or sold item
// into its place in the "status_bar", one flight after another. While shown
// it also drives the game flow, as the game screens do. Main thread only.
class LayoutShop : public Layout, public EventListener {
public:
    LayoutShop();
    ~LayoutShop() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    // Drops the flights still queued and puts their icons back.
    void didDisappear() override;
    void update(JTime elapsed) override;
    void arrangeChildren() override;
    bool onEvent(const Event& event) override;
    void describe(std::string& out) const override;

    // Queues the flight of the named item's icon into the status bar; false
    // when the item has no flight (name, icon, bar or target missing).
    bool animateItem(const std::string& name);
    // The flights queued and not yet over.
    size_t getFlightCount() const { return flights_.size(); }

private:
    struct Flight {
        WeakRef<Widget> icon;
        // The light goods' last step, kept here to know whether it was sent.
        std::unique_ptr<ShopFlightEvent> lightEnd;
    };

    void restoreIcons();
    void placeManaTag();

    WeakRef<PriceTag> manaTag_;
    WeakRef<Label> manaLabel_;
    // Declared before the chain, which refers to their light steps: the chain goes first.
    std::vector<Flight> flown_;
    EffectorChain flights_;
};
