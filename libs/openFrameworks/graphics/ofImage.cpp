/*
 * Decodes pictures from files or memory buffers into a pixel store and keeps a GL texture built
 * from it. A load settles the format and checks the size, then one of the store functions fills
 * myPixels, an optional shrink rewrites it, and makeTexture uploads it and may free the pixels.
 * bLoaded guards the decoding: while it is set, a further load only repeats the texture step. The
 * public width, height and bpp are copies of the store's values, taken in update(), so they stay
 * zero until a load gets that far. Drawing checks the texture first and rebuilds it when GL no
 * longer knows it.
 */
#include "graphics/ofImage.h"

#include "core/PvrtcDecoder.h"
#include "graphics/ofFreeImage.h"
#include "graphics/PvrPlugin.h"
#include "utils/ofUtils.h"

#include <FreeImage.h>
#include <GLES/gl.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace of_image_detail {

// The lower bound matters as well as the upper one: FreeImage reports unsigned sizes, and one
// beyond the int range typically turns negative in the callers' casts and is refused here. Sides
// within the limit also keep later sums small: 8192 x 8192 at 4 bytes is 268435456 bytes, which
// fits an int.
bool sizeAllowed(int width, int height)
{
    return width > 0 && height > 0 && width <= kImageMaxSide && height <= kImageMaxSide;
}

// False (with a log line) when the header says the picture is too large.
bool headerAllowed(FIBITMAP* header, const std::string& name)
{
    // No header means the decoder refused the data; this is the one refusal that logs nothing
    // here.
    if (header == nullptr)
        return false;
    const int width = static_cast<int>(FreeImage_GetWidth(header));
    const int height = static_cast<int>(FreeImage_GetHeight(header));
    // The header bitmap is owned by this function from the call on, so callers can pass the load
    // result straight in. Its sizes are read before it goes.
    FreeImage_Unload(header);
    if (sizeAllowed(width, height))
        return true;
    ofLog(OF_LOG_ERROR, "ofImage: %s is too large to load (%d x %d)", name.c_str(), width, height);
    return false;
}

} // namespace of_image_detail

ofImage::ofImage()
{
    ofFreeImage::initialise();
}

// Deletes the texture through clear(), so an image that holds one must be destroyed while its GL
// context is current.
ofImage::~ofImage()
{
    clear();
}

void ofImage::clear()
{
    // The pixels go first: the next line overwrites the only pointer to them. fileName stays, so a
    // draw after clear() loads the same picture again through reload().
    freePixels();
    myPixels = ImagePixels();
    tex.clear();
    forgetSizes();
    type = OF_IMAGE_UNDEFINED;
    bLoaded = false;
}

void ofImage::draw(float x, float y)
{
    // Takes the size from the store, whose width and height outlive freePixels(), so this works
    // for images that drop their pixels after upload.
    draw(x, y, static_cast<float>(myPixels.width), static_cast<float>(myPixels.height));
}

void ofImage::draw(float x, float y, float w, float h)
{
    if (!bUseTexture)
        return;
    // When the texture is missing or lost, this call draws nothing and only rebuilds it; the
    // picture appears from the next draw on. An image whose load keeps failing tries again at each
    // draw.
    if (tex.isValid())
        tex.draw(x, y, w, h);
    else
        reload();
}

void ofImage::drawSubsection(float x, float y, float w, float h, float sx, float sy, float sw, float sh)
{
    drawSubsection(x, y, 0.0f, w, h, sx, sy, sw, sh);
}

void ofImage::drawSubsection(float x, float y, float z, float w, float h, float sx, float sy, float sw, float sh)
{
    if (!bUseTexture)
        return;
    if (tex.isValid())
        tex.drawSubsection(x, y, z, w, h, sx, sy, sw, sh);
    else
        reload();
}

float ofImage::getHeight()
{
    return static_cast<float>(height);
}

float ofImage::getWidth()
{
    return static_cast<float>(width);
}

void ofImage::setAnchorPercent(float xPct, float yPct)
{
    if (bUseTexture)
        tex.setAnchorPercent(xPct, yPct);
}

void ofImage::setAnchorPoint(float x, float y)
{
    if (bUseTexture)
        tex.setAnchorPoint(x, y);
}

void ofImage::resetAnchor()
{
    if (bUseTexture)
        tex.resetAnchor();
}

