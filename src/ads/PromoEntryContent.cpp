/*
 * Parses an entry's JSON text into two priorities and a list of parts. Each node of the content
 * yields one part, and its type decides which fields are filled while the others keep their
 * defaults. A node of another type still becomes a part with its type and name.
 */
#include "ads/PromoEntryContent.h"

#include "ads/PromoEntry.h"
#include "core/BalanceAmount.h"
#include "core/Json.h"

PromoEntryContent PromoEntryContent::read(const PromoEntry& entry)
{
    PromoEntryContent content;
    Json json(entry.getText());
    content.verticalPriority = json.get("vertical_priority").asInt();
    content.horizontalPriority = json.get("horizontal_priority").asInt();
    JsonNode list = json.get("content");
    // Without a content array the priorities are still returned, with no parts.
    if (!list.isArray())
        return content;
    for (JsonNode node = list.firstChild(); !node.isNull(); node.next()) {
        Part part;
        part.type = node.get("type").asString();
        part.name = node.get("name").asString();
        if (part.type == "file") {
            // No separator is inserted: "img/" and "a.png" give "img/a.png", so the path must
            // bring its own slash.
            part.fileKey = node.get("path").asString() + node.get("filename").asString();
        }
        else if (part.type == "url") {
            part.url = node.get("url").asString();
            part.target.platform = node.get("platform").asString();
            part.target.store = node.get("store").asString();
            part.target.gameType = node.get("game_type").asString();
            part.target.gameId = node.get("game_id").asString();
        }
        else if (part.type == "text") {
            part.text = node.get("text").asString();
        }
        else if (part.type == "param") {
            JsonNode value = node.get("value");
            part.valueText = value.asString();
            // A value that is no credit ends up as 0, while its text is kept.
            if (!BalanceAmount::readCredit(value, part.valueCredit))
                part.valueCredit = 0;
        }
        content.parts.push_back(std::move(part));
    }
    return content;
}
