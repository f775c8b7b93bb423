#pragma once

// The tutorials' tests' world: the planet world (documents, the main chain
// with "main_game_1" current) with the program's services answering a current
// screen the test sets, and the twelve arrow files: a `TutorialArrow` with a
// `Label` "text" of 20 x 10 at its origin.
#include "../planet/PlanetTestSupport.h"

#include "application/ApplicationServices.h"
#include "resources/Localization.h"
#include "tutorial/ATutorial.h"
#include "tutorial/TurorialMng.h"
#include "tutorial/TutorialArrow.h"
#include "ui/Layout.h"
#include "ui/Widget.h"

#include <memory>
#include <string>

namespace tutorialtest {

inline const char* const kDirectionNames[] = {"up",      "left",    "right",    "down",      "down_left",  "down_right",
                                              "up_left", "up_right", "left_up", "left_down", "right_up", "right_down"};

// The application's services with a current screen of the test's.
struct CurrentScreenServices : ApplicationServices {
    CurrentScreenServices() : installed(ScreenServices::instance()) { ScreenServices::setInstance(this); }
    ~CurrentScreenServices() override { ScreenServices::setInstance(installed); }
    Widget* getCurrentScreen() const override { return screen; }
    Localization* getLocalization() const override { return localization; }
    ScreenServices* installed;
    Widget* screen = nullptr;
    Localization* localization = nullptr;
};

class TutorialWorld {
public:
    TutorialWorld()
    {
        TurorialMng::destroy();
        ATutorial::resetActiveCount();
        for (const char* direction : kDirectionNames)
            world.env.writeLayout(std::string("tutorial/tutorial_arrow_") + direction + ".xml",
                                  "<TutorialArrow x=\"0\" y=\"0\" width=\"20\" height=\"10\">"
                                  "<Text name=\"text\" width=\"20\" height=\"10\" font=\"font\"/></TutorialArrow>");
        world.env.writeLayout("tutorial/special.xml", "<TutorialArrow amp=\"7\"/>");
    }
    ~TutorialWorld()
    {
        // Arrows in the screen go with it, before the services.
        layout.reset();
        TurorialMng::destroy();
        ATutorial::resetActiveCount();
    }

    // A fresh current screen of the name (a plain `Layout` of 1024 x 768).
    Layout& makeScreen(const std::string& name)
    {
        services.screen = nullptr;
        layout = std::make_unique<Layout>();
        layout->setLayoutName(name);
        layout->setName(name);
        layout->setFrame(ofRectangle(0, 0, 1024, 768));
        layout->setSize(ofRectangle(0, 0, 1024, 768));
        services.screen = layout.get();
        return *layout;
    }
    // A child widget of a frame, owned by the parent.
    static Widget& addWidget(Widget& parent, const std::string& name, const ofRectangle& frame)
    {
        auto* widget = new Widget(name);
        widget->setOwnedByParent(true);
        widget->setFrame(frame);
        widget->setSize(ofRectangle(0, 0, frame.width, frame.height));
        parent.addChild(widget, 100, true);
        return *widget;
    }

    planettest::PlanetWorld world;
    CurrentScreenServices services;
    std::unique_ptr<Layout> layout;
};

} // namespace tutorialtest
