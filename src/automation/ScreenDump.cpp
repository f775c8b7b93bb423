/*
 * Builds the text sections of a dump that describe screens and host items. Most functions take the
 * Application, read its layout switcher, layout manager or current layout, and return finished
 * lines for the caller to join. Missing objects lead to a shorter or empty section rather than an
 * error. The widget lines of a screen come from dumpWidgetTree.
 */
#include "automation/ScreenDump.h"

#include "application/Application.h"
#include "minigames/ZuzavErur.h"
#include "platform/host/HostOverlay.h"
#include "ui/ChangeWidgetController.h"
#include "ui/Layout.h"
#include "ui/LayoutManager.h"
#include "ui/WidgetDump.h"

#include <fmt/format.h>

#include <functional>
#include <string>

namespace screen_dump_detail {

// Keeps a value after every "key=" in the switcher line, so a reader can split it at spaces even
// when a name is empty.
std::string orDash(const std::string& name)
{
    return name.empty() ? std::string("-") : name;
}

// Adds nothing for an empty name or a screen the manager does not find, so a missing previous
// screen leaves no header behind.
void appendScreen(Application& application, const std::string& name, std::string& out)
{
    LayoutManager* manager = application.getLayoutManager();
    Layout* layout = manager != nullptr && !name.empty() ? manager->findLayout(name) : nullptr;
    if (layout == nullptr)
        return;
    out += "screen " + name + "\n";
    dumpWidgetTree(*layout, 1, out);
}

} // namespace screen_dump_detail

std::string dumpSwitcherSection(Application& application)
{
    using screen_dump_detail::orDash;
    const ChangeWidgetController& switcher = application.getLayoutSwitcher();
    std::string history;
    // The comma goes in before each name but the first: two entries A and B give "A,B", and an
    // empty history becomes "-" below.
    for (const std::string& name : switcher.getBackHistory()) {
        if (!history.empty())
            history += ',';
        history += name;
    }
    return fmt::format("switcher state={} current={} previous={} history={} requests={} preload={} transition={}\n",
                       switcher.getState(), orDash(switcher.getCurrentName()), orDash(switcher.getPreviousName()),
                       orDash(history), switcher.getRequestCount(), switcher.getPreloadCount(),
                       switcher.hasTransition() ? 1 : 0);
}

// Without a manager the header line is still written, with landscape=0 and no screens under it.
std::string dumpLayoutsSection(Application& application)
{
    LayoutManager* manager = application.getLayoutManager();
    std::string out = fmt::format("layouts landscape={}\n", manager != nullptr && manager->isLandscape() ? 1 : 0);
    if (manager == nullptr)
        return out;
    for (const auto& [name, entry] : manager->getLoaded())
        out += fmt::format("  {} uses={} class={}\n", name, entry.uses, dumpClassName(*entry.layout));
    return out;
}

std::string dumpScreenSections(Application& application)
{
    const ChangeWidgetController& switcher = application.getLayoutSwitcher();
    std::string out;
    // The previous screen goes first because the sections follow the drawing order.
    screen_dump_detail::appendScreen(application, switcher.getPreviousName(), out);
    screen_dump_detail::appendScreen(application, switcher.getCurrentName(), out);
    return out;
}

std::string dumpBoardSection(Application& application)
{
    // Searches depth first, testing a widget before its children, and the first match ends the
    // search. It is a std::function captured by reference because it has to call itself; null
    // children are skipped.
    std::function<const ZuzavErur*(const Widget&)> find = [&find](const Widget& widget) -> const ZuzavErur* {
        if (auto* game = dynamic_cast<const ZuzavErur*>(&widget))
            return game;
        for (const Widget* child : widget.getChildren())
            if (const ZuzavErur* game = child != nullptr ? find(*child) : nullptr)
                return game;
        return nullptr;
    };
    const Layout* current = application.getCurrentLayout();
    const ZuzavErur* game = current != nullptr ? find(*current) : nullptr;
    std::string out;
    if (game != nullptr)
        game->dumpBoard(out);
    return out;
}

// The count in the header is the number of lines that follow, so a reader knows where the section
// ends.
std::string dumpHostSection()
{
    std::vector<std::string> lines = HostOverlay::instance().dumpLines();
    std::string out = fmt::format("host items={}\n", lines.size());
    for (const std::string& line : lines)
        out += "  " + line + "\n";
    return out;
}
