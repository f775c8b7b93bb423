#pragma once

#include <string>
#include <vector>

class ElementImage;
class TiXmlElement;
class Widget;

// Makes the pictures of a teaser row from the "elements" CSV text of its
// element: the first line's cells name the elements, the longest line gives
// the count. Each picture is owned by `parent` and added with z 0.
class TeaserElementPictures {
public:
    static std::vector<ElementImage*> make(const TiXmlElement* element, Widget* parent);
    // The widest and tallest element border (0 without pictures).
    static float borderWidth();
    static float borderHeight();
};
