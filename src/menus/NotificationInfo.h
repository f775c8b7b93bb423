#pragma once

#include "core/ISerializable.h"
#include "core/Trackable.h"
#include "model/TimeHolder.h"

#include <initializer_list>
#include <string>

class TiXmlElement;

// One entry of the in-game notification log: a message key, an icon, what a
// click on it runs (command, parameter, handler), whether its pop-up was shown,
// and when it was made (the program's clock, wall-clock seconds). The click
// parameter's name in the layouts dictionary, when it has one, is what the log
// file keeps in its place. Saved as one element named by `getTagName`.
class NotificationInfo : public TimeHolder, public ISerializable, public virtual Trackable {
public:
    // Every text empty, not shown, stamped now: what the log file's reader
    // fills by `load`.
    NotificationInfo();
    NotificationInfo(std::string messageKey, std::string icon, std::string clickCmd, std::string clickParam,
                     std::string clickHandler);
    // Every value, the time and the shown flag included; a copy of a kind
    // that fills values into its text is a plain notification.
    NotificationInfo(const NotificationInfo& other);
    NotificationInfo& operator=(const NotificationInfo& other);
    ~NotificationInfo() override;

    // The localised message (the key itself without a string table).
    virtual std::string getText() const;
    // Appends the entry's element to `node`.
    bool save(TiXmlNode* node) override;
    // Reads the entry from its element; a missing part is empty (not shown,
    // stamped now).
    bool load(const TiXmlElement* element) override;
    // "Notification"; each kind has its own.
    virtual std::string getTagName() const;

    const std::string& getMessageKey() const { return messageKey_; }
    const std::string& getIcon() const { return icon_; }
    const std::string& getClickCmd() const { return clickCmd_; }
    const std::string& getClickParam() const { return clickParam_; }
    const std::string& getClickParamKey() const { return clickParamKey_; }
    const std::string& getClickHandler() const { return clickHandler_; }
    bool hasClickCmd() const { return !clickCmd_.empty(); }
    bool isShown() const { return shown_; }
    void setShown(bool shown) { shown_ = shown; }
    // A saved click parameter: a dictionary key stands for its value (and is
    // kept as the key); any other text is the parameter itself. An empty text
    // changes nothing.
    void readClickParam(const std::string& saved);

protected:
    // The text of a key in the current language; the key without a table.
    static std::string localized(const std::string& key);
    // The localised message with the localised values put into it; a message
    // that does not fit them shows as it stands.
    std::string formatWithValues(std::initializer_list<const std::string*> values) const;
    // Appends "Val1", "Val2", ... holding the values, empty ones included.
    static void saveValues(TiXmlElement* element, std::initializer_list<const std::string*> values);
    // Reads "Val1", "Val2", ... into the values (empty when missing).
    static void loadValues(const TiXmlElement* element, std::initializer_list<std::string*> values);
    // The element of the entry's kind appended to `node`, with every value
    // the kind put in first; null for a null node.
    TiXmlElement* saveFields(TiXmlNode* node, std::initializer_list<const std::string*> values);
    void loadFields(const TiXmlElement* element, std::initializer_list<std::string*> values);

private:
    std::string messageKey_;
    std::string icon_;
    std::string clickCmd_;
    std::string clickParam_;
    std::string clickParamKey_;
    std::string clickHandler_;
    bool shown_ = false;
};
