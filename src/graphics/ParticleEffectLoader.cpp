/*
 * Builds particle effects from XML and hands out copies of them. load looks for a prototype under
 * the path; on a miss it reads the text through Device, has parse build the effect and stores it,
 * and in both cases returns a clone. parse passes each emitter element to parseEmitter, which
 * fills the settings section by section through the small read helpers. Those helpers pass 0 as
 * the fallback for numbers, so the defaults in Settings mostly give way to what is read here.
 */
#include "graphics/ParticleEffectLoader.h"

#include "core/Device.h"
#include "core/XmlUtils.h"
#include "graphics/ParticleEffect.h"
#include "utils/ofUtils.h"

#include <map>

#include <fmt/format.h>
#include <tinyxml.h>

namespace {

using PrototypeMap = std::map<std::string, std::unique_ptr<ParticleEffect>>;

// Never destroyed: prototypes hold image-cache references, which must go back
// while the cache exists (clearCache), not at process exit.
PrototypeMap& prototypes()
{
    static auto* map = new PrototypeMap();
    return *map;
}

const std::string kEmpty;

int readInt(const TiXmlElement* e, const char* name)
{
    return xmlAttrInt(e, name, 0);
}

float readFloat(const TiXmlElement* e, const char* name)
{
    return xmlAttrFloat(e, name, 0.0f);
}

// An enumeration keeps its value unless the file gives one in 0 .. last.
void readEnum(const TiXmlElement* e, const char* name, int last, int& value)
{
    // Only a number outside the range leaves the default standing: a blendType of 7 keeps 2. The
    // fallback 0 lies inside the range and is stored.
    int read = readInt(e, name);
    if (read >= 0 && read <= last)
        value = read;
}

// Limits a count from above only: 150000 becomes 100000. Zero and negative counts pass through,
// and an emitter whose numGenerateParticle is below 1 spawns nothing.
void readCount(const std::string& path, const TiXmlElement* e, const char* name, int& value)
{
    value = readInt(e, name);
    if (value > ParticleEffectLoader::kMaxParticleCount) {
        // Logged before the clamp so that the message shows the number from the file.
        ofLog(OF_LOG_WARNING, fmt::format("particle effect {}: {} {} clamped to {}", path, name, value,
                                          ParticleEffectLoader::kMaxParticleCount));
        value = ParticleEffectLoader::kMaxParticleCount;
    }
}

void readColor(const TiXmlElement* e, int index, float (&color)[4])
{
    static const char* const channels = "RGBA";
    for (int i = 0; i < 4; ++i) {
        // Index 1 yields the attribute names color1R, color1G, color1B and color1A.
        std::string name = fmt::format("color{}{}", index, channels[i]);
        color[i] = xmlAttrFloat(e, name, 0.0f);
    }
}

void readWalls(const TiXmlElement* physics, ParticleEmitter& emitter)
{
    const TiXmlElement* list = physics->FirstChildElement("collisionList");
    if (list == nullptr)
        return;
    // The declared size and the real children both limit the loop: size 3 with five children reads
    // three walls, and size 0 reads none. The points of each wall follow the same rule.
    const int wallCount = readInt(list, "size");
    int i = 0;
    for (const TiXmlElement* wallElement = list->FirstChildElement(); wallElement != nullptr && i < wallCount;
         wallElement = wallElement->NextSiblingElement(), ++i) {
        ParticleWall wall;
        const int pointCount = readInt(wallElement, "size");
        int j = 0;
        for (const TiXmlElement* p = wallElement->FirstChildElement(); p != nullptr && j < pointCount;
             p = p->NextSiblingElement(), ++j)
            wall.points.push_back(ParticlePoint{readFloat(p, "x"), readFloat(p, "y")});
        emitter.getWalls().push_back(std::move(wall));
    }
}

} // namespace

std::unique_ptr<ParticleEffect> ParticleEffectLoader::load(const std::string& path, ParticleSystemAPI& api)
{
    PrototypeMap& map = prototypes();
    auto found = map.find(path);
    if (found == map.end()) {
        Device* device = Device::instance();
        std::string text;
        // Failures return before anything is stored, so a later load of the same path tries again.
        if (device == nullptr || !device->readResource(path, text))
            return nullptr;
        std::unique_ptr<ParticleEffect> prototype = parse(path, text, api);
        if (!prototype)
            return nullptr;
        found = map.emplace(path, std::move(prototype)).first;
    }
    // The caller owns its copy and may change it freely; the prototype stays as parsed, without
    // particles, for the next load.
    return found->second->clone(api);
}

void ParticleEffectLoader::clearCache()
{
    // Effects handed out earlier own their emitters and sprites, so they outlive the prototypes.
    prototypes().clear();
}

size_t ParticleEffectLoader::getCacheSize()
{
    return prototypes().size();
}

