/*
 * Picks the launch picture for a screen and works out where the loading bar and star stand at a
 * given moment. load reads the frame fractions and the picture, setBounds gives the pixel size
 * they are multiplied by, and the first layoutSubviews stamps the start of the cycle. From then on
 * currentAnimation derives its values from the clock alone, so nothing has to be advanced per
 * frame.
 */
#include "platform/ios/IOSAutoSplashView.h"

#include "core/XmlUtils.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostFiles.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>

namespace {

// Compares dotted version texts number by number ("7.0" == "7", "10.1" > "8").
int splashCompareVersions(const std::string& a, const std::string& b)
{
    const char* pa = a.c_str();
    const char* pb = b.c_str();
    // At the end of a text strtol gives 0 and does not move, so missing parts count as 0: "7"
    // against "7.0" compares 7 with 7, then 0 with 0.
    while (*pa != '\0' || *pb != '\0') {
        char* ea = nullptr;
        char* eb = nullptr;
        long na = std::strtol(pa, &ea, 10);
        long nb = std::strtol(pb, &eb, 10);
        if (na != nb)
            return na < nb ? -1 : 1;
        pa = ea;
        pb = eb;
        // A number not followed by a dot ends its text, so "8.0b2" reads as 8.0. Without the jump
        // to the terminator the loop would stay on the letter for good.
        if (*pa == '.')
            ++pa;
        else if (*pa != '\0')
            pa += std::string(pa).size();
        if (*pb == '.')
            ++pb;
        else if (*pb != '\0')
            pb += std::string(pb).size();
    }
    return 0;
}

// Linear ramp of `t` from `from` (value 0) to `to` (value 1), clamped.
float splashRamp(double t, double from, double to)
{
    if (t <= from)
        return 0.0f;
    if (t >= to)
        return 1.0f;
    // Equal bounds never get here, so the divisor is above zero. With t 0.675 between 0.35 and 1.0
    // the result is 0.325 / 0.65 = 0.5.
    return static_cast<float>((t - from) / (to - from));
}

// A frame as fractions of the view; a missing attribute keeps that value.
void splashReadFrame(const TiXmlElement* root, const char* name, ofRectangle& frame)
{
    const TiXmlElement* e = root->FirstChildElement(name);
    if (e == nullptr)
        return;
    frame.set(xmlAttrFloat(e, "x", frame.x), xmlAttrFloat(e, "y", frame.y), xmlAttrFloat(e, "width", frame.width),
              xmlAttrFloat(e, "height", frame.height));
}

} // namespace

std::string IOSAutoSplashView::getSplashName(const ScreenFacts& facts)
{
    bool below7 = splashCompareVersions(facts.systemVersion, "7.0") < 0;
    bool below8 = splashCompareVersions(facts.systemVersion, "8.0") < 0;
    bool portrait = facts.statusBarOrientation == 1;
    std::string name;
    // An unavailable idiom is treated like idiom 0 and takes the phone names further down.
    if (facts.idiomAvailable && facts.idiom != 0) {
        if (facts.idiom != 1)
            return "";
        bool retina = facts.displayLink && facts.scale >= 2.0f;
        if (portrait)
            name = below7 ? (retina ? "LaunchImage-Portrait@2x~ipad" : "LaunchImage-Portrait~ipad")
                          : (retina ? "LaunchImage-700-Portrait@2x~ipad" : "LaunchImage-700-Portrait~ipad");
        else
            name = below7 ? (retina ? "LaunchImage-Landscape@2x~ipad" : "LaunchImage-Landscape~ipad")
                          : (retina ? "LaunchImage-700-Landscape@2x~ipad.png" : "LaunchImage-700-Landscape~ipad");
    } else if (!facts.displayLink || facts.scale < 2.0f) {
        name = "LaunchImage.png";
    } else {
        bool tall = facts.heightPoints == 568.0f && facts.scale == 2.0f;
        if (!below8 && facts.heightPoints == 736.0f && facts.scale == 3.0f)
            name = portrait ? "LaunchImage-800-Portrait-736h@3x.png" : "LaunchImage-800-Landscape-736h@3x.png";
        else if (!below8 && facts.heightPoints == 667.0f && facts.scale == 2.0f)
            name = "LaunchImage-800-667h@2x.png";
        else if (below7)
            name = tall ? "LaunchImage-568h@2x.png" : "LaunchImage@2x.png";
        else
            name = tall ? "LaunchImage-700-568h@2x.png" : "LaunchImage-700@2x.png";
    }
    // A dot counts as an extension when it comes after the last slash.
    // "LaunchImage-700-Portrait~ipad" has none and gains ".png"; names that already carry it stay
    // as they are.
    size_t slash = name.find_last_of('/');
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        name += ".png";
    return name;
}