void ofImage::setUseTexture(bool useTexture)
{
    // Changes only the flag. An existing texture is neither deleted nor made here; the next load,
    // update or draw acts on the new value.
    bUseTexture = useTexture;
}

ofTexture& ofImage::getTextureReference()
{
    if (!tex.isAllocated())
        ofLog(OF_LOG_WARNING, "ofImage - getTextureReference - texture is not allocated");
    return tex;
}

unsigned char* ofImage::getPixels()
{
    // Null once the pixels are freed, which a load with freePixels set does right after the
    // upload.
    return myPixels.bAllocated ? myPixels.pixels : nullptr;
}

int ofImage::loadImage(const std::string& path, bool freePixels)
{
    return loadImage(path, freePixels, 1.0f);
}

int ofImage::loadImage(const std::string& path, bool freePixels, float downscale)
{
    fileName = path;
    bFreePixels = freePixels;
    // A picture already decoded is not decoded again, even under another path; call clear() first
    // to load a different one.
    if (!bLoaded) {
        bLoaded = decodeFile(path);
        if (bLoaded && downscale != 1.0f) {
            shrink(downscale);
            // A refused shrink is not a failed load: a compressed picture or an unusable factor
            // leaves the pixels at full size and still allocated. Only a shrink that lost the
            // store, when the smaller block could not be allocated, makes the load fail.
            bLoaded = myPixels.bAllocated;
        }
    }
    if (!bLoaded) {
        forgetSizes();
        return OF_IMAGE_NOT_LOADED;
    }
    return makeTexture();
}

int ofImage::loadImage(const std::string& name, const std::string& buffer, bool freePixels)
{
    // Set before decoding because the decode functions name the picture in their log lines from
    // fileName, not from a parameter.
    fileName = name;
    bFreePixels = freePixels;
    if (!bLoaded) {
        const int decoded = decodeBuffer(buffer);
        if (decoded == OF_IMAGE_OUT_OF_MEMORY) {
            forgetSizes();
            return OF_IMAGE_OUT_OF_MEMORY;
        }
        bLoaded = decoded == OF_IMAGE_LOADED;
    }
    if (!bLoaded) {
        forgetSizes();
        return OF_IMAGE_NOT_LOADED;
    }
    return makeTexture();
}

void ofImage::reload()
{
    // The GL context that owned the texture is gone: its name means nothing now.
    tex.forget();
    // Without this, loadImage would skip the decoding, and an image that had freed its pixels
    // would have nothing to upload.
    bLoaded = false;
    loadImage(fileName, bFreePixels);
}

void ofImage::update()
{
    if (myPixels.bAllocated && bUseTexture) {
        // The byte count has to be in the texture before loadData, which hands it to GL with the
        // compressed block.
        if (myPixels.bCompressed)
            tex.setCompressedSize(static_cast<int>(myPixels.size));
        tex.loadData(myPixels.pixels, myPixels.width, myPixels.height, myPixels.glDataType, myPixels.bCompressed);
    }
    // Copied even when nothing was uploaded, so an image with textures switched off still reports
    // its size.
    bpp = myPixels.bitsPerPixel;
    width = myPixels.width;
    height = myPixels.height;
    type = myPixels.imageType;
}

int ofImage::makeTexture()
{
    int result = OF_TEXTURE_OK;
    if (myPixels.bAllocated && bUseTexture) {
        // The mode must be set before allocate, which creates empty storage only for uncompressed
        // textures.
        tex.setCompression(myPixels.bCompressed ? OF_COMPRESS_PVRTC4 : OF_COMPRESS_NONE);
        result = tex.allocate(myPixels.width, myPixels.height, myPixels.glDataType);
        // Leaves before update() and freePixels(), so the pixels wait for a load on the GL thread.
        // Running out of GL memory does not leave early: the sizes are still copied, the pixels
        // may be freed, and the result 2 is returned.
        if (result == OF_TEXTURE_NO_CONTEXT)
            return OF_IMAGE_NO_TEXTURE;
    }
    update();
    if (bFreePixels)
        freePixels();
    return result;
}