std::unique_ptr<ParticleEffect> ParticleEffectLoader::parse(const std::string& path, const std::string& text,
                                                            ParticleSystemAPI& api)
{
    TiXmlDocument document;
    if (!xmlParseDocument(document, text, path))
        return nullptr;
    const TiXmlElement* root = document.RootElement();
    auto effect = std::make_unique<ParticleEffect>();
    effect->mandatory = readInt(root, "mandatory") != 0;
    // The list ends at the first child that is not an element.
    for (const TiXmlNode* node = root->FirstChild(); node != nullptr && node->ToElement() != nullptr;
         node = node->NextSibling()) {
        // Elements with other names are passed over. The result is not checked, so an emitter
        // without all its sections is left out while the rest of the effect still loads.
        if (node->ValueStr() == "ParticleEmitter")
            parseEmitter(path, node->ToElement(), *effect, api);
    }
    return effect;
}

bool ParticleEffectLoader::parseEmitter(const std::string& path, const TiXmlElement* element,
                                        ParticleEffect& effect, ParticleSystemAPI& api)
{
    // Section names are matched letter for letter, so their spelling here is part of the file
    // format.
    const TiXmlElement* general = element->FirstChildElement("GeneralSettings");
    const TiXmlElement* visual = element->FirstChildElement("VisualParams");
    const TiXmlElement* moving = element->FirstChildElement("MovingAandDynamic");
    const TiXmlElement* physics = element->FirstChildElement("GravityAndPhisic");
    if (general == nullptr || visual == nullptr || moving == nullptr || physics == nullptr)
        return false;

    // The emitter is added only after all four sections are found, so the effect never receives
    // one with unread settings.
    ParticleEmitter& emitter = effect.addEmitter();
    ParticleEmitter::Settings& s = emitter.settings;
    s.name = xmlAttrString(general, "name", kEmpty);
    readCount(path, general, "maxParticles", s.maxParticles);
    s.timeForGenerate = readFloat(general, "timeForGenerate");
    readCount(path, general, "numGenerateParticle", s.numGenerateParticle);
    s.minLifeTime = readFloat(general, "minLifeTime");
    s.maxLifeTime = readFloat(general, "maxLifeTime");

    // Must be read before loadSprite, which sets partType to 0 when there is no usable image;
    // reading it later would undo that fallback.
    readEnum(visual, "partType", 2, s.partType);
    s.posX = readFloat(visual, "posX");
    s.posY = readFloat(visual, "posY");
    s.startSize0 = readFloat(visual, "startSize0");
    s.startSize1 = readFloat(visual, "startSize1");
    s.endSize = readFloat(visual, "endSize");
    readEnum(visual, "typeResp", 2, s.typeResp);
    s.quadRespSizeX = readFloat(visual, "quadRespSizeX");
    s.quadRespSizeY = readFloat(visual, "quadRespSizeY");
    s.sphereRespRad = readFloat(visual, "sphereRespRad");
    emitter.loadMask(api, xmlAttrString(visual, "respMaskName", kEmpty));
    emitter.loadSprite(api, xmlAttrString(visual, "spriteName", kEmpty));
    // Replaces the frame count that loadSprite has just derived from the picture's proportions, so
    // the file's number is the one that clones inherit.
    s.numAnimFrame = readInt(visual, "numAnimFrame");
    s.animSpeed = readFloat(visual, "animSpeed");
    s.bRndStartFrame = readInt(visual, "bRndStartFrame") != 0;
    readEnum(visual, "blendType", 2, s.blendType);
    readColor(visual, 1, s.color1);
    readColor(visual, 2, s.color2);
    readColor(visual, 3, s.color3);
    s.dtColor = readFloat(visual, "dtColor");
    s.dtAlpha = readFloat(visual, "dtAlpha");

    s.startAngleMove0 = readFloat(moving, "startAngleMove0");
    s.startAngleMove1 = readFloat(moving, "startAngleMove1");
    s.startSpeed0 = readFloat(moving, "startSpeed0");
    s.startSpeed1 = readFloat(moving, "startSpeed1");
    s.acceleration0 = readFloat(moving, "acceleration0");
    s.acceleration1 = readFloat(moving, "acceleration1");
    readEnum(moving, "posType", 1, s.posType);
    s.speedRotation = readFloat(moving, "speedRotation");
    s.bRotateMoveVector = readInt(moving, "bRotateMoveVector") != 0;

    s.gravityForce = readFloat(physics, "gravityForce");
    s.windDirX = readFloat(physics, "windDirX");
    s.windDirY = readFloat(physics, "windDirY");
    s.windForce = readFloat(physics, "windForce");
    readWalls(physics, emitter);
    s.bDestroyForCollision = readInt(physics, "bDestroyForCollision") != 0;
    return true;
}
