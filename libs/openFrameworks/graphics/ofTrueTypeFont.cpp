/*
 * Turns a TrueType face into luminance-alpha atlas textures and draws, measures or blits text from
 * them. loadFont drops the old glyphs and calls rasterise, which fills glyphs_ at the index the
 * character set gives each code, collects kerning pairs and passes atlases to uploadAtlas.
 * drawString and getStringInk share placeGlyphs, so both see the same quads; drawString batches
 * them per texture through queueQuad and flushQuads. Glyph metrics are kept in rasterised pixels
 * and divided by glyphScale_ to get drawing units, so the scale has to be set before loadFont.
 */
#include "graphics/ofTrueTypeFont.h"

#include "graphics/GlyphAtlasPacker.h"
#include "graphics/PixelCanvas.h"
#include "graphics/ofGraphics.h"
#include "graphics/uniMapper.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cmath>

#include <GLES/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

// One queued glyph: two triangles of x, y, u, v.
struct ofTrueTypeFont::Quad {
    float vertices[6][4];
};

namespace true_type_font_detail {

constexpr int kBatchQuads = 128;

// Copies the coverage of a rendered glyph into the alpha bytes of a cell (white
// luminance, transparent elsewhere) from (margin, margin) on.
void fillCell(std::vector<unsigned char>& cell, int cellWidth, int cellHeight, const FT_Bitmap& bitmap, int margin)
{
    // Two bytes per pixel, luminance then alpha. The vector is reused from glyph to glyph, so
    // assign also wipes the coverage of the previous one.
    cell.assign(static_cast<size_t>(cellWidth) * static_cast<size_t>(cellHeight) * 2u, 0);
    for (size_t i = 0; i < cell.size(); i += 2)
        cell[i] = 255;
    int width = static_cast<int>(bitmap.width);
    int rows = static_cast<int>(bitmap.rows);
    int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    // A glyph without a bitmap leaves the cell fully transparent.
    if (bitmap.buffer == nullptr)
        return;
    for (int row = 0; row < rows; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<size_t>(row) * static_cast<size_t>(pitch);
        // Points at the alpha byte of the first bitmap pixel in this row: with a cell 10 wide and
        // a margin of 2, row 0 starts at (2 * 10 + 2) * 2 + 1 = 45.
        unsigned char* target = cell.data() + (static_cast<size_t>(row + margin) * static_cast<size_t>(cellWidth) +
                                               static_cast<size_t>(margin)) * 2u + 1u;
        for (int x = 0; x < width; ++x) {
            // Monochrome bitmaps pack eight pixels per byte, highest bit first: x = 10 reads byte
            // 1 with mask 0x20. Pixel modes other than these two give coverage 0.
            unsigned char coverage = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                coverage = source[x];
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                coverage = (source[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
            target[static_cast<size_t>(x) * 2u] = coverage;
        }
    }
}

// A canvas of the cell: white with the cell's coverage as alpha.
PixelCanvas* makeGlyphCanvas(const std::vector<unsigned char>& cell, int cellWidth, int cellHeight)
{
    // The caller owns the canvas; rasterise stores it in the glyph record, and freeGlyphCanvases
    // deletes it.
    auto* canvas = new PixelCanvas(cellWidth, cellHeight);
    uint32_t* pixels = canvas->getPixels();
    size_t count = static_cast<size_t>(cellWidth) * static_cast<size_t>(cellHeight);
    for (size_t i = 0; i < count; ++i) {
        uint32_t luminance = cell[i * 2];
        uint32_t alpha = cell[i * 2 + 1];
        // Packs as 0xAARRGGBB: luminance 255 with coverage 128 becomes 0x80FFFFFF.
        pixels[i] = (alpha << 24) | (luminance << 16) | (luminance << 8) | luminance;
    }
    return canvas;
}

} // namespace true_type_font_detail

ofTrueTypeFont::ofTrueTypeFont()
{
    if (defaultCharset != nullptr)
        setCharset(defaultCharset);
}

ofTrueTypeFont::~ofTrueTypeFont()
{
    // Deletes textures only for a loaded font; freeGlyphs then covers canvases left in the other
    // case. Running both is harmless because freed canvas pointers are set to null.
    unloadTextures();
    freeGlyphs();
    if (charset_ != nullptr)
        charset_->release();
    delete[] quads_;
}

void ofTrueTypeFont::setCharset(uniMapper* charset)
{
    // Retaining before releasing keeps the set alive when the same one is passed again and this
    // font is its only holder. glyphs_ follows the numbering of the set it was rasterised with, so
    // a different set calls for a new loadFont.
    if (charset != nullptr)
        charset->retain();
    if (charset_ != nullptr)
        charset_->release();
    charset_ = charset;
}

void ofTrueTypeFont::freeGlyphCanvases()
{
    for (GlyphRecord& glyph : glyphs_) {
        delete glyph.canvas;
        glyph.canvas = nullptr;
    }
}

void ofTrueTypeFont::freeGlyphs()
{
    freeGlyphCanvases();
    glyphs_.clear();
    glyphCount_ = 0;
}

void ofTrueTypeFont::computeBaseline()
{
    // Centres the span from ascender to descender in the line. Both are in 1/64 pixel, so the line
    // height is scaled to match and 1/128 halves and converts in one step. With line height 20,
    // ascender 960 and descender -256 at scale 1: 1984 / 128 = 15.5, rounded to 16. Rounding
    // happens in rasterised pixels, before the division by the scale.
    baselineOffset_ = std::floor((lineHeight_ * 64.0f + static_cast<float>(ascender_) +
                                  static_cast<float>(descender_)) * 0.0078125f + 0.5f) / glyphScale_;
}

void ofTrueTypeFont::setLineHeight(float height)
{
    // The baseline depends on the line height, so the two have to change together. At scale 2 a
    // height of 20 is stored as 40.
    lineHeight_ = glyphScale_ * height;
    computeBaseline();
}

float ofTrueTypeFont::getLineHeight() const
{
    return lineHeight_ / glyphScale_;
}

float ofTrueTypeFont::marginExtra(bool withMargin) const
{
    // The margin lies on both sides of the bitmap, hence the factor 2: at scale 2 this gives 2 * 2
    // / 2 = 2 drawing units.
    return withMargin ? 2.0f * static_cast<float>(kCellMargin) / glyphScale_ : 0.0f;
}

void ofTrueTypeFont::loadFont(const std::string& path, float size, bool keepGlyphCanvases)
{
    // From here on size_ is the rasterisation size: 12 at scale 2 is stored as 24. reloadTextures
    // divides it again before it comes back here.
    size_ = size * glyphScale_;
    keepGlyphCanvases_ = keepGlyphCanvases;
    kerning_.clear();
    kerning_.reserve(1024);
    if (loaded_)
        unloadTextures();
    // Drops the old records before any early return, so a failed load does not leave glyphs of the
    // previous font behind.
    freeGlyphs();
    std::string resolved = ofToDataPath(path, false);
    loaded_ = false;
    path_ = path;
    if (charset_ == nullptr) {
        ofLog(OF_LOG_ERROR, "loadFont: no character set for %s", path.c_str());
        return;
    }
    loaded_ = rasterise(resolved);
}

bool ofTrueTypeFont::rasterise(const std::string& resolvedPath)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        ofLog(OF_LOG_ERROR, " PROBLEM WITH FT lib");
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, resolvedPath.c_str(), 0, &face) != 0) {
        ofLog(OF_LOG_ERROR, "%s: error reading font", "loadFont");
        FT_Done_FreeType(library);
        return false;
    }
    // FreeType takes the size in 1/64 point, and at 72 dpi a point is one pixel: size 24 becomes
    // 1536.
    FT_F26Dot6 charSize = static_cast<FT_F26Dot6>(static_cast<int>(size_ * 64.0f));
    FT_Set_Char_Size(face, charSize, charSize, 72, 72);
    ascender_ = static_cast<int>(face->size->metrics.ascender);
    descender_ = static_cast<int>(face->size->metrics.descender);
    lineHeight_ = size_ * 1.43f * glyphScale_;
    computeBaseline();

    // size() counts the empty index 0 too, so 90 characters give 91 records and each index from
    // the set fits directly.
    glyphCount_ = charset_->size();
    glyphs_.assign(static_cast<size_t>(glyphCount_), GlyphRecord());
    std::vector<uint32_t> codes = charset_->characters();
    std::vector<FT_UInt> faceIndices(codes.size());
    // Looked up once per character, because the kerning loop below needs these indices for each
    // pair.
    for (size_t n = 0; n < codes.size(); ++n)
        faceIndices[n] = FT_Get_Char_Index(face, codes[n]);
    // Pairs grow with the square of the set: the limit of 499 indices means 498 characters,
    // already 248,004 lookups.
    bool withKerning = glyphCount_ <= kMaxKerningGlyphs && FT_HAS_KERNING(face);

    // Atlases arrive through this callback and uploadAtlas appends their textures; drawString
    // later uses glyph.atlas as an index into that list, so the order of arrival has to match the
    // atlas numbers.
    GlyphAtlasPacker packer(
        [this](int side, const std::vector<unsigned char>& pixels) { uploadAtlas(side, pixels); });
    packer.begin(GlyphAtlasPacker::sideFor(glyphCount_, static_cast<int>(size_)));
    std::vector<unsigned char> cell;
    for (size_t n = 0; n < codes.size(); ++n) {
        uint32_t code = codes[n];
        uint32_t index = charset_->getIndex(code);
        if (withKerning) {
            for (size_t m = 0; m < codes.size(); ++m) {
                FT_Vector delta{0, 0};
                FT_Get_Kerning(face, faceIndices[n], faceIndices[m], FT_KERNING_DEFAULT, &delta);
                // Only non-zero pairs are stored; getKerning gives 0 for the others. The codes fit
                // in 16 bits, so "A" before "V" has the key 0x00410056. Values are floored to
                // whole pixels: -96 / 64 = -1.5 becomes -2.
                if (delta.x != 0)
                    kerning_.push_back({(code << 16) | codes[m],
                                        static_cast<int32_t>(std::floor(static_cast<double>(delta.x) / 64.0))});
            }
        }

        // The space takes the metrics of "t".
        uint32_t rendered = code == ' ' ? 't' : code;
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, rendered), FT_LOAD_DEFAULT) != 0)
            ofLog(OF_LOG_ERROR, "error with FT_Load_Glyph %i", static_cast<int>(index));
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        int cellWidth = static_cast<int>(bitmap.width) + 2 * kCellMargin;
        int cellHeight = static_cast<int>(bitmap.rows) + 2 * kCellMargin;
        if (std::max(cellWidth, cellHeight) > GlyphAtlasPacker::kMaxCell) {
            ofLog(OF_LOG_ERROR, "Glyph %u is too large for an atlas (%d x %d), skipped", static_cast<unsigned>(code),
                  cellWidth, cellHeight);
            // The record keeps its zeros: getGlyph still finds it, but its cellWidth of 0 makes
            // placeGlyphs emit no quad, and its advance is 0.
            continue;
        }
        GlyphAtlasPacker::Position position = packer.reserve(cellWidth, cellHeight, static_cast<int>(codes.size() - n),
                                                             static_cast<int>(lineHeight_));
        float side = static_cast<float>(packer.side());
        GlyphRecord& glyph = glyphs_[index];
        glyph.character = static_cast<int32_t>(rendered);
        glyph.top = face->glyph->bitmap_top;
        glyph.width = static_cast<int32_t>(bitmap.width);
        // FreeType gives the advance in 1/64 pixel; the shift drops the fraction, so 864 (13.5
        // pixels) becomes 13.
        glyph.advance = static_cast<int32_t>(face->glyph->advance.x >> 6);
        glyph.rows = static_cast<int32_t>(bitmap.rows);
        glyph.left = face->glyph->bitmap_left;
        // Dividing by the atlas side turns pixels into texture coordinates from 0 to 1: 20 pixels
        // in an atlas of side 256 become 0.078125.
        glyph.cellWidth = static_cast<float>(cellWidth) / side;
        glyph.cellHeight = static_cast<float>(cellHeight) / side;
        glyph.cellX = static_cast<float>(position.x) / side;
        glyph.cellY = static_cast<float>(position.y) / side;
        glyph.atlas = position.atlas;
        true_type_font_detail::fillCell(cell, cellWidth, cellHeight, bitmap, kCellMargin);
        if (keepGlyphCanvases_)
            glyph.canvas = true_type_font_detail::makeGlyphCanvas(cell, cellWidth, cellHeight);
        packer.copyCell(position, cell.data(), cellWidth, cellHeight);
    }
    // Has to come before the return: drawString needs each atlas a glyph refers to as a texture.
    packer.end();

    // getKerning searches by bisection and relies on ascending keys.
    std::sort(kerning_.begin(), kerning_.end(),
              [](const KerningPair& a, const KerningPair& b) { return a.key < b.key; });
    // The face goes before the library that owns it. Metrics and pixels have been copied out by
    // now, so no record points into FreeType memory.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}

