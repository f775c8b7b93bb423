/*
 * Wires the panel's children at every appearance: the game field is looked up on the current
 * screen, or else under the panel's own root, and the index goes to the list only for a lexical
 * alphabet.
 */
#include "menus/LayoutAlphabetView.h"

#include "menus/AlphabetWidget.h"
#include "resources/AlphabetOrder.h"
#include "resources/Localization.h"
#include "screens/BaseGroupLandscapeGameWidget.h"
#include "ui/WidgetServices.h"

void LayoutAlphabetView::willAppear()
{
    Widget::willAppear();
    WidgetServices* services = WidgetServices::instance();
    Widget* screen = services != nullptr ? services->getCurrentScreen() : nullptr;
    if (screen == nullptr)
        return;
    auto* field = dynamic_cast<BaseGroupLandscapeGameWidget*>(screen->findChild("game", true));
    // A screen coming up is not the shown one yet: its own field then.
    if (field == nullptr && getRoot() != screen && getRoot() != this)
        field = dynamic_cast<BaseGroupLandscapeGameWidget*>(getRoot()->findChild("game", true));
    auto* list = dynamic_cast<AlphabetWidget*>(findChild("search", false));
    Widget* index = findChild("index", false);
    if (list == nullptr)
        return;
    // With no field found, the delegate the list already has stays in place.
    if (field != nullptr)
        list->setElementDelegate(field);
    if (index == nullptr)
        return;
    Localization* localization = Localization::instance();
    // Without a Localization the order counts as lexical, so the index is installed rather than
    // hidden.
    bool lexical = localization == nullptr || localization->getAlphabetOrder().isLexical();
    if (lexical)
        list->setIndexWidget(index);
    else
        index->setVisible(false);
}
