#pragma once

#include "core/WeakRef.h"
#include "model/Game.h"
#include "screens/ElementImageDelegate.h"
#include "ui/JButtonDelegate.h"
#include "ui/ScrollView.h"

#include <functional>
#include <string>
#include <vector>

class AlphabetLine;
class ElementImage;
class LogicElementInfo;

// A vertically scrolling list of element pictures grouped under letter
// headers and sorted by the current language's alphabet, with optional index
// buttons that jump to a letter. A tap on a picture sends the configured
// command with the element's name; touches can be passed on to another
// delegate (a game field to drag onto). The content exists while the list is
// shown. Main thread.
class AlphabetWidget : public ScrollView, public ElementImageDelegate, public JButtonDelegate {
public:
    using ElementMap = Game::ElementMap;
    // Returns the elements the list shows instead of the current package's.
    using ElementSource = ElementMap (*)();

    AlphabetWidget();
    ~AlphabetWidget() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void didDisappear() override;
    void clearContent() override;
    void describe(std::string& out) const override;

    void elementTouchDown(BaseElementImage* picture, const ofPoint& point) override;
    void elementTouchMoved(BaseElementImage* picture, const ofPoint& point) override;
    void elementTouchUp(BaseElementImage* picture, const ofPoint& point) override;
    void elementTouchCancelled(BaseElementImage* picture) override;
    // Index taps.
    void buttonClicked(JButton* button) override;

    // Sends the configured command with the element's name.
    virtual void elementSelected(const std::string& name);
    virtual void fillContent();
    virtual ElementMap getElements();

    // A changed source rebuilds the list.
    void setElementSource(ElementSource source);
    ElementSource getElementSource() const { return source_; }
    // Takes the index buttons (direct JButton children) and rebuilds.
    void setIndexWidget(Widget* index);
    Widget* getIndexWidget() const { return indexWidget_.get(); }
    void setElementDelegate(ElementImageDelegate* delegate);
    ElementImageDelegate* getElementDelegate() const;
    // Refills the content in place and announces it ("e_alphabet_rebuild").
    void rebuild();

    // The visible picture most covered by the dragged widget (the first on a
    // tie, never one it does not overlap); its covered share in `ratio`.
    ElementImage* findImageUnder(Widget* dragged, float* ratio);
    // One of the list's pictures at random; null without any.
    ElementImage* randomElementImage();

    const std::vector<ElementImage*>& getElementImages() const { return images_; }
    int getGroupCount() const { return groupCount_; }
    const std::string& getHeaderFile() const { return headerFile_; }

private:
    bool addHeader(const std::string& letters);
    void setIndexLabel(unsigned long number, const std::string& letter);

    std::string headerClass_;
    std::string headerFile_;
    std::string indexLabelFile_;
    std::string headerLabelName_;
    std::string indexSound_;
    std::string commandWord_;
    std::string commandHandler_;
    WeakRef<Widget> indexWidget_;
    std::vector<ElementImage*> images_;
    WeakRef<ElementImageDelegate> delegate_;
    ElementSource source_ = nullptr;
    float touchDownContentY_ = 0.0f;
    int groupCount_ = 0;
};
