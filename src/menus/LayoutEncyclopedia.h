#pragma once

#include "core/WeakRef.h"
#include "model/Game.h"
#include "screens/ElementImageDelegate.h"
#include "ui/DialogDelegate.h"
#include "ui/JButtonDelegate.h"
#include "ui/Layout.h"

#include <memory>
#include <string>

class AlphabetWidget;
class BaseElementImage;
class ElementImage;
class JMessageBox;
class LogicElementInfo;

// Every element opened in an unlocked package, in the alphabetical list
// ("left" › "container" › "search_panel" › "search"), and the chosen one's
// pictures, article button, share buttons and quotations in "element_info".
// Sharing goes through a box in which the player switches networks on and off.
class LayoutEncyclopedia : public Layout, public ElementImageDelegate, public JButtonDelegate, public DialogDelegate {
public:
    static inline const std::string kShareBoxFile = "message_box/message_box_share_artifact.xml";
    static inline const std::string kHeaderFile = "/encyclopedia/encyclopedia_header.xml";
    static inline const std::string kQuoteFile = "/encyclopedia/encyclopedia_quote.xml";
    static constexpr uint64_t kShareBoxTag = 4;

    LayoutEncyclopedia();
    ~LayoutEncyclopedia() override;

    void willAppear() override;
    void didDisappear() override;
    void describe(std::string& out) const override;

    void elementTouchDown(BaseElementImage* picture, const ofPoint& point) override;
    void elementTouchMoved(BaseElementImage* picture, const ofPoint& point) override;
    void elementTouchUp(BaseElementImage* picture, const ofPoint& point) override;
    void elementTouchCancelled(BaseElementImage* picture) override;
    void buttonClicked(JButton* button) override;
    void dialogWillShow(Dialog* dialog, uint64_t tag) override;
    void dialogDidClose(Dialog* dialog, uint64_t tag) override;

    // The selected element's picture, or null (also once it is gone).
    BaseElementImage* getSelection() const { return selection_.get(); }
    bool hasOwnSelection() const { return ownImage_ != nullptr && selection_.get() != nullptr; }
    JMessageBox* getShareBox() const { return shareBox_.get(); }
    // The list the screen found at its last appearance, or null.
    AlphabetWidget* findList();

    void showElementInfo(LogicElementInfo* element);
    void openShareBox(const std::string& network);
    void shareSelected();
    void shareElement(const std::string& network);

private:
    void select(BaseElementImage* picture);
    void releaseSelection();
    LogicElementInfo* selectedElement() const;

    WeakRef<BaseElementImage> selection_;
    // The picture the screen made for its random first element; owned.
    std::unique_ptr<ElementImage> ownImage_;
    std::unique_ptr<JMessageBox> shareBox_;
};

// The elements the encyclopedia lists: the opened elements of every unlocked
// package, the first package by name winning for a name found in several.
Game::ElementMap encyclopediaElementSource();
