/*
 * Drives the WebP and PVR plugins through FreeImage's own entry points, mostly on byte strings
 * held in memory. The fixture initialises the library and looks up the two format ids, which exist
 * only after registration. A test then builds or reads some bytes, decodes them with a MemoryLoad,
 * and checks the bitmap, the stream position and the captured output. The position matters as much
 * as the picture: it shows whether a load stopped after the header or went on to the data. Error
 * texts are read from standard output, so a failure is identified by its reason and not just by a
 * null bitmap.
 */
#include "graphics/ofFreeImage.h"
#include "graphics/PvrPlugin.h"
#include "graphics/WebpPlugin.h"
#include "support/BuildPaths.h"
#include "support/PvrFile.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps the bytes unchanged. A file that can't be opened gives an empty string and no
// error here, so it shows up later as a failed decode.
std::string readFixture(const std::string& name)
{
    std::ifstream in(BuildPaths::fixturesDir() + "/images/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A decode through FreeImage's memory stream with one format's plugin.
struct MemoryLoad {
    // Null when the load failed. Owned by this object and unloaded in the destructor.
    FIBITMAP* bitmap = nullptr;
    long position = 0; // where the stream was left
    std::string log;

    MemoryLoad(int format, const std::string& bytes, int flags = 0)
    {
        // FreeImage wraps this buffer without copying it, so the bytes must outlive the memory
        // handle. The handle is closed before the constructor returns, which is why callers may
        // pass a temporary string.
        FIMEMORY* memory =
            FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), static_cast<DWORD>(bytes.size()));
        StdoutCapture capture;
        bitmap = FreeImage_LoadFromMemory(static_cast<FREE_IMAGE_FORMAT>(format), memory, flags);
        log = capture.finish();
        // The position has to be read before the handle is closed.
        position = FreeImage_TellMemory(memory);
        FreeImage_CloseMemory(memory);
    }
    ~MemoryLoad()
    {
        if (bitmap != nullptr)
            FreeImage_Unload(bitmap);
    }
    // Pitch is the stored length of a line, including padding, so this is the real size of the
    // pixel block. The bitmap must not be null.
    size_t storageBytes() const { return size_t{FreeImage_GetPitch(bitmap)} * FreeImage_GetHeight(bitmap); }
};

class ImagePlugins : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before each test in the process, so the call has to tolerate being repeated.
        ofFreeImage::initialise();
        pvr = ofFreeImage::pvrFormat();
        webp = ofFreeImage::webpFormat();
    }
    int pvr = -1;
    int webp = -1;
};

} // namespace

TEST_F(ImagePlugins, RegisteredAfterTheFourLibraryCodecs)
{
    EXPECT_GT(webp, 0);
    // The ids are handed out in order of registration, so this fixes PVR as the one added directly
    // after WebP.
    EXPECT_EQ(pvr, webp + 1);
    EXPECT_STREQ(FreeImage_GetFormatFromFIF(static_cast<FREE_IMAGE_FORMAT>(pvr)), "PVR");
    EXPECT_STREQ(FreeImage_GetFIFMimeType(static_cast<FREE_IMAGE_FORMAT>(webp)), "image/webp");
    for (int format : {int{FIF_JPEG}, int{FIF_PNG}, int{FIF_J2K}, int{FIF_JP2}, webp, pvr})
        EXPECT_TRUE(ofFreeImage::isReadable(format)) << format;
    // FIF_WEBP is FreeImage's built-in id, which is not the id of the plugin registered here; only
    // the latter counts as readable.
    for (int format : {int{FIF_BMP}, int{FIF_GIF}, int{FIF_TIFF}, int{FIF_WEBP}, int{FIF_UNKNOWN}})
        EXPECT_FALSE(ofFreeImage::isReadable(format)) << format;
    EXPECT_FALSE(FreeImage_IsPluginEnabled(FIF_TIFF));
    for (int format : {webp, pvr}) {
        const auto fif = static_cast<FREE_IMAGE_FORMAT>(format);
        EXPECT_TRUE(FreeImage_FIFSupportsNoPixels(fif));
        EXPECT_TRUE(FreeImage_FIFSupportsExportBPP(fif, 32));
        EXPECT_FALSE(FreeImage_FIFSupportsExportBPP(fif, 24));
        EXPECT_TRUE(FreeImage_FIFSupportsExportType(fif, FIT_BITMAP));
        EXPECT_FALSE(FreeImage_FIFSupportsExportType(fif, FIT_RGB16));
        EXPECT_FALSE(FreeImage_FIFSupportsWriting(fif));
    }
}