bool ofImage::decodeFile(const std::string& path)
{
    // Only the part after the last slash is searched for a dot, so "dir.v2/logo" becomes
    // "dir.v2/logo.png" although its folder has one.
    std::string file = path;
    const size_t slash = file.rfind('/');
    if (file.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos)
        file += ".png";
    file = ofToDataPath(file, false);

    // The decoder opens the path as it is: a FIFO would hold it (and the
    // thread) until a writer came, a device would never end.
    struct stat info;
    if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        ofLog(OF_LOG_ERROR, "ofImage: %s is not a regular file; not loaded", file.c_str());
        return false;
    }
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(file.c_str(), 0);
    // The content decides first; the file name's extension is used only when the signature is not
    // recognised.
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(file.c_str());
    if (!ofFreeImage::isReadable(format)) {
        ofLog(OF_LOG_ERROR, "ofImage: %s is not in a format we load", file.c_str());
        return false;
    }
    // Where the codec can read a header alone, the size is checked before memory for the whole
    // picture is taken. Other formats are checked in the store step, after decoding.
    if (FreeImage_FIFSupportsNoPixels(format) &&
        !of_image_detail::headerAllowed(FreeImage_Load(format, file.c_str(), FIF_LOAD_NOPIXELS), file))
        return false;
    FIBITMAP* bitmap = FreeImage_Load(format, file.c_str(), 0);
    if (bitmap == nullptr)
        return false;
    const bool stored = storeBitmap(bitmap, format);
    FreeImage_Unload(bitmap);
    return stored;
}

int ofImage::decodeBuffer(const std::string& buffer)
{
    // The stream length is a 32-bit DWORD; a longer buffer would be cut short by the cast below.
    if (buffer.size() > 0xFFFFFFFFu) {
        ofLog(OF_LOG_ERROR, "Couldn't create memory handle");
        return OF_IMAGE_OUT_OF_MEMORY;
    }
    // FreeImage only reads a stream opened on existing bytes.
    FIMEMORY* memory =
        FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(buffer.data())), static_cast<DWORD>(buffer.size()));
    if (memory == nullptr) {
        ofLog(OF_LOG_ERROR, "Couldn't create memory handle");
        return OF_IMAGE_OUT_OF_MEMORY;
    }
    bool stored = false;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
    if (!ofFreeImage::isReadable(format)) {
        ofLog(OF_LOG_ERROR, "ofImage: %s is not in a format we load", fileName.c_str());
    } else if (!FreeImage_FIFSupportsNoPixels(format) ||
               of_image_detail::headerAllowed(FreeImage_LoadFromMemory(format, memory, FIF_LOAD_NOPIXELS), fileName)) {
        // The header pass has moved the stream position, so the full decode has to start again
        // from the first byte.
        FreeImage_SeekMemory(memory, 0, SEEK_SET);
        FIBITMAP* bitmap = FreeImage_LoadFromMemory(format, memory, 0);
        if (bitmap != nullptr) {
            stored = storeBitmap(bitmap, format);
            FreeImage_Unload(bitmap);
        }
    }
    // The stream only refers to the caller's bytes, so closing it leaves the buffer alone, and the
    // buffer must live until here.
    FreeImage_CloseMemory(memory);
    return stored ? OF_IMAGE_LOADED : OF_IMAGE_NOT_LOADED;
}

bool ofImage::storeBitmap(FIBITMAP* bitmap, int format)
{
    // PVR data must branch off first, since it is a compressed block that the pixel conversions
    // below cannot read.
    if (format == ofFreeImage::pvrFormat())
        return storePvr(bitmap);
    if (FreeImage_GetImageType(bitmap) == FIT_BITMAP)
        return storePlain(bitmap, ofFreeImage::isLibraryCodec(format));
    // 16-bit and other deep pictures: down to 8 bits a channel first.
    FIBITMAP* converted = FreeImage_ConvertToType(bitmap, FIT_BITMAP, TRUE);
    if (converted == nullptr) {
        ofLog(OF_LOG_ERROR, "ofImage: %s has a pixel type we do not load", fileName.c_str());
        return false;
    }
    const bool stored = storePlain(converted, ofFreeImage::isLibraryCodec(format));
    FreeImage_Unload(converted);
    return stored;
}

