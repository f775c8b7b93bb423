/*
 * Builds the GL view by trying the 2.0 renderer first and the 1.1 one second, then hands size
 * changes to the one that was made.
 */
#include "EAGLView.h"

#include "ES1Renderer.h"
#include "ES2Renderer.h"
#include "platform/host/HostWindow.h"

std::unique_ptr<EAGLView> EAGLView::create(HostWindow& window, const std::string& resourceFolder, float retinaScale)
{
    std::unique_ptr<EAGLView> view(new EAGLView(window));
    view->renderer_ = ES2Renderer::create(window, resourceFolder);
    if (!view->renderer_)
        view->renderer_ = ES1Renderer::create(window);
    if (!view->renderer_)
        return nullptr;
    view->touchManager_ = std::make_unique<VTTouchManager>(retinaScale);
    return view;
}

EAGLView::~EAGLView()
{
    touchManager_.reset();
    renderer_.reset();
}

void EAGLView::layoutSubviews(double width, double height)
{
    // Both stored sizes start at 0, so the first layout with a real size always reaches the
    // renderer.
    if (width == lastWidth_ && height == lastHeight_)
        return;
    renderer_->resizeFromLayer(window_);
    lastWidth_ = width;
    lastHeight_ = height;
}
