// Feeds effector elements to the effector vocabulary: each child element of
// the document's root is created by its tag, loaded, bound by its path to a
// small widget tree and run in a group for a few frames (reversed, finished
// and reset along the way); then one widget of the tree is deleted and the
// group runs on.
#include "animation/EffectorClasses.h"
#include "animation/EffectorGroup.h"
#include "animation/EffectorWidget.h"
#include "core/Factory.h"
#include "core/XmlUtils.h"
#include "graphics/ScreenScaler.h"
#include "ui/Widget.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

Widget* fuzzEffectorChild(Widget& parent, const char* name, float x)
{
    auto* widget = new Widget(name);
    widget->setOwnedByParent(true);
    widget->setFrame(ofRectangle(x, 20.0f, 50.0f, 40.0f));
    parent.addChild(widget, 0, false);
    return widget;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        registerEffectorClasses();
        ScreenScaler::instance().setDesignSize(1024, 768);
        ScreenScaler::instance().setWindowSize(1136, 640);
        return true;
    }();
    (void)ready;

    TiXmlDocument document;
    if (!xmlParseDocument(document, std::string(reinterpret_cast<const char*>(data), size), "fuzz"))
        return 0;

    Widget root("root");
    Widget* owner = fuzzEffectorChild(root, "owner", 10.0f);
    Widget* a = fuzzEffectorChild(*owner, "a", 5.0f);
    fuzzEffectorChild(*a, "b", 1.0f);
    fuzzEffectorChild(root, "sibling", 200.0f);

    EffectorGroup group;
    int count = 0;
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement();
         element != nullptr && count < 64; element = element->NextSiblingElement(), ++count) {
        EffectorWidget* effector = im::Factory::create<EffectorWidget>(element->Value());
        if (effector == nullptr)
            continue;
        effector->load(element);
        effector->bind(owner, a);
        if (count % 3 == 1)
            effector->reverse();
        group.addNamed(effector->getName(), effector, true);
    }
    const JTime frame = JTime::fromMilliseconds(50.0);
    for (int i = 0; i < 20; ++i) {
        group.update(frame);
        group.draw();
    }
    delete a;
    for (int i = 0; i < 10; ++i)
        group.update(frame);
    group.remove("x");
    return 0;
}
