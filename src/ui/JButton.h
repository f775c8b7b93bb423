#pragma once

#include "core/Command.h"
#include "core/WeakRef.h"
#include "ui/JButtonDelegate.h"
#include "ui/JImage.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AnimationController;
class JEvent;
class ScalingImage;

// The push button (layout tag "Button"): an image per named state, a single
// touch that must begin and end inside it, and on a click a sound, commands,
// events, message-queue entries, the delegate and "e_user_interaction", in
// that order. A press shows either a "pressed" image laid over the button
// (overlay mode) or the child animations "button_down_effect" and
// "button_up_effect". The press scale multiplies the button's scale while it
// is drawn only. Where a pointer hovers, the button glows. Main thread only.
class JButton : public JImage {
public:
    // State names the toolkit uses; the normal state has the empty name.
    static const std::string kStateNormal;
    static const std::string kStatePressed;
    static const std::string kStateDisabled;
    static const std::string kStateSelected;
    // The names of the press animations, and their default layout files.
    static const std::string kDownAnimationName;
    static const std::string kUpAnimationName;
    static const std::string kDownAnimationFile;
    static const std::string kUpAnimationFile;
    // Sent at the end of every click, with the button as sender and "{}" as data.
    static const std::string kUserInteractionEvent;
    // The property that names the hover sound.
    static const std::string kHoverSoundProperty;

    JButton();
    explicit JButton(const std::string& name);
    ~JButton() override;

    void loadFromXml(const std::string& xmlPath, const TiXmlElement* element) override;
    // Shows the current state's image and resets the press scale.
    void willAppear() override;
    // Drops a press (no click, no visual change).
    void didDisappear() override;
    // The hover glow, then the children.
    void update(JTime elapsed) override;
    // The image, then the glow drawn again additively.
    void draw() override;
    bool touchDown(const ofPoint& point) override;
    void touchMoved(const ofPoint& point) override;
    void touchUp(const ofPoint& point) override;
    bool touchHover(const ofPoint& point) override;
    void touchCancelled(const ofPoint& point) override;
    // Without an XML size the button fits its children.
    void childResized() override;
    // The button and every ancestor are visible.
    bool isSelectable() const override;
    void loadResources(bool async) override;
    void unloadResources() override;
    // Applies the press scale on top of the widget's scale for the drawing.
    void beginRender() override;
    // The normal state's picture, given by the caller (never loaded or
    // released by the button).
    void setImage(ScalingImage* image) override;
    ScalingImage* getImage() const override;
    // The normal picture and a state other than the normal one, for the tree dump.
    void describe(std::string& out) const override;

    // The last-but-one step of a click: tells the delegate.
    virtual void notifyDelegate();

    void setDelegate(JButtonDelegate* delegate) { delegate_.reset(delegate); }
    JButtonDelegate* getDelegate() const { return delegate_.get(); }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isPressed() const { return pressed_; }

    const std::string& getState() const { return currentState_; }
    void setState(const std::string& name);
    bool hasStateImage(const std::string& name) const;
    // Shows the current state's picture when it has one.
    void showStateImage();
    const std::map<std::string, std::string>& getStateImagePaths() const { return stateImagePaths_; }

    // Runs the click: visual, sound, commands, events, messages, delegate,
    // "e_user_interaction".
    void click();
    // A click from code with the press visual; it ignores `enabled`.
    void performClick();
    // Plays the sound named by the button's own property `key`, if any.
    void playSound(const std::string& key);

    void addClickCommand(const std::string& word, const std::string& parameter, const std::string& handler);
    void setClickCommand(const std::string& word, const std::string& parameter, const std::string& handler);
    void clearClickCommands() { clickCommands_.clear(); }
    const std::vector<Command>& getClickCommands() const { return clickCommands_; }
    const std::string& getClickSound() const { return clickSound_; }
    // The sound a click plays; empty plays none.
    void setClickSound(const std::string& name) { clickSound_ = name; }
    const std::vector<std::unique_ptr<JEvent>>& getEvents() const { return events_; }
    const std::vector<std::pair<std::string, std::string>>& getMessages() const { return messages_; }

    // Hover: the glow, the hover sound and the hover answer.
    bool isHoverable() const { return hoverable_; }
    void setHoverEnabled(bool enabled);
    bool isHoverEnabled() const { return hoverEffects_; }
    bool isHovered() const { return hovered_; }
    float getGlow() const { return glow_; }

    // Press animations.
    void setEffectsEnabled(bool enabled) { pressEffects_ = enabled; }
    bool isEffectsEnabled() const { return pressEffects_; }
    // Switches the press animations on and makes the missing default ones.
    void enableEffects();
    // The child of that name when it is an animation controller.
    AnimationController* findAnimation(const std::string& name, bool recursive);
    AnimationController* getDownAnimation() const;
    AnimationController* getUpAnimation() const;

    // The factors applied to the scale while the button is drawn.
    void setPressScale(const ofPoint& scale) { pressScale_ = scale; }
    const ofPoint& getPressScale() const { return pressScale_; }

    // Overlay mode: the "pressed" picture is laid over the button during a press.
    bool isOverlayMode() const { return overlayMode_; }
    // The overlay of the press under way; null outside a press in overlay mode.
    JImage* getPressedOverlay() const { return pressedOverlay_.get(); }

private:
    // Strictly inside the bounds (points on an edge are outside).
    bool isInsideBounds(const ofPoint& local) const;
    bool hasPressAnimations() const;
    // Stops the down animation and plays the up one, when both exist and the
    // press effects are on.
    void playUpAnimation();
    // The visual of a release: the overlay goes, or the up animation plays.
    void showReleaseVisual();
    // A press that ends without a click because it was lost.
    void dropPressOverlay();
    void createPressedOverlay();
    void removePressedOverlay();
    // The default press animation of that name unless a child controller has it.
    void makePressAnimation(const std::string& name, const std::string& file, WeakRef<AnimationController>& slot);
    void readStates(const std::string& xmlPath, const TiXmlElement* element);
    void readMessages(const TiXmlElement* element);

    std::vector<Command> clickCommands_;
    std::string clickSound_ = "click";
    bool hoverable_ = true;
    WeakRef<JButtonDelegate> delegate_;
    WeakRef<AnimationController> downAnimation_;
    WeakRef<AnimationController> upAnimation_;
    std::map<std::string, std::string> stateImagePaths_;
    std::map<std::string, ScalingImage*> stateImages_;
    // A state picture taken from the image cache, owed back.
    struct HeldImage {
        std::string path;
        ScalingImage* image = nullptr;
    };
    std::map<std::string, HeldImage> heldImages_;
    bool enabled_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
    float glow_ = 0.0f;
    ofPoint pressScale_{1.0f, 1.0f, 0.0f};
    std::string currentState_;
    bool hoverEffects_ = true;
    bool pressEffects_ = true;
    std::vector<std::unique_ptr<JEvent>> events_;
    std::unique_ptr<JImage> pressedOverlay_;
    std::vector<std::pair<std::string, std::string>> messages_;
    bool overlayMode_ = false;
    // A state picture that could not be had was reported once.
    bool missingReported_ = false;
    // The widget's scale outside beginRender while the press scale is applied.
    ofPoint scaleBeforeRender_;
};