void ofTrueTypeFont::uploadAtlas(int side, const std::vector<unsigned char>& pixels)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is uploaded. The default minifying filter expects mipmaps and would leave the
    // texture incomplete, so a filter without them is set.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Modulating the white luminance with the current colour tints the text, while the alpha
    // carries the glyph shape.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, side, side, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                 pixels.data());
    atlasTextures_.push_back(texture);
}

bool ofTrueTypeFont::atlasesAlive() const
{
    // No textures counts as lost, so drawString tries a reload for a loaded font in that state.
    if (atlasTextures_.empty())
        return false;
    for (unsigned int texture : atlasTextures_) {
        if (glIsTexture(texture) != GL_TRUE)
            return false;
    }
    return true;
}

void ofTrueTypeFont::unloadTextures()
{
    if (loaded_) {
        freeGlyphCanvases();
        keepGlyphCanvases_ = false;
        for (unsigned int texture : atlasTextures_) {
            // Names GL no longer knows, for example after a lost context, are passed over.
            if (glIsTexture(texture) == GL_TRUE)
                glDeleteTextures(1, &texture);
        }
        loaded_ = false;
    }
    // Done even when the font is not loaded, so that the next load numbers its atlases from 0.
    atlasTextures_.clear();
}

void ofTrueTypeFont::reloadTextures()
{
    // Must precede loadFont: with loaded_ false it skips unloadTextures, which would delete
    // textures by stale names and reset the keep flag.
    loaded_ = false;
    // The names belong to the lost context: forget them without deleting.
    atlasTextures_.clear();
    lastBoundTexture_ = -1;
    float oldGlyphScale = glyphScale_;
    float oldLineHeight = lineHeight_;
    ofLog(OF_LOG_ERROR, "Reloading font: loading %s of size %f", path_.c_str(), static_cast<double>(size_));
    // Hands over the unscaled size, since loadFont multiplies by the scale: 24 / 2 = 12 goes in
    // and becomes 24 again.
    loadFont(path_, size_ / glyphScale_, keepGlyphCanvases_);
    // Rasterising has reset the line height to the font's default. This brings back a value from
    // setLineHeight, and the baseline has to follow it.
    lineHeight_ = oldLineHeight * glyphScale_ / oldGlyphScale;
    computeBaseline();
}

