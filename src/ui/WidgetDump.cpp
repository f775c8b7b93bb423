/*
 * Turns a widget tree into indented text, one line per widget. dumpWidgetTree() walks the tree
 * twice: the first walk gathers the ranges of running animations, the second prints each widget
 * and looks up its range. dumpDocument() puts the frame number, the scaler line and the caller's
 * sections before the overlay tree.
 */
#include "ui/WidgetDump.h"

#include "graphics/ScreenScaler.h"
#include "ui/Widget.h"
#include "ui/WidgetMotions.h"

#include <cxxabi.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <fmt/format.h>

namespace widget_dump_detail {

// typeid on the reference yields the dynamic class, not Widget. If demangling fails, the mangled
// name is returned instead.
std::string className(const Widget& widget)
{
    const char* mangled = typeid(widget).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

// Where the running animations of the subtree take its widgets.
void collectMotions(const Widget& widget, WidgetMotions& motions)
{
    widget.addMotions(motions);
    for (const Widget* child : widget.getChildren())
        if (child != nullptr)
            collectMotions(*child, motions);
}

std::string numberPair(float a, float b)
{
    return dumpNumber(a) + "," + dumpNumber(b);
}

void dumpTree(const Widget& widget, int depth, const WidgetMotions& motions, std::string& out)
{
    ofRectangle frame = widget.getFrame();
    // A depth of 3 gives six spaces. The depth must not be negative, because the cast would turn
    // it into a huge count.
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += className(widget);
    out += " name=" + dumpQuoted(widget.getName());
    out += " frame=" + numberPair(frame.x, frame.y) + "," + numberPair(frame.width, frame.height);
    // Alpha is the top byte of the colour: 0x40FFFFFF prints as 64.
    out += fmt::format(" visible={} alpha={} z={}", widget.isVisible() ? 1 : 0, widget.getColor() >> 24,
                       widget.getZOrder());
    const ofPoint& scale = widget.getScale();
    bool scaled = scale.x != 1.0f || scale.y != 1.0f;
    if (scaled)
        out += " scale=" + numberPair(scale.x, scale.y);
    if (widget.getRotation().getDegrees() != 0.0f)
        out += " rot=" + dumpNumber(widget.getRotation().getDegrees());
    if (widget.getClipMode() != Widget::kClipNone)
        out += fmt::format(" clip={}", widget.getClipMode());
    if (const WidgetMotions::Extremes* e = motions.find(widget)) {
        // Printed as least x, least y, most x, most y, and left out when neither axis moves.
        if (e->x.moves() || e->y.moves())
            out += " motion=" + numberPair(e->x.least, e->y.least) + "," + numberPair(e->x.most, e->y.most);
        if (e->scaleX.moves() || e->scaleY.moves()) {
            out += " scaling=" + numberPair(e->scaleX.least, e->scaleY.least) + "," +
                   numberPair(e->scaleX.most, e->scaleY.most);
            // An animated scale needs the pivot printed too, even if the scale is exactly 1 at
            // this moment.
            scaled = true;
        }
    }
    // The point a scale keeps in place.
    if (scaled)
        out += " pivot=" + numberPair(widget.getPivot().x, widget.getPivot().y);
    widget.describe(out);
    out += '\n';
    for (const Widget* child : widget.getChildren()) {
        if (child != nullptr)
            dumpTree(*child, depth + 1, motions, out);
    }
}

} // namespace widget_dump_detail

std::string dumpClassName(const Widget& widget)
{
    return widget_dump_detail::className(widget);
}

std::string dumpNumber(float value)
{
    // Infinity and NaN have no decimals to trim, so they skip the steps below.
    if (!std::isfinite(value))
        return fmt::format("{}", value);
    // 1.5 becomes "1.500", then "1.5". 100 becomes "100.000", and trimming stops at the point,
    // which keeps the zeros of the whole part. -0.0001 becomes "-0.000", then "-0", then "0".
    std::string text = fmt::format("{:.3f}", value);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text == "-0")
        text = "0";
    return text;
}

void dumpWidgetTree(const Widget& widget, int depth, std::string& out)
{
    WidgetMotions motions;
    // Must cover the whole subtree before printing starts, since a widget can add motions for one
    // that is printed earlier.
    widget_dump_detail::collectMotions(widget, motions);
    widget_dump_detail::dumpTree(widget, depth, motions, out);
}

std::string dumpScalerLine()
{
    const ScreenScaler& scaler = ScreenScaler::instance();
    return fmt::format("scaler design={}x{} window={}x{} pixel_scale={} fit={} offset={},{}",
                       scaler.getDesignWidth(), scaler.getDesignHeight(), scaler.getScreenWidth(),
                       scaler.getScreenHeight(), dumpNumber(scaler.getPixelScale()), dumpNumber(scaler.getFitScale()),
                       scaler.getOffsetX(), scaler.getOffsetY());
}

std::string dumpDocument(int frame, const Widget& overlayRoot, const std::string& sections)
{
    std::string out = fmt::format("frame {}\n", frame);
    out += dumpScalerLine();
    out += '\n';
    out += sections;
    out += "overlay\n";
    dumpWidgetTree(overlayRoot, 1, out);
    return out;
}