TEST_F(ImagePlugins, PvrPayloadSizes)
{
    struct Case {
        uint32_t width, height, format;
        size_t payload;
    };
    // Payload is blocks across × blocks down × 8 bytes, with at least 2 blocks each way. A block
    // covers 4 × 4 pixels in format 25 and 8 × 4 in format 24. So 512 × 512 in format 25 is 128 ×
    // 128 × 8 = 131072, while 4 × 4 has one block, is raised to 2 × 2 and takes 32.
    const Case cases[] = {
        {512, 512, 25, 131072}, // 128 × 128 blocks
        {512, 512, 24, 65536},  // 2-bit: 64 × 128 blocks
        {4, 4, 25, 32},         // still 2 × 2 blocks
        {8, 4, 24, 32},
        {256, 4, 25, 1024},     // 64 × 2 blocks
        {8, 8, 0x8019, 32},     // flags above the low byte leave the format 4-bit
    };
    for (const Case& c : cases) {
        PvrFile file;
        file.width = c.width;
        file.height = c.height;
        file.format = c.format;
        // Any value but zero announces pixel data. The loader works out the amount from the size
        // and format, since 1 matches none of these payloads.
        file.dataLength = 1;
        file.payload.assign(c.payload, '\x5A');
        MemoryLoad load(pvr, file.bytes());
        ASSERT_NE(load.bitmap, nullptr) << c.width << "x" << c.height << " " << c.format << ": " << load.log;
        // Compressed blocks must be stored without line padding, or the byte count would no longer
        // match the payload.
        EXPECT_EQ(load.storageBytes(), c.payload) << c.width << "x" << c.height;
        EXPECT_EQ(pvrPayloadSize(c.width, c.height, (c.format & 0xFF) == 25), c.payload);
        EXPECT_EQ(load.position, static_cast<long>(52 + c.payload));
        // The last byte carries the fill value only if the payload was read to its end.
        EXPECT_EQ(static_cast<unsigned char>(FreeImage_GetBits(load.bitmap)[c.payload - 1]), 0x5A);
        PvrInfo info;
        ASSERT_TRUE(readPvrInfo(load.bitmap, info));
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        // The 2-bit rows expect 4 as well, so this field can't tell the formats apart. The format
        // word can, and it comes back with its flags intact.
        EXPECT_EQ(info.bitsPerPixel, 4u);
        EXPECT_EQ(info.formatWord, c.format);
    }
}

TEST_F(ImagePlugins, PvrHeaderOnlyReadsNoData)
{
    PvrFile file = PvrFile::uniform(8, 8, 0);
    MemoryLoad headerOnly(pvr, file.bytes(), FIF_LOAD_NOPIXELS);
    ASSERT_NE(headerOnly.bitmap, nullptr);
    EXPECT_FALSE(FreeImage_HasPixels(headerOnly.bitmap));
    // 52 is the header length, so nothing after the header was consumed.
    EXPECT_EQ(headerOnly.position, 52);

    // A zero data length has the same effect as the no-pixels flag: the load succeeds, stops after
    // the header and still carries the texture's details.
    file.dataLength = 0;
    MemoryLoad noLength(pvr, file.bytes());
    ASSERT_NE(noLength.bitmap, nullptr);
    EXPECT_FALSE(FreeImage_HasPixels(noLength.bitmap));
    EXPECT_EQ(noLength.position, 52);
    PvrInfo info;
    EXPECT_TRUE(readPvrInfo(noLength.bitmap, info));
}

