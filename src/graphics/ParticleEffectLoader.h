#pragma once

#include <memory>
#include <string>

class ParticleEffect;
class ParticleSystemAPI;
class TiXmlElement;

// Effect files (".ps") parsed once and kept as prototypes, keyed by the exact
// path text; every load hands out a clone. Main thread only.
class ParticleEffectLoader {
public:
    // Emissions larger than this are clamped at load (one log line).
    static constexpr int kMaxParticleCount = 100000;

    // Null when the file cannot be read or parsed (nothing is cached then).
    static std::unique_ptr<ParticleEffect> load(const std::string& path, ParticleSystemAPI& api);
    // Deletes every prototype (and so their sprite references).
    static void clearCache();
    static size_t getCacheSize();

private:
    static std::unique_ptr<ParticleEffect> parse(const std::string& path, const std::string& text,
                                                 ParticleSystemAPI& api);
    static bool parseEmitter(const std::string& path, const TiXmlElement* element, ParticleEffect& effect,
                             ParticleSystemAPI& api);
};
