/*
 * Builds a zip archive in memory or unpacks one, by giving the zip library file callbacks that act
 * on the object's own buffer_. The default constructor opens a writer: addFile appends entries,
 * and takeBuffer finishes the archive and hands out its bytes. The other constructor opens a
 * reader, from which readNextFile takes entries one after another. Both paths share closed_: once
 * it is set there is no library handle left to use, and further reads and writes are refused.
 */
#include "resources/MemoryZip.h"

#include "core/PathUtils.h"
#include "core/ServiceHooks.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <unzip.h>
#include <zip.h>

namespace {

// The zip library's file functions over the archive's own ByteBuffer, reached
// through the opaque pointer; the "file name" is ignored.
voidpf ZCALLBACK memoryZipOpen(voidpf opaque, const void*, int)
{
    return opaque;
}

uLong ZCALLBACK memoryZipRead(voidpf, voidpf stream, void* destination, uLong count)
{
    return static_cast<uLong>(static_cast<ByteBuffer*>(stream)->read(destination, static_cast<int64_t>(count)));
}

uLong ZCALLBACK memoryZipWrite(voidpf, voidpf stream, const void* source, uLong count)
{
    return static_cast<uLong>(static_cast<ByteBuffer*>(stream)->write(source, static_cast<int64_t>(count)));
}

ZPOS64_T ZCALLBACK memoryZipTell(voidpf, voidpf stream)
{
    return static_cast<ZPOS64_T>(static_cast<ByteBuffer*>(stream)->tell());
}

long ZCALLBACK memoryZipSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    // The library's origins from the start, the position and the end are the
    // buffer's absolute (1), relative (0) and from-end (2) seeks.
    int bufferOrigin;
    // Passing the origin through unchanged would mix up two seeks: the library's 0 is from the
    // start and its 1 from the position, the buffer's the other way round.
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: bufferOrigin = ByteBuffer::SeekSet; break;
    case ZLIB_FILEFUNC_SEEK_CUR: bufferOrigin = ByteBuffer::SeekCurrent; break;
    case ZLIB_FILEFUNC_SEEK_END: bufferOrigin = ByteBuffer::SeekEnd; break;
    default: return -1;
    }
    return static_cast<ByteBuffer*>(stream)->seek(static_cast<int64_t>(offset), bufferOrigin) == 0 ? 0 : -1;
}

int ZCALLBACK memoryZipClose(voidpf, voidpf)
{
    // The buffer belongs to the MemoryZip and must outlive the library handle: takeBuffer releases
    // its bytes after zipClose.
    return 0;
}

int ZCALLBACK memoryZipError(voidpf, voidpf)
{
    return 0;
}

zlib_filefunc64_def memoryZipFunctions(ByteBuffer* buffer)
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = memoryZipOpen;
    functions.zread_file = memoryZipRead;
    functions.zwrite_file = memoryZipWrite;
    functions.ztell64_file = memoryZipTell;
    functions.zseek64_file = memoryZipSeek;
    functions.zclose_file = memoryZipClose;
    functions.zerror_file = memoryZipError;
    functions.opaque = buffer;
    return functions;
}

constexpr char kMemoryZipName[] = "memory";

} // namespace

MemoryZip::MemoryZip()
{
    // The library copies this table, so a local one will do, but it keeps the pointer to buffer_;
    // the object must therefore stay at its address.
    zlib_filefunc64_def functions = memoryZipFunctions(&buffer_);
    writer_ = zipOpen2_64(kMemoryZipName, APPEND_STATUS_CREATE, nullptr, &functions);
    closed_ = writer_ == nullptr;
}

MemoryZip::MemoryZip(const void* bytes, size_t count) : buffer_(bytes, static_cast<int64_t>(count))
{
    zlib_filefunc64_def functions = memoryZipFunctions(&buffer_);
    reader_ = unzOpen2_64(kMemoryZipName, &functions);
    unz_global_info64 global{};
    if (reader_ && unzGetGlobalInfo64(reader_, &global) == UNZ_OK)
        entryCount_ = global.number_entry;
    // An archive without a readable first entry starts out closed. The entry count was taken
    // before and stays available.
    if (!reader_ || unzGoToFirstFile(reader_) != UNZ_OK)
        closeReader();
}

MemoryZip::~MemoryZip()
{
    // A set closed_ means the handle is already gone and must not be closed again. The writer's
    // close still writes into buffer_, which is destroyed only after this body.
    if (!closed_) {
        if (writer_)
            zipClose(writer_, nullptr);
        if (reader_)
            unzClose(reader_);
    }
}

bool MemoryZip::isSafeEntryName(const std::string& name)
{
    return name.size() <= kMaxNameLength && name.find('\\') == std::string::npos && isContainedRelativePath(name);
}

