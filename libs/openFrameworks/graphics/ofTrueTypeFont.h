#pragma once

#include "types/ofRectangle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PixelCanvas;
class uniMapper;

// The metrics and atlas cell of one glyph (index 0 stays empty).
struct GlyphRecord {
    int32_t character = 0;  // the code rasterised ("t" for the space)
    int32_t top = 0;        // bitmap rows above the baseline
    int32_t width = 0;      // bitmap width in pixels
    int32_t advance = 0;    // whole pixels
    int32_t rows = 0;       // bitmap height in pixels
    int32_t left = 0;       // left bearing in pixels
    float cellWidth = 0.0f; // the cell in its atlas, each divided by the atlas side
    float cellHeight = 0.0f;
    float cellX = 0.0f;
    float cellY = 0.0f;
    int32_t atlas = 0;
    PixelCanvas* canvas = nullptr; // owned; only with the keep flag
};

// A kerning value at rasterisation size: the first character in bits 16..31 of
// the key, the second in bits 0..15.
struct KerningPair {
    uint32_t key = 0;
    int32_t value = 0;
};

// A TrueType font rasterised with FreeType for exactly the characters of its
// character set into luminance-alpha atlas textures, drawn as batches of
// textured quads. Glyphs may be rasterised at a whole multiple of the drawing
// size (the glyph scale) and drawn scaled down. Main thread only (GL).
class ofTrueTypeFont {
public:
    static constexpr int kCellMargin = 2;
    // Kerning is read only for sets of at most this many glyph indices.
    static constexpr int kMaxKerningGlyphs = 499;

    // Takes a reference to the default character set, if there is one.
    ofTrueTypeFont();
    virtual ~ofTrueTypeFont();
    ofTrueTypeFont(const ofTrueTypeFont&) = delete;
    ofTrueTypeFont& operator=(const ofTrueTypeFont&) = delete;

    // Holds a reference to the new set and releases the old one.
    void setCharset(uniMapper* charset);
    uniMapper* getCharset() const { return charset_; }
    // Before loading.
    void setGlyphScale(float factor) { glyphScale_ = factor; }
    float getGlyphScale() const { return glyphScale_; }

    // Rasterises the font file at size × glyph scale pixels; isLoaded tells the
    // outcome. A font without a character set refuses to load.
    void loadFont(const std::string& path, float size, bool keepGlyphCanvases = false);
    bool isLoaded() const { return loaded_; }
    const std::string& getPath() const { return path_; }
    // The rasterisation size in pixels.
    float getSize() const { return size_; }
    bool keepsGlyphCanvases() const { return keepGlyphCanvases_; }

    // Line height in drawing units; stored at rasterisation size.
    void setLineHeight(float height);
    float getLineHeight() const;
    float getBaselineOffset() const { return baselineOffset_; }

    // Draws with GL at the current colour.
    void drawString(const std::string& text, float x, float y);
    // Composes the text into the canvas in rasterised pixels (needs the keep
    // flag), each glyph tinted with the colour (0xAARRGGBB); with a null canvas
    // sets the colour and draws with GL.
    void drawStringToCanvas(PixelCanvas* canvas, const std::string& text, int x, int y, uint32_t colour);

    // The box of the text drawn at (x, y); `lineHeight` 0 takes the font's.
    ofRectangle getStringBoundingBox(const std::string& text, bool withMargin, int lineHeight, float x, float y) const;
    // The box the pixels of the glyphs cover when drawString draws the text
    // at (x, y): the glyphs' bitmaps where drawString puts them; (x, y) and
    // no size when it draws none.
    ofRectangle getStringInk(const std::string& text, float x, float y) const;
    float stringWidth(const std::string& text, bool withMargin) const;
    float stringHeight(const std::string& text, bool withMargin, int lineHeight) const;
    // The advance of the first character of `character` after the first one of
    // `previous` (kerning included), or with `full` its visible extent. An empty
    // view means no character. A newline, no character or one outside the set
    // gives 1.
    float getCharWidth(std::string_view character, std::string_view previous, bool full, bool withMargin) const;

    // Rebuilds the font after its atlases were lost with the GL context.
    virtual void reloadTextures();
    // Frees the glyph canvases and the atlas textures GL still knows; the font
    // is then not loaded.
    void unloadTextures();

    // Inspection.
    int getGlyphCount() const { return glyphCount_; }
    // The record of a character in the set; null otherwise.
    const GlyphRecord* getGlyph(uint32_t code) const;
    // Kerning in rasterised pixels; 0 without a pair.
    int getKerning(uint32_t previous, uint32_t current) const;
    size_t getKerningPairCount() const { return kerning_.size(); }
    const std::vector<unsigned int>& getAtlasTextures() const { return atlasTextures_; }

private:
    struct Quad;

    // The line height in drawing units, as measuring and drawing use it.
    float drawingLineHeight() const { return lineHeight_ / glyphScale_; }
    float marginExtra(bool withMargin) const;
    // The kerning of a pair in drawing units, cut to a whole number.
    float drawingKerning(uint32_t previous, uint32_t current) const;
    void computeBaseline();
    void freeGlyphCanvases();
    void freeGlyphs();
    bool rasterise(const std::string& resolvedPath);
    void uploadAtlas(int side, const std::vector<unsigned char>& pixels);
    bool atlasesAlive() const;
    void queueQuad(float x0, float y0, float x1, float y1, const GlyphRecord& glyph);
    // Where drawString puts the glyphs of the text drawn at (x, y), in order:
    // `visit` (glyph, x0, y0, x1, y1) gets each glyph's quad, its atlas cell,
    // whose margin of kCellMargin pixels lies around the glyph's bitmap. A
    // newline starts a line below; a character outside the set is one "?"
    // for each of its bytes; a space draws nothing.
    template <typename Visit>
    void placeGlyphs(const std::string& text, float x, float y, Visit&& visit) const;
    void flushQuads();

    bool loaded_ = false;
    int glyphCount_ = 0;
    Quad* quads_ = nullptr;
    int queuedQuads_ = 0;
    float glyphScale_ = 1.0f;
    float lineHeight_ = 0.0f;
    float baselineOffset_ = 0.0f;
    std::vector<GlyphRecord> glyphs_;
    std::vector<unsigned int> atlasTextures_;
    int lastBoundTexture_ = -1;
    float size_ = 0.0f;
    bool keepGlyphCanvases_ = false;
    int ascender_ = 0;
    int descender_ = 0;
    uniMapper* charset_ = nullptr;
    std::vector<KerningPair> kerning_;
    std::string path_;
};
