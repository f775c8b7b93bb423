/*
 * Decodes an MP4 file with the FFmpeg libraries into RGBA pictures and 16-bit sound, both timed in
 * microseconds on one time line. open() checks the file, opens the container through its own read
 * callbacks, picks and probes the streams and opens the decoders; a step that fails ends it with a
 * reason. next() then feeds packets to the decoders until a picture comes out, handing sound to
 * the sink on the way. One State object holds everything, and its destructor frees whatever a
 * partly failed open() left. The sound output must be set before open(), which decides whether
 * sound is decoded.
 */
#include "platform/host/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr int kReadBufferBytes = 32 * 1024;
// The demuxer of the MP4 family is the only one that sees the bytes.
constexpr const char* kFormatName = "mp4";
// The names FFmpeg gives its single demuxer for this family; kFormatName is one of them.
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2";
constexpr const char* kCodecs = "h264,aac";
// Bounds for probing: 1 MiB of data and two seconds of stream time.
constexpr const char* kProbeBytes = "1048576";
constexpr const char* kProbeMicros = "2000000";
// Packets in a row the video decoder may refuse before the movie counts as damaged.
constexpr int kMaxBadPackets = 64;
// No single allocation of the libraries beyond this (a hostile index or size).
constexpr size_t kMaxAllocation = 256u * 1024 * 1024;
// How long a picture lasts when neither the frame nor the stream's frame rate says: a tenth of a
// second.
constexpr uint64_t kDefaultPictureMicros = 100000;
constexpr int kMaxSoundRate = 384000;
constexpr int kMaxSoundChannels = 8;

// Both settings belong to the whole process, so they also reach any other user of the same FFmpeg
// libraries.
void setUpLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Failures reach the log as one line of ours, naming the file.
        av_log_set_level(AV_LOG_QUIET);
        av_max_alloc(kMaxAllocation);
    });
}

constexpr AVRational kMicros{1, 1000000};

// Rescales a stamp to microseconds: 512 at a base of 1/12800 becomes 40000. Zero and negative
// values give 0, and so does AV_NOPTS_VALUE, which is negative.
uint64_t micros(int64_t value, AVRational base)
{
    if (value <= 0)
        return 0;
    return static_cast<uint64_t>(av_rescale_q(value, base, kMicros));
}

// Fits the display size, turned by `turns` quarters, within the box (never
// enlarging it), keeping its aspect: the size to scale the stored picture to,
// before it is turned.
void fitPicture(int width, int height, AVRational aspect, int turns, int boxWidth, int boxHeight, int& outWidth,
                int& outHeight)
{
    double displayWidth = width;
    if (aspect.num > 0 && aspect.den > 0) {
        const double ratio = av_q2d(aspect);
        // A pixel aspect outside 1:4 to 4:1 is ignored and the pixels are taken as square. Within
        // it the width is stretched: 720 at 16:15 is shown 768 wide.
        if (ratio >= 0.25 && ratio <= 4.0)
            displayWidth = width * ratio;
    }
    // An odd number of turns swaps the sides of the box. A 1920 x 1080 picture turned once for a
    // 1280 x 720 box is fitted to 720 x 1280: the scale is 720 / 1920 = 0.375, which gives 720 x
    // 405 before the turn and 405 x 720 after it.
    const bool across = (turns % 2) != 0;
    const double fitWidth = across ? boxHeight : boxWidth;
    const double fitHeight = across ? boxWidth : boxHeight;
    const double scale = std::min({1.0, fitWidth / displayWidth, fitHeight / static_cast<double>(height)});
    // Rounding can take the short side of a very thin picture to 0, which no scaler accepts, so a
    // side is at least 1.
    outWidth = std::clamp(static_cast<int>(std::lround(displayWidth * scale)), 1, MovieDecoder::kMaxPictureSide);
    outHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, MovieDecoder::kMaxPictureSide);
}

bool sizeAllowed(int width, int height)
{
    return width > 0 && height > 0 && MovieIndexCheck::sizeAllowed(width, height);
}