bool ofImage::storePvr(FIBITMAP* bitmap)
{
    PvrInfo info;
    if (!readPvrInfo(bitmap, info) || !FreeImage_HasPixels(bitmap)) {
        ofLog(OF_LOG_ERROR, "ofImage: %s holds no texture data", fileName.c_str());
        return false;
    }
    // The payload must match the size computed from the header exactly, because both the copy and
    // the decoder below rely on that length for the given sides.
    const size_t payload = static_cast<size_t>(FreeImage_GetPitch(bitmap)) * FreeImage_GetHeight(bitmap);
    if ((info.formatWord & 0xFF) != kPvrFormatPvrtc4 || info.bitsPerPixel != 4 ||
        payload != pvrPayloadSize(info.width, info.height, true)) {
        ofLog(OF_LOG_ERROR, "ofImage: %s is not a 4-bit PVRTC texture", fileName.c_str());
        return false;
    }
    const auto w = static_cast<int>(info.width);
    const auto h = static_cast<int>(info.height);
    const BYTE* data = FreeImage_GetBits(bitmap);

    if (ofGetPvrtcTextureSupport()) {
        if (!reserve(w, h, 4, payload))
            return false;
        std::memcpy(myPixels.pixels, data, payload);
        // Has to follow reserve(), which resets the flag to false.
        myPixels.bCompressed = true;
        return true;
    }
    // No PVRTC in this GL: decode to plain RGBA now.
    if (!reserve(w, h, 32, static_cast<size_t>(w) * h * 4))
        return false;
    PvrtcDecoder::decode(data, payload, info.width, info.height, myPixels.pixels);
    myPixels.glDataType = GL_RGBA;
    myPixels.imageType = OF_IMAGE_COLOR_ALPHA;
    return true;
}

bool ofImage::storePlain(FIBITMAP* bitmap, bool swapRedBlue)
{
    if (!FreeImage_HasPixels(bitmap))
        return false;
    const auto w = static_cast<int>(FreeImage_GetWidth(bitmap));
    const auto h = static_cast<int>(FreeImage_GetHeight(bitmap));
    if (!of_image_detail::sizeAllowed(w, h)) {
        ofLog(OF_LOG_ERROR, "ofImage: %s is too large to load (%d x %d)", fileName.c_str(), w, h);
        return false;
    }

    FIBITMAP* converted = nullptr;
    int bits = static_cast<int>(FreeImage_GetBPP(bitmap));
    // 32-bit, 24-bit and true grey 8-bit pictures are kept as they are. Everything else, such as
    // palette or 1-bit pictures, becomes 24-bit: an 8-bit palette index uploaded as luminance
    // would show the wrong brightness.
    if (!(bits == 32 || bits == 24 || (bits == 8 && FreeImage_GetColorType(bitmap) == FIC_MINISBLACK))) {
        converted = FreeImage_ConvertTo24Bits(bitmap);
        if (converted == nullptr) {
            ofLog(OF_LOG_ERROR, "ofImage: %s could not be converted to 24 bits", fileName.c_str());
            return false;
        }
        bitmap = converted;
        bits = 24;
    }

    // Rows are packed without padding: 5 pixels at 24 bits take 15 bytes, where FreeImage's own
    // rows take 16. The swap loop and the upload both depend on this.
    const int pitch = w * (bits / 8);
    const bool reserved = reserve(w, h, bits, static_cast<size_t>(pitch) * h);
    if (reserved) {
        // The final TRUE puts the top row first, the order in which the texture is drawn.
        FreeImage_ConvertToRawBits(myPixels.pixels, bitmap, pitch, static_cast<unsigned>(bits), 0xFF0000, 0x00FF00,
                                   0x0000FF, TRUE);
        // Exchanges the first and third byte of each pixel and leaves alpha alone. Grey pixels
        // have one byte, so they are excluded.
        if (swapRedBlue && bits >= 24) {
            const int step = bits / 8;
            unsigned char* end = myPixels.pixels + myPixels.size;
            for (unsigned char* p = myPixels.pixels; p < end; p += step) {
                const unsigned char red = p[2];
                p[2] = p[0];
                p[0] = red;
            }
        }
        switch (bits) {
        case 32:
            myPixels.glDataType = GL_RGBA;
            myPixels.imageType = OF_IMAGE_COLOR_ALPHA;
            break;
        case 24:
            myPixels.glDataType = GL_RGB;
            myPixels.imageType = OF_IMAGE_COLOR;
            break;
        default:
            myPixels.glDataType = GL_LUMINANCE;
            myPixels.imageType = OF_IMAGE_GRAYSCALE;
            break;
        }
    }
    // Only the bitmap made here is released, also when reserve() failed; the one passed in stays
    // with the caller.
    if (converted != nullptr)
        FreeImage_Unload(converted);
    return reserved;
}

