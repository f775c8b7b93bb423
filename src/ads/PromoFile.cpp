/*
 * The strings are taken by value and moved into the fields unchecked; isValid can judge them
 * later.
 */
#include "ads/PromoFile.h"

#include <utility>

PromoFile::PromoFile(int32_t version, std::string path, std::string filename, std::string localPath)
    : version_(version), path_(std::move(path)), filename_(std::move(filename)), localPath_(std::move(localPath))
{
}
