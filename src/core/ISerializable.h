#pragma once

class TiXmlElement;
class TiXmlNode;

// Something that saves itself into an XML node and loads itself from an element.
class ISerializable {
public:
    virtual ~ISerializable() = default;
    // Appends this object's XML to `node`; returns whether it did.
    virtual bool save(TiXmlNode* node) = 0;
    // Reads this object from `element`; returns whether it found its data.
    virtual bool load(const TiXmlElement* element) = 0;
};
