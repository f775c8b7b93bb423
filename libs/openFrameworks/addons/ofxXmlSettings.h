#pragma once

#include <string>
#include <vector>

#include <tinyxml.h>

// XML settings: a document read from a text, walked with ":" tag paths relative
// to the current element. "a:b" is the first "a", then its "b" children; `which`
// picks among the elements matched by the last name of a path. pushTag makes a
// matched element current, popTag returns to the one before.
class ofxXmlSettings {
public:
    ofxXmlSettings() = default;
    ofxXmlSettings(const ofxXmlSettings&) = delete;
    ofxXmlSettings& operator=(const ofxXmlSettings&) = delete;

    // Replaces the document with `text` read through the bounded XML reader and
    // returns to the top level. False (an empty document) when it has no root.
    bool loadFromBuffer(const std::string& text);
    // An empty document at the top level.
    void clear();

    bool tagExists(const std::string& tag, int which = 0) const;
    // The elements matched by the path's last name.
    int getNumTags(const std::string& tag) const;
    // Makes the matched element current; false (nothing changes) when it is missing.
    bool pushTag(const std::string& tag, int which = 0);
    // Returns to the previous element; gives the new push level.
    int popTag();
    int getPushLevel() const { return static_cast<int>(stack_.size()); }

    // The text of the matched element read as a number from its start, or as it
    // is; the default when the element or its text is missing.
    int getValue(const std::string& tag, int def, int which = 0) const;
    double getValue(const std::string& tag, double def, int which = 0) const;
    std::string getValue(const std::string& tag, const std::string& def, int which = 0) const;

    // An attribute of the matched element; the default when either is missing.
    int getAttribute(const std::string& tag, const std::string& attribute, int def, int which = 0) const;
    double getAttribute(const std::string& tag, const std::string& attribute, double def, int which = 0) const;
    std::string getAttribute(const std::string& tag, const std::string& attribute, const std::string& def,
                             int which = 0) const;

    TiXmlDocument& getDocument() { return document_; }
    // The current element; the document itself at the top level.
    TiXmlNode* getCurrentNode() { return stack_.empty() ? static_cast<TiXmlNode*>(&document_) : stack_.back(); }
    // The current element; null at the top level.
    TiXmlElement* getCurrentElement() { return stack_.empty() ? nullptr : stack_.back(); }

private:
    const TiXmlNode* currentNode() const
    {
        return stack_.empty() ? static_cast<const TiXmlNode*>(&document_) : stack_.back();
    }
    // The parent of the path's last name (first matches all the way), or null.
    const TiXmlNode* findParent(const std::vector<std::string>& names) const;
    const TiXmlElement* find(const std::string& tag, int which) const;
    const char* findText(const std::string& tag, int which) const;
    const char* findAttribute(const std::string& tag, const std::string& attribute, int which) const;

    TiXmlDocument document_;
    std::vector<TiXmlElement*> stack_;
};
