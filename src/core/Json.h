#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Node type codes; the numbers are part of the document model (5 is not used).
enum JsonType {
    JSON_NULL = 0,
    JSON_OBJECT = 1,
    JSON_ARRAY = 2,
    JSON_STRING = 3,
    JSON_INT = 4,
    JSON_FLOAT = 6,
    JSON_BOOL = 7,
};

struct json_value;
struct block_allocator;
class Json;

// A light handle on one node of a `Json` document. Handles are copied freely,
// own nothing and stay valid as long as their document lives. Every operation
// accepts a null handle (one that refers to no node).
class JsonNode {
public:
    JsonNode() = default;

    bool isNull() const { return node_ == nullptr; }
    // No node, or a node holding the JSON null.
    bool isNullValue() const;
    bool isObject() const { return type() == JSON_OBJECT; }
    bool isArray() const { return type() == JSON_ARRAY; }
    // The type code, 0 for a null handle.
    int type() const;
    // The member name, "" for a null handle or an unnamed node.
    std::string name() const;
    // Whether the node has a name at all (an empty name counts).
    bool hasName() const;

    int childCount() const;
    JsonNode firstChild() const;
    // Moves to the next sibling; false (and a null handle) after the last.
    bool next();
    // The first child named exactly `key`; unnamed children are skipped.
    JsonNode get(const std::string& key) const;
    // The child at `index` of an array node; a null handle otherwise.
    JsonNode at(int index) const;
    // Returns the child named `key` when there is one (whatever its type);
    // otherwise appends a new child of `type` holding a zero value. An empty
    // key always appends an unnamed child.
    JsonNode add(const std::string& key, JsonType type) const;

    std::string asString() const { return asStringOr(std::string()); }
    std::string asStringOr(const std::string& fallback) const;
    int asInt() const { return asIntOr(0); }
    int asIntOr(int fallback) const;
    float asFloat() const { return asFloatOr(0.0f); }
    float asFloatOr(float fallback) const;
    bool asBool() const { return asBoolOr(false); }
    bool asBoolOr(bool fallback) const;
    // The value of an integer node when it is known exactly: read from digits
    // within the signed 32-bit range, or set as a number up to the largest
    // signed 64-bit one. False for any other node, and for digits the reader
    // had to wrap (what `asInt` gives for those is not the number written).
    bool asExactInteger(int64_t& value) const;

    // Each setter stores its value only into a node of the matching type.
    void setInt(int value) const;
    // Keeps every unsigned 64-bit value exactly; it is written as its decimal
    // text, while `asInt` reads it capped at the largest int.
    void setUInt(uint64_t value) const;
    void setFloat(float value) const;
    void setBool(bool value) const;
    // A string node takes a copy of a non-empty text; an empty text leaves it without text.
    void setString(const std::string& text) const;

    // The node as JSON text, without its own name. An empty separator writes one line.
    std::string toString(const std::string& separator) const;

private:
    friend class Json;
    JsonNode(json_value* node, Json* document) : node_(node), document_(document) {}

    json_value* node_ = nullptr;
    Json* document_ = nullptr;
};

// A parsed JSON document. It keeps its own copy of the text, parses it in place
// and allocates every node (and every name and string added later) from blocks
// of 1024 bytes that are freed together with the document.
//
// The reader is tolerant in fixed ways: "=" may stand for ":" and ";" for ",",
// and separators may be left out. It is strict in others: no white space before
// the first token, no unknown escapes, no raw control characters in strings.
// A text that fails to parse leaves the document without a root, so every
// lookup gives a null handle; `isEmpty` is the caller's test.
class Json {
public:
    // Parses `text`; an empty text is read as "{}".
    explicit Json(const std::string& text);
    ~Json();
    Json(const Json&) = delete;
    Json& operator=(const Json&) = delete;

    JsonNode root() { return JsonNode(root_, this); }
    JsonNode get(const std::string& key) { return root().get(key); }
    JsonNode add(const std::string& key, JsonType type) { return root().add(key, type); }
    JsonNode firstChild() { return root().firstChild(); }
    // True when there is no root or the root has no children.
    bool isEmpty() const;
    // The whole document, the root written with its name if it has one.
    std::string toString(const std::string& separator) const;

    // The first parse error: its fixed message (null when the text parsed), its
    // line and its byte offset in the text.
    const char* errorDescription() const { return errorDescription_; }
    int errorLine() const { return errorLine_; }
    std::size_t errorOffset() const { return errorOffset_; }

    // Bytes taken from the heap for nodes and added texts (whole blocks).
    std::size_t allocatedBytes() const;

private:
    friend class JsonNode;
    void* allocate(std::size_t size);
    char* copyText(const std::string& text);

    std::unique_ptr<char[]> text_;
    std::unique_ptr<block_allocator> allocator_;
    json_value* root_ = nullptr;
    const char* errorDescription_ = nullptr;
    int errorLine_ = 0;
    std::size_t errorOffset_ = 0;
};