const GlyphRecord* ofTrueTypeFont::getGlyph(uint32_t code) const
{
    if (charset_ == nullptr || glyphs_.empty())
        return nullptr;
    uint32_t index = charset_->getIndex(code);
    // Index 0 means the character is not in the set. An index past the end belongs to a character
    // added to the set after this font was rasterised.
    if (index == 0 || index >= glyphs_.size())
        return nullptr;
    return &glyphs_[index];
}

int ofTrueTypeFont::getKerning(uint32_t previous, uint32_t current) const
{
    // Same layout as the keys built in rasterise. The masks match the 16-bit codes of the
    // character set.
    uint32_t key = (current & 0xFFFFu) | ((previous & 0xFFFFu) << 16);
    auto found = std::lower_bound(kerning_.begin(), kerning_.end(), key,
                                  [](const KerningPair& pair, uint32_t value) { return pair.key < value; });
    return found != kerning_.end() && found->key == key ? found->value : 0;
}

float ofTrueTypeFont::drawingKerning(uint32_t previous, uint32_t current) const
{
    // The cast cuts towards zero, after the scaling: -3 at scale 2 is -1.5 and becomes -1.
    return static_cast<float>(static_cast<int>(static_cast<float>(getKerning(previous, current)) / glyphScale_));
}

