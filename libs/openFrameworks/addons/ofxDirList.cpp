/*
 * Reads one folder through POSIX opendir and readdir, then sorts what it found. The delegate form
 * runs the plain listing and passes the result on before returning its count.
 */
#include "addons/ofxDirList.h"

#include "addons/ofxDirListDelegate.h"
#include "utils/ofUtils.h"

#include <algorithm>

#include <dirent.h>

std::vector<std::string> ofxDirList::listDir(const std::string& path)
{
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
        ofLog(OF_LOG_ERROR, "ofxDirList - error opening directory");
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

int ofxDirList::listWithDelegate(const std::string& path, ofxDirListDelegate* delegate)
{
    std::vector<std::string> names = listDir(path);
    // A folder that failed to open still reaches the delegate, as an empty list.
    if (delegate != nullptr)
        delegate->onDirListed(names);
    return static_cast<int>(names.size());
}
