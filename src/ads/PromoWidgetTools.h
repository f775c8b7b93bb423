#pragma once

#include <string>

class JImage;
class Label;
class PromoFile;
class Widget;
struct PromoSlotItem;

// What the promotion widgets share: their named children, the item's picture
// from the documents folder, and the click (the link opened, then counted).
class PromoWidgetTools {
public:
    // The descendant of that name when it is of the class; else null.
    static JImage* findImage(Widget* root, const std::string& name);
    static Label* findLabel(Widget* root, const std::string& name);
    // Shows the file's picture; false (image left alone) when it does not load.
    static bool showPicture(JImage* image, const PromoFile* file);
    // The item's link opened and the click event sent; nothing without an item.
    static void click(const PromoSlotItem* item, const std::string& event);
    // The item's "shown" statistics.
    static void sendShown(const PromoSlotItem* item, const std::string& event);
    // " item=ID" or " item=-".
    static std::string itemText(const PromoSlotItem* item);
};
