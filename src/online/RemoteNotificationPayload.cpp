/*
 * Checks a push payload and fills the alert text into news and bonus messages that carry none. The
 * size and nesting check runs over the raw text before the JSON parser sees it. After parsing, a
 * payload that lacks a needed member is returned as it came; otherwise the tree is changed in
 * place and written back.
 */
#include "online/RemoteNotificationPayload.h"

#include "core/Json.h"
#include "utils/ofUtils.h"

bool remotePayloadFits(const std::string& payload)
{
    // Exactly 4096 bytes still pass; 4097 are dropped.
    if (payload.size() > kRemotePayloadMaxBytes) {
        ofLog(OF_LOG_WARNING, "Push payload dropped: %zu bytes, more than %zu", payload.size(),
              kRemotePayloadMaxBytes);
        return false;
    }
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    // Brackets count only outside strings, so {"a":"[["} reaches depth 1, not 3.
    for (char c : payload) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Sixteen open levels pass; the seventeenth opening bracket ends the scan.
            if (++depth > kRemotePayloadMaxDepth) {
                ofLog(OF_LOG_WARNING, "Push payload dropped: nested deeper than %d levels", kRemotePayloadMaxDepth);
                return false;
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

std::string normalizeRemoteNotificationPayload(const std::string& payload)
{
    if (!remotePayloadFits(payload))
        return std::string();
    Json json(payload);
    JsonNode aps = json.get("aps");
    JsonNode product = json.get("zemble");
    if (aps.isNull() || product.isNull())
        return payload;
    const std::string alert = aps.get("alert").asString();
    if (alert.empty())
        return payload;
    JsonNode id = product.get("id");
    if (id.isNull())
        return payload;
    JsonNode params = product.get("p");
    if (params.isNull())
        params = product.get("params");
    if (params.isNull())
        return payload;
    // Only an object holds the message member.
    if (!params.isObject())
        return json.toString(std::string());

    const std::string kind = id.asString();
    JsonNode target;
    if (kind == "b" || kind == "bonus") {
        target = params.add("message", JSON_STRING);
    } else if (kind == "n" || kind == "news") {
        target = params.get("message");
        if (target.isNull())
            target = params.get("m");
        if (target.isNull())
            target = params.add("message", JSON_STRING);
    }
    // The alert only fills an empty text, so a message the sender wrote is kept. For other kinds
    // the target stays null.
    if (!target.isNull() && target.asString().empty())
        target.setString(alert);
    return json.toString(std::string());
}
