/*
 * Keeps the documents path behind a mutex and hands out copies; storing drops trailing slashes but
 * leaves a lone "/", and the path is empty until set.
 */
#include "ofxiPhoneExtras.h"

#include <mutex>

namespace {

std::mutex gDocumentsLock;
std::string gDocumentsFolder;

} // namespace

std::string ofxiPhoneGetDocumentsDirectory()
{
    std::lock_guard<std::mutex> guard(gDocumentsLock);
    return gDocumentsFolder;
}

void ofxiPhoneSetDocumentsDirectory(const std::string& folder)
{
    std::lock_guard<std::mutex> guard(gDocumentsLock);
    gDocumentsFolder = folder;
    while (gDocumentsFolder.size() > 1 && gDocumentsFolder.back() == '/')
        gDocumentsFolder.pop_back();
}