ofRectangle ofTrueTypeFont::getStringBoundingBox(const std::string& text, bool withMargin, int lineHeight, float x,
                                                 float y) const
{
    // The font's own height is cut to a whole number: 17.16 gives 17.
    float height = lineHeight != 0 ? static_cast<float>(lineHeight)
                                   : static_cast<float>(static_cast<int>(drawingLineHeight()));
    if (text.empty())
        return ofRectangle(x, y, 0.0f, 0.0f);
    float extra = marginExtra(withMargin);
    // The box starts as the point (x, y) and only grows, so it contains that point even if all
    // glyphs lie to one side of it.
    float minX = x, minY = y, maxX = x, maxY = y;
    float horizontal = 0.0f, vertical = 0.0f;
    uint32_t previous = 0;
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    while (cursor < end) {
        uint32_t code = uniMapper::fromUTF8(cursor, end);
        if (code == '\n') {
            horizontal = 0.0f;
            vertical += height;
        } else if (const GlyphRecord* glyph = getGlyph(code)) {
            float left = x + horizontal + static_cast<float>(glyph->left) / glyphScale_;
            float right = left + static_cast<float>(glyph->width) / glyphScale_ + extra;
            float top = y + vertical + baselineOffset_ - static_cast<float>(glyph->top) / glyphScale_;
            // The bottom follows the line height and not the glyph's rows, so "a" and "g" give the
            // same lower edge.
            float bottom = y + vertical + height + extra;
            minX = std::min(minX, left);
            maxX = std::max(maxX, right);
            minY = std::min(minY, top);
            maxY = std::max(maxY, bottom);
            horizontal += drawingKerning(previous, code) + static_cast<float>(glyph->advance) / glyphScale_;
        }
        previous = code;
    }
    return ofRectangle(minX, minY, maxX - minX, maxY - minY);
}

