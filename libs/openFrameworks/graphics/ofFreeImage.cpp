/*
 * Sets FreeImage up once and decides which formats may be decoded. The first initialise runs
 * setUp, which narrows the library's codecs and stores the ids of the two plugins; isReadable then
 * answers from those ids and the open flag. After close the once flag stays spent, so initialise
 * does not reopen the library.
 */
#include "graphics/ofFreeImage.h"

#include "graphics/PvrPlugin.h"
#include "graphics/WebpPlugin.h"
#include "utils/ofUtils.h"

#include <FreeImage.h>

#include <atomic>
#include <mutex>

namespace of_free_image_detail {

std::once_flag initOnce;
std::atomic<bool> open{false};
std::atomic<int> webpId{-1};
std::atomic<int> pvrId{-1};

void DLL_CALLCONV routeMessage(FREE_IMAGE_FORMAT format, const char* message)
{
    const char* name = format >= 0 ? FreeImage_GetFormatFromFIF(format) : nullptr;
    ofLog(OF_LOG_ERROR, "FreeImage %s: %s", name != nullptr ? name : "", message != nullptr ? message : "");
}

void setUp()
{
    FreeImage_Initialise(FALSE);
    FreeImage_SetOutputMessage(routeMessage);
    const int count = FreeImage_GetFIFCount();
    // Runs before the plugins are registered, so the loop does not disable them.
    for (int i = 0; i < count; ++i) {
        auto format = static_cast<FREE_IMAGE_FORMAT>(i);
        bool keep = format == FIF_JPEG || format == FIF_PNG || format == FIF_J2K || format == FIF_JP2;
        FreeImage_SetPluginEnabled(format, keep ? TRUE : FALSE);
    }
    webpId = FreeImage_RegisterLocalPlugin(InitWEBP);
    pvrId = FreeImage_RegisterLocalPlugin(InitPVR);
    open = true;
}

} // namespace of_free_image_detail

void ofFreeImage::initialise()
{
    std::call_once(of_free_image_detail::initOnce, of_free_image_detail::setUp);
}

void ofFreeImage::close()
{
    // The exchange lets one caller at most see true, so the library is shut down once.
    if (of_free_image_detail::open.exchange(false))
        FreeImage_DeInitialise();
}

int ofFreeImage::webpFormat()
{
    return of_free_image_detail::webpId;
}

int ofFreeImage::pvrFormat()
{
    return of_free_image_detail::pvrId;
}

bool ofFreeImage::isReadable(int format)
{
    // Rejecting negatives keeps an unknown format from matching a plugin id that is still -1.
    if (!of_free_image_detail::open || format < 0)
        return false;
    return isLibraryCodec(format) || format == of_free_image_detail::webpId || format == of_free_image_detail::pvrId;
}

bool ofFreeImage::isLibraryCodec(int format)
{
    return format == FIF_JPEG || format == FIF_PNG || format == FIF_J2K || format == FIF_JP2;
}

void ofCloseFreeImage()
{
    ofFreeImage::close();
}
