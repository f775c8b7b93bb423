// Feeds one input to the screen tutorials' save reader (the three planet
// tutorials registered) and to an episode tutorial step's state reader (the
// input parsed as a condition element). What the manager writes after reading
// must read back to the same text.
#include "core/XmlUtils.h"
#include "tutorial/PlanetTutorial01.h"
#include "tutorial/PlanetTutorial02.h"
#include "tutorial/PlanetTutorial03.h"
#include "tutorial/TurorialMng.h"
#include "tutorial/TutorialShowHint.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <tinyxml.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TurorialMng& manager = TurorialMng::instance();
    manager.add(new PlanetTutorial01());
    manager.add(new PlanetTutorial02());
    manager.add(new PlanetTutorial03());
    manager.loadText(text, "fuzz");
    const std::string saved = manager.saveText();
    manager.reset();
    manager.loadText(saved, "fuzz again");
    if (manager.saveText() != saved)
        std::abort();
    manager.clear();

    TiXmlDocument document;
    if (xmlParseDocument(document, text, "fuzz")) {
        TutorialShowHint step;
        step.loadState(document.RootElement());
        if (step.getThresholdIndex() < 0 || step.getThresholdIndex() > 3)
            std::abort();
    }
    return 0;
}