bool ofImage::shrink(float downscale)
{
    // The negated comparison also refuses NaN. PVRTC blocks cannot be rescaled as pixels.
    if (myPixels.bCompressed || !myPixels.bAllocated || !(downscale > 0.0f) || !std::isfinite(downscale))
        return false;
    const int w = myPixels.width;
    const int h = myPixels.height;
    auto shrunk = [downscale](int side) {
        const float exact = static_cast<float>(side) / downscale;
        // Catches results too large for the int cast, infinity included, by returning 8193, which
        // sizeAllowed then refuses.
        if (!(exact < static_cast<float>(kImageMaxSide)))
            return kImageMaxSide + 1;
        // Rounds up: a side of 101 with downscale 2 gives 50.5, cut to 50, plus 1 for the
        // remainder, so 51; 100 gives exactly 50. A factor below 1 enlarges: 100 with 0.5 gives
        // 200.
        const int whole = static_cast<int>(exact) + (std::fmod(static_cast<float>(side), downscale) > 0.0f ? 1 : 0);
        return whole < 1 ? 1 : whole;
    };
    const int newWidth = shrunk(w);
    const int newHeight = shrunk(h);
    if (!of_image_detail::sizeAllowed(newWidth, newHeight)) {
        ofLog(OF_LOG_ERROR, "ofImage: %s cannot be scaled by %f", fileName.c_str(), static_cast<double>(downscale));
        return false;
    }
    if (newWidth == w && newHeight == h)
        return true;

    const int bits = myPixels.bitsPerPixel;
    FIBITMAP* original = FreeImage_ConvertFromRawBits(myPixels.pixels, w, h, w * (bits / 8),
                                                      static_cast<unsigned>(bits), 0, 0, 0, TRUE);
    if (original == nullptr)
        return false;
    // An 8-bit bitmap is read through its palette. The ramp maps each value to the same grey, so
    // the samples count as brightness when rescaled.
    if (bits == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(original);
        for (int i = 0; palette != nullptr && i < 256; ++i) {
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
            palette[i].rgbReserved = 0;
        }
    }
    FIBITMAP* scaled = FreeImage_Rescale(original, newWidth, newHeight, FILTER_BICUBIC);
    FreeImage_Unload(original);
    if (scaled == nullptr)
        return false;
    // No swap this time: the store already had its final channel order, and rescaling keeps it.
    // The old pixels can be replaced because the bitmaps hold copies.
    const bool stored = storePlain(scaled, false);
    FreeImage_Unload(scaled);
    return stored;
}

bool ofImage::reserve(int w, int h, int bitsPerPixel, size_t size)
{
    // The block is reused only when sides, depth and byte count all match, as when the same
    // picture is reloaded with its pixels still held. Otherwise the old block is freed before the
    // new one is requested, so a failure leaves the store empty.
    if (!(myPixels.bAllocated && myPixels.width == w && myPixels.height == h &&
          myPixels.bitsPerPixel == bitsPerPixel && myPixels.size == size)) {
        freePixels();
        myPixels.pixels = new (std::nothrow) unsigned char[size];
        if (myPixels.pixels == nullptr) {
            ofLog(OF_LOG_ERROR, "ofImage: no memory for the pixels of %s", fileName.c_str());
            return false;
        }
        myPixels.size = size;
        myPixels.bAllocated = true;
    }
    myPixels.width = w;
    myPixels.height = h;
    myPixels.bitsPerPixel = bitsPerPixel;
    // Rounds up to whole bytes, so 4-bit PVRTC counts as 1 and 24-bit as 3.
    myPixels.bytesPerPixel = (bitsPerPixel + 7) / 8;
    myPixels.bCompressed = false;
    return true;
}

void ofImage::freePixels()
{
    // Width, height and depth stay in the store on purpose of later use: draw() and update() read
    // them after the pixels are gone.
    delete[] myPixels.pixels;
    myPixels.pixels = nullptr;
    myPixels.size = 0;
    myPixels.bAllocated = false;
}

void ofImage::forgetSizes()
{
    bpp = 0;
    width = 0;
    height = 0;
}
