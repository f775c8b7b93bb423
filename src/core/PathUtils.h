#pragma once

#include <string>

// Joins a folder and a relative path with exactly one "/" between them.
std::string joinPath(const std::string& folder, const std::string& relative);

// Resolves `relative` against the folder of `baseFile`. A path starting with "/"
// is taken from the root of the data tree (its first "/" dropped). ".." steps
// that follow a "/" are folded away.
std::string resolvePath(const std::string& baseFile, const std::string& relative);

// Whether a path, as resolvePath leaves it, stays below its root: false for an
// absolute path or one that still has a ".." component.
bool isPathBelowRoot(const std::string& path);
