#pragma once

#include "graphics/ofColor.h"
#include "graphics/ofDrawSink.h"
#include "graphics/ofStyle.h"
#include "types/ofRectangle.h"

// The process-wide drawing state over OpenGL ES 1.1 (main thread only): the
// current colour multiplied by a stack of tints, the style and its history,
// blending, rectangles, a scissor clip with its stack, the matrix stack and the
// background the frame loop clears with.

// A scissor state in window pixels, y measured downwards from the top.
struct ClipState {
    bool active = false;
    float screenHeight = 0.0f;
    ofRectangle rect;
};

void ofSetColor(int r, int g, int b);
void ofSetColor(int r, int g, int b, int a);
void ofSetHexColor(unsigned int argb);
void ofPushTint(int r, int g, int b, int a);
void ofPushTint(unsigned int argb);
void ofPopTint();

ofStyle ofGetStyle();
void ofSetStyle(const ofStyle& style);
void ofPushStyle();
void ofPopStyle();
void ofSetPolyMode(int mode);
void ofSetCircleResolution(int resolution);
int ofGetRectMode();

void ofEnableAlphaBlending();
void ofEnableAdditiveBlending();
// The blending switched on last: alpha, additive, or none.
ofBlendMode ofGetBlendMode();

void ofRect(float x, float y, float width, float height);

void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0.0f);
void ofScale(float x, float y, float z = 1.0f);
void ofRotate(float degrees, float x, float y, float z);
void ofRotate(float degrees);
void ofMultMatrix(const float* matrix);

void ofEnableClip(const ofRectangle& rect, float screenHeight);
void ofDisableClip();
void ofPushClip();
void ofPopClip();
bool ofGetClipRect(ofRectangle& rect);

// The frame's projection: a 60 degree perspective looking at the window so that
// pixel coordinates map with the origin at the top left and y growing downward.
void ofSetupScreen(int width, int height);

float* ofBgColorPtr();
bool ofbClearBg();

// Back to the start-up state (tests): colour, tint, stacks and clip.
void ofResetDrawingState();