bool MemoryZip::addFile(const std::string& name, const void* bytes, int32_t count)
{
    if (closed_ || !writer_)
        return false;
    if (!isSafeEntryName(name)) {
        ofLog(OF_LOG_WARNING, "MemoryZip: refused entry name \"%s\"", name.c_str());
        return false;
    }
    if (count < 0 || (count > 0 && !bytes))
        return false;

    const ServiceHooks* hooks = ServiceHooks::instance();
    time_t now = hooks != nullptr ? static_cast<time_t>(hooks->getCurrentTime()) : time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    zip_fileinfo info{};
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // tm counts years from 1900, so 124 becomes 2024; the month above keeps its range of 0 to 11.
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);

    // Negative window bits give the raw deflate data that zip entries hold; the last argument
    // turns on the 64-bit size fields.
    if (zipOpenNewFileInZip3_64(writer_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                nullptr, 0, 1) != ZIP_OK)
        return false;
    bool written = zipWriteInFileInZip(writer_, bytes, static_cast<unsigned>(count)) == ZIP_OK;
    // Closed even after a failed write, so the next addFile does not find an entry still open.
    bool closedEntry = zipCloseFileInZip(writer_) == ZIP_OK;
    return written && closedEntry;
}

void MemoryZip::flush()
{
}

std::unique_ptr<unsigned char[]> MemoryZip::takeBuffer(size_t* count)
{
    if (count)
        *count = 0;
    if (closed_ || !writer_ || !count)
        return nullptr;
    // zipClose writes the central directory into buffer_, so it must come before release. It frees
    // the handle even when writing fails, hence closed_ is set before the result is looked at.
    int result = zipClose(writer_, nullptr);
    closed_ = true;
    if (result != ZIP_OK)
        return nullptr;
    int64_t size = 0;
    std::unique_ptr<unsigned char[]> bytes(buffer_.release(&size));
    if (bytes)
        *count = static_cast<size_t>(size);
    return bytes;
}

void MemoryZip::closeReader()
{
    if (reader_ && !closed_)
        unzClose(reader_);
    closed_ = true;
}

std::unique_ptr<unsigned char[]> MemoryZip::readNextFile(size_t* count, std::string* name)
{
    if (closed_ || !reader_ || !count || !name)
        return nullptr;

    unz_file_info64 info{};
    char entryName[kMaxNameLength + 1] = {};
    if (unzGetCurrentFileInfo64(reader_, &info, entryName, sizeof entryName, nullptr, 0, nullptr, 0) != UNZ_OK) {
        closeReader();
        return nullptr;
    }
    // A name longer than the buffer, or with a NUL inside, is not the name the
    // archive holds.
    if (info.size_filename > kMaxNameLength || strlen(entryName) != info.size_filename ||
        !isSafeEntryName(entryName)) {
        ofLog(OF_LOG_WARNING, "MemoryZip: refused entry name \"%s\"", entryName);
        closeReader();
        return nullptr;
    }
    // Checked before the allocation, since the size comes from the archive: 67108864 bytes pass,
    // one more is refused.
    if (info.uncompressed_size > kMaxEntrySize) {
        ofLog(OF_LOG_WARNING, "MemoryZip: refused entry \"%s\" of %llu bytes", entryName,
              static_cast<unsigned long long>(info.uncompressed_size));
        closeReader();
        return nullptr;
    }
    if (unzOpenCurrentFile(reader_) != UNZ_OK) {
        closeReader();
        return nullptr;
    }

    const size_t expected = static_cast<size_t>(info.uncompressed_size);
    // An empty entry gives a non-null pointer and a count of 0, which tells it from a failure.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[expected > 0 ? expected : 1]);
    size_t total = 0;
    bool failed = false;
    while (total < expected) {
        // Asks for at most 1048576 bytes at a time. The library may return fewer, so the loop adds
        // up what it got; data that ends before the expected size counts as damage.
        unsigned piece = static_cast<unsigned>(std::min<size_t>(expected - total, 1u << 20));
        int got = unzReadCurrentFile(reader_, bytes.get() + total, piece);
        if (got <= 0) {
            failed = true;
            break;
        }
        total += static_cast<size_t>(got);
    }
    // Closing the entry checks its CRC once every byte has been read.
    int closeResult = unzCloseCurrentFile(reader_);
    if (failed || total != expected || closeResult != UNZ_OK) {
        ofLog(OF_LOG_WARNING, "MemoryZip: damaged entry \"%s\"", entryName);
        closeReader();
        return nullptr;
    }

    *count = total;
    *name = entryName;
    // Closing after the last entry does not affect the bytes returned here, so a caller can see
    // isClosed() true together with a valid result.
    if (unzGoToNextFile(reader_) != UNZ_OK)
        closeReader();
    return bytes;
}
