/*
 * Builds the header and block data of a PVR texture as a byte string. The fields go out as they
 * stand, with no check against each other, so a test can make the header disagree with the
 * payload.
 */
#include "support/PvrFile.h"

#include "core/PvrtcDecoder.h"

namespace pvr_file_detail {

// Lowest byte first whatever the host's order: 52 becomes 34 00 00 00 in hex.
void putWord(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace pvr_file_detail

using pvr_file_detail::putWord;

std::string PvrFile::bytes() const
{
    std::string out;
    // The header's own size: thirteen four-byte words, counting the "PVR!" tag as one.
    putWord(out, 52);
    putWord(out, height);
    putWord(out, width);
    putWord(out, 0); // mipmaps
    putWord(out, format);
    putWord(out, dataLength);
    putWord(out, bitsPerPixel);
    for (int i = 0; i < 4; ++i)
        putWord(out, 0); // masks
    out += "PVR!";
    putWord(out, 1); // surfaces
    return out + payload;
}

std::string PvrFile::block(uint32_t modulation, uint32_t colours)
{
    std::string out;
    putWord(out, modulation);
    putWord(out, colours);
    return out;
}

PvrFile PvrFile::uniform(uint32_t width, uint32_t height, uint32_t modulation)
{
    PvrFile file;
    file.width = width;
    file.height = height;
    const size_t size = PvrtcDecoder::dataSize(width, height);
    // A block is 8 bytes, so a size of 32 gives four blocks.
    for (size_t i = 0; i < size / 8; ++i)
        file.payload += block(modulation, kBlackWhite);
    file.dataLength = static_cast<uint32_t>(size);
    return file;
}
