/*
 * Tagged text becomes plain text plus markers, then optionally wrapped lines, then positioned
 * runs, which are drawn to the screen or into a pixel canvas. Markers refer to the plain text by
 * byte position, so the wrap has to move them with every byte it adds or drops. Layout walks lines
 * and markers together and cuts a run wherever a colour changes or an image stands. A run with an
 * image name is an image, any other run is text. The font's line height is shared state: layout
 * and drawing set it for their own work and put it back as a whole number.
 */
#include "ui/TextEngine.h"

#include "core/StringUtils.h"
#include "core/XmlUtils.h"
#include "graphics/ScalingFont.h"
#include "graphics/ScalingImage.h"
#include "core/Utf8.h"
#include "graphics/ofGraphics.h"
#include "resources/ImageManager.h"
#include "ui/WidgetServices.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

namespace text_engine_detail {

// Byte classes of the wrap's working copy. The low bits hold the class; the
// forced-break flag marks a character that a line break goes before.
constexpr uint8_t kOrdinary = 0;
constexpr uint8_t kLineEnd = 1;
// The character is used up by a break: it is overwritten with the line break.
constexpr uint8_t kBreakPoint = 2;
constexpr uint8_t kSoftHyphen = 3;
// A byte after the first of a multi-byte character.
constexpr uint8_t kContinuation = 4;
// The forced-break flag sits above the class bits, so it can be added to a character of any class;
// a class is read through this mask.
constexpr uint8_t kClassMask = 0x7F;
constexpr uint8_t kForcedBreak = 0x80;

// A float cut toward zero to a whole number, within int range (NaN gives 0).
int wholeNumber(float value)
{
    if (std::isnan(value))
        return 0;
    // INT_MAX has no exact float, and the cast rounds it up to 2147483648. Testing with >=
    // therefore catches every value that the cast to int below could not hold.
    if (value >= static_cast<float>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<float>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// A whole hexadecimal colour value (an empty value reads as 0); false when the
// text is not completely hexadecimal.
bool readHexColor(std::string_view text, uint32_t& value)
{
    bool ok = false;
    unsigned long parsed = parseHex(std::string(text), ok);
    if (!ok)
        return false;
    // Where unsigned long has 64 bits, more than eight significant digits can arrive here; such a
    // value becomes the largest colour instead of losing its upper digits.
    value = parsed > 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<uint32_t>(parsed);
    return true;
}

// Copies the text between tags and records each known tag at the length the plain text has by
// then. "a{{color=ff00ff00}}b{{/color}}c" gives "abc" with an opening marker at 1 and a closing
// one at 2. Positions therefore never decrease, which the single forward passes over the markers
// rely on.
std::string parseMarkup(const std::string& text, uint32_t defaultColor, TextMarkers& markers, bool withImages)
{
    markers.clear();
    std::string plain;
    plain.reserve(text.size());
    size_t cursor = 0;
    while (cursor < text.size()) {
        size_t open = text.find("{{", cursor);
        if (open == std::string::npos)
            break;
        size_t close = text.find("}}", open);
        if (close == std::string::npos)
            break;
        // The cursor moves past the tag before its content is judged, so each "continue" below
        // drops the tag and keeps the text around it.
        plain.append(text, cursor, open - cursor);
        std::string_view content(text.data() + open + 2, close - open - 2);
        cursor = close + 2;

        TextMarker marker;
        marker.position = plain.size();
        if (startsWith(content, "color=")) {
            if (!readHexColor(content.substr(6), marker.color))
                continue;
            marker.kind = TextMarker::Kind::OpenColor;
        } else if (startsWith(content, "/color")) {
            // Colours do not nest: a closing tag goes back to the default, even when another
            // colour was open before the one it closes.
            marker.color = defaultColor;
            marker.kind = TextMarker::Kind::CloseColor;
        } else if (withImages && startsWith(content, "img=") && content.size() > 4) {
            // An empty name never gets this far. It matters because a run with an empty image name
            // is taken for text.
            marker.image.assign(content.substr(4));
            marker.kind = TextMarker::Kind::Image;
        } else {
            continue;
        }
        markers.push_back(std::move(marker));
    }
    plain.append(text, cursor, std::string::npos);
    return plain;
}

// The byte length of the character that starts at `at` in a classified copy.
size_t characterLength(const std::vector<uint8_t>& classes, size_t at)
{
    // The comparison needs no mask, since the forced-break flag is only set on the first byte of a
    // character.
    size_t end = at + 1;
    while (end < classes.size() && classes[end] == kContinuation)
        ++end;
    return end - at;
}

// Wraps a text without markup to the width, moving the markers with every byte
// inserted or dropped. See wrapTextToWidth.
std::string wrapPlain(ScalingFont& font, const std::string& plain, TextMarkers& markers, int width, int lineHeight,
                      int* outWidth, int* outHeight, TextWrapMeasure* measure = nullptr)
{
    if (width < 1)
        return plain;
    if (outWidth != nullptr)
        *outWidth = 0;
    if (outHeight != nullptr)
        *outHeight = 0;
    if (measure != nullptr)
        *measure = TextWrapMeasure();

    // The working copy: every "|" gets a space after it, both soft-hyphen marks.
    std::string work;
    // Holds one entry for each byte of the working copy; the two must grow together.
    std::vector<uint8_t> classes;
    work.reserve(plain.size() + plain.size() / 8 + 8);
    classes.reserve(work.capacity());
    size_t nextMarker = 0;
    for (size_t i = 0; i < plain.size();) {
        // Moves the markers from positions in the plain text to positions in the working copy. A
        // marker behind a "|" lands after the added space, so it stays with the character that
        // follows the mark.
        while (nextMarker < markers.size() && markers[nextMarker].position <= i)
            markers[nextMarker++].position = work.size();
        unsigned char lead = static_cast<unsigned char>(plain[i]);
        // The loop needs a step of at least one byte: the step moves it forward, and one less than
        // the step is the number of continuation entries.
        size_t length = utf8StepLength(lead, plain.size() - i);
        uint8_t kind = kOrdinary;
        if (length == 1) {
            if (lead == '\n')
                kind = kLineEnd;
            else if (lead == ' ' || lead == '_')
                kind = kBreakPoint;
            else if (lead == '|')
                kind = kSoftHyphen;
        }
        work.append(plain, i, length);
        classes.push_back(kind);
        classes.insert(classes.end(), length - 1, kContinuation);
        if (kind == kSoftHyphen) {
            work.push_back(' ');
            classes.push_back(kSoftHyphen);
        }
        i += length;
    }
    while (nextMarker < markers.size())
        markers[nextMarker++].position = work.size();

    // From here on the working copy is only overwritten in place, never resized, so this size, the
    // views into it and the marker positions stay valid.
    const size_t size = work.size();
    auto kindAt = [&classes](size_t at) { return static_cast<uint8_t>(classes[at] & kClassMask); };
    auto characterAt = [&work, size](size_t at) { return std::string_view(work.data() + at, size - at); };

    // Line breaking.
    size_t lines = 0;
    size_t start = 0;
    // Each pass settles one line and moves the start forward by at least one byte, which ends the
    // loop. Running the body before the test makes an empty text count as one line.
    do {
        ++lines;
        float running = 0.0f;
        size_t previous = SIZE_MAX;
        size_t at = start;
        size_t overflow = SIZE_MAX;
        while (at < size) {
            uint8_t kind = kindAt(at);
            if (kind == kLineEnd) {
                ++at;
                break;
            }
            if (kind == kSoftHyphen) {
                // A mark takes no width here and does not become the previous character, so the
                // next character is measured against the last visible one.
                ++at;
                continue;
            }
            // The line measures as it is drawn: the advances before this
            // character, unrounded, and this one's visible extent.
            const std::string_view before =
                previous == SIZE_MAX ? std::string_view() : characterAt(previous);
            const float extent = font.getCharWidth(characterAt(at), before, true, false);
            // With a width of 20 and two characters that each advance 11 but show only 9, the
            // second fits: 11 + 9 is 20, although the advances add up to 22. Negative widths count
            // as 0, so the running sum never shrinks.
            if (running + std::max(extent, 0.0f) > static_cast<float>(width)) {
                overflow = at;
                break;
            }
            running += std::max(font.getCharWidth(characterAt(at), before, false, false), 0.0f);
            previous = at;
            at += characterLength(classes, at);
        }
        if (overflow == SIZE_MAX) {
            // Everything up to the line end or the text's end fitted, so no break has to be
            // chosen.
            start = at;
            continue;
        }

        // A break point, or a soft hyphen whose line fits with its "-", at or
        // before the overflowing character; never at the start of the text.
        size_t next = SIZE_MAX;
        // Walks back from the character that did not fit, so the last possible break wins. That
        // character itself is tried first: a space that overflows becomes the line break and needs
        // no room. The lower bound of 1 also keeps the index from passing below zero.
        for (size_t p = overflow; p >= std::max<size_t>(start, 1) && p != SIZE_MAX;) {
            uint8_t kind = kindAt(p);
            if (kind == kLineEnd)
                break;
            if (kind == kBreakPoint) {
                work[p] = '\n';
                classes[p] = kLineEnd;
                next = p + 1;
                break;
            }
            if (kind == kSoftHyphen && work[p] == ' ' && p > start && work[p - 1] == '|' &&
                kindAt(p - 1) == kSoftHyphen) {
                // The hyphen is written on trial so that the span can be measured with it. With
                // characters 10 wide and a width of 35, "ab|cd" is held as "ab| cd" and "d"
                // overflows; "ab-" measures 30 and fits, so the space becomes the break and the
                // result is "ab-" above "cd".
                work[p - 1] = '-';
                if (font.getSpanWidth(work.data() + start, work.data() + p, false) <= static_cast<float>(width)) {
                    work[p] = '\n';
                    classes[p] = kLineEnd;
                    // As an ordinary character the hyphen reaches the output; left in the mark's
                    // class it would be dropped there.
                    classes[p - 1] = kOrdinary;
                    next = p + 1;
                    break;
                }
                // The hyphen did not fit. The mark is restored because a later line may try it
                // again, and the test above asks for "|". The search then steps over both bytes of
                // the mark, unless that would pass the start of the text.
                work[p - 1] = '|';
                if (p < 2)
                    break;
                p -= 2;
                continue;
            }
            if (p == 0)
                break;
            --p;
        }
        if (next == SIZE_MAX) {
            if (overflow == start) {
                // A character wider than the width stays alone on its line; the
                // next line starts after it (and after the marks that follow).
                size_t after = overflow + characterLength(classes, overflow);
                while (after < size && kindAt(after) == kSoftHyphen)
                    ++after;
                if (after >= size) {
                    next = size;
                } else if (kindAt(after) == kLineEnd) {
                    // The text's own line break already ends this line; a forced one in addition
                    // would leave an empty line between.
                    next = after + 1;
                } else if (kindAt(after) == kBreakPoint) {
                    work[after] = '\n';
                    classes[after] = kLineEnd;
                    next = after + 1;
                } else {
                    // No byte can be overwritten here, so the break is only flagged and the output
                    // pass inserts it. The working copy keeps its length and the markers their
                    // places.
                    classes[after] |= kForcedBreak;
                    next = after;
                    if (measure != nullptr)
                        ++measure->brokenWords;
                }
            } else {
                // A word too long for a line breaks after its last slash or
                // hyphen on the line (a path, a code, a compound word), and
                // only without one before the character that does not fit.
                size_t after = overflow;
                // For "ab/cdef" with room for five characters, the overflow is at "e", index 5.
                // The search goes back to index 3, just after the slash, and gives "ab/" above
                // "cdef" without counting a broken word.
                while (after > start + 1 && !(kindAt(after - 1) == kOrdinary &&
                                              (work[after - 1] == '/' || work[after - 1] == '-')))
                    --after;
                // A slash or hyphen that is the line's first character does not count, as breaking
                // there would leave it alone on the line. The word is then cut where it
                // overflowed.
                if (after <= start + 1) {
                    after = overflow;
                    if (measure != nullptr)
                        ++measure->brokenWords;
                }
                classes[after] |= kForcedBreak;
                next = after;
            }
        }
        start = next;
    } while (start < size);

    // Output: soft-hyphen marks that did not break vanish, forced breaks get
    // their line break; markers keep the characters they stood before.
    std::string out;
    out.reserve(size + lines + 1);
    float widest = 0.0f;
    size_t lineStart = 0;
    // Has to run before the "\n" is appended, because it measures everything from the line's start
    // to the end of the output. Measuring is skipped when nobody asked for widths.
    auto endLine = [&]() {
        if (outWidth == nullptr && measure == nullptr)
            return;
        float lineWidth = 0.0f;
        if (out.size() > lineStart)
            lineWidth = font.getSpanWidth(out.data() + lineStart, out.data() + out.size(), true);
        widest = std::max(widest, lineWidth);
        if (measure != nullptr)
            measure->lineWidths.push_back(lineWidth);
    };
    nextMarker = 0;
    for (size_t j = 0; j < size;) {
        // The forced break is written before the markers at this byte are moved, so a tag standing
        // there goes to the start of the new line.
        if ((classes[j] & kForcedBreak) != 0) {
            endLine();
            out.push_back('\n');
            lineStart = out.size();
        }
        while (nextMarker < markers.size() && markers[nextMarker].position <= j)
            markers[nextMarker++].position = out.size();
        uint8_t kind = kindAt(j);
        if (kind == kSoftHyphen) {
            // Steps over the whole run of marks. Markers inside it are picked up at the next byte
            // and so land before the next character that is written.
            while (j < size && kindAt(j) == kSoftHyphen)
                ++j;
            continue;
        }
        if (kind == kLineEnd) {
            endLine();
            out.push_back('\n');
            lineStart = out.size();
        } else {
            out.push_back(work[j]);
        }
        ++j;
    }
    while (nextMarker < markers.size())
        markers[nextMarker++].position = out.size();
    endLine();

    if (outWidth != nullptr)
        *outWidth = wholeNumber(widest);
    if (outHeight != nullptr) {
        // The product is formed in 64 bits and capped, so many tall lines cannot overflow the int.
        int height = lineHeight != 0 ? lineHeight : wholeNumber(font.getLineHeight());
        *outHeight = static_cast<int>(std::min<long long>(static_cast<long long>(height) * static_cast<long long>(lines),
                                                          INT_MAX));
    }
    return out;
}

void appendHex8(std::string& out, uint32_t value)
{
    static const char digits[] = "0123456789abcdef";
    for (int shift = 28; shift >= 0; shift -= 4)
        out.push_back(digits[(value >> shift) & 0xF]);
}

// The text with the markers written back as colour tags, each as what it was.
// Markers at the very end of the text are not written.
std::string writeColorMarkup(const std::string& text, const TextMarkers& markers)
{
    std::string out;
    // 18 is the length of a full opening tag: "{{color=", eight digits and "}}". The digits are
    // always written out in full, so "{{color=ff}}" comes back as "{{color=000000ff}}", the same
    // value.
    out.reserve(text.size() + markers.size() * 18);
    size_t nextMarker = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        for (; nextMarker < markers.size() && markers[nextMarker].position <= i; ++nextMarker) {
            const TextMarker& marker = markers[nextMarker];
            if (marker.kind == TextMarker::Kind::CloseColor) {
                out += "{{/color}}";
            } else if (marker.kind == TextMarker::Kind::OpenColor) {
                out += "{{color=";
                appendHex8(out, marker.color);
                out += "}}";
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Where content of an extent starts in a span of room: at its start, centred,
// or (anything else) at its end; snapped starts are rounded down.
float alignedStart(float origin, float room, float content, bool centre, bool atStart, bool snapped)
{
    // With origin 10, room 100 and content 35, centred content starts at 42.5, or 42 when snapped,
    // and content at the end starts at 75. Content larger than the room gets a start before the
    // origin: centred it sticks out equally on both sides, at the end it sticks out only before
    // the origin.
    float start = origin;
    if (centre)
        start += (room - content) / 2.0f;
    else if (!atStart)
        start += room - content;
    return snapped ? std::floor(start) : start;
}

struct ImageSize {
    float width = 0.0f;
    float height = 0.0f;
};

// The size of a cached image; 0 × 0 for one the cache cannot give.
ImageSize imageSize(ImageManager* cache, const std::string& name)
{
    ImageSize size;
    if (cache == nullptr)
        return size;
    // The image is held only while its size is read. Runs carry just the name, and drawing asks
    // the cache again.
    if (ScalingImage* image = cache->getImage(name)) {
        size.width = image->getWidth();
        size.height = image->getHeight();
        cache->releaseImage(name);
    }
    return size;
}

void composeRuns(ScalingFont& font, PixelCanvas* canvas, const TextRuns& runs, uint32_t defaultColor)
{
    for (const TextRun& run : runs) {
        if (run.image.empty())
            font.drawStringToCanvas(canvas, run.text, run.x, run.y, run.colored ? run.color : defaultColor);
    }
}

} // namespace text_engine_detail

std::string parseTextMarkup(const std::string& text, uint32_t defaultColor, TextMarkers& markers)
{
    return text_engine_detail::parseMarkup(text, defaultColor, markers, true);
}

std::string parseColorMarkup(const std::string& text, uint32_t defaultColor, TextMarkers& markers)
{
    return text_engine_detail::parseMarkup(text, defaultColor, markers, false);
}

std::string wrapTextToWidth(ScalingFont& font, const std::string& text, int width, int lineHeight, int* outWidth,
                            int* outHeight, TextWrapMeasure* measure)
{
    if (width < 1)
        return text;
    TextMarkers markers;
    // The colour given here ends up only in closing markers, and these are written back as a bare
    // closing tag, so it never shows in the result. Image tags are lost in this step.
    std::string plain = parseColorMarkup(text, 0xFFFFFFFFu, markers);
    std::string wrapped =
        text_engine_detail::wrapPlain(font, plain, markers, width, lineHeight, outWidth, outHeight, measure);
    if (markers.empty())
        return wrapped;
    return text_engine_detail::writeColorMarkup(wrapped, markers);
}

ofRectangle alignedTextBlock(const ofRectangle& rect, float width, float height, unsigned align)
{
    using text_engine_detail::alignedStart;
    float x = alignedStart(rect.x, rect.width, width, alignHorizontal(align) == kAlignCentreH,
                           alignHorizontal(align) == kAlignWest, false);
    float y = alignedStart(rect.y, rect.height, height, alignVertical(align) == kAlignCentreV,
                           alignVertical(align) == kAlignNorth, false);
    return ofRectangle(x, y, width, height);
}

TextRuns layoutTextRuns(ScalingFont& font, const ofRectangle& rect, const std::string& text, bool wrap,
                        uint32_t defaultColor, int lineHeight, unsigned align)
{
    return layoutTextRuns(font, nullptr, rect, text, wrap, defaultColor, lineHeight, align);
}

TextRuns layoutTextRuns(ScalingFont& font, PixelCanvas* canvas, const ofRectangle& rect, const std::string& text,
                        bool wrap, uint32_t defaultColor, int lineHeight, unsigned align)
{
    using text_engine_detail::wholeNumber;
    TextRuns runs;
    TextMarkers markers;
    std::string plain = parseTextMarkup(text, defaultColor, markers);
    // No outputs are passed, so the wrap does not measure its finished lines. A rectangle narrower
    // than 1 leaves the text unwrapped.
    if (wrap)
        plain = text_engine_detail::wrapPlain(font, plain, markers, wholeNumber(rect.width), 0, nullptr, nullptr);

    const int savedLineHeight = wholeNumber(font.getLineHeight());
    const int lh = lineHeight != 0 ? lineHeight : savedLineHeight;
    // Only the plain text is measured; the height that images add is made up for after the loop.
    const float blockHeight = font.getStringBoundingBox(plain, false, static_cast<float>(lh), rect.x, rect.y).height;
    const bool snapped = alignMode(align) == kAlignSnapped;

    float y = text_engine_detail::alignedStart(rect.y, rect.height, blockHeight, alignVertical(align) == kAlignCentreV,
                                               alignVertical(align) == kAlignNorth, snapped);

    font.setLineHeight(static_cast<float>(lh));
    ImageManager* cache = WidgetServices::imageCache();
    // Runs parallel to the markers, so each image's size is looked up once; entries of colour
    // markers stay 0.
    std::vector<text_engine_detail::ImageSize> sizes(markers.size());
    for (size_t i = 0; i < markers.size(); ++i) {
        if (markers[i].kind == TextMarker::Kind::Image)
            sizes[i] = text_engine_detail::imageSize(cache, markers[i].image);
    }

    // Lives outside the loop, so a colour opened on one line goes on over the following lines
    // until a marker changes it.
    uint32_t current = defaultColor;
    float extraHeight = 0.0f;
    size_t nextMarker = 0;
    size_t lineStart = 0;
    std::string piece;
    while (true) {
        size_t lineEnd = plain.find('\n', lineStart);
        const bool last = lineEnd == std::string::npos;
        if (last)
            lineEnd = plain.size();
        // The line's markers reach up to and including the "\n" that ends it.
        size_t firstMarker = nextMarker;
        size_t endMarker = firstMarker;
        while (endMarker < markers.size() && markers[endMarker].position <= lineEnd)
            ++endMarker;
        nextMarker = endMarker;

        piece.assign(plain, lineStart, lineEnd - lineStart);
        float textWidth = font.stringWidth(piece, false);
        float imageWidth = 0.0f;
        float imageHeight = 0.0f;
        for (size_t i = firstMarker; i < endMarker; ++i) {
            if (markers[i].kind != TextMarker::Kind::Image)
                continue;
            imageWidth += sizes[i].width;
            imageHeight = std::max(imageHeight, sizes[i].height);
        }
        imageHeight *= 0.8f;

        // The wrap does not count image widths, so a line can turn out too wide once they are
        // added. Its markers are then passed over: the line is laid out as text alone, in the
        // colour already current.
        if (wrap && textWidth + imageWidth > rect.width && endMarker > firstMarker) {
            uint64_t firstPosition = markers[firstMarker].position;
            // Position 0 has no character before it, and subtracting 1 from it would wrap around
            // to a huge index.
            size_t found = firstPosition == 0 ? std::string::npos
                                              : plain.find('\n', static_cast<size_t>(firstPosition - 1));
            if (found == std::string::npos || found == plain.size() - 1)
                extraHeight = std::trunc(extraHeight + std::max(static_cast<float>(lh), imageHeight));
            firstMarker = endMarker;
            imageWidth = 0.0f;
            imageHeight = 0.0f;
        }
        const bool hasMarkers = endMarker > firstMarker;
        // A line with markers but no text, such as an image on its own.
        if (hasMarkers && extraHeight == 0.0f && lineEnd == lineStart)
            extraHeight = std::trunc(std::max(static_cast<float>(lh), imageHeight));
        const float advance = std::max(static_cast<float>(lh), imageHeight);

        float x = text_engine_detail::alignedStart(rect.x, rect.width, imageWidth + textWidth,
                                                   alignHorizontal(align) == kAlignCentreH,
                                                   alignHorizontal(align) == kAlignWest, snapped);
        // The height images are centred on. Once extra height has been noted, this line and the
        // later ones use their full advance instead of the plain line height.
        const float reference = extraHeight >= 1.0f ? std::trunc(advance) : static_cast<float>(lh);

        size_t pen = lineStart;
        // Emits the text between the pen and the given position in the current colour, then moves
        // x past it. Calling it before a marker is applied gives that text the old colour: "abc"
        // with markers at 1 and 2 becomes the runs "a", "b" and "c". Empty stretches make no run.
        auto addText = [&](size_t upTo) {
            upTo = std::min(upTo, lineEnd);
            if (upTo <= pen)
                return;
            TextRun run;
            run.x = x;
            run.y = y;
            run.color = current;
            run.colored = current != defaultColor;
            run.text.assign(plain, pen, upTo - pen);
            x += font.stringWidth(run.text, false);
            runs.push_back(std::move(run));
        };
        for (size_t i = firstMarker; i < endMarker; ++i) {
            const TextMarker& marker = markers[i];
            addText(static_cast<size_t>(marker.position));
            pen = std::max(pen, std::min(static_cast<size_t>(marker.position), lineEnd));
            if (marker.kind == TextMarker::Kind::Image) {
                TextRun run;
                run.x = x;
                // With a reference of 20, an image 30 high starts 5 above the line's y, so it
                // sticks out equally above and below.
                run.y = y - (sizes[i].height - reference) / 2.0f;
                run.image = marker.image;
                x += sizes[i].width;
                runs.push_back(std::move(run));
            } else {
                current = marker.color;
            }
        }
        addText(lineEnd);
        y += std::trunc(advance);
        if (last)
            break;
        lineStart = lineEnd + 1;
    }

    if (alignVertical(align) == kAlignCentreV && extraHeight >= 1.0f) {
        // The block was centred by its text height alone, so all runs move up by half the extra
        // height, rounded down: 25 gives 12.
        float shift = static_cast<float>(wholeNumber(extraHeight) / 2);
        for (TextRun& run : runs)
            run.y -= shift;
    }
    font.setLineHeight(static_cast<float>(savedLineHeight));

    // The height was just restored, so it is set again for composing. The screen branch leaves
    // this to drawTextRuns.
    if (canvas != nullptr) {
        float before = font.getLineHeight();
        font.setLineHeight(static_cast<float>(lh));
        text_engine_detail::composeRuns(font, canvas, runs, defaultColor);
        font.setLineHeight(static_cast<float>(wholeNumber(before)));
    } else {
        drawTextRuns(font, runs, defaultColor, lh);
    }
    return runs;
}

void drawTextRuns(ScalingFont& font, const TextRuns& runs, uint32_t defaultColor, int lineHeight)
{
    using text_engine_detail::wholeNumber;
    const float saved = font.getLineHeight();
    font.setLineHeight(static_cast<float>(lineHeight != 0 ? lineHeight : wholeNumber(saved)));
    ImageManager* cache = nullptr;
    // Separate from the pointer, so that a missing cache is looked up only once; runs without
    // images never look it up.
    bool cacheLooked = false;
    for (const TextRun& run : runs) {
        if (run.image.empty()) {
            drawTextRun(font, run.colored ? run.color : defaultColor, run.text, run.x, run.y);
            continue;
        }
        if (!cacheLooked) {
            cache = WidgetServices::imageCache();
            cacheLooked = true;
        }
        if (cache == nullptr)
            continue;
        if (ScalingImage* image = cache->getImage(run.image)) {
            image->draw(run.x, run.y);
            cache->releaseImage(run.image);
        }
    }
    font.setLineHeight(static_cast<float>(wholeNumber(saved)));
}

void drawTextRun(ScalingFont& font, uint32_t color, const std::string& text, float x, float y)
{
    // The top byte is the alpha: 0x80FF0000 draws red 255 with alpha 128.
    ofSetColor(static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
               static_cast<int>(color & 0xFF), static_cast<int>((color >> 24) & 0xFF));
    font.drawString(text, x, y);
    ofSetHexColor(0xFFFFFFFFu);
}

void removeImageRuns(TextRuns& runs)
{
    // The remaining runs keep their order and positions, so the room an image took stays empty.
    runs.erase(std::remove_if(runs.begin(), runs.end(), [](const TextRun& run) { return !run.image.empty(); }),
               runs.end());
}