// The quarter turns to the right a stream's pictures are shown with: its
// display matrix, else its "rotate" tag (degrees to the right); a turn that
// is not a whole number of quarters leaves them as stored.
int quarterTurnsOf(AVStream* stream)
{
    // NAN means that no rotation was found; av_display_rotation_get also returns it for a matrix
    // it cannot use.
    double degrees = NAN;
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (matrix != nullptr && size >= 9 * sizeof(int32_t)) {
        int32_t values[9];
        std::memcpy(values, matrix, sizeof values);
        // The matrix turns to the left by the angle it gives.
        degrees = -av_display_rotation_get(values);
    } else if (const AVDictionaryEntry* tag = av_dict_get(stream->metadata, "rotate", nullptr, 0)) {
        char* end = nullptr;
        const double value = std::strtod(tag->value, &end);
        // The whole tag has to be a number: "90" counts, "90deg" does not.
        if (end != tag->value && *end == '\0')
            degrees = value;
    }
    if (!std::isfinite(degrees))
        return 0;
    const double quarters = degrees / 90.0;
    const long whole = std::lround(quarters);
    // Allows a hundredth of a quarter, 0.9 degrees, of inaccuracy: 90.5 still gives one turn,
    // while 45 gives none.
    if (std::fabs(quarters - static_cast<double>(whole)) > 0.01)
        return 0;
    // A remainder keeps its sign in C++, so -90 degrees gives -1 and then (-1 + 4) % 4 = 3 turns
    // to the right.
    return static_cast<int>(((whole % 4) + 4) % 4);
}

// `from` (width x height RGBA) turned by `turns` quarters to the right into `to`.
void turnPicture(const std::vector<uint8_t>& from, int width, int height, int turns, std::vector<uint8_t>& to)
{
    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    to.resize(w * h * 4);
    // One or three turns swap the sides, so an output row is then h pixels long. In a 3 x 2
    // picture turned once, the pixel at (0, 0) lands at (1, 0) of a 2 x 3 one. The last branch
    // below takes any value but 1 and 2, so a picture that needs no turn must not come here.
    const size_t outWidth = turns == 2 ? w : h;
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            size_t toX = 0;
            size_t toY = 0;
            if (turns == 1) {  // the top left corner goes to the top right
                toX = h - 1 - y;
                toY = x;
            } else if (turns == 2) {
                toX = w - 1 - x;
                toY = h - 1 - y;
            } else {  // three: the top left corner goes to the bottom left
                toX = y;
                toY = w - 1 - x;
            }
            std::memcpy(&to[(toY * outWidth + toX) * 4], &from[(y * w + x) * 4], 4);
        }
    }
}

} // namespace

// Its address is given to FFmpeg as the callbacks' opaque pointer, so it must not move while the
// container is open; MovieDecoder keeps it behind a unique_ptr for its whole life.
struct MovieDecoder::State {
    int fd = -1;
    int64_t fileBytes = 0;
    // Not owned; null means that nothing can interrupt the decoding.
    const std::atomic<bool>* stop = nullptr;
    // 0 leaves the sound undecoded.
    int soundRate = 0;
    int soundChannels = 0;
    int boxWidth = MovieDecoder::kMaxPictureSide;
    int boxHeight = MovieDecoder::kMaxPictureSide;

    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;  // the sound decoded
    int soundIndex = -1;  // the sound read, decoded or not
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    int resamplerRate = 0;
    int resamplerFormat = -1;
    AVChannelLayout resamplerLayout{};
    std::vector<int16_t> sound;

    AVRational timeBase{1, 1000000};
    // The stamp that counts as time zero: the video stream's start time, else the stamp of the
    // first picture that has one. soundTime() subtracts the same origin, which keeps sound and
    // pictures in step.
    int64_t origin = AV_NOPTS_VALUE;
    int turns = 0;
    // Holds the scaled picture between scaling and turning; unused when turns is 0.
    std::vector<uint8_t> unturned;
    // Where the last converted sound ended, used as the time of a sound frame that carries no
    // stamp.
    uint64_t soundNext = 0;
    uint64_t nominalMicros = kDefaultPictureMicros;
    int64_t declaredPictures = 0;
    uint64_t declaredMicros = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;

    int64_t pictures = 0;
    std::vector<int64_t> packets;  // read so far, per stream
    uint64_t lastTime = 0;
    uint64_t lastDuration = 0;
    int badPackets = 0;
    bool demuxEnded = false;
    bool videoFlushed = false;
    std::string readError;

    ~State()
    {
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_channel_layout_uninit(&resamplerLayout);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
        // Custom I/O is not freed by avformat_close_input, which still needs it and so runs first.
        // The buffer is reached through io->buffer because FFmpeg may have replaced the one
        // allocated in openContainer().
        if (io != nullptr) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        if (fd >= 0)
            ::close(fd);
    }

