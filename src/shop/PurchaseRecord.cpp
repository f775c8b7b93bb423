/*
 * Converts the purchase map to XML text and back. Both directions agree on the name, receipt and
 * status attributes; the map key is not written but rebuilt by purchaseKey on reading. The round
 * trip changes one status: Consuming comes back as Delivered.
 */
#include "shop/PurchaseRecord.h"

#include "core/XmlUtils.h"

#include <tinyxml.h>

namespace {

// A saved purchases file bigger than this is not read.
constexpr size_t kPurchasesFileLimit = 4 << 20;

} // namespace

// The underscore marks a key made from the name; purchases of one good without receipts share a
// single key.
std::string purchaseKey(const std::string& name, const std::string& receipt)
{
    return receipt.empty() ? "_" + name : receipt;
}

bool parsePurchases(const std::string& xml, PurchaseMap& purchases)
{
    purchases.clear();
    if (xml.size() > kPurchasesFileLimit)
        return false;
    TiXmlDocument document;
    if (!xmlParseDocument(document, xml, "purchases.xml"))
        return false;
    const TiXmlElement* root = document.FirstChildElement();
    // A document without a root element counts as an empty list, not as a failure.
    if (root == nullptr)
        return true;
    for (const TiXmlElement* item = root->FirstChildElement("Purchase"); item != nullptr;
         item = item->NextSiblingElement("Purchase")) {
        const char* name = item->Attribute("name");
        if (name == nullptr)
            continue;
        const char* receipt = item->Attribute("receipt");
        PurchaseRecord record;
        record.name = name;
        record.receipt = receipt != nullptr ? receipt : "";
        int status = 0;
        // A missing, non-numeric or out-of-range status becomes 0, so the cast below gets a value
        // from 0 to 4.
        if (item->QueryIntAttribute("status", &status) != TIXML_SUCCESS || status < 0 || status > 4)
            status = 0;
        record.status = static_cast<PurchaseStatus>(status);
        // emplace keeps the first record of a repeated key.
        purchases.emplace(purchaseKey(record.name, record.receipt), record);
    }
    return true;
}

std::string serializePurchases(const PurchaseMap& purchases)
{
    TiXmlDocument document;
    // LinkEndChild passes ownership to the parent node, which deletes its children.
    auto* root = new TiXmlElement("Purchases");
    document.LinkEndChild(root);
    for (const auto& entry : purchases) {
        const PurchaseRecord& record = entry.second;
        auto* item = new TiXmlElement("Purchase");
        item->SetAttribute("name", record.name);
        item->SetAttribute("receipt", record.receipt);
        int status = static_cast<int>(record.status);
        item->SetAttribute("status", status == static_cast<int>(PurchaseStatus::Consuming)
                                         ? static_cast<int>(PurchaseStatus::Delivered)
                                         : status);
        root->LinkEndChild(item);
    }
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    document.Accept(&printer);
    return printer.Str();
}