TEST_F(ImagePlugins, PvrFailures)
{
    PvrFile shortPayload = PvrFile::uniform(16, 16, 0);
    // One byte short is the tightest case: a partly filled payload must not be returned as a
    // bitmap.
    shortPayload.payload.resize(shortPayload.payload.size() - 1);
    struct Case {
        std::string name;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"40 bytes", PvrFile::uniform(8, 8, 0).bytes().substr(0, 40), "Can't read header from file"},
        {"short payload", shortPayload.bytes(), "Can't read data from file"},
    };
    for (const Case& c : cases) {
        MemoryLoad load(pvr, c.bytes);
        EXPECT_EQ(load.bitmap, nullptr) << c.name;
        EXPECT_NE(load.log.find(c.message), std::string::npos) << c.name << ": " << load.log;
    }
}

TEST_F(ImagePlugins, PvrRefusesUnsafeSizes)
{
    // 0x7FFFFFFF would make a payload past 32 bits; the others no valid texture.
    const std::pair<uint32_t, uint32_t> sizes[] = {
        {0x7FFFFFFF, 8}, {8, 0x7FFFFFFF}, {0, 8}, {8, 0}, {3000, 8}, {8, 3000}, {8192, 8}, {0x80000000u, 0x80000000u},
    };
    for (const auto& [width, height] : sizes) {
        PvrFile file;
        file.width = width;
        file.height = height;
        // The payload is there, so a position of 52 shows that the size was refused from the
        // header alone. 3000 is no power of two; 8192 is one, but too large.
        file.payload.assign(64, '\0');
        MemoryLoad load(pvr, file.bytes());
        EXPECT_EQ(load.bitmap, nullptr) << width << "x" << height;
        EXPECT_NE(load.log.find("Unsupported texture size"), std::string::npos) << load.log;
        EXPECT_EQ(load.position, 52);
    }
    // 1024 × 1024 blocks of 8 bytes.
    EXPECT_EQ(pvrPayloadSize(4096, 4096, true), 8u * 1024 * 1024);
}

TEST_F(ImagePlugins, Validation)
{
    // WAVE files share the RIFF container with WebP, so the first four bytes can't decide; the
    // form name at offset 8 must be compared too.
    const std::string wave = readFixture("other/silence.wav");
    const std::string webpFile = readFixture("alpha.webp");
    std::string riffWebp = "RIFF....WEBP";
    const std::string pvrFile = PvrFile::uniform(8, 8, 0).bytes();
    std::string noTag = pvrFile;
    // Byte 44 is the first of the tag; changing it alone must make the file unrecognised.
    noTag[44] = 'X';
    struct Case {
        const char* name;
        const std::string* bytes;
        bool isWebp;
        bool isPvr;
    };
    const Case cases[] = {
        {"RIFF....WEBP", &riffWebp, true, false}, {"WebP file", &webpFile, true, false},
        {"RIFF/WAVE", &wave, false, false},       {"PVR file", &pvrFile, false, true},
        {"PVR without tag", &noTag, false, false},
    };
    for (const Case& c : cases) {
        FIMEMORY* memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(c.bytes->data())),
                                                static_cast<DWORD>(c.bytes->size()));
        // Both plugins check the same handle, so the second check relies on the position being
        // back at the start.
        EXPECT_EQ(FreeImage_ValidateFromMemory(static_cast<FREE_IMAGE_FORMAT>(webp), memory) != FALSE, c.isWebp)
            << c.name;
        EXPECT_EQ(FreeImage_ValidateFromMemory(static_cast<FREE_IMAGE_FORMAT>(pvr), memory) != FALSE, c.isPvr)
            << c.name;
        FreeImage_CloseMemory(memory);
    }
}

