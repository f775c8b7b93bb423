#pragma once

// Where a cache entry stands: a thread is loading it; it holds its picture; it
// has no picture at this key; or its pixels are decoded and its texture waits
// for a thread with a GL context.
enum class ImageEntryState { Loading, Loaded, Failed, TexturePending };