    bool stopped() const { return stop != nullptr && stop->load(std::memory_order_acquire); }

    static int read(void* opaque, uint8_t* buffer, int size)
    {
        State* s = static_cast<State*>(opaque);
        // The code travels back through the demuxer to next(), which can so tell a stop from a
        // damaged file.
        if (s->stopped())
            return AVERROR_EXIT;
        ssize_t got;
        // A signal can interrupt the call before any byte is read; that is no error, so the read
        // is repeated.
        do
            got = ::read(s->fd, buffer, static_cast<size_t>(size));
        while (got < 0 && errno == EINTR);
        if (got < 0)
            return AVERROR(errno);
        return got == 0 ? AVERROR_EOF : static_cast<int>(got);
    }

    static int64_t seek(void* opaque, int64_t offset, int whence)
    {
        State* s = static_cast<State*>(opaque);
        // AVSEEK_SIZE asks for the file's size without moving. AVSEEK_FORCE is only a hint to the
        // reader and has to be masked out, as lseek does not know it.
        if (whence & AVSEEK_SIZE)
            return s->fileBytes;
        const off_t at = ::lseek(s->fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : static_cast<int64_t>(at);
    }

    // FFmpeg asks this during work that can block and gives up when it returns non-zero.
    static int interrupted(void* opaque) { return static_cast<State*>(opaque)->stopped() ? 1 : 0; }

    // The demuxer opens nothing of its own (references, playlists, other files).
    static int refuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
    {
        return AVERROR(EPERM);
    }

    bool openFile(const std::string& path, std::string& reason)
    {
        // O_NONBLOCK keeps the open from waiting on a pipe that has no writer, and O_NOCTTY keeps
        // a terminal from becoming the controlling one; the fstat test below then turns both kinds
        // down.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            reason = "it cannot be opened";
            return false;
        }
        struct stat info = {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            reason = "it is not a regular file";
            return false;
        }
        if (info.st_size <= 0) {
            reason = "it is empty";
            return false;
        }
        if (static_cast<uint64_t>(info.st_size) > kMaxFileBytes) {
            reason = "it is larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB";
            return false;
        }
        fileBytes = info.st_size;
        // What the index declares, before the demuxer builds it.
        return MovieIndexCheck::check(fd, static_cast<uint64_t>(fileBytes), kMaxFileBytes, stop, reason);
    }

    bool openContainer(std::string& reason)
    {
        uint8_t* buffer = static_cast<uint8_t*>(av_malloc(kReadBufferBytes));
        io = buffer != nullptr ? avio_alloc_context(buffer, kReadBufferBytes, 0, this, &State::read, nullptr,
                                                    &State::seek)
                               : nullptr;
        format = avformat_alloc_context();
        if (io == nullptr || format == nullptr) {
            // avio_alloc_context takes over the buffer only when it succeeds, so otherwise it is
            // freed here; av_free accepts null if the buffer was what failed.
            if (io == nullptr)
                av_free(buffer);
            reason = "out of memory";
            return false;
        }
        // The reader has to be in place before avformat_open_input, which would otherwise try to
        // open the name it is given.
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        format->interrupt_callback.callback = &State::interrupted;
        format->interrupt_callback.opaque = this;
        format->io_open = &State::refuseOpen;
        AVDictionary* options = nullptr;
        // The chain ends at the first option that cannot be stored, and the movie is then not
        // opened at all, rather than opened with some of its limits left out.
        const bool set = av_dict_set(&options, "protocol_whitelist", "file", 0) >= 0 &&
                         av_dict_set(&options, "format_whitelist", kFormats, 0) >= 0 &&
                         av_dict_set(&options, "codec_whitelist", kCodecs, 0) >= 0 &&
                         av_dict_set(&options, "probesize", kProbeBytes, 0) >= 0 &&
                         av_dict_set(&options, "analyzeduration", kProbeMicros, 0) >= 0 &&
                         av_dict_set(&options, "max_streams", std::to_string(MovieIndexCheck::kMaxTracks).c_str(), 0) >= 0 &&
                         av_dict_set(&options, "enable_drefs", "0", 0) >= 0;
        const AVInputFormat* demuxer = av_find_input_format(kFormatName);
        const int opened = set && demuxer != nullptr ? avformat_open_input(&format, "", demuxer, &options) : -1;
        // avformat_open_input takes out the entries it used and leaves the others, so the
        // dictionary is freed whatever the result.
        av_dict_free(&options);
        if (!set || demuxer == nullptr) {
            reason = set ? "this machine has no MP4 demuxer" : "out of memory";
            return false;
        }
        if (opened < 0) {
            // The context is gone; the reader is ours to free.
            format = nullptr;
            reason = stopped() ? "stopped" : "it is not an MP4 movie or its index is missing";
            return false;
        }
        if (format->nb_streams == 0) {
            reason = "its index is cut short or empty";
            return false;
        }
        // One counter for each stream known now; next() and cutShort() compare an index with this
        // size before they use it.
        packets.assign(format->nb_streams, 0);
        return true;
    }

