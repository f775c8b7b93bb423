// Feeds arbitrary bytes to the JSON reader, reads every node through every
// getter, writes the tree with both separators and, where the text can stand
// for the tree, checks that it reads back to the same shape.
#include "core/Json.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Reads everything a caller could; returns false when the tree cannot be
// written back faithfully (named array elements, non-finite floats).
bool touch(JsonNode node, int depth)
{
    bool writable = true;
    (void)node.isNull();
    (void)node.isNullValue();
    (void)node.isObject();
    (void)node.isArray();
    (void)node.asString();
    (void)node.asStringOr("fallback");
    (void)node.asInt();
    (void)node.asIntOr(-1);
    (void)node.asBool();
    (void)node.asBoolOr(true);
    float f = node.asFloatOr(0.0f);
    if (node.type() == JSON_FLOAT && !std::isfinite(f))
        writable = false;
    (void)node.at(0);
    (void)node.at(node.childCount());
    JsonNode child = node.firstChild();
    while (!child.isNull()) {
        if (node.isArray() && child.hasName())
            writable = false;
        if (child.hasName() && node.get(child.name()).isNull())
            std::abort();
        if (depth > 600)
            std::abort();
        writable = touch(child, depth + 1) && writable;
        child.next();
    }
    return writable;
}

void expectSame(JsonNode a, JsonNode b)
{
    if (a.type() != b.type() || a.name() != b.name() || a.hasName() != b.hasName() ||
        a.childCount() != b.childCount())
        std::abort();
    switch (a.type()) {
    case JSON_STRING:
        if (a.asStringOr("<no text>") != b.asStringOr("<no text>"))
            std::abort();
        break;
    case JSON_INT:
        if (a.asInt() != b.asInt())
            std::abort();
        break;
    case JSON_BOOL:
        if (a.asBool() != b.asBool())
            std::abort();
        break;
    default:
        break;
    }
    JsonNode ca = a.firstChild();
    JsonNode cb = b.firstChild();
    while (!ca.isNull()) {
        expectSame(ca, cb);
        ca.next();
        cb.next();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Json json(std::string(reinterpret_cast<const char*>(data), size));
    (void)json.isEmpty();
    (void)json.get("a");
    const bool writable = touch(json.root(), 1);
    for (const char* separator : {"", "\n"}) {
        std::string text = json.toString(separator);
        if (json.root().isNull() || !writable)
            continue;
        Json again(text);
        if (again.errorDescription())
            std::abort();
        expectSame(json.root(), again.root());
    }
    return 0;
}
