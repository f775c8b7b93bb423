// Image decoding, texture upload, shrinking, PVRTC decoding and vertex
// batching. Every input is made in memory; nothing is written to files.
#include "graphics/OGLVertexBuffer.h"
#include "core/PvrtcDecoder.h"
#include "graphics/ofFreeImage.h"
#include "graphics/ofImage.h"
#include "utils/ofUtils.h"
#include "support/BuildPaths.h"
#include "support/GLTestContext.h"

#include <FreeImage.h>
#include <GLES/gl.h>
#include <benchmark/benchmark.h>
#include <webp/encode.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The codec benchmarks encode one shared synthetic picture, keep the bytes in function statics and
// hand them to decode(), which times nothing but loading them into an ofImage. The benchmarks that
// need GL first ask gl() for the shared context and skip themselves when it is not ok. They call
// glFinish inside the timed loop, so that work still queued in the driver is counted. Random
// inputs come from generators with fixed seeds, so every run measures the same data.
constexpr int kSide = 1024;

// A 1024 × 1024 RGBA picture with smooth gradients and some noise, R, G, B, A bytes.
const std::vector<uint8_t>& picture()
{
    // Built on the first call and then shared by reference, so a caller that needs another byte
    // order must change its own copy, as encoded() does.
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> p(static_cast<size_t>(kSide) * kSide * 4);
        std::mt19937 random(7);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                uint8_t* q = &p[(static_cast<size_t>(y) * kSide + x) * 4];
                const int noise = static_cast<int>(random() % 8);
                // x / 4 spreads 0..1023 over 0..255, and the noise adds up to 7, so the right edge
                // wraps: x = 1023 with noise 7 gives 262, stored as 6.
                q[0] = static_cast<uint8_t>((x / 4 + noise) & 0xFF);
                q[1] = static_cast<uint8_t>((y / 4 + noise) & 0xFF);
                // The sine keeps this between 28 and 228, so it needs no mask.
                q[2] = static_cast<uint8_t>(128 + 100 * std::sin((x + y) / 64.0));
                // The left half is opaque and the right half has alpha 128 to 135, so the alpha
                // channel is not one constant.
                q[3] = static_cast<uint8_t>(x < kSide / 2 ? 255 : 128 + noise);
            }
        }
        return p;
    }();
    return pixels;
}

// The picture encoded by FreeImage in memory; `bits` 24 drops alpha.
std::string encoded(FREE_IMAGE_FORMAT format, int bits, int flags)
{
    ofFreeImage::initialise();
    std::vector<uint8_t> bgra = picture();
    // FreeImage keeps 32-bit pixels as B, G, R, A on little-endian machines, so red and blue
    // change places before the raw bytes are handed over.
    for (size_t i = 0; i < bgra.size(); i += 4)
        std::swap(bgra[i], bgra[i + 2]);
    // The last argument says that the first row given is the top one; FreeImage itself stores rows
    // from the bottom up, and the picture would otherwise be flipped.
    FIBITMAP* rgba = FreeImage_ConvertFromRawBits(bgra.data(), kSide, kSide, kSide * 4, 32, FI_RGBA_RED_MASK,
                                                  FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    // With 24 bits this is a second bitmap that needs its own unload; otherwise it is the same
    // pointer as rgba, and unloading both would free it twice.
    FIBITMAP* bitmap = bits == 24 ? FreeImage_ConvertTo24Bits(rgba) : rgba;
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(format, bitmap, memory, flags);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &data, &size);
    // The acquired pointer belongs to the memory stream, so the bytes are copied out before the
    // stream is closed.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    FreeImage_CloseMemory(memory);
    if (bitmap != rgba)
        FreeImage_Unload(bitmap);
    FreeImage_Unload(rgba);
    return bytes;
}

std::string losslessWebp()
{
    uint8_t* output = nullptr;
    // The encoder allocates the output buffer itself, which is why it is copied and then released
    // with WebPFree. The stride is 4096 bytes, four for each pixel of a row.
    const size_t size = WebPEncodeLosslessRGBA(picture().data(), kSide, kSide, kSide * 4, &output);
    std::string bytes(reinterpret_cast<const char*>(output), size);
    WebPFree(output);
    return bytes;
}