float ofTrueTypeFont::stringWidth(const std::string& text, bool withMargin) const
{
    // Measured from 0, so a first glyph with left bearing -1 moves the left edge to -1 and adds 1
    // to the width.
    return getStringBoundingBox(text, withMargin, 0, 0.0f, 0.0f).width;
}

float ofTrueTypeFont::stringHeight(const std::string& text, bool withMargin, int lineHeight) const
{
    return getStringBoundingBox(text, withMargin, lineHeight, 0.0f, 0.0f).height;
}

float ofTrueTypeFont::getCharWidth(std::string_view character, std::string_view previous, bool full,
                                   bool withMargin) const
{
    if (character.empty())
        return 1.0f;
    const char* cursor = character.data();
    uint32_t code = uniMapper::fromUTF8(cursor, character.data() + character.size());
    const GlyphRecord* glyph = code == '\n' ? nullptr : getGlyph(code);
    if (glyph == nullptr)
        return 1.0f;
    // The visible extent leaves out advance and kerning. With the margin, at scale 1, a glyph of
    // width 9 and bearing 1 gives 4 + 9 + 1 = 14.
    if (full)
        return marginExtra(withMargin) + static_cast<float>(glyph->width) / glyphScale_ +
               static_cast<float>(glyph->left) / glyphScale_;
    uint32_t before = 0;
    if (!previous.empty()) {
        const char* back = previous.data();
        before = uniMapper::fromUTF8(back, previous.data() + previous.size());
    }
    return drawingKerning(before, code) + static_cast<float>(glyph->advance) / glyphScale_;
}

void ofTrueTypeFont::flushQuads()
{
    if (queuedQuads_ == 0)
        return;
    glNormal3f(0.0f, 0.0f, 1.0f);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    // A vertex is four floats, 16 bytes, with the texture coordinates in the third and fourth. GL
    // reads the array during glDrawArrays, so the queue can be refilled right after it.
    glTexCoordPointer(2, GL_FLOAT, 16, &quads_[0].vertices[0][2]);
    glVertexPointer(2, GL_FLOAT, 16, &quads_[0].vertices[0][0]);
    glDrawArrays(GL_TRIANGLES, 0, 6 * queuedQuads_);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    queuedQuads_ = 0;
}

