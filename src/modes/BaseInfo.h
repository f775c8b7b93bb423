#pragma once

#include <string>

class TiXmlElement;

// The common part of the artifact records: an id and the text keys of a name
// and a description.
class BaseInfo {
public:
    BaseInfo() = default;
    BaseInfo(std::string id, std::string name, std::string desc)
        : id_(std::move(id)), name_(std::move(name)), desc_(std::move(desc))
    {
    }
    // Reads the attribute "id" and the texts of the children "Name" and "Desc".
    explicit BaseInfo(const TiXmlElement* element);
    virtual ~BaseInfo() = default;

    // Writes the record's state into `element`; nothing here.
    virtual void save(TiXmlElement* element) const;
    // Reads the record's state from `element`; nothing here.
    virtual void load(const TiXmlElement* element);

    const std::string& getId() const { return id_; }
    const std::string& getName() const { return name_; }
    const std::string& getDesc() const { return desc_; }

private:
    std::string id_;
    std::string name_;
    std::string desc_;
};
