/*
 * Keeps the given size and puts the name in fileName.
 */
#include "support/SizedImage.h"

SizedImage::SizedImage(float width, float height, const std::string& name) : width_(width), height_(height)
{
    fileName = name;
}