TEST_F(ImagePlugins, WebpKeepsItsTopRowAndAlpha)
{
    MemoryLoad load(webp, readFixture("alpha.webp"));
    ASSERT_NE(load.bitmap, nullptr) << load.log;
    ASSERT_EQ(FreeImage_GetWidth(load.bitmap), 32u);
    ASSERT_EQ(FreeImage_GetHeight(load.bitmap), 32u);
    EXPECT_EQ(FreeImage_GetBPP(load.bitmap), 32u);
    EXPECT_TRUE(FreeImage_IsTransparent(load.bitmap));
    // Scan lines run bottom-up: line 31 is the top row. Bytes are R, G, B, A.
    const BYTE* top = FreeImage_GetScanLine(load.bitmap, 31);
    const BYTE* bottom = FreeImage_GetScanLine(load.bitmap, 0);
    // Column 24 is opaque red in the top row and opaque green in the bottom one, so a picture
    // decoded upside down, or with red and blue swapped, would fail.
    EXPECT_EQ(std::vector<int>(top + 24 * 4, top + 24 * 4 + 4), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<int>(bottom + 24 * 4, bottom + 24 * 4 + 4), (std::vector<int>{0, 255, 0, 255}));
    // Byte 3 of column 4 is its alpha: fully transparent.
    EXPECT_EQ(top[4 * 4 + 3], 0);

    MemoryLoad header(webp, readFixture("alpha.webp"), FIF_LOAD_NOPIXELS);
    ASSERT_NE(header.bitmap, nullptr);
    EXPECT_FALSE(FreeImage_HasPixels(header.bitmap));
    EXPECT_EQ(FreeImage_GetWidth(header.bitmap), 32u);
}

TEST_F(ImagePlugins, WebpFailures)
{
    const std::string truncated = readFixture("alpha.webp").substr(0, 30);
    MemoryLoad cut(webp, truncated);
    EXPECT_EQ(cut.bitmap, nullptr);
    // Either message is accepted, because the cut may be noticed while reading the stream's
    // features or while decoding.
    EXPECT_TRUE(cut.log.find("Can't detect webp stream") != std::string::npos ||
                cut.log.find("Can't decode image data") != std::string::npos)
        << cut.log;

    // A lossless header declaring 16383 × 16383 pixels: refused before decoding.
    static const char kStart[] = "RIFF\x1a\x00\x00\x00WEBPVP8L\x0d\x00\x00\x00\x2f";
    // The explicit length keeps the zero bytes inside the header, and the minus one drops the
    // literal's terminator.
    std::string huge(kStart, sizeof kStart - 1);
    // The lossless format stores width and height as 14 bits each, less one, so 16382 means 16383.
    // The loop below writes them low byte first.
    const uint32_t bits = 16382u | (16382u << 14);
    for (int i = 0; i < 4; ++i)
        huge.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    // With the signature byte and the four size bytes this makes the 13 bytes (0x0d) the chunk
    // declares.
    huge.append(8, '\0');
    MemoryLoad tooLarge(webp, huge);
    EXPECT_EQ(tooLarge.bitmap, nullptr);
    EXPECT_NE(tooLarge.log.find("WebP image too large"), std::string::npos) << tooLarge.log;
}

namespace {

// A stream that claims to be 100 MiB long and holds nothing.
unsigned DLL_CALLCONV hugeRead(void*, unsigned, unsigned, fi_handle)
{
    // A plugin that tried to read would fail for lack of data and log another message.
    return 0;
}
int DLL_CALLCONV hugeSeek(fi_handle handle, long offset, int origin)
{
    long& position = *static_cast<long*>(handle);
    // Seeking to the end with offset 0 and then asking for the position reports 104857600 bytes,
    // the usual way to measure a stream.
    position = origin == SEEK_END ? 100L * 1024 * 1024 + offset : offset;
    return 0;
}
long DLL_CALLCONV hugeTell(fi_handle handle)
{
    return *static_cast<long*>(handle);
}

} // namespace

TEST_F(ImagePlugins, WebpRefusesLongStreamsBeforeReading)
{
    // The order is read, write, seek, tell. Loading never writes, so that entry may be null.
    FreeImageIO io{hugeRead, nullptr, hugeSeek, hugeTell};
    long position = 0;
    StdoutCapture capture;
    FIBITMAP* bitmap = FreeImage_LoadFromHandle(static_cast<FREE_IMAGE_FORMAT>(webp), &io, &position, 0);
    const std::string log = capture.finish();
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_NE(log.find("WebP stream too large"), std::string::npos) << log;
}
