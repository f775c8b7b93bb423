#pragma once

#include <string>

// Joins a folder and a relative path with exactly one "/" between them.
std::string joinPath(const std::string& folder, const std::string& relative);

// Resolves `relative` against the folder of `baseFile`. A path starting with "/"
// is taken from the root of the data tree (its first "/" dropped). ".." steps
// that follow a "/" are folded away.
std::string resolvePath(const std::string& baseFile, const std::string& relative);

// True for a path that stays below the folder it is taken from: not empty, not
// starting with "/", no NUL, and no ".." component. Names from outside input
// (archive entries, server-sent save paths) must pass it before they touch files.
bool isContainedRelativePath(const std::string& path);

// A name from a data file that is used below a data folder, folded as
// `resolvePath` does from the folder itself; empty when it leaves the folder.
std::string containedDataName(const std::string& name);