void ofTrueTypeFont::queueQuad(float x0, float y0, float x1, float y1, const GlyphRecord& glyph)
{
    // Allocated on the first quad, so fonts used only for measuring do not pay for the buffer.
    if (quads_ == nullptr)
        quads_ = new Quad[true_type_font_detail::kBatchQuads];
    // Flushing at 127 queued quads keeps the index below inside the array of 128.
    if (queuedQuads_ >= true_type_font_detail::kBatchQuads - 1)
        flushQuads();
    float u0 = glyph.cellX, v0 = glyph.cellY;
    float u1 = glyph.cellX + glyph.cellWidth, v1 = glyph.cellY + glyph.cellHeight;
    Quad& quad = quads_[queuedQuads_++];
    // Both triangles share the diagonal from the top right (x1, y0) to the bottom left (x0, y1).
    const float vertices[6][4] = {
        {x1, y1, u1, v1}, {x1, y0, u1, v0}, {x0, y1, u0, v1},
        {x1, y0, u1, v0}, {x0, y0, u0, v0}, {x0, y1, u0, v1},
    };
    std::copy(&vertices[0][0], &vertices[0][0] + 24, &quad.vertices[0][0]);
}

template <typename Visit>
void ofTrueTypeFont::placeGlyphs(const std::string& text, float x, float y, Visit&& visit) const
{
    const float g = glyphScale_;
    const float q = static_cast<float>(kCellMargin);
    // The quad includes the cell margin, so the pen starts that much to the left and the bitmap
    // itself lands at x plus its bearing.
    float pen = x - q / g;
    uint32_t previous = 0;
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    while (cursor < end) {
        const char* start = cursor;
        uint32_t code = uniMapper::fromUTF8(cursor, end);
        if (code == '\n') {
            y += drawingLineHeight();
            pen = x - q / g;
            previous = code;
            continue;
        }
        const GlyphRecord* glyph = getGlyph(code);
        if (glyph == nullptr) {
            // One "?" for every byte of a character outside the set.
            cursor = start + 1;
            code = '?';
            glyph = getGlyph(code);
            // Without "?" in the set the byte is skipped, and the pen and the previous character
            // stay as they are.
            if (glyph == nullptr)
                continue;
        }
        float kerning = drawingKerning(previous, code);
        // Spaces and glyphs skipped as too large have no quad, but the pen still moves by their
        // advance below.
        if (code != ' ' && glyph->cellWidth > 0.0f) {
            float px = pen + kerning;
            float top = baselineOffset_ - static_cast<float>(glyph->top) / g + y;
            float left = static_cast<float>(glyph->left) / g;
            // Corners are rounded up to the grid of rasterised pixels: at scale 2, 3.3 becomes
            // ceil(6.6) / 2 = 3.5. The far corners add the bitmap plus both margins, so a glyph 9
            // wide at scale 1 spans 13, the width of its cell.
            float x0 = std::ceil(g * (left + px)) / g;
            float y0 = std::ceil(g * top) / g;
            float x1 = std::ceil(g * (2.0f * q / g + static_cast<float>(glyph->width) / g + left + px)) / g;
            float y1 = std::ceil(g * (2.0f * q / g + static_cast<float>(glyph->rows) / g + top)) / g;
            visit(*glyph, x0, y0, x1, y1);
        }
        pen += kerning + static_cast<float>(glyph->advance) / g;
        previous = code;
    }
}

