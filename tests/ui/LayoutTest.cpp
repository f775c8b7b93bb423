/*
 * Checks how a screen passes touches to its dialogs, which screens accept dialogs, how a parameter
 * is handed over, and what happens to the command handler when the screen is deleted. Probe
 * widgets write each touch and their own deletion into a shared log, so the order of its entries
 * shows who was reached. The dialogs belong to the tests, and the screen just attaches and
 * detaches them.
 */
#include "UiTestSupport.h"
#include "core/Command.h"
#include "core/CommandDispatcher.h"
#include "ui/Layout.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A dialog-sized probe that takes touches inside itself.
std::unique_ptr<ProbeWidget> makeDialog(const std::string& name, std::vector<std::string>& log, const ofRectangle& frame)
{
    // The probe keeps a pointer to the log and writes to it even when deleted, so the log must
    // outlive the dialog. The tests declare it first for that reason.
    auto dialog = std::make_unique<ProbeWidget>(name, &log);
    dialog->setFrame(frame);
    dialog->takesTouches = true;
    return dialog;
}

} // namespace

TEST(Layout, TouchesGoToTheLastDialogOnly)
{
    UiEnvironment env;
    std::vector<std::string> log;
    Layout layout;
    layout.setFrame(ofRectangle(0, 0, 1024, 768));
    auto* own = new ProbeWidget("own", &log);
    // The probe covers the whole screen, so a touch that slipped past the dialogs would show in
    // the log.
    own->setFrame(ofRectangle(0, 0, 1024, 768));
    own->takesTouches = true;
    own->setOwnedByParent(true);
    layout.addChild(own, 100, true);

    // Without dialogs the screen's children take touches.
    EXPECT_TRUE(layout.touchDown(ofPoint(50, 50)));
    layout.touchUp(ofPoint(50, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"own:down", "own:up"}));
    log.clear();

    auto first = makeDialog("first", log, ofRectangle(100, 100, 200, 200));
    auto second = makeDialog("second", log, ofRectangle(400, 100, 200, 200));
    layout.showDialog(first.get());
    layout.showDialog(second.get());
    // Showing an attached dialog again adds no second entry; the count stays at 2.
    layout.showDialog(second.get());
    EXPECT_EQ(layout.getDialogCount(), 2u);
    EXPECT_EQ(second->getParent(), &layout);
    EXPECT_EQ(second->getZOrder(), Layout::kDialogZ);

    // Inside the earlier dialog, or on the screen: only the last dialog hears it.
    EXPECT_FALSE(layout.touchDown(ofPoint(150, 150)));
    EXPECT_TRUE(layout.touchDown(ofPoint(450, 150)));
    layout.touchUp(ofPoint(450, 150));
    EXPECT_TRUE(layout.wasTouchUpForwarded());
    EXPECT_EQ(log, (std::vector<std::string>{"second:down", "second:up"}));
    log.clear();

    layout.hideDialog(second.get());
    // Hiding detaches the dialog but does not delete it, and the one below becomes the last and
    // takes touches again.
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_TRUE(layout.touchDown(ofPoint(150, 150)));
    EXPECT_EQ(log, (std::vector<std::string>{"first:down"}));
    log.clear();

    // A dialog destroyed while attached is skipped.
    auto third = makeDialog("third", log, ofRectangle(0, 0, 50, 50));
    layout.showDialog(third.get());
    third.reset();
    // The point lies outside the 50 by 50 third dialog. If the deleted dialog still counted as the
    // last one, the first would not hear this touch.
    EXPECT_TRUE(layout.touchDown(ofPoint(150, 150)));
    EXPECT_EQ(log, (std::vector<std::string>{"third:deleted", "first:down"}));
    EXPECT_EQ(layout.getDialogCount(), 1u);
    layout.hideDialog(first.get());
    layout.hideDialog(first.get());
    EXPECT_EQ(layout.getDialogCount(), 0u);
}

TEST(Layout, DialogsOnlyOnARootScreenAndParameters)
{
    UiEnvironment env;
    Widget parent;
    Layout* nested = new Layout;
    parent.addChild(nested, 0, true);
    nested->setOwnedByParent(true);
    Widget dialog;
    // A screen with a parent refuses dialogs, and a null dialog is ignored. The refused dialog
    // stays without a parent.
    nested->showDialog(&dialog);
    nested->showDialog(nullptr);
    EXPECT_EQ(nested->getDialogCount(), 0u);
    EXPECT_EQ(dialog.getParent(), nullptr);

    Layout layout;
    layout.setParameter("from shop");
    std::string out;
    layout.takeParameter(out);
    EXPECT_EQ(out, "from shop");
    // Taking the parameter also clears it, so a second take overwrites out with an empty string.
    layout.takeParameter(out);
    EXPECT_EQ(out, "");
}

// Under AddressSanitizer a dispatch to a deleted screen would be caught.
TEST(Layout, LeavesCurrentLayoutWhenDestroyed)
{
    auto* layout = new Layout;
    // The dispatcher gets a plain pointer to the screen. The screen has to remove that
    // registration when it is deleted, and the dispatch then finds no handler and returns false.
    CommandDispatcher::instance().registerHandler(Layout::kHandlerName, layout);
    delete layout;
    EXPECT_FALSE(CommandDispatcher::instance().dispatch(Command("anything", {}, Layout::kHandlerName)));
}
