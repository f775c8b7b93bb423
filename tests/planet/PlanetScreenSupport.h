#pragma once

// A planet screen world: the planet world with a planet file whose layers
// have sizes, a 1024 x 768 design screen, and a recorder of events.
#include "PlanetTestSupport.h"

#include "core/Event.h"
#include "core/EventListener.h"
#include "core/JTime.h"
#include "graphics/ScreenScaler.h"

#include <string>
#include <utility>
#include <vector>

namespace planettest {

inline const JTime kFrame = JTime::fromSeconds(1.0 / 60.0);

// A globe 560 across and element pictures 40 across around its centre.
inline const char* const kSizedPlanetFile = R"(<Layer path="layers/globe" x="0" y="0" width="560" height="560"/>
<Layer name="air" path="layers/air" x="260" y="20" width="40" height="40"/>
<Layer name="earth" path="layers/earth" x="500" y="260" width="40" height="40"/>
<Layer name="fire" path="layers/fire" x="260" y="500" width="40" height="40"/>
<Layer name="water" path="layers/water" x="20" y="260" width="40" height="40"/>
<Layer name="steam" path="layers/steam" x="400" y="100" width="40" height="40"/>
<Layer name="lava" path="layers/lava" x="400" y="400" width="40" height="40"/>
<Layer name="stone" path="layers/stone" x="100" y="400" width="40" height="40"/>
<Layer name="metal" path="layers/metal" x="100" y="100" width="40" height="40"/>
<Layer name="rust" path="layers/rust" x="200" y="150" width="40" height="40"/>
<Layer name="crystal" path="layers/crystal" x="330" y="200" width="40" height="40"/>
)";

// Names of the events sent, with their integer data (or -1).
class EventRecorder : public EventListener {
public:
    explicit EventRecorder(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            subscribe(name);
    }
    bool onEvent(const Event& event) override
    {
        seen.emplace_back(event.name, event.data.integer(-1));
        return false;
    }
    int count(const std::string& name) const
    {
        int n = 0;
        for (const auto& entry : seen)
            n += entry.first == name ? 1 : 0;
        return n;
    }
    std::vector<std::pair<std::string, int64_t>> seen;
};

class ScreenWorld : public PlanetWorld {
public:
    explicit ScreenWorld(const std::string& planetFile = kSizedPlanetFile) : PlanetWorld(planetFile)
    {
        ScreenScaler::instance().reset();
        ScreenScaler::instance().setDesignSize(1024, 768);
    }
    ~ScreenWorld() { ScreenScaler::instance().reset(); }
};

} // namespace planettest
