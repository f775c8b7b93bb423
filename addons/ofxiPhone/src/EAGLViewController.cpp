/*
 * Creates the GL view and answers orientation questions from the delegate, where 1 means landscape
 * and any other value portrait.
 */
#include "EAGLViewController.h"

#include "ofxiPhoneAppDelegate.h"

bool EAGLViewController::loadView(HostWindow& window, const std::string& resourceFolder, float retinaScale)
{
    view_ = EAGLView::create(window, resourceFolder, retinaScale);
    return view_ != nullptr;
}

bool EAGLViewController::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    if (ofxiPhoneAppDelegate::orientation() == 1)
        return orientation == 3 || orientation == 4;
    return orientation == 1;
}

unsigned EAGLViewController::supportedInterfaceOrientations() const
{
    // Bit n stands for orientation n: 8 + 16 = 24 allows 3 and 4.
    return ofxiPhoneAppDelegate::orientation() == 1 ? 24u : 2u;
}