// A fresh image is made in each iteration, so its construction and destruction are part of the
// time. With texture use off, no GL context is asked for.
void decode(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        ofImage image;
        image.setUseTexture(false);
        if (image.loadImage("bench", bytes, false) != OF_IMAGE_LOADED)
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(image.getPixels());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_DecodePng(benchmark::State& state)
{
    // The library may call this function several times while it settles on an iteration count; the
    // static keeps the encoding to the first call.
    static const std::string png = encoded(FIF_PNG, 32, PNG_DEFAULT);
    decode(state, png);
}
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg(benchmark::State& state)
{
    // JPEG has no alpha channel, hence the 24-bit form.
    static const std::string jpeg = encoded(FIF_JPEG, 24, JPEG_QUALITYGOOD);
    decode(state, jpeg);
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);

void BM_DecodeWebpLossless(benchmark::State& state)
{
    static const std::string webp = losslessWebp();
    decode(state, webp);
}
BENCHMARK(BM_DecodeWebpLossless)->Unit(benchmark::kMillisecond);

// The one GL context of the program (a hidden host window under SDL's
// offscreen driver), current on the benchmark thread.
GLTestContext& gl()
{
    // The context is allocated with new and never deleted, so it is not torn down among the
    // statics at exit. The variable, which makes Mesa's llvmpipe rasterise without worker threads,
    // has to be set before the context exists; the final 0 leaves a value from the caller's
    // environment in place.
    static GLTestContext& context = *[] {
        setenv("LP_NUM_THREADS", "0", 0);
        return new GLTestContext(256, 256);
    }();
    return context;
}

void BM_TextureAllocateAndLoad(benchmark::State& state)
{
    if (!gl().ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    // The texture lives for one iteration, so each pass pays for allocation, upload and release.
    for (auto _ : state) {
        ofTexture texture;
        if (texture.allocate(kSide, kSide, GL_RGBA) != OF_TEXTURE_OK)
            state.SkipWithError("not allocated");
        texture.loadData(picture().data(), kSide, kSide, GL_RGBA);
        glFinish();
    }
}
BENCHMARK(BM_TextureAllocateAndLoad)->Unit(benchmark::kMillisecond);

// Loading the 1024 × 1024 gradient fixture (read, not written) with and
// without a downscale of 2: the difference is the bicubic shrink round trip.
void loadGradient(benchmark::State& state)
{
    const float downscale = static_cast<float>(state.range(0));
    // Set before the loop because loadImage gets a relative path, and set again after it so that
    // later benchmarks do not inherit the fixture folder.
    ofSetDataPathRoot(BuildPaths::sourceDir() + "/tests/fixtures/images/");
    for (auto _ : state) {
        ofImage image;
        image.setUseTexture(false);
        if (image.loadImage("large/gradient1024.png", false, downscale) != OF_IMAGE_LOADED)
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(image.getPixels());
    }
    ofSetDataPathRoot("");
}
BENCHMARK(loadGradient)->Name("BM_LoadGradientDownscale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_PvrtcDecode(benchmark::State& state)
{
    const size_t size = PvrtcDecoder::dataSize(kSide, kSide);
    std::vector<uint8_t> data(size);
    std::mt19937 random(3);
    for (uint8_t& byte : data)
        byte = static_cast<uint8_t>(random());
    std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
    for (auto _ : state) {
        PvrtcDecoder::decode(data.data(), size, kSide, kSide, rgba.data());
        benchmark::DoNotOptimize(rgba.data());
    }
    // One iteration decodes 1.048576 megapixels; the flags multiply that by the iterations and
    // divide by the time, so 10 ms per iteration shows as about 105 MP/s.
    state.counters["MP/s"] = benchmark::Counter(static_cast<double>(kSide) * kSide / 1e6, benchmark::Counter::kIsRate |
                                                                                          benchmark::Counter::kIsIterationInvariant);
}
BENCHMARK(BM_PvrtcDecode)->Unit(benchmark::kMillisecond);

void BM_VertexBufferQuads(benchmark::State& state)
{
    if (!gl().ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    static const std::string png = encoded(FIF_PNG, 32, PNG_DEFAULT);
    // Texture use is left as it is here, unlike in decode(), so the context check has to come
    // before the load.
    ofImage image;
    if (image.loadImage("bench", png, false) != OF_IMAGE_LOADED) {
        state.SkipWithError("not loaded");
        return;
    }
    constexpr int kQuads = 10000;
    OGLVertexBuffer buffer(6 * 1000);
    BatchQuad quad;
    // Every quad points at the same image, so the batch never changes texture. The image is
    // declared before the buffer and therefore outlives it.
    quad.texture = &image;
    for (auto _ : state) {
        for (int i = 0; i < kQuads; ++i) {
            // The quads form a grid of 100 by 100 squares, 2 units wide: i = 250 lands at x = 100,
            // y = 4.
            const float x = static_cast<float>(i % 100) * 2.0f;
            const float y = static_cast<float>(i / 100) * 2.0f;
            // The corners go round the edge of the square, not in the zigzag order of a triangle
            // strip.
            const float corners[4][2] = {{x, y}, {x, y + 2}, {x + 2, y + 2}, {x + 2, y}};
            for (int c = 0; c < 4; ++c) {
                quad.vertices[c].x = corners[c][0];
                quad.vertices[c].y = corners[c][1];
                quad.vertices[c].u = corners[c][0];
                quad.vertices[c].v = corners[c][1];
                quad.vertices[c].r = quad.vertices[c].g = quad.vertices[c].b = quad.vertices[c].a = 255;
            }
            buffer.addQuad(quad);
        }
        // Quads still held in the buffer are sent before glFinish, so their drawing falls inside
        // the iteration that added them.
        buffer.flush();
        glFinish();
    }
    // Inverting the rate turns it into time per quad: 10,000 quads count as 0.01, so 5 ms per
    // iteration gives 0.005 / 0.01 = 0.5 microseconds.
    state.counters["us/quad"] = benchmark::Counter(kQuads * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_VertexBufferQuads)->Unit(benchmark::kMillisecond);

} // namespace
