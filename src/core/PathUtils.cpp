/*
 * Builds and checks "/"-separated paths as plain text, without asking the file system.
 * `resolvePath` uses `joinPath` to place a name beside a base file and then folds ".." steps.
 * `containedDataName` runs that folding first and the containment test second, so a ".." that
 * cancels inside the name is accepted and one that is left over is refused.
 */
#include "core/PathUtils.h"

std::string joinPath(const std::string& folder, const std::string& relative)
{
    size_t end = folder.find_last_not_of('/');
    // An empty or all-slash folder leaves nothing, so the result then starts with "/".
    std::string result = end == std::string::npos ? std::string() : folder.substr(0, end + 1);
    size_t start = relative.find_first_not_of('/');
    result += '/';
    if (start != std::string::npos)
        result.append(relative, start, std::string::npos);
    return result;
}

std::string resolvePath(const std::string& baseFile, const std::string& relative)
{
    if (!relative.empty() && relative[0] == '/')
        return relative.substr(1);

    std::string result;
    size_t slash = baseFile.rfind('/');
    if (slash == std::string::npos)
        result = relative;
    else
        result = joinPath(baseFile.substr(0, slash), relative);

    // Fold "folder/.." pairs from the left, so that "a/b/../../c" becomes "c" rather
    // than cancelling one ".." against another. A ".." at the start has no folder
    // to cancel and stays.
    size_t from = 0;
    for (size_t up = result.find("/..", from); up != std::string::npos; up = result.find("/..", from)) {
        size_t after = up + 3;
        // Only a whole ".." component counts.
        if (after < result.size() && result[after] != '/') { // "/..name" is a folder name
            from = after;
            continue;
        }
        size_t folderStart = up == 0 ? 0 : result.rfind('/', up - 1);
        folderStart = folderStart == std::string::npos ? 0 : folderStart + (up == 0 ? 0 : 1);
        // Another ".." or an empty component (a leading slash, or "a//..") is no folder that could
        // be cancelled, so the search moves on.
        if (result.compare(folderStart, up - folderStart, "..") == 0 || up == folderStart) {
            from = after;
            continue;
        }
        size_t eraseFrom = folderStart;
        size_t eraseTo = after;
        if (eraseTo < result.size())
            ++eraseTo; // the slash after ".."
        else if (eraseFrom > 0)
            --eraseFrom; // nothing follows: drop the slash before the folder
        result.erase(eraseFrom, eraseTo - eraseFrom);
        // Step back one character, because the slash before the erased folder may begin the next
        // "/..".
        from = eraseFrom > 0 ? eraseFrom - 1 : 0;
    }
    return result;
}

bool isContainedRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        // Compares the whole component, so "..name" passes.
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

std::string containedDataName(const std::string& name)
{
    // "a/../b" gives "b"; "../b" stays as it is and yields the empty string.
    std::string folded = resolvePath(std::string(), name);
    return isContainedRelativePath(folded) ? folded : std::string();
}
