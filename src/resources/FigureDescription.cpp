/*
 * Turns the "Background" section of a sheet description into pixel rectangles grouped by sheet
 * path and layer name. Cell positions are read as numbers and multiplied by the one cell size
 * shared by all layers. Colours go to a separate map keyed by layer name alone, so for a name used
 * in two sheets the later valid colour wins.
 */
#include "resources/FigureDescription.h"

#include "addons/ofxXmlSettings.h"
#include "core/StringUtils.h"
#include "core/XmlUtils.h"

#include <cmath>
#include <cstdlib>

namespace figure_description_detail {

// A cell column or row: the number cut toward zero, 0 when missing or not a number.
int cell(const TiXmlElement* layer, const char* name)
{
    const char* text = layer->Attribute(name);
    if (text == nullptr)
        return 0;
    const double value = std::strtod(text, nullptr);
    if (!std::isfinite(value))
        return 0;
    // Converting a double outside the int range is undefined, so large values are clamped first:
    // "1e12" gives 2147483647, while "3.9" simply becomes 3.
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483647.0)
        return -2147483647;
    return static_cast<int>(value);
}

} // namespace figure_description_detail

FigureDescription readFigureDescription(ofxXmlSettings& xml, FigureColours* colours)
{
    namespace d = figure_description_detail;
    FigureDescription description;
    if (!xml.tagExists("Background") || !xml.pushTag("Background"))
        return description;

    if (xml.tagExists("Size")) {
        const int cellWidth = xml.getAttribute("Size", "width", 0);
        const int cellHeight = xml.getAttribute("Size", "height", 0);
        const TiXmlElement* background = xml.getCurrentElement();
        for (const TiXmlElement* layer = background->FirstChildElement("Layer"); layer != nullptr;
             layer = layer->NextSiblingElement("Layer")) {
            const std::string name = xmlAttrString(layer, "name", "");
            // A repeated path and name reuses the same entry, so the last such layer sets its
            // rectangle and addition.
            FigureLayer& entry = description[xmlAttrString(layer, "path", "")][name];
            // With 64 by 32 cells, x 2 and y 1 give a rectangle at (128, 32).
            entry.rect.set(static_cast<float>(d::cell(layer, "x")) * static_cast<float>(cellWidth),
                           static_cast<float>(d::cell(layer, "y")) * static_cast<float>(cellHeight),
                           static_cast<float>(cellWidth), static_cast<float>(cellHeight));
            entry.addition = xmlAttrString(layer, "addition", "");
            if (colours == nullptr)
                continue;
            const std::string colour = xmlAttrString(layer, "bgcolor", "");
            bool ok = false;
            const unsigned long value = colour.empty() ? 0 : parseHex(colour, ok);
            // A missing, unparsable or over-long colour leaves the map untouched, including a
            // colour stored earlier for that name.
            if (ok && value <= 0xFFFFFFFFul)
                (*colours)[name] = static_cast<uint32_t>(value);
        }
    }
    xml.popTag();
    return description;
}
