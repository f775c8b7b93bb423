/*
 * Lists a folder for comparison with a fixed list: readdir gives no set order, hence the sort, and
 * a folder that cannot be opened reads as an empty one.
 */
#pragma once

#include <algorithm>
#include <dirent.h>
#include <string>
#include <vector>

// The names in a folder except "." and "..", sorted.
inline std::vector<std::string> folderNames(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* item = readdir(dir)) {
            std::string name = item->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}
