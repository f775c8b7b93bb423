/*
 * Parses JSON text into a tree of `json_value` nodes, reads and changes it through `JsonNode`
 * handles, and writes it back as text. The `Json` constructor copies the text and parses the copy
 * in place, so parsed names and strings point into that buffer, while nodes and later texts come
 * from the document's `block_allocator`. Neither is freed piece by piece: all of it lives until
 * the `Json` goes, and a handle must not be used after that. Getters and setters check the node's
 * type, and a null handle gives fallbacks or does nothing.
 */
#include "core/Json.h"
#include "core/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>

// One node of a document. Children form a singly linked list in document order,
// with a pointer to the last one for appending.
struct json_value {
    // Null for the root; the parser climbs this link when a container closes.
    json_value* parent;
    json_value* next_sibling;
    json_value* first_child;
    json_value* last_child;
    // Not owned: it points into the parsed text or into allocator memory, and is null when the
    // node has no name.
    char* name;
    // One slot for all types, read according to `type`. Booleans use `int_value`, and an integer
    // node uses `uint_value` instead when `wide` is set.
    union {
        char* string_value;
        int32_t int_value;
        float float_value;
        uint64_t uint_value;
    };
    int type;
    // An integer node whose value was set as an unsigned 64-bit number.
    bool wide;
    // An integer node read from digits past the 32-bit range (its value wrapped).
    bool wrapped;
};

// A bump allocator over a list of blocks, newest first. Nothing is freed singly;
// the destructor frees every block.
struct block_allocator {
    // The header sits at the start of the memory it describes, so `buffer` is also the address of
    // the block itself.
    struct block {
        std::size_t size;  // total bytes of the block, header included
        std::size_t used;  // bytes in use, header included
        char* buffer;      // base address of the block
        block* next;
    };

    explicit block_allocator(std::size_t blocksize) : m_blocksize(blocksize) {}
    ~block_allocator()
    {
        while (m_head) {
            // Read before the free, since the header is part of the buffer being freed.
            block* next = m_head->next;
            std::free(m_head->buffer);
            m_head = next;
        }
    }
    block_allocator(const block_allocator&) = delete;
    block_allocator& operator=(const block_allocator&) = delete;

    void* malloc(std::size_t size)
    {
        constexpr std::size_t align = alignof(void*);
        // Rounds up to a multiple of the pointer alignment, so the next piece starts aligned too:
        // with an alignment of 8, 13 becomes 20 & ~7 = 16.
        size = (size + align - 1) & ~(align - 1);
        // Only the newest block is tried; space left over in older blocks is not used again.
        if (!m_head || m_head->size - m_head->used < size) {
            std::size_t header = (sizeof(block) + align - 1) & ~(align - 1);
            // A request too big for a normal block gets one of just its size plus the header. That
            // block is then full, so the next request opens another.
            std::size_t total = size + header > m_blocksize ? size + header : m_blocksize;
            char* buffer = static_cast<char*>(std::malloc(total));
            if (!buffer)
                throw std::bad_alloc();
            block* b = reinterpret_cast<block*>(buffer);
            b->size = total;
            b->used = header;
            b->buffer = buffer;
            b->next = m_head;
            m_head = b;
        }
        void* result = m_head->buffer + m_head->used;
        m_head->used += size;
        return result;
    }

    std::size_t totalBytes() const
    {
        // Counts whole blocks with their headers and unused tails, not just the bytes handed out.
        std::size_t total = 0;
        for (block* b = m_head; b; b = b->next)
            total += b->size;
        return total;
    }

    block* m_head = nullptr;
    std::size_t m_blocksize;
};