    // The video stream that plays and its sound, from what the index says;
    // every other stream is discarded unread, before anything is probed.
    bool chooseStreams(std::string& reason)
    {
        videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (videoIndex < 0) {
            reason = "it has no video";
            return false;
        }
        // Judged from the index alone, before probe() lets a decoder near the data. probe()
        // repeats the test, since probing can change the parameters.
        if (!videoFits(reason))
            return false;
        // The sound is read whether it is decoded or not, so that a file cut
        // short is told from a whole one by either stream.
        soundIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
        // Sound other than AAC, or any sound when no output was set, is still read and counted for
        // cutShort(), but goes to no decoder.
        if (soundRate > 0 && soundIndex >= 0 && format->streams[soundIndex]->codecpar->codec_id == AV_CODEC_ID_AAC)
            audioIndex = soundIndex;
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (static_cast<int>(i) != videoIndex && static_cast<int>(i) != soundIndex)
                format->streams[i]->discard = AVDISCARD_ALL;
        return true;
    }

    // The played video is H.264 of pictures within the limits.
    bool videoFits(std::string& reason) const
    {
        const AVCodecParameters* parameters = format->streams[videoIndex]->codecpar;
        if (parameters->codec_id != AV_CODEC_ID_H264) {
            reason = std::string("its video is ") + avcodec_get_name(parameters->codec_id) + ", not H.264";
            return false;
        }
        if (!sizeAllowed(parameters->width, parameters->height)) {
            reason = MovieIndexCheck::sizeRefused(parameters->width, parameters->height);
            return false;
        }
        return true;
    }

    // What the kept streams hold, read from their first packets by decoders
    // held to the picture limits.
    bool probe(std::string& reason)
    {
        // avformat_find_stream_info expects an array with one dictionary per stream, in stream
        // order. The options go to the decoders it opens for probing, not to those made in
        // openVideo() and openSound().
        std::vector<AVDictionary*> options(format->nb_streams, nullptr);
        bool set = true;
        for (AVDictionary*& streamOptions : options)
            set = set && av_dict_set(&streamOptions, "max_pixels", std::to_string(kMaxPixels).c_str(), 0) >= 0 &&
                  av_dict_set(&streamOptions, "threads", "1", 0) >= 0;
        const int probed = set ? avformat_find_stream_info(format, options.data()) : -1;
        for (AVDictionary*& streamOptions : options)
            av_dict_free(&streamOptions);
        if (!set) {
            reason = "out of memory";
            return false;
        }
        if (probed < 0) {
            reason = stopped() ? "stopped" : "its streams cannot be read";
            return false;
        }
        return videoFits(reason);
    }

