/*
 * Holds the installed sink as a bare pointer, without owning or locking it.
 */
#include "graphics/ofDrawSink.h"

namespace {

ofDrawSink* gOfDrawSink = nullptr;

} // namespace

ofDrawSink* ofSetDrawSink(ofDrawSink* sink)
{
    ofDrawSink* previous = gOfDrawSink;
    gOfDrawSink = sink;
    return previous;
}

ofDrawSink* ofGetDrawSink()
{
    return gOfDrawSink;
}
