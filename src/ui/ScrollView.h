#pragma once

#include "core/EventListener.h"
#include "core/JTime.h"
#include "ui/ContentWidgetLocal.h"
#include "ui/Widget.h"

#include <string>

class ScalingImage;

// A scrolling list. Its rows live in one inner content widget whose frame
// origin is the scroll position (0, 0 at the start, negative when scrolled);
// the content has the view as parent but is not in the view's child list, so
// the view alone decides how it is updated, drawn and touched. The view stacks
// the rows along the scroll axis, draws only the rows inside it (squeezed and
// faded where they cross an edge, or plainly with "clip" 1), shows a fading
// slider and a pulsing arrow toward more rows, coasts after a drag with
// exponentially decaying speed and springs back at both ends. Main thread only.
class ScrollView : public Widget, public EventListener {
public:
    enum class SliderMode { Auto = 0, None = 1, Always = 2 };

    // Velocity falls to 3 % per second; also turns a distance into a start
    // velocity (velocity v covers -v / k units in all).
    static constexpr float kDecay = -3.5065579f;
    // Drag length above which the row under the finger loses the touch.
    static constexpr int kTapThreshold = 10;

    ScrollView();
    explicit ScrollView(const std::string& name);
    ~ScrollView() override;

    // ---- Widget, forwarded to or acting on the content
    void addChild(Widget* child, int z, bool sort) override;
    void removeChild(Widget* child) override;
    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    void willAppear() override;
    void willDisappear() override;
    void didAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void draw() override;
    bool touchDown(const ofPoint& point) override;
    void touchMoved(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;
    // Ends the touch like an up that gives no velocity; the row holding the
    // touch is told it was cancelled.
    void touchCancelled(const ofPoint& point) override;
    // Only with the pointer inside the view; false otherwise.
    bool scrollWheel(const ofPoint& delta) override;
    Widget* findChild(const std::string& name, bool recursive) override;
    void setButtonDelegate(JButtonDelegate* delegate, bool recursive) override;
    const ChildList& getChildren() const override;
    ChildList& getChildren() override;
    // Stacks the visible rows when automatic layout is on and fits the content
    // to them; the argument is ignored. Returns true.
    bool fitToChildren(bool visibleOnly) override;
    void loadResources(bool async) override;
    void unloadResources() override;
    void arrangeChildren() override;
    void describe(std::string& out) const override;

    // ---- own operations
    virtual void drawSlider();
    virtual void drawArrows();
    virtual void clearContent();
    bool onEvent(const Event& event) override;

    ContentWidgetLocal* getContent() const { return content_; }
    // Takes the oldest "q_scroll_to_element" message and, when it names this
    // view or no view, starts the motion to the row it names.
    void applyPendingScrollRequest();
    // Starts the motion that brings a row of the content to the top (left) edge.
    void scrollToChild(Widget* child);
    // Back to the start, with a bounce of 100 units past it.
    void resetToStart();
    // Where the slider stands along its track, from 0; 0 without a slider or track.
    float sliderProgress() const;

    bool isDragging() const { return dragging_; }
    float getVelocityX() const { return velocityX_; }
    float getVelocityY() const { return velocityY_; }
    void setVelocity(float x, float y)
    {
        velocityX_ = x;
        velocityY_ = y;
    }
    bool isAtEnd() const { return atEnd_; }
    bool areArrowsDismissed() const { return arrowsDismissed_; }
    void setScrollAxes(bool vertical, bool horizontal)
    {
        scrollVertical_ = vertical;
        scrollHorizontal_ = horizontal;
    }
    bool scrollsVertically() const { return scrollVertical_; }
    bool scrollsHorizontally() const { return scrollHorizontal_; }
    bool isPlainDrawing() const { return clipChildren_; }
    float getSliderOffsetV() const { return sliderOffsetV_; }
    ScalingImage* getSliderImage() const { return sliderImage_; }
    const std::string& getSliderImagePath() const { return sliderImagePath_; }
    const std::string& getArrowDownPath() const { return arrowDownPath_; }

private:
    void motionStep(JTime elapsed);
    void updateSlider(JTime elapsed);
    void drawRows();
    void updateEndFlag();
    // The content's frame moved to the view's coordinates.
    ofRectangle contentFrame() const { return content_->getFrame(); }
    void moveContent(float x, float y);

    ContentWidgetLocal* content_ = nullptr;
    bool dragging_ = false;
    int32_t yOffset_ = 0;
    bool clipChildren_ = false;
    std::string sliderImagePath_;
    ScalingImage* sliderImage_ = nullptr;
    float sliderOffsetH_ = 0.0f;
    JTime fadeTimerH_;
    float sliderX_ = 0.0f;
    float sliderOffsetV_ = 0.0f;
    JTime fadeTimerV_;
    SliderMode sliderMode_ = SliderMode::Auto;
    ofPoint touchAnchor_{-1.0f, -1.0f, 0.0f};
    float velocityX_ = 0.0f;
    float velocityY_ = 0.0f;
    int32_t dragDistance_ = 0;
    bool scrollVertical_ = true;
    bool scrollHorizontal_ = true;
    bool autoLayout_ = true;
    bool contentChanged_ = false;
    bool touchUndecided_ = false;
    JTime lastMoveInterval_;
    JTime sinceLastMove_;
    ofPoint lastMoveDelta_{0.0f, 0.0f, 0.0f};
    ScalingImage* arrowUpImage_ = nullptr;
    ScalingImage* arrowDownImage_ = nullptr;
    std::string arrowUpPath_;
    std::string arrowDownPath_;
    JTime arrowTimer_;
    bool arrowsDismissed_ = false;
    bool showArrows_ = true;
    bool forceBorder_ = false;
    const Widget* lastVisibleChild_ = nullptr;
    bool atEnd_ = false;
};
