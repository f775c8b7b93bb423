#pragma once

#include "app/ofBaseApp.h"
#include "events/ofTouchEventArgs.h"
#include "ofxiPhoneAlertsListener.h"

#include <map>

using ofTouchMap = std::map<int, ofTouchEventArgs>;

// The application as the shell drives it: the kit's application with single
// and multi-touch operations (window pixels) and the platform alerts.
class ofxiPhoneApp : public ofBaseApp, public ofxiPhoneAlertsListener {
public:
    virtual void touchDown(ofTouchEventArgs& /*touch*/) {}
    virtual void touchMoved(ofTouchEventArgs& /*touch*/) {}
    virtual void touchUp(ofTouchEventArgs& /*touch*/) {}
    virtual void touchDoubleTap(ofTouchEventArgs& /*touch*/) {}
    virtual void touchCancelled(ofTouchEventArgs& /*touch*/) {}
    virtual void multiTouchDown(ofTouchMap& /*touches*/) {}
    virtual void multiTouchMoved(ofTouchMap& /*touches*/) {}
    virtual void multiTouchUp(ofTouchMap& /*touches*/) {}
    virtual void multiTouchCancelled(ofTouchMap& /*touches*/) {}
};
