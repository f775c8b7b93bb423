/*
 * Parses skeleton JSON into a SkeletonData in dependency order: bones, slots, skin attachments,
 * event definitions, then animations. Each stage resolves names against what earlier stages
 * stored, so the stages cannot be reordered. Helpers read single values with fallbacks, and the
 * timeline readers append to one Animation while a shared ReadLog counts keys and remembers what
 * was dropped. Structural problems, such as an unknown parent bone or too many bones or slots,
 * refuse the whole file; smaller ones skip the entry and reading goes on.
 */
#include "Spine/runtime/SkeletonJson.h"

#include "Spine/runtime/Atlas.h"
#include "Spine/runtime/Runtime.h"
#include "Spine/runtime/SkeletonData.h"
#include "core/Json.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace skel {

namespace {

// Exceeding the bone or slot limit refuses the file. Beyond the other count limits the surplus is
// dropped and reported through ReadLog::overLimit.
constexpr int kMaxBones = 1024;
constexpr int kMaxSlots = 1024;
constexpr int kMaxAttachments = 16384;
constexpr int kMaxEvents = 1024;
constexpr int kMaxAnimations = 1024;
constexpr int kMaxTimelines = 16384;
constexpr int kMaxKeys = 1 << 20; // all keys of a file together
constexpr float kMaxSide = 65536.0f;

// What one read refuses or skips, logged once at the end.
struct ReadLog {
    bool unknownTimeline = false;
    bool overLimit = false;
    // Runs on across all animations of the file; it is not reset between them.
    int keys = 0;
};

// Reads a numeric member, using the fallback when it is missing. A non-finite result becomes 0
// rather than the fallback, so infinities and NaN never enter the pose maths.
float number(const JsonNode& node, const std::string& key, float fallback)
{
    JsonNode child = node.get(key);
    if (child.isNull())
        return fallback;
    float value = child.asFloatOr(fallback);
    return std::isfinite(value) ? value : 0.0f;
}

// A member of another type, such as a number or null, counts as missing and gives the fallback.
std::string text(const JsonNode& node, const std::string& key, const std::string& fallback)
{
    JsonNode child = node.get(key);
    if (child.isNull() || child.type() != JSON_STRING)
        return fallback;
    return child.asString();
}

// "RRGGBBAA"; false (and white) for anything else.
bool parseColor(const std::string& hex, float& r, float& g, float& b, float& a)
{
    // White is set first and the outputs are replaced only after all four pairs parse, so a bad
    // last pair cannot leave a half-read colour. "ff000080" gives 1, 0, 0 and 128/255, about 0.5.
    r = g = b = a = 1.0f;
    if (hex.size() != 8)
        return false;
    float channels[4];
    for (int i = 0; i < 4; ++i) {
        const char* first = hex.data() + i * 2;
        unsigned value = 0;
        auto result = std::from_chars(first, first + 2, value, 16);
        // Both characters must be consumed: for "0x" parsing stops after the 0, which is rejected.
        if (result.ec != std::errc() || result.ptr != first + 2)
            return false;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    r = channels[0];
    g = channels[1];
    b = channels[2];
    a = channels[3];
    return true;
}

// Reads a key's easing. A missing curve, an unknown string or an array without exactly four
// entries leaves the default Curve, so a malformed curve never costs the key itself.
Curve readCurve(const JsonNode& key)
{
    Curve curve;
    JsonNode node = key.get("curve");
    if (node.isNull())
        return curve;
    if (node.type() == JSON_STRING) {
        if (node.asString() == "stepped")
            curve.kind = Curve::Kind::Stepped;
        return curve;
    }
    if (node.isArray() && node.childCount() == 4) {
        float values[4];
        for (int i = 0; i < 4; ++i) {
            float value = node.at(i).asFloatOr(0.0f);
            values[i] = std::isfinite(value) ? value : 0.0f;
        }
        curve.kind = Curve::Kind::Bezier;
        // x must stay within [0, 1] for the curve to be a function of x.
        curve.cx1 = std::clamp(values[0], 0.0f, 1.0f);
        // The y values are not clamped, so a curve may overshoot its end values.
        curve.cy1 = values[1];
        curve.cx2 = std::clamp(values[2], 0.0f, 1.0f);
        curve.cy2 = values[3];
    }
    return curve;
}

// The keys array of a timeline, within the file's key budget; null when over it.
bool takeKeys(const JsonNode& keys, ReadLog& log)
{
    if (!keys.isArray())
        return false;
    // An array that does not fit is refused whole, without using any budget, so a later, shorter
    // one can still fit. With 1,048,000 keys taken, 600 more exceed 1,048,576, but 500 more are
    // accepted.
    if (log.keys + keys.childCount() > kMaxKeys) {
        log.overLimit = true;
        return false;
    }
    log.keys += keys.childCount();
    return true;
}

// The sort is stable, so keys with equal times keep their order in the file.
template <class Key>
void sortKeys(std::vector<Key>& keys)
{
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Sorts the keys by time and lengthens the animation to the last of them.
template <class Key>
void finishKeys(std::vector<Key>& keys, Animation& animation)
{
    sortKeys(keys);
    // back() is the latest key only because of the sort above. A duration of 1.5 with keys at 0.5
    // and 2.0 grows to 2.0; a shorter timeline never reduces it.
    if (!keys.empty())
        animation.duration = std::max(animation.duration, keys.back().time);
}

// Negative times are raised to 0, so no key lies before the animation's start.
float keyTime(const JsonNode& key)
{
    return std::max(0.0f, number(key, "time", 0.0f));
}

// Reads the rotate, translate and scale timelines, grouped by bone name, into index-based ones.
// Timelines of a bone the skeleton lacks are skipped without a warning, whereas an unknown kind is
// flagged even for such a bone because the kind is checked first.
void readBoneTimelines(const SkeletonData& data, const JsonNode& bones, Animation& animation, ReadLog& log)
{
    for (JsonNode bone = bones.firstChild(); !bone.isNull(); bone.next()) {
        int boneIndex = data.findBone(bone.name());
        for (JsonNode timeline = bone.firstChild(); !timeline.isNull(); timeline.next()) {
            std::string kind = timeline.name();
            Animation::BoneTimeline read;
            if (kind == "rotate")
                read.property = Animation::BoneProperty::Rotate;
            else if (kind == "translate")
                read.property = Animation::BoneProperty::Translate;
            else if (kind == "scale")
                read.property = Animation::BoneProperty::Scale;
            else {
                log.unknownTimeline = true;
                continue;
            }
            if (boneIndex < 0 || !takeKeys(timeline, log))
                continue;
            // The count is taken from this animation, so the limit applies to each animation
            // separately, unlike the key budget.
            if (animation.boneTimelines.size() >= static_cast<std::size_t>(kMaxTimelines)) {
                log.overLimit = true;
                continue;
            }
            read.bone = boneIndex;
            // A scale component left out means 1, since 0 would collapse the bone; for a
            // translation it means no offset.
            float fallback = read.property == Animation::BoneProperty::Scale ? 1.0f : 0.0f;
            for (JsonNode key = timeline.firstChild(); !key.isNull(); key.next()) {
                Animation::BoneKey value;
                value.time = keyTime(key);
                if (read.property == Animation::BoneProperty::Rotate) {
                    // A rotation stores its angle in x and leaves y at its default.
                    value.x = number(key, "angle", 0.0f);
                } else {
                    value.x = number(key, "x", fallback);
                    value.y = number(key, "y", fallback);
                }
                value.curve = readCurve(key);
                read.keys.push_back(value);
            }
            finishKeys(read.keys, animation);
            animation.boneTimelines.push_back(std::move(read));
        }
    }
}

// Works like readBoneTimelines(), but sorts a slot's timelines into two lists, attachment changes
// and colours. Unknown slots include those dropped earlier because their bone was missing.
void readSlotTimelines(const SkeletonData& data, const JsonNode& slots, Animation& animation, ReadLog& log)
{
    for (JsonNode slot = slots.firstChild(); !slot.isNull(); slot.next()) {
        int slotIndex = data.findSlot(slot.name());
        for (JsonNode timeline = slot.firstChild(); !timeline.isNull(); timeline.next()) {
            std::string kind = timeline.name();
            if (kind != "attachment" && kind != "color") {
                log.unknownTimeline = true;
                continue;
            }
            if (slotIndex < 0 || !takeKeys(timeline, log))
                continue;
            // Both lists count towards one limit: 16,000 attachment and 384 colour timelines
            // together reach 16,384, and the next is refused.
            if (animation.attachmentTimelines.size() + animation.colorTimelines.size() >=
                static_cast<std::size_t>(kMaxTimelines)) {
                log.overLimit = true;
                continue;
            }
            if (kind == "attachment") {
                Animation::AttachmentTimeline read;
                read.slot = slotIndex;
                // A missing or null name becomes an empty string, for which
                // SkeletonData::findAttachment() returns null.
                for (JsonNode key = timeline.firstChild(); !key.isNull(); key.next())
                    read.keys.push_back({keyTime(key), text(key, "name", std::string())});
                finishKeys(read.keys, animation);
                animation.attachmentTimelines.push_back(std::move(read));
            } else {
                Animation::ColorTimeline read;
                read.slot = slotIndex;
                for (JsonNode key = timeline.firstChild(); !key.isNull(); key.next()) {
                    Animation::ColorKey value;
                    value.time = keyTime(key);
                    // The result is ignored on purpose of the fallback: a malformed colour leaves
                    // the key white.
                    parseColor(text(key, "color", "ffffffff"), value.r, value.g, value.b, value.a);
                    value.curve = readCurve(key);
                    read.keys.push_back(value);
                }
                finishKeys(read.keys, animation);
                animation.colorTimelines.push_back(std::move(read));
            }
        }
    }
}

// Reads an animation's event keys into a single time-ordered list. Each key takes the int, float
// and string it does not set from the event's definition, so the definitions must already be in
// data.
void readEventKeys(const SkeletonData& data, const JsonNode& events, Animation& animation, ReadLog& log)
{
    if (!takeKeys(events, log))
        return;
    for (JsonNode key = events.firstChild(); !key.isNull(); key.next()) {
        int eventIndex = data.findEvent(text(key, "name", std::string()));
        // Keys naming an undefined event are skipped, though they have already been counted in the
        // budget and do not lengthen the animation.
        if (eventIndex < 0)
            continue;
        const EventData& definition = data.getEvents()[eventIndex];
        Animation::EventKey value;
        value.time = keyTime(key);
        value.event = eventIndex;
        value.intValue = static_cast<int>(number(key, "int", static_cast<float>(definition.intValue)));
        value.floatValue = number(key, "float", definition.floatValue);
        value.stringValue = text(key, "string", definition.stringValue);
        animation.duration = std::max(animation.duration, value.time);
        animation.events.push_back(std::move(value));
    }
    // The duration was raised key by key above, so only the order is still to be settled.
    sortKeys(animation.events);
}

// Names are matched exactly; an unknown one falls back to normal blending.
BlendMode readBlend(const std::string& name)
{
    if (name == "additive")
        return BlendMode::Additive;
    if (name == "multiply")
        return BlendMode::Multiply;
    if (name == "screen")
        return BlendMode::Screen;
    return BlendMode::Normal;
}

} // namespace

std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonDataFile(const std::string& path)
{
    std::string contents;
    if (!readFile(path, contents))
        return nullptr;
    return readSkeletonData(contents);
}

std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonData(const std::string& contents)
{
    // Checked before parsing, so an oversized text costs no parsing work.
    if (contents.size() > kMaxFileBytes)
        return nullptr;
    Json json(contents);
    JsonNode root = json.root();
    if (!root.isObject())
        return nullptr;
    auto data = std::make_unique<SkeletonData>();
    ReadLog log;

    JsonNode bones = root.get("bones");
    if (bones.childCount() > kMaxBones) {
        ofLog(OF_LOG_WARNING, "skeleton: more than %d bones; refused", kMaxBones);
        return nullptr;
    }
    // An absent or non-array member starts the loop with a null node, so it reads as an empty
    // list. The later sections do the same.
    for (JsonNode bone = bones.isArray() ? bones.firstChild() : JsonNode(); !bone.isNull(); bone.next()) {
        BoneData read;
        read.name = text(bone, "name", std::string());
        std::string parent = text(bone, "parent", std::string());
        if (!parent.empty()) {
            // Only bones already read are searched, so a parent must precede its children in the
            // array. For root followed by arm, arm gets parent 0; in the reverse order the file is
            // refused. This yields the lower parent index that Skeleton needs.
            read.parent = data->findBone(parent);
            if (read.parent < 0) {
                ofLog(OF_LOG_WARNING, "skeleton: bone %s names an unknown parent; refused", read.name.c_str());
                return nullptr;
            }
        }
        read.length = number(bone, "length", 0.0f);
        read.x = number(bone, "x", 0.0f);
        read.y = number(bone, "y", 0.0f);
        read.rotation = number(bone, "rotation", 0.0f);
        read.scaleX = number(bone, "scaleX", 1.0f);
        read.scaleY = number(bone, "scaleY", 1.0f);
        data->bones_.push_back(std::move(read));
    }

    JsonNode slots = root.get("slots");
    if (slots.childCount() > kMaxSlots) {
        ofLog(OF_LOG_WARNING, "skeleton: more than %d slots; refused", kMaxSlots);
        return nullptr;
    }
    for (JsonNode slot = slots.isArray() ? slots.firstChild() : JsonNode(); !slot.isNull(); slot.next()) {
        SlotData read;
        read.name = text(slot, "name", std::string());
        read.bone = data->findBone(text(slot, "bone", std::string()));
        // A dropped slot leaves no gap: if the first of two slots names an unknown bone, the
        // second gets index 0. Later sections must therefore look slots up by name, not by their
        // place in the file.
        if (read.bone < 0)
            continue;
        parseColor(text(slot, "color", "ffffffff"), read.r, read.g, read.b, read.a);
        read.attachment = text(slot, "attachment", std::string());
        read.blend = readBlend(text(slot, "blend", "normal"));
        data->slots_.push_back(std::move(read));
    }
    // Gives each kept slot its own map, possibly empty, so that slot indices can be used on skin_
    // directly. It has to follow the last change to slots_.
    data->skin_.resize(data->slots_.size());

    int attachments = 0;
    JsonNode skin = root.get("skins").get("default");
    for (JsonNode slot = skin.isObject() ? skin.firstChild() : JsonNode(); !slot.isNull(); slot.next()) {
        int slotIndex = data->findSlot(slot.name());
        if (slotIndex < 0)
            continue;
        for (JsonNode entry = slot.firstChild(); !entry.isNull(); entry.next()) {
            // Counts entries of all types across all slots, including those skipped below.
            if (++attachments > kMaxAttachments) {
                log.overLimit = true;
                break;
            }
            std::string type = text(entry, "type", "region");
            if (type != "region")
                continue;
            RegionAttachment attachment;
            attachment.name = entry.name();
            // The entry name is the key that slots and timelines use, while the path is what the
            // atlas is searched for. An entry "eyes" with the name "head/eyes" is stored as "eyes"
            // and looked up as "head/eyes".
            attachment.path = text(entry, "name", attachment.name);
            attachment.x = number(entry, "x", 0.0f);
            attachment.y = number(entry, "y", 0.0f);
            attachment.rotation = number(entry, "rotation", 0.0f);
            attachment.scaleX = number(entry, "scaleX", 1.0f);
            attachment.scaleY = number(entry, "scaleY", 1.0f);
            // The bound keeps the conversions to int below within range; negative sizes are
            // allowed through.
            attachment.width = std::clamp(number(entry, "width", 32.0f), -kMaxSide, kMaxSide);
            attachment.height = std::clamp(number(entry, "height", 32.0f), -kMaxSide, kMaxSide);
            const AtlasRegion* region = atlas_ != nullptr ? atlas_->findRegion(attachment.path) : nullptr;
            if (region != nullptr) {
                attachment.setRegion(*region);
            } else {
                // With no atlas, or no match in it, the attachment gets a region of its own size
                // with u2 and v2 at 1, so a 32 by 32 attachment gets a 32 by 32 region.
                AtlasRegion whole;
                whole.width = whole.originalWidth = static_cast<int>(attachment.width);
                whole.height = whole.originalHeight = static_cast<int>(attachment.height);
                whole.u2 = whole.v2 = 1.0f;
                attachment.setRegion(whole);
            }
            // A repeated name within a slot replaces the earlier attachment. Using attachment.name
            // as the key is fine here, since the move happens only in the assignment, after the
            // key has been looked up.
            data->skin_[slotIndex][attachment.name] = std::move(attachment);
        }
    }

    // Has to come before the animations, whose event keys refer to these definitions by index and
    // borrow their values.
    JsonNode events = root.get("events");
    for (JsonNode event = events.isObject() ? events.firstChild() : JsonNode(); !event.isNull(); event.next()) {
        if (static_cast<int>(data->events_.size()) >= kMaxEvents) {
            log.overLimit = true;
            break;
        }
        EventData read;
        read.name = event.name();
        read.intValue = static_cast<int>(number(event, "int", 0.0f));
        read.floatValue = number(event, "float", 0.0f);
        read.stringValue = text(event, "string", std::string());
        data->events_.push_back(std::move(read));
    }

    JsonNode animations = root.get("animations");
    for (JsonNode entry = animations.isObject() ? animations.firstChild() : JsonNode(); !entry.isNull();
         entry.next()) {
        if (static_cast<int>(data->animations_.size()) >= kMaxAnimations) {
            log.overLimit = true;
            break;
        }
        Animation animation;
        animation.name = entry.name();
        // The parts may come in any order, because each reader only appends to its own lists and
        // raises the duration.
        for (JsonNode part = entry.firstChild(); !part.isNull(); part.next()) {
            std::string kind = part.name();
            if (kind == "bones")
                readBoneTimelines(*data, part, animation, log);
            else if (kind == "slots")
                readSlotTimelines(*data, part, animation, log);
            else if (kind == "events")
                readEventKeys(*data, part, animation, log);
            else
                log.unknownTimeline = true;
        }
        data->animations_.push_back(std::move(animation));
    }

    // Reported once per file, however many entries were affected.
    if (log.unknownTimeline)
        ofLog(OF_LOG_WARNING, "skeleton: timelines of unknown kinds ignored");
    if (log.overLimit)
        ofLog(OF_LOG_WARNING, "skeleton: counts beyond the limits; the rest ignored");
    return data;
}

} // namespace skel
