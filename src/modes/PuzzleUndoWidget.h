#pragma once

#include "core/CommandHandler.h"
#include "ui/DialogDelegate.h"
#include "ui/Widget.h"

#include <cstdint>
#include <string>
#include <vector>

class Commodity;
class PuzzleGame;

// The undo panel of the puzzle screens (handler "undo" while shown): the
// button "undo" with the number of undos left, or its twin "undo_d" when there
// is nothing to undo; each holds a label "count". In the game types that count
// undos, one undo good is spent per undo, and more are sold for mana.
class PuzzleUndoWidget : public Widget, public CommandHandler, public DialogDelegate {
public:
    static constexpr const char* kHandlerName = "undo";
    static constexpr const char* kGoodName = "undo1";
    static constexpr uint64_t kBuyTag = 1;
    static constexpr uint64_t kNoManaTag = 2;

    PuzzleUndoWidget();
    ~PuzzleUndoWidget() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;
    void describe(std::string& out) const override;

    void bind(PuzzleGame* game, PuzzleUndoWidget* panel);
    // 1 where undos are not counted, else the good's amount (0 without it).
    int64_t getUndoCount() const;
    void refresh();
    bool doUndo();
    void offerPurchase();

    int getPrice() const { return price_; }
    int getQuantity() const { return qty_; }

private:
    void consumeUndo();
    static bool countsUndos();

    PuzzleGame* game_ = nullptr;
    Commodity* good_ = nullptr;
    int price_ = 1;
    int qty_ = 10;
    std::string msgBuy_;
    std::string msgNoMana_;
};
