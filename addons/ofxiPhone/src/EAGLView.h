#pragma once

#include "ESRenderer.h"
#include "VTTouchManager.h"

#include <memory>
#include <string>
#include <vector>

class HostWindow;

// The full-screen GL view: it owns the renderer (the 2.0 one when the bundle's
// shaders work, else the 1.1 one) and the touch manager it hands touches to.
class EAGLView {
public:
    // Null when neither renderer can be made.
    static std::unique_ptr<EAGLView> create(HostWindow& window, const std::string& resourceFolder, float retinaScale);
    ~EAGLView();

    void startRender() { renderer_->startRender(); }
    void finishRender() { renderer_->finishRender(); }
    void finishUnshown() { renderer_->finishUnshown(); }
    SDL_GLContext context() const { return renderer_->context(); }
    ESRenderer& renderer() { return *renderer_; }
    VTTouchManager& touchManager() { return *touchManager_; }

    // Rebuilds the frame buffer when the size (points) changed.
    void layoutSubviews(double width, double height);

    void touchesBegan(const std::vector<HostTouch>& touches) { touchManager_->touchesBegan(touches); }
    void touchesMoved(const std::vector<HostTouch>& touches) { touchManager_->touchesMoved(touches); }
    void touchesEnded(const std::vector<HostTouch>& touches) { touchManager_->touchesEnded(touches); }
    void touchesCancelled(const std::vector<HostTouch>& touches) { touchManager_->touchesCancelled(touches); }

private:
    EAGLView(HostWindow& window) : window_(window) {}

    HostWindow& window_;
    std::unique_ptr<ESRenderer> renderer_;
    std::unique_ptr<VTTouchManager> touchManager_;
    double lastWidth_ = 0.0;
    double lastHeight_ = 0.0;
};