namespace jsonimpl {

// Deeper nesting is refused by the reader and not descended into by the writer.
constexpr int kMaxDepth = 512;
constexpr std::size_t kBlockSize = 1024;

// Zeroing gives null links, a zero value and both flags false. `name` is stored as a pointer, not
// copied, so it must live as long as the document.
json_value* newValue(block_allocator& allocator, int type, char* name)
{
    json_value* v = static_cast<json_value*>(allocator.malloc(sizeof(json_value)));
    std::memset(static_cast<void*>(v), 0, sizeof(json_value));
    v->type = type;
    v->name = name;
    return v;
}

void append(json_value* parent, json_value* child)
{
    // The link to the last child makes appending constant in time. The child must be fresh: its
    // own `next_sibling` has to be null, or a foreign chain would come along.
    child->parent = parent;
    if (parent->last_child)
        parent->last_child->next_sibling = child;
    else
        parent->first_child = child;
    parent->last_child = child;
}

bool endsNumber(char c)
{
    // The zero byte is included so that the scan stops at the end of the buffer. Other characters
    // stay part of the number and make its parse fail, as the x in 12x does.
    return c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',' || c == ';' || c == ']' ||
        c == '}';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An optional minus and decimal digits, accumulated without overflow and
// wrapped to 32 bits at the end; `wrapped` tells whether the digits were past
// the signed 32-bit range. A lone minus reads as 0.
bool parseInteger(const char* first, const char* last, int32_t& out, bool& wrapped)
{
    const char* p = first;
    bool negative = false;
    if (p < last && *p == '-') {
        negative = true;
        ++p;
    }
    uint32_t value = 0;
    uint64_t exact = 0;
    // The negative side reaches one further, so -2147483648 does not count as wrapped while
    // 2147483648 does.
    const uint64_t largest = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    for (; p < last; ++p) {
        if (!isDigit(*p))
            return false;
        // Unsigned arithmetic wraps modulo 2^32 by definition: 4294967301 ends as 5, with
        // `wrapped` set.
        value = value * 10u + static_cast<uint32_t>(*p - '0');
        // `exact` stops growing once it is past the limit, so it cannot overflow 64 bits however
        // many digits follow.
        if (exact <= largest)
            exact = exact * 10u + static_cast<uint64_t>(*p - '0');
    }
    wrapped = exact > largest;
    // Negated while still unsigned, because negating the smallest 32-bit integer as a signed
    // number would overflow.
    if (negative)
        value = 0u - value;
    out = static_cast<int32_t>(value);
    return true;
}

// Sign, digits, an optional fraction and an optional exponent, in 32-bit float
// arithmetic. The exponent loop ends as soon as the power of ten is infinite, which
// changes no result but keeps a huge exponent from taking seconds.
bool parseFloat(const char* first, const char* last, float& out)
{
    const char* p = first;
    bool negative = false;
    if (p < last && *p == '-') {
        negative = true;
        ++p;
    }
    float value = 0.0f;
    while (p < last && isDigit(*p))
        value = value * 10.0f + static_cast<float>(*p++ - '0');
    if (p < last && *p == '.') {
        ++p;
        // Each further digit weighs a tenth of the one before: 1.25 is 1 + 2 * 0.1 + 5 * 0.01,
        // with float rounding at each step.
        float factor = 0.1f;
        while (p < last && isDigit(*p)) {
            value += static_cast<float>(*p++ - '0') * factor;
            factor *= 0.1f;
        }
    }
    if (negative)
        value = -value;
    if (p < last && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < last && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        uint32_t exponent = 0;
        while (p < last && isDigit(*p)) {
            // Further digits are consumed but no longer counted, which keeps the exponent from
            // overflowing; the power is infinite long before that.
            if (exponent < 100000u)
                exponent = exponent * 10u + static_cast<uint32_t>(*p - '0');
            ++p;
        }
        // A zero exponent must be skipped because the power starts at 10. For 2e3 the loop runs
        // twice, 10 to 100 to 1000, and the result is 2000.
        if (exponent != 0) {
            float power = 10.0f;
            for (uint32_t i = 1; i < exponent && !std::isinf(power); ++i)
                power *= 10.0f;
            value = negativeExponent ? value / power : value * power;
        }
    }
    // Leftover characters refuse the number: 1.2.3 stops at its second dot.
    if (p != last)
        return false;
    out = value;
    return true;
}

// Encodes a code point below 0x10000 as UTF-8; returns the byte count.
int encodeUtf8(unsigned codepoint, char* out)
{
    if (codepoint < 0x80) {
        out[0] = static_cast<char>(codepoint);
        return 1;
    }
    // Two bytes carry 5 + 6 bits: 0xE9 becomes 0xC3 0xA9.
    if (codepoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codepoint >> 6));
        out[1] = static_cast<char>(0x80 | (codepoint & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (codepoint >> 12));
    out[1] = static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (codepoint & 0x3F));
    return 3;
}

// On failure `root` is null and the other fields say where and why. `errorPos` points into the
// source buffer, so it is valid only as long as that is.
struct ParseResult {
    json_value* root = nullptr;
    char* errorPos = nullptr;
    const char* errorDesc = nullptr;
    int errorLine = 0;
};

// One pass without recursion: `top` is the innermost open container and `name` a key still waiting
// for its value. For {"a":[1]} the object becomes the root, the array takes the name a, 1 is
// appended to the array, and the two closers bring `top` back to null. The buffer is rewritten on
// the way and must outlive the tree.
ParseResult parse(char* source, block_allocator& allocator)
{
    ParseResult result;
    json_value* root = nullptr;
    json_value* top = nullptr;
    char* name = nullptr;
    int depth = 0;
    // Unescaping writes real newline bytes into the buffer; counting them lets `fail` subtract
    // them and report the line of the original text.
    int escapedNewlines = 0;
    char* it = source;

    auto fail = [&](char* pos, const char* desc) {
        result.root = nullptr;
        result.errorPos = pos;
        result.errorDesc = desc;
        int line = 1;
        for (char* c = source; c < pos; ++c)
            if (*c == '\n')
                ++line;
        result.errorLine = line - escapedNewlines;
        return result;
    };

    while (*it) {
        switch (*it) {
        case '{':
        case '[': {
            // `top` is null again once the first container has closed, so a set `root` here means
            // that a second one follows it.
            if (!top && root)
                return fail(it, "Second root. Only one root allowed");
            if (depth >= kMaxDepth)
                return fail(it, "Nesting too deep");
            // The new container takes the pending key, which is then cleared so that the next
            // string in an object reads as a key.
            json_value* object = newValue(allocator, *it == '{' ? JSON_OBJECT : JSON_ARRAY, name);
            name = nullptr;
            if (top)
                append(top, object);
            else
                root = object;
            top = object;
            ++depth;
            ++it;
            break;
        }
        case '}':
        case ']':
            if (!top || top->type != (*it == '}' ? JSON_OBJECT : JSON_ARRAY))
                return fail(it, "Mismatch closing brace/bracket");
            // The root's parent is null, so closing the root leaves `top` null, which the check
            // after the loop relies on.
            top = top->parent;
            --depth;
            ++it;
            break;
        case ':':
        case '=':
            if (!top || top->type != JSON_OBJECT)
                return fail(it, "Unexpected character");
            // Skipped without a record: a key takes the next value whether or not a colon stood
            // between them. An equals sign is accepted in its place, as a semicolon is for a comma
            // below.
            ++it;
            break;
        case ',':
        case ';':
            if (!top)
                return fail(it, "Unexpected character");
            ++it;
            break;
        case '"': {
            if (!top)
                return fail(it, "Unexpected character");
            ++it;
            char* first = it;
            char* last = it;
            while (*it) {
                // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and mistaken for
                // control characters.
                unsigned char c = static_cast<unsigned char>(*it);
                if (c < 0x20)
                    return fail(it, "Control characters not allowed in strings");
                if (c == '\\') {
                    switch (it[1]) {
                    case '"': *last = '"'; break;
                    case '\\': *last = '\\'; break;
                    case '/': *last = '/'; break;
                    case 'b': *last = '\b'; break;
                    case 'f': *last = '\f'; break;
                    case 'n':
                        *last = '\n';
                        ++escapedNewlines;
                        break;
                    case 'r': *last = '\r'; break;
                    case 't': *last = '\t'; break;
                    case 'u': {
                        unsigned codepoint = 0;
                        for (int i = 2; i < 6; ++i) {
                            int digit = hexDigitValue(it[i]);
                            if (digit < 0)
                                return fail(it, "Bad unicode codepoint");
                            codepoint = codepoint * 16 + static_cast<unsigned>(digit);
                        }
                        // The shared steps after the switch add one to `last` and two to `it`,
                        // hence the minus one here and only four below.
                        last += encodeUtf8(codepoint, last) - 1;
                        it += 4;
                        break;
                    }
                    default:
                        return fail(it, "Unrecognized escape sequence");
                    }
                    ++last;
                    it += 2;
                } else if (c == '"') {
                    *last = '\0';
                    ++it;
                    break;
                } else {
                    *last++ = *it++;
                }
            }
            // A string still open at the end leaves its top open, which fails below.
            if (top->type == JSON_OBJECT && !name) {
                // In an object, a string with no key pending is the key itself; the value that
                // follows takes it. In an array each string is a value.
                name = first;
            } else {
                json_value* object = newValue(allocator, JSON_STRING, name);
                name = nullptr;
                object->string_value = first;
                append(top, object);
            }
            break;
        }
        case '-':
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9': {
            if (!top)
                return fail(it, "Unexpected character");
            char* first = it;
            bool isFloat = false;
            while (!endsNumber(*it)) {
                // The spelling decides the type, not the value: 1000 becomes an integer node, 1e3
                // a float node.
                if (*it == '.' || *it == 'e' || *it == 'E')
                    isFloat = true;
                ++it;
            }
            json_value* object;
            if (isFloat) {
                float value = 0.0f;
                if (!parseFloat(first, it, value))
                    return fail(first, "Bad float number");
                object = newValue(allocator, JSON_FLOAT, name);
                object->float_value = value;
            } else {
                int32_t value = 0;
                bool wrapped = false;
                if (!parseInteger(first, it, value, wrapped))
                    return fail(first, "Bad integer number");
                object = newValue(allocator, JSON_INT, name);
                object->int_value = value;
                // Digits out of range are no error. The flag travels with the node, so that
                // `asExactInteger` can refuse it and the writer can keep the mark.
                object->wrapped = wrapped;
            }
            name = nullptr;
            append(top, object);
            break;
        }
        case 'n':
        case 't':
        case 'f': {
            if (!top)
                return fail(it, "Unexpected character");
            json_value* object;
            // `strncmp` stops at the terminating zero, so a word cut off by the end of the text is
            // not read past the buffer.
            if (std::strncmp(it, "null", 4) == 0) {
                object = newValue(allocator, JSON_NULL, name);
                it += 4;
            } else if (std::strncmp(it, "true", 4) == 0) {
                object = newValue(allocator, JSON_BOOL, name);
                object->int_value = 1;
                it += 4;
            } else if (std::strncmp(it, "false", 5) == 0) {
                object = newValue(allocator, JSON_BOOL, name);
                object->int_value = 0;
                it += 5;
            } else {
                return fail(it, "Unknown identifier");
            }
            name = nullptr;
            append(top, object);
            break;
        }
        default:
            return fail(it, "Unexpected character");
        }
        while (*it == ' ' || *it == '\t' || *it == '\r' || *it == '\n')
            ++it;
    }