double IOSAutoSplashView::easeOut(double progress)
{
    if (progress <= 0.0)
        return 0.0;
    if (progress >= 1.0)
        return 1.0;
    // x(s) = 3(1-s)s^2 * 0.58 + s^3, y(s) = 3(1-s)s^2 + s^3; find s for x by bisection.
    const double x1 = 0.0, x2 = 0.58;
    double lo = 0.0, hi = 1.0, s = progress;
    // x grows with s over 0..1, so each comparison tells which half holds the answer, and 60
    // halvings use up the precision of a double. For progress 0.5 the first s of 0.5 gives x
    // 0.3425, too low, so lo moves up; s settles near 0.626 and the result is about 0.685.
    for (int i = 0; i < 60; ++i) {
        s = (lo + hi) / 2.0;
        double u = 1.0 - s;
        double x = 3.0 * u * u * s * x1 + 3.0 * u * s * s * x2 + s * s * s;
        if (x < progress)
            lo = s;
        else
            hi = s;
    }
    double u = 1.0 - s;
    return 3.0 * u * s * s + s * s * s;
}

IOSAutoSplashView::AnimationState IOSAutoSplashView::animationAt(double seconds)
{
    // Time before the start counts as 0. At 2.5 s two cycles of 1.15 s are over and t is 0.2,
    // where star and bar are both fully opaque.
    double t = std::fmod(seconds < 0.0 ? 0.0 : seconds, kCyclePeriod);
    AnimationState state;
    // Reveal and star slide: 1.0 s with ease-out, held to the end of the cycle.
    float moved = static_cast<float>(easeOut(t / 1.0));
    state.reveal = moved;
    state.starX = moved;
    // Star: in over 0..0.15, held to 0.35, out by 1.0.
    if (t < 0.15)
        state.starAlpha = splashRamp(t, 0.0, 0.15);
    else if (t < 0.35)
        state.starAlpha = 1.0f;
    else
        state.starAlpha = 1.0f - splashRamp(t, 0.35, 1.0);
    // Bar: in over 0..0.1, out over 1.0..1.15.
    if (t < 1.0)
        state.barAlpha = splashRamp(t, 0.0, 0.1);
    else
        state.barAlpha = 1.0f - splashRamp(t, 1.0, kCyclePeriod);
    return state;
}

bool IOSAutoSplashView::load(const std::string& bundleFolder, const ScreenFacts& facts)
{
    std::string text;
    TiXmlDocument doc;
    // A failed read skips the parse, and the frames then keep the values they had. The result
    // speaks for the interface file alone; the splash picture is tried either way.
    bool ok = HostFiles::readAll(bundleFolder + "/IOSAutoSplashView.xml", text) &&
              xmlParseDocument(doc, text, "IOSAutoSplashView.xml");
    if (ok) {
        const TiXmlElement* root = doc.RootElement();
        splashReadFrame(root, "splashImageView", splashFraction_);
        splashReadFrame(root, "progressBarView", barFraction_);
        splashReadFrame(root, "loadingImageView", loadingFraction_);
    }
    bundleFolder_ = bundleFolder;
    splashName_ = getSplashName(facts);
    if (!splashName_.empty())
        splashImage_.load(bundleFolder + "/" + splashName_);
    // Clearing both flags makes the next layout start a new cycle and read the bar and star from
    // the new folder.
    animationStarted_ = false;
    imagesPrepared_ = false;
    return ok;
}

void IOSAutoSplashView::prepareImagesForAnimation()
{
    imagesPrepared_ = true;
    barImage_.load(bundleFolder_ + "/loading_bar.png");
    starImage_.load(bundleFolder_ + "/loading_star.png");
}

void IOSAutoSplashView::setBounds(float width, float height)
{
    width_ = width;
    height_ = height;
}

void IOSAutoSplashView::layoutSubviews()
{
    if (!animationStarted_)
        startAnimation();
}

void IOSAutoSplashView::startAnimation()
{
    animationStarted_ = true;
    if (!imagesPrepared_)
        prepareImagesForAnimation();
    // Taken after the pictures are read, so that loading them does not use up part of the first
    // cycle.
    cycleStartMicros_ = HostClock::monotonicMicros();
}

void IOSAutoSplashView::restartAnimation()
{
    animationStarted_ = false;
    startAnimation();
}

void IOSAutoSplashView::handleEnterForeground()
{
    // Before the first layout there is nothing to restart; that layout starts the cycle itself.
    if (animationStarted_)
        restartAnimation();
}

IOSAutoSplashView::AnimationState IOSAutoSplashView::currentAnimation() const
{
    if (!animationStarted_)
        return AnimationState();
    uint64_t now = HostClock::monotonicMicros();
    // The subtraction is unsigned: a start later than now would wrap to a huge time, so it counts
    // as 0.
    double seconds = now > cycleStartMicros_ ? static_cast<double>(now - cycleStartMicros_) / 1e6 : 0.0;
    return animationAt(seconds);
}

ofRectangle IOSAutoSplashView::scaled(const ofRectangle& f) const
{
    // In a 1024 by 768 view the default bar fractions give x 307.2, y 652.8, width 409.6 and
    // height 23.04. Until setBounds is called the frames are empty.
    return ofRectangle(f.x * width_, f.y * height_, f.width * width_, f.height * height_);
}

ofRectangle IOSAutoSplashView::splashFrame() const
{
    return scaled(splashFraction_);
}

ofRectangle IOSAutoSplashView::progressBarFrame() const
{
    return scaled(barFraction_);
}

ofRectangle IOSAutoSplashView::loadingFrame() const
{
    return scaled(loadingFraction_);
}
