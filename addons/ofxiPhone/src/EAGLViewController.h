#pragma once

#include "EAGLView.h"

#include <memory>
#include <string>

// Makes the GL view the window's root view and fixes the allowed orientations
// from the application's orientation.
class EAGLViewController {
public:
    // Creates the GL view over the whole window; false when it cannot be made.
    bool loadView(HostWindow& window, const std::string& resourceFolder, float retinaScale);
    EAGLView* view() const { return view_.get(); }

    bool prefersStatusBarHidden() const { return true; }
    bool shouldAutorotate() const { return true; }
    // Interface orientations: 1 portrait, 3 and 4 the landscapes.
    bool shouldAutorotateToInterfaceOrientation(int orientation) const;
    // The mask of allowed orientations: 24 for the landscapes, 2 for portrait.
    unsigned supportedInterfaceOrientations() const;

private:
    std::unique_ptr<EAGLView> view_;
};