    if (top)
        return fail(it, "Not all objects/arrays have been properly closed");
    result.root = root;
    return result;
}

// Writes `text` between double quotes, escaping what JSON requires; other bytes
// are written as they are.
void writeQuoted(std::string& out, const char* text)
{
    appendJsonQuoted(out, text != nullptr ? std::string_view(text) : std::string_view());
}

// `separator` also picks the layout. When empty, the output is one line: {"a":1} comes out as {
// "a" : 1 }. Otherwise it stands between children and before the closer, and indents grow by two
// spaces a level. `withName` is false when the caller wants the value without its own key.
void write(std::string& out, const json_value* v, const std::string& separator, const std::string& indent,
           bool withName, int level)
{
    if (!v)
        return;
    if (withName && v->name) {
        out += indent;
        writeQuoted(out, v->name);
        out += " : ";
    }
    char buf[64];
    switch (v->type) {
    case JSON_NULL:
        out += "null";
        break;
    case JSON_STRING:
        writeQuoted(out, v->string_value);
        break;
    // A wrapped 5 is written as 4294967301 and a wrapped -1 as 8589934591; both wrap back to the
    // same 32 bits.
    case JSON_INT:
        if (v->wide)
            std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v->uint_value));
        else if (v->wrapped)
            // Digits read past 32 bits are written as a number past them too,
            // one that wraps to the same value: read back, the node is as
            // wrapped (never an exact number) as it was.
            std::snprintf(buf, sizeof buf, "%llu",
                          static_cast<unsigned long long>(static_cast<uint32_t>(v->int_value)) + (1ull << 32));
        else
            std::snprintf(buf, sizeof buf, "%d", v->int_value);
        out += buf;
        break;
    case JSON_FLOAT:
        std::snprintf(buf, sizeof buf, "%f", static_cast<double>(v->float_value));
        out += buf;
        break;
    case JSON_BOOL:
        out += v->int_value ? "true" : "false";
        break;
    case JSON_OBJECT:
    case JSON_ARRAY: {
        const bool isObject = v->type == JSON_OBJECT;
        const std::string_view gap = separator.empty() ? std::string_view(" ") : std::string_view(separator);
        out += isObject ? '{' : '[';
        out += gap;
        // Trees built in code may nest deeper than the reader accepts; the
        // writer stops there and writes such a container empty.
        if (level < kMaxDepth) {
            std::string childIndent = isObject && separator.empty() ? indent : indent + "  ";
            for (const json_value* child = v->first_child; child; child = child->next_sibling) {
                write(out, child, separator, childIndent, true, level + 1);
                if (child->next_sibling) {
                    out += ',';
                    out += gap;
                }
            }
        }
        // The opening gap has been written already, so an empty object on one line is {  } with
        // two spaces.
        if (separator.empty()) {
            out += isObject ? " }" : " ]";
        } else {
            out += separator;
            out += indent;
            out += isObject ? '}' : ']';
        }
        break;
    }
    default:
        break;
    }
}