void ofTrueTypeFont::drawString(const std::string& text, float x, float y)
{
    // Has to run before the check below, since a failed reload leaves the font not loaded.
    if (loaded_ && !atlasesAlive())
        reloadTextures();
    if (!loaded_) {
        ofLog(OF_LOG_ERROR, "Error : font not allocated -- line %d in %s", __LINE__, __FILE__);
        return;
    }

    // The blend switch and factors are read first, so that they can be put back after the last
    // flush.
    GLboolean blendWasOn = glIsEnabled(GL_BLEND);
    GLint blendSource = GL_ONE, blendTarget = GL_ZERO;
    glGetIntegerv(GL_BLEND_SRC, &blendSource);
    glGetIntegerv(GL_BLEND_DST, &blendTarget);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    // Other code may have bound a texture since the last call, so the first glyph has to bind its
    // own.
    lastBoundTexture_ = -1;

    placeGlyphs(text, x, y, [this](const GlyphRecord& glyph, float x0, float y0, float x1, float y1) {
        size_t atlas = static_cast<size_t>(glyph.atlas);
        if (atlas >= atlasTextures_.size() || glIsTexture(atlasTextures_[atlas]) != GL_TRUE)
            return;
        int texture = static_cast<int>(atlasTextures_[atlas]);
        if (texture != lastBoundTexture_) {
            // Queued quads belong to the texture still bound, so they must be drawn before the
            // next one is bound.
            flushQuads();
            glBindTexture(GL_TEXTURE_2D, atlasTextures_[atlas]);
            lastBoundTexture_ = texture;
        }
        queueQuad(x0, y0, x1, y1, glyph);
    });

    // Draws the last batch, while texturing and blending are still on.
    flushQuads();
    glDisable(GL_TEXTURE_2D);
    lastBoundTexture_ = -1;
    if (!blendWasOn)
        glDisable(GL_BLEND);
    glBlendFunc(static_cast<GLenum>(blendSource), static_cast<GLenum>(blendTarget));
}

ofRectangle ofTrueTypeFont::getStringInk(const std::string& text, float x, float y) const
{
    // The bitmap inside each quad, past its cell's margin.
    const float margin = static_cast<float>(kCellMargin) / glyphScale_;
    float left = x, top = y, right = x, bottom = y;
    bool inked = false;
    placeGlyphs(text, x, y, [&](const GlyphRecord& glyph, float x0, float y0, float x1, float y1) {
        if (glyph.width <= 0 || glyph.rows <= 0)
            return;
        // The first glyph replaces the starting point instead of joining it, so unlike
        // getStringBoundingBox this box need not contain (x, y).
        left = inked ? std::min(left, x0 + margin) : x0 + margin;
        top = inked ? std::min(top, y0 + margin) : y0 + margin;
        right = inked ? std::max(right, x1 - margin) : x1 - margin;
        bottom = inked ? std::max(bottom, y1 - margin) : y1 - margin;
        inked = true;
    });
    return ofRectangle(left, top, right - left, bottom - top);
}

void ofTrueTypeFont::drawStringToCanvas(PixelCanvas* canvas, const std::string& text, int x, int y, uint32_t colour)
{
    if (canvas == nullptr) {
        ofSetHexColor(colour);
        drawString(text, static_cast<float>(x), static_cast<float>(y));
        return;
    }
    if (!loaded_) {
        ofLog(OF_LOG_ERROR, "Error : font not allocated -- line %d in %s", __LINE__, __FILE__);
        return;
    }
    // Without the keep flag the glyphs have no canvases, and nothing is drawn.
    if (!keepGlyphCanvases_)
        return;
    const float g = glyphScale_;
    const float q = static_cast<float>(kCellMargin);
    float horizontal = 0.0f;
    float vertical = 0.0f;
    uint32_t previous = 0;
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    while (cursor < end) {
        uint32_t code = uniMapper::fromUTF8(cursor, end);
        if (code == '\n') {
            vertical += lineHeight_;
            horizontal = 0.0f;
            previous = code;
            continue;
        }
        const GlyphRecord* glyph = getGlyph(code);
        if (glyph == nullptr)
            continue;
        if (code == ' ') {
            horizontal += static_cast<float>(glyph->width);
        } else {
            float kerning = drawingKerning(previous, code);
            // A glyph skipped while rasterising has no canvas; it is passed over here and the loop
            // carries on.
            if (glyph->canvas != nullptr) {
                // The canvas holds the whole cell, so its corner moves left and up by the margin
                // to put the bitmap in place: 2 pixels at scale 1.
                int left = static_cast<int>(kerning + static_cast<float>(x) + horizontal +
                                            static_cast<float>(glyph->left) / g - q / g);
                int top = static_cast<int>(static_cast<float>(y) + vertical + baselineOffset_ -
                                           static_cast<float>(glyph->top) / g - q / g);
                canvas->blit(left, top, *glyph->canvas, nullptr, colour);
            }
            horizontal += static_cast<float>(glyph->advance) + kerning;
        }
        previous = code;
    }
}