    bool openVideo(std::string& reason)
    {
        AVStream* stream = format->streams[videoIndex];
        const AVCodecParameters* parameters = stream->codecpar;
        declaredPictures = std::max<int64_t>(stream->nb_frames, 0);
        timeBase = stream->time_base;
        if (timeBase.num <= 0 || timeBase.den <= 0) {
            reason = "its video has no time base";
            return false;
        }
        // The container's duration is already in microseconds, FFmpeg's AV_TIME_BASE, while the
        // stream's is in its own time base and needs rescaling. With neither known, declaredMicros
        // stays 0.
        if (format->duration > 0)
            declaredMicros = static_cast<uint64_t>(format->duration);
        else if (stream->duration > 0)
            declaredMicros = micros(stream->duration, timeBase);
        // Refuses early on what the index claims; next() applies the same two limits to the
        // pictures really decoded.
        if (declaredPictures > kMaxPictures || declaredMicros > kMaxMicros) {
            reason = "it runs longer than the " + std::to_string(kMaxMicros / 60000000) + " minutes a movie may";
            return false;
        }
        if (stream->start_time != AV_NOPTS_VALUE)
            origin = stream->start_time;
        const AVRational rate = av_guess_frame_rate(format, stream, nullptr);
        // 30000/1001 pictures a second give 33366 microseconds each. The clamp keeps an odd rate
        // between a millisecond and ten seconds.
        if (rate.num > 0 && rate.den > 0)
            nominalMicros = std::clamp<uint64_t>(
                static_cast<uint64_t>(1000000.0 * rate.den / rate.num), 1000, 10000000);
        turns = quarterTurnsOf(stream);
        int width = 0;
        int height = 0;
        fitPicture(parameters->width, parameters->height, parameters->sample_aspect_ratio, turns, boxWidth, boxHeight,
                   width, height);
        // The size after the turn, so that callers can ask for it before the first picture.
        // convert() replaces it with what the decoded frames give.
        pictureWidth = (turns % 2) != 0 ? height : width;
        pictureHeight = (turns % 2) != 0 ? width : height;

        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
        if (codec == nullptr) {
            reason = "this machine has no H.264 decoder";
            return false;
        }
        video = avcodec_alloc_context3(codec);
        if (video == nullptr || avcodec_parameters_to_context(video, parameters) < 0) {
            reason = "out of memory";
            return false;
        }
        // One thread: the worker that calls this is the decoding thread.
        video->thread_count = 1;
        // The limit passed in probe() held only for the decoders opened there, so this one needs
        // its own.
        video->max_pixels = kMaxPixels;
        video->pkt_timebase = timeBase;
        if (avcodec_open2(video, codec, nullptr) < 0) {
            reason = "its H.264 video cannot be decoded";
            return false;
        }
        return true;
    }