// Saturating float to int conversion, truncating toward zero; NaN reads as 0.
int truncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    // An out-of-range conversion would be undefined behaviour. The bound is exactly 2^31 as a
    // float, and the next float below it, 2147483520, still fits an int.
    if (value >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace jsonimpl

// ---------------------------------------------------------------- Json

Json::Json(const std::string& text) : allocator_(std::make_unique<block_allocator>(jsonimpl::kBlockSize))
{
    // The conditional yields a temporary in both cases, and binding it to the reference keeps it
    // alive to the end of the constructor.
    const std::string& source = text.empty() ? std::string("{}") : text;
    // The parser writes into its input, so it needs a copy of its own; the extra byte holds the
    // zero that ends its loop.
    text_ = std::make_unique<char[]>(source.size() + 1);
    std::memcpy(text_.get(), source.data(), source.size());
    text_[source.size()] = '\0';
    jsonimpl::ParseResult result = jsonimpl::parse(text_.get(), *allocator_);
    // Null after a failed parse, so the document then counts as empty.
    root_ = result.root;
    errorDescription_ = result.errorDesc;
    errorLine_ = result.errorLine;
    // Zero stands both for no error and for an error at the first character; `errorDescription_`
    // is null only without an error.
    errorOffset_ = result.errorPos ? static_cast<std::size_t>(result.errorPos - text_.get()) : 0;
}

Json::~Json() = default;

bool Json::isEmpty() const
{
    return !root_ || !root_->first_child;
}

std::string Json::toString(const std::string& separator) const
{
    std::string out;
    jsonimpl::write(out, root_, separator, std::string(), true, 1);
    return out;
}

std::size_t Json::allocatedBytes() const
{
    return allocator_->totalBytes();
}

void* Json::allocate(std::size_t size)
{
    return allocator_->malloc(size);
}

char* Json::copyText(const std::string& text)
{
    // One byte more than the size, so that the terminating zero is copied as well.
    char* copy = static_cast<char*>(allocate(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// ---------------------------------------------------------------- JsonNode

bool JsonNode::isNullValue() const
{
    return !node_ || node_->type == JSON_NULL;
}

int JsonNode::type() const
{
    return node_ ? node_->type : JSON_NULL;
}

std::string JsonNode::name() const
{
    return node_ && node_->name ? std::string(node_->name) : std::string();
}

bool JsonNode::hasName() const
{
    return node_ && node_->name;
}

int JsonNode::childCount() const
{
    // Counted by walking the list on each call, so keep the result rather than calling this in a
    // loop condition.
    int count = 0;
    if (node_)
        for (const json_value* child = node_->first_child; child; child = child->next_sibling)
            ++count;
    return count;
}

JsonNode JsonNode::firstChild() const
{
    return node_ && node_->first_child ? JsonNode(node_->first_child, document_) : JsonNode();
}

bool JsonNode::next()
{
    if (!node_)
        return false;
    node_ = node_->next_sibling;
    // After the last sibling the handle becomes a null handle. A walk starts at `firstChild` and
    // goes on while this returns true.
    if (!node_)
        document_ = nullptr;
    return node_ != nullptr;
}

JsonNode JsonNode::get(const std::string& key) const
{
    if (!node_)
        return JsonNode();
    // The first match wins: with {"a":1,"a":2} the key a gives 1.
    for (json_value* child = node_->first_child; child; child = child->next_sibling)
        if (child->name && key == child->name)
            return JsonNode(child, document_);
    return JsonNode();
}

JsonNode JsonNode::at(int index) const
{
    if (!node_ || node_->type != JSON_ARRAY || index < 0)
        return JsonNode();
    // Reaching an element means walking from the first, so prefer `firstChild` and `next` for
    // visiting a whole array.
    json_value* child = node_->first_child;
    for (int i = 0; child && i < index; ++i)
        child = child->next_sibling;
    return child ? JsonNode(child, document_) : JsonNode();
}

JsonNode JsonNode::add(const std::string& key, JsonType type) const
{
    if (!node_)
        return JsonNode();
    // An existing child is returned whatever its type: adding n as an integer where n is a string
    // gives the string node, on which `setInt` does nothing. An empty key skips the search and
    // appends an unnamed child, as array elements need.
    if (!key.empty()) {
        JsonNode existing = get(key);
        if (!existing.isNull())
            return existing;
    }
    char* name = key.empty() ? nullptr : document_->copyText(key);
    json_value* child = jsonimpl::newValue(*document_->allocator_, type, name);
    jsonimpl::append(node_, child);
    return JsonNode(child, document_);
}

std::string JsonNode::asStringOr(const std::string& fallback) const
{
    if (!node_)
        return fallback;
    char buf[64];
    switch (node_->type) {
    case JSON_NULL:
        return "null";
    case JSON_STRING:
        // A string node that was added but not set, or was set to the empty text, holds null and
        // gives the fallback; an empty string read by the parser does not.
        return node_->string_value ? std::string(node_->string_value) : fallback;
    case JSON_INT:
        if (node_->wide)
            std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(node_->uint_value));
        else
            std::snprintf(buf, sizeof buf, "%d", node_->int_value);
        return buf;
    case JSON_FLOAT:
        std::snprintf(buf, sizeof buf, "%.7f", static_cast<double>(node_->float_value));
        return buf;
    case JSON_BOOL:
        return node_->int_value ? "true" : "false";
    default:
        return fallback;
    }
}

int JsonNode::asIntOr(int fallback) const
{
    // Capped rather than wrapped: 5000000000 gives 2147483647.
    if (node_ && node_->type == JSON_INT && node_->wide)
        return static_cast<int>(std::min<uint64_t>(node_->uint_value, INT32_MAX));
    if (node_ && node_->type == JSON_INT)
        return node_->int_value;
    // 2.9 gives 2 and -2.9 gives -2.
    if (node_ && node_->type == JSON_FLOAT)
        return jsonimpl::truncateToInt(node_->float_value);
    return fallback;
}

float JsonNode::asFloatOr(float fallback) const
{
    if (node_ && node_->type == JSON_FLOAT)
        return node_->float_value;
    if (node_ && node_->type == JSON_INT && node_->wide)
        return static_cast<float>(node_->uint_value);
    if (node_ && node_->type == JSON_INT)
        return static_cast<float>(node_->int_value);
    return fallback;
}

bool JsonNode::asBoolOr(bool fallback) const
{
    // Numbers are not taken as booleans: a node holding 1 gives the fallback.
    if (node_ && node_->type == JSON_BOOL)
        return node_->int_value != 0;
    return fallback;
}

bool JsonNode::asExactInteger(int64_t& value) const
{
    // When this returns false, `value` is left as the caller set it.
    if (node_ == nullptr || node_->type != JSON_INT || node_->wrapped)
        return false;
    if (!node_->wide) {
        value = node_->int_value;
        return true;
    }
    // An unsigned value above the signed 64-bit range is refused rather than turned negative.
    if (node_->uint_value > static_cast<uint64_t>(INT64_MAX))
        return false;
    value = static_cast<int64_t>(node_->uint_value);
    return true;
}

void JsonNode::setInt(int value) const
{
    if (node_ && node_->type == JSON_INT) {
        // Clears all eight bytes first, since `int_value` covers only four of them. The flags are
        // reset too, or readers would still treat the node as wide or wrapped.
        node_->uint_value = 0;
        node_->wide = false;
        node_->wrapped = false;
        node_->int_value = value;
    }
}

void JsonNode::setUInt(uint64_t value) const
{
    if (node_ && node_->type == JSON_INT) {
        node_->uint_value = value;
        // Set for small values as well, because it tells readers which union member holds the
        // number.
        node_->wide = true;
        node_->wrapped = false;
    }
}

void JsonNode::setFloat(float value) const
{
    // Setters do not convert: a node of another type keeps its value.
    if (node_ && node_->type == JSON_FLOAT)
        node_->float_value = value;
}

void JsonNode::setBool(bool value) const
{
    if (node_ && node_->type == JSON_BOOL)
        node_->int_value = value ? 1 : 0;
}

void JsonNode::setString(const std::string& text) const
{
    if (!node_ || node_->type != JSON_STRING)
        return;
    // The earlier text stays in the allocator until the document goes, so setting a string over
    // and over makes the document grow.
    node_->string_value = text.empty() ? nullptr : document_->copyText(text);
}

std::string JsonNode::toString(const std::string& separator) const
{
    std::string out;
    // Leaves out the node's own key, while its descendants keep theirs.
    jsonimpl::write(out, node_, separator, std::string(), false, 1);
    return out;
}