    // The sound is optional: a movie without a playable one plays silent.
    void openSound()
    {
        if (audioIndex < 0)
            return;
        AVStream* stream = format->streams[audioIndex];
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_AAC);
        audio = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
        bool opened = audio != nullptr && avcodec_parameters_to_context(audio, stream->codecpar) >= 0;
        if (opened) {
            audio->thread_count = 1;
            audio->pkt_timebase = stream->time_base;
            opened = avcodec_open2(audio, codec, nullptr) >= 0;
        }
        if (!opened) {
            // Also sets `audio` to null, which is what hasSound() and next() test, so the movie
            // goes on as a silent one.
            avcodec_free_context(&audio);
            audioIndex = -1;
        }
    }

    // Scales one decoded frame to its fitted size as RGBA and turns it if needed. The frame size
    // can change within a stream, so the limits, the fitted size and the scaler are worked out
    // anew for each frame.
    bool convert(const AVFrame* picture, MovieReader::Picture& out, std::string& reason)
    {
        if (!sizeAllowed(picture->width, picture->height)) {
            reason = "a picture is " + std::to_string(picture->width) + " x " + std::to_string(picture->height) +
                     " pixels, more than a movie may have";
            return false;
        }
        int width = 0;
        int height = 0;
        fitPicture(picture->width, picture->height, picture->sample_aspect_ratio, turns, boxWidth, boxHeight, width,
                   height);
        // Gives back the same scaler while sizes and format stay the same; otherwise it frees the
        // old one and makes another, so the result has to replace the stored pointer.
        scaler = sws_getCachedContext(scaler, picture->width, picture->height,
                                      static_cast<AVPixelFormat>(picture->format), width, height, AV_PIX_FMT_RGBA,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (scaler == nullptr) {
            reason = "its pictures cannot be converted";
            return false;
        }
        // BT.709 is the one colour space told apart; the others, an unspecified one included, use
        // the default coefficients. AVCOL_RANGE_JPEG marks full-range input, the output is full
        // range, and 1 << 16 is 1.0 in fixed point for contrast and saturation.
        const int space = picture->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
        if (sws_setColorspaceDetails(scaler, sws_getCoefficients(space), picture->color_range == AVCOL_RANGE_JPEG ? 1 : 0,
                                     sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16) < 0) {
            // A conversion that takes no colour details keeps its own: the
            // picture comes out, its colours a little off at worst.
        }
        // A picture that needs no turn is scaled straight into the caller's buffer. The others go
        // through `unturned`, since turnPicture() cannot work in place.
        std::vector<uint8_t>& target = turns == 0 ? out.rgba : unturned;
        target.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        uint8_t* planes[4] = {target.data(), nullptr, nullptr, nullptr};
        const int strides[4] = {width * 4, 0, 0, 0};
        // sws_scale returns the number of rows it wrote, so anything but the full height is a
        // failed conversion.
        if (sws_scale(scaler, picture->data, picture->linesize, 0, picture->height, planes, strides) != height) {
            reason = "its pictures cannot be converted";
            return false;
        }
        if (turns != 0)
            turnPicture(unturned, width, height, turns, out.rgba);
        const bool across = (turns % 2) != 0;
        pictureWidth = across ? height : width;
        pictureHeight = across ? width : height;
        out.width = static_cast<uint32_t>(pictureWidth);
        out.height = static_cast<uint32_t>(pictureHeight);
        return true;
    }

    // Makes the resampler fit the frame's rate, sample format and channel layout. It is rebuilt
    // only when one of them changed, because a rebuild loses the samples it still holds. When this
    // returns false, drainSound() skips the frame.
    bool prepareResampler(const AVFrame* samples)
    {
        const int channels = samples->ch_layout.nb_channels;
        if (samples->sample_rate <= 0 || samples->sample_rate > kMaxSoundRate || channels <= 0 ||
            channels > kMaxSoundChannels)
            return false;
        AVChannelLayout layout{};
        // Some frames give a channel count without an order; the default layout for that count is
        // then used, stereo for two.
        if (samples->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&layout, channels);
        else if (av_channel_layout_copy(&layout, &samples->ch_layout) < 0)
            return false;
        if (resampler != nullptr && resamplerRate == samples->sample_rate && resamplerFormat == samples->format &&
            av_channel_layout_compare(&resamplerLayout, &layout) == 0) {
            av_channel_layout_uninit(&layout);
            return true;
        }
        swr_free(&resampler);
        av_channel_layout_uninit(&resamplerLayout);
        // Hands over any memory the layout owns, so `layout` must not be uninitialised after this
        // point.
        resamplerLayout = layout;
        resamplerRate = samples->sample_rate;
        resamplerFormat = samples->format;
        AVChannelLayout output{};
        av_channel_layout_default(&output, soundChannels);
        const bool made = swr_alloc_set_opts2(&resampler, &output, AV_SAMPLE_FMT_S16, soundRate, &resamplerLayout,
                                              static_cast<AVSampleFormat>(samples->format), samples->sample_rate, 0,
                                              nullptr) >= 0 &&
                          swr_init(resampler) >= 0;
        av_channel_layout_uninit(&output);
        // With the pointer null the next frame tries again, instead of matching a resampler that
        // was never initialised.
        if (!made)
            swr_free(&resampler);
        return made;
    }

    // Takes all the frames the sound decoder has ready. It borrows `frame` from the picture loop,
    // so it may be called only while no decoded picture is in it, as next() does.
    void drainSound(const SoundSink& sink)
    {
        while (avcodec_receive_frame(audio, frame) == 0) {
            if (prepareResampler(frame)) {
                // Asked before swr_convert, because soundTime() subtracts what the resampler holds
                // at that moment.
                const uint64_t time = soundTime(frame);
                const int capacity = swr_get_out_samples(resampler, frame->nb_samples);
                if (capacity > 0) {
                    // The samples are interleaved, one value per channel: room for 1024 samples in
                    // stereo takes 2048 entries.
                    sound.resize(static_cast<size_t>(capacity) * static_cast<size_t>(soundChannels));
                    uint8_t* out = reinterpret_cast<uint8_t*>(sound.data());
                    const int made = swr_convert(resampler, &out, capacity,
                                                 const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
                    // Sound stamped past the longest movie belongs to no picture.
                    if (made > 0 && time <= kMaxMicros) {
                        // 1024 samples at 48000 a second move the next time on by 21333
                        // microseconds.
                        soundNext = time + static_cast<uint64_t>(made) * 1000000 / static_cast<uint64_t>(soundRate);
                        if (sink)
                            sink(sound.data(), static_cast<size_t>(made), time);
                    }
                }
            }
            av_frame_unref(frame);
        }
    }

    // When the first sample the resampler gives for `samples` is due, on the
    // pictures' time line: its stamp, less what the resampler still holds.
    uint64_t soundTime(const AVFrame* samples) const
    {
        const int64_t stamp = samples->best_effort_timestamp;
        if (stamp == AV_NOPTS_VALUE)
            return soundNext;
        const int64_t start = origin != AV_NOPTS_VALUE ? av_rescale_q(origin, timeBase, kMicros) : 0;
        // A stamp at 500000 with the pictures starting at 100000 and 2000 still held gives 398000.
        // Sound due before the first picture is moved to 0.
        const int64_t at = av_rescale_q(stamp, format->streams[audioIndex]->time_base, kMicros) - start -
                           swr_get_delay(resampler, 1000000);
        return at > 0 ? static_cast<uint64_t>(at) : 0;
    }

    // Whether the data ended before the index's last sample of the pictures
    // or the sound (the demuxer meets the file's end as a plain end).
    bool cutShort() const
    {
        for (int index : {videoIndex, soundIndex}) {
            if (index < 0 || static_cast<size_t>(index) >= packets.size())
                continue;
            // An index that gives no count proves nothing, so such a stream is passed over.
            const int64_t declared = format->streams[index]->nb_frames;
            if (declared > 0 && packets[static_cast<size_t>(index)] < declared)
                return true;
        }
        return false;
    }

    // Expects `pictures` to count this one already, so 1 means the first. After a picture at 80000
    // that lasts 40000, one without a stamp is due at 120000, and one stamped 60000 is moved up to
    // 80000, so times do not run backwards.
    uint64_t pictureTime(const AVFrame* picture)
    {
        const int64_t stamp = picture->best_effort_timestamp;
        uint64_t time = lastTime + (pictures > 1 ? lastDuration : 0);
        if (stamp != AV_NOPTS_VALUE) {
            if (origin == AV_NOPTS_VALUE)
                origin = stamp;
            time = stamp > origin ? micros(stamp - origin, timeBase) : 0;
        }
        return std::max(time, pictures > 1 ? lastTime : 0);
    }
};

MovieDecoder::MovieDecoder() : state_(std::make_unique<State>()) {}

MovieDecoder::~MovieDecoder() = default;

void MovieDecoder::setSoundOutput(int rate, int channels)
{
    // One unusable value switches the sound off altogether, leaving both at 0, so a positive rate
    // implies a usable channel count for the resampler.
    state_->soundRate = rate > 0 && channels > 0 && channels <= kMaxSoundChannels ? rate : 0;
    state_->soundChannels = state_->soundRate > 0 ? channels : 0;
}

void MovieDecoder::setPictureBox(int width, int height)
{
    state_->boxWidth = std::clamp(width, 1, kMaxPictureSide);
    state_->boxHeight = std::clamp(height, 1, kMaxPictureSide);
}

void MovieDecoder::setStopFlag(const std::atomic<bool>* stop)
{
    // Only the pointer is kept, and it is read during open() and next(), so the flag has to
    // outlive those calls.
    state_->stop = stop;
}

bool MovieDecoder::open(const std::string& path, std::string& reason)
{
    setUpLibraries();
    State& s = *state_;
    // One decoder serves one file: once the file was opened, a second open() is refused, even if
    // the first one failed in a later step.
    if (s.format != nullptr || s.fd >= 0) {
        reason = "already open";
        return false;
    }
    if (!s.openFile(path, reason) || !s.openContainer(reason) || !s.chooseStreams(reason) || !s.probe(reason) ||
        !s.openVideo(reason))
        return false;
    s.openSound();
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (s.packet == nullptr || s.frame == nullptr) {
        reason = "out of memory";
        return false;
    }
    return true;
}

int MovieDecoder::pictureWidth() const
{
    return state_->pictureWidth;
}

int MovieDecoder::pictureHeight() const
{
    return state_->pictureHeight;
}

bool MovieDecoder::hasSound() const
{
    return state_->audio != nullptr;
}

int64_t MovieDecoder::declaredPictures() const
{
    return state_->declaredPictures;
}

uint64_t MovieDecoder::declaredMicros() const
{
    return state_->declaredMicros;
}

// Repeats FFmpeg's receive and send cycle until it can return a picture, the end or a failure. The
// decoder is asked for pictures before it is given another packet, so one packet that yields
// several pictures is emptied over several calls.
MovieDecoder::Step MovieDecoder::next(Picture& picture, uint64_t& timeMicros, const SoundSink& sound,
                                      std::string& reason)
{
    State& s = *state_;
    if (s.video == nullptr || s.packet == nullptr || s.frame == nullptr) {
        reason = "it is not open";
        return Step::Failed;
    }
    for (;;) {
        if (s.stopped()) {
            reason = "stopped";
            return Step::Failed;
        }
        int result = avcodec_receive_frame(s.video, s.frame);
        if (result == 0) {
            ++s.pictures;
            const uint64_t time = s.pictureTime(s.frame);
            const uint64_t duration =
                s.frame->pkt_duration > 0 ? micros(s.frame->pkt_duration, s.timeBase) : s.nominalMicros;
            if (s.pictures > kMaxPictures || time > kMaxMicros) {
                av_frame_unref(s.frame);
                reason = "it runs longer than the " + std::to_string(kMaxMicros / 60000000) + " minutes a movie may";
                return Step::Failed;
            }
            const bool converted = s.convert(s.frame, picture, reason);
            av_frame_unref(s.frame);
            if (!converted)
                return Step::Failed;
            // Stored only once the picture is converted; the next picture's time and the movie's
            // end are worked out from these.
            s.lastTime = time;
            s.lastDuration = std::clamp<uint64_t>(duration, 1000, 10000000);
            timeMicros = time;
            return Step::Picture;
        }
        if (result == AVERROR_EOF) {
            // The movie ends when its last picture has had its time: one at 960000 that lasts
            // 40000 gives 1000000.
            timeMicros = s.pictures > 0 ? s.lastTime + s.lastDuration : 0;
            if (!s.readError.empty()) {
                reason = s.readError;
                return Step::Failed;
            }
            if (s.pictures == 0) {
                reason = "none of its pictures can be decoded";
                return Step::Failed;
            }
            return Step::End;
        }
        if (result != AVERROR(EAGAIN)) {
            reason = "its video cannot be decoded";
            return Step::Failed;
        }
        if (s.demuxEnded) {
            if (s.videoFlushed) {
                // The decoder asks for more after its flush: nothing will come.
                reason = "its video cannot be decoded";
                return Step::Failed;
            }
            s.videoFlushed = true;
            // A null packet starts the flush: the decoder gives out the pictures it held back for
            // reordering and then reports AVERROR_EOF.
            result = avcodec_send_packet(s.video, nullptr);
            if (result < 0 && result != AVERROR_EOF) {
                reason = "its video cannot be decoded";
                return Step::Failed;
            }
            continue;
        }
        result = av_read_frame(s.format, s.packet);
        if (result < 0) {
            if (result == AVERROR_EXIT || s.stopped()) {
                reason = "stopped";
                return Step::Failed;
            }
            // The error waits in readError while the loop empties the decoder, so the pictures
            // read before the damage are still returned. A plain end of file counts as clean only
            // if cutShort() finds no samples missing.
            if (result != AVERROR_EOF || s.cutShort())
                s.readError = "it is cut short or damaged";
            s.demuxEnded = true;
            // The sound decoder is flushed at once, so its last samples reach the sink before the
            // remaining pictures are returned.
            if (s.audio != nullptr && avcodec_send_packet(s.audio, nullptr) >= 0)
                s.drainSound(sound);
            continue;
        }
        if (s.packet->stream_index >= 0 && static_cast<size_t>(s.packet->stream_index) < s.packets.size())
            ++s.packets[static_cast<size_t>(s.packet->stream_index)];
        if (s.packet->stream_index == s.videoIndex) {
            result = avcodec_send_packet(s.video, s.packet);
            // The decoder keeps its own reference to the data, so the packet is released whatever
            // the result.
            av_packet_unref(s.packet);
            if (result < 0 && result != AVERROR(EAGAIN)) {
                // Single refused packets are tolerated, and the count starts again at the next
                // accepted one; the 65th in a row ends the movie.
                if (++s.badPackets > kMaxBadPackets) {
                    reason = "its video is damaged";
                    return Step::Failed;
                }
            } else {
                s.badPackets = 0;
            }
        } else if (s.packet->stream_index == s.audioIndex && s.audio != nullptr) {
            result = avcodec_send_packet(s.audio, s.packet);
            av_packet_unref(s.packet);
            // A sound packet the decoder refuses is skipped and does not end the movie.
            if (result >= 0)
                s.drainSound(sound);
        } else {
            av_packet_unref(s.packet);
        }
    }
}

int MovieDecoder::quarterTurns() const
{
    return state_->turns;
}

// The movie module's entry point (MovieReader::kEntry).
extern "C" __attribute__((visibility("default"))) MovieReader* zembleMovieReaderNew(int interfaceVersion)
{
    // A caller built for another interface version gets null instead of an object whose functions
    // it might call wrongly.
    if (interfaceVersion != MovieReader::kInterfaceVersion)
        return nullptr;
    // Running out of memory becomes null here, because an exception should not leave a C entry
    // point.
    try {
        return new MovieDecoder();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
