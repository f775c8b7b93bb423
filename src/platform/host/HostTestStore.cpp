/*
 * Answers the game's store requests locally, through a queue that update empties. startPayment
 * notes the payment in open_ and puts up a window; when that closes, windowClosed picks an outcome
 * and applyOutcome changes the ledger, writes it and queues the answer. A deferred payment reaches
 * applyOutcome a second time from answerDeferred, once the outcomes file settles it. The ledger is
 * what finish, resumeRecorded and restore work from, and it is loaded in the constructor. The
 * handlers are called from update and nowhere else, so a caller that stops calling it gets no
 * answers.
 */
#include "platform/host/HostTestStore.h"

#include "core/StringUtils.h"
#include "core/Trace.h"
#include "core/XmlUtils.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostRandom.h"
#include "platform/host/HostTestStoreWindow.h"
#include "platform/host/HostTexts.h"

#include <algorithm>
#include <sstream>
#include <tinyxml.h>

namespace {

// Counted separately for the catalogue's products and the ledger's payments: 1000 entries are
// accepted, one more makes the reader return false for the whole text.
constexpr size_t kTestStoreListLimit = 1000;

// Reads a regular file of at most the limit; the reason when it is not read.
// A refused file of the documents folder is moved aside and logged by the read.
HostFiles::ReadResult readBounded(const std::string& path, std::string& text, std::string& why)
{
    // The reason is filled in for every result but Read, because the callers build their log lines
    // from it ("is " + "missing").
    const HostFiles::ReadResult result = HostFiles::read(path, text, HostTestStore::kFileLimit, &why);
    if (result == HostFiles::ReadResult::Missing)
        why = "missing";
    else if (why.empty() && result != HostFiles::ReadResult::Read)
        why = "unreadable";
    return result;
}

// TinyXML gives a null pointer for an attribute that is not there, and a std::string must not be
// built from null. An absent attribute and an empty one therefore look the same to the readers
// below.
std::string attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value != nullptr ? value : "";
}

} // namespace

// An empty documents folder leaves both paths empty: the ledger then lives in memory only, no
// outcomes file is looked for and no writes are registered. The ledger is loaded before the
// registration, so a registered write has the earlier payments in it. The catalogue is left until
// a product is first needed.
HostTestStore::HostTestStore(const std::string& documentsFolder, const std::string& cataloguePath,
                             std::function<std::string()> prefix)
    : documentsFolder_(documentsFolder), cataloguePath_(cataloguePath), prefix_(std::move(prefix)),
      alive_(std::make_shared<bool>(true))
{
    if (!documentsFolder_.empty()) {
        ledgerPath_ = documentsFolder_ + "/host/test_store.xml";
        outcomesPath_ = documentsFolder_ + "/host/test_store.txt";
    }
    loadLedger();
    if (!ledgerPath_.empty())
        writes_ = WriteRegistry::add("test store", {[this](bool ending) {
                                                        if (ledgerRetry_.writeAgain(ending))
                                                            saveLedger();
                                                    },
                                                    [this] { saveLedger(); }});
}

HostTestStore::~HostTestStore()
{
    // The registered writes capture this, so they are withdrawn before any member goes. Queued
    // answers and window callbacks hold only a weak pointer to alive_, which no longer locks once
    // the store is destroyed; a window closing later then does nothing.
    writes_.reset();
    *alive_ = false;
}

// ------------------------------------------------------------------ files

bool HostTestStore::parseCatalogue(const std::string& xml, std::vector<Item>& out)
{
    // The output is emptied first, but a false return can leave some products in it (1000 of them
    // when the list is too long), so the caller has to clear it.
    out.clear();
    // Checked here as well as in readBounded, since this reader is public and can be given text
    // from elsewhere. Exactly kFileLimit bytes (1 << 20, or 1048576) still pass.
    if (xml.size() > kFileLimit)
        return false;
    TiXmlDocument document;
    if (!xmlParseDocument(document, xml, "store/test_store.xml"))
        return false;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* product = root->FirstChildElement("Product"); product != nullptr;
         product = product->NextSiblingElement("Product")) {
        Item item;
        item.key = attribute(product, "key");
        item.id = attribute(product, "id");
        // A product with neither key nor exact id could not be asked for, so it is skipped without
        // failing the rest, and it does not count towards the limit.
        if (item.key.empty() && item.id.empty())
            continue;
        item.title = attribute(product, "title");
        item.titleKey = attribute(product, "title_key");
        // Only "0" makes a product non-consumable; a missing attribute or any other text leaves it
        // consumable, and restore will not return it.
        item.consumable = attribute(product, "consumable") != "0";
        for (const TiXmlElement* price = product->FirstChildElement("Price"); price != nullptr;
             price = price->NextSiblingElement("Price")) {
            const char* text = price->GetText();
            // Upper case here matches the upper-casing in priceOf, so region="de" is found for a
            // device region of "DE". A Price without a region is the fallback, and of two for the
            // same region the later one counts.
            std::string region = toUpper(attribute(price, "region"));
            if (region.empty())
                item.price = text != nullptr ? text : "";
            else
                item.regionPrices[region] = text != nullptr ? text : "";
        }
        if (out.size() >= kTestStoreListLimit)
            return false;
        out.push_back(item);
    }
    return true;
}

// Reads one "key kind rest" per line. Blank lines, lines starting with # and unknown kinds are
// passed over, so a typing mistake costs its own line only; the result is false just for a text
// over the size limit. A later line for the same key replaces the earlier one.
bool HostTestStore::parseOutcomes(const std::string& text, Outcomes& out)
{
    out = Outcomes();
    if (text.size() > kFileLimit)
        return false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline leaves the carriage return of a Windows line end, which would otherwise end up
        // in the text of a "fail" line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string key;
        std::string kind;
        if (!(words >> key) || key[0] == '#' || !(words >> kind))
            continue;
        std::string rest;
        // The rest of the line keeps its inner spaces and loses the leading ones: "gems fail  Card
        // declined" gives key "gems", kind "fail" and text "Card declined".
        std::getline(words, rest);
        size_t start = rest.find_first_not_of(" \t");
        rest = start == std::string::npos ? std::string() : rest.substr(start);
        // The three switches are matched by key and kind together. "restore fail" sets the switch,
        // whereas "restore approve" matches none of them and becomes the outcome of a product
        // called "restore".
        if (key == "products" && (kind == "ok" || kind == "fail")) {
            out.productsOk = kind == "ok";
        } else if (key == "restore" && (kind == "ok" || kind == "fail")) {
            out.restoreOk = kind == "ok";
        } else if (key == "payments" && (kind == "on" || kind == "off")) {
            out.paymentsOn = kind == "on";
        } else if (kind == "ask" || kind == "approve" || kind == "cancel" || kind == "fail" || kind == "defer") {
            Outcome outcome{kind, kind == "fail" ? rest : std::string()};
            if (key == "*") {
                out.every = outcome;
                out.hasEvery = true;
            } else {
                out.byKey[key] = outcome;
            }
        }
    }
    return true;
}

// Stricter than the catalogue reader: one payment without id or product, or with an unknown state,
// rejects the whole ledger. loadLedger then keeps the file's text aside instead of carrying on
// with part of the purchases. An empty receipt is accepted, as a deferred payment has none yet.
bool HostTestStore::parseLedger(const std::string& xml, std::vector<LedgerEntry>& out)
{
    out.clear();
    if (xml.size() > kFileLimit)
        return false;
    TiXmlDocument document;
    if (!xmlParseDocument(document, xml, "host/test_store.xml"))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (std::string(root->Value()) != "ledger")
        return false;
    for (const TiXmlElement* item = root->FirstChildElement("payment"); item != nullptr;
         item = item->NextSiblingElement("payment")) {
        LedgerEntry entry;
        entry.payment = attribute(item, "id");
        entry.receipt = attribute(item, "receipt");
        entry.product = attribute(item, "product");
        entry.state = attribute(item, "state");
        // A missing or unreadable time becomes 0 and does not reject the entry.
        entry.time = std::strtoll(attribute(item, "time").c_str(), nullptr, 10);
        if (entry.payment.empty() || entry.product.empty() ||
            (entry.state != "deferred" && entry.state != "purchased" && entry.state != "finished"))
            return false;
        if (out.size() >= kTestStoreListLimit)
            return false;
        out.push_back(entry);
    }
    return true;
}

std::string HostTestStore::serializeLedger(const std::vector<LedgerEntry>& entries)
{
    TiXmlDocument document;
    // LinkEndChild hands the element to its parent, and the document deletes the whole tree at the
    // end, so nothing here is deleted by hand.
    auto* root = new TiXmlElement("ledger");
    document.LinkEndChild(root);
    for (const LedgerEntry& entry : entries) {
        auto* item = new TiXmlElement("payment");
        item->SetAttribute("id", entry.payment);
        item->SetAttribute("receipt", entry.receipt);
        item->SetAttribute("product", entry.product);
        item->SetAttribute("state", entry.state);
        item->SetAttribute("time", std::to_string(entry.time));
        root->LinkEndChild(item);
    }
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    document.Accept(&printer);
    return printer.Str();
}

void HostTestStore::loadCatalogue()
{
    if (catalogueLoaded_)
        return;
    // Set before the reading, so a catalogue that fails is tried and logged once and stays empty
    // for this object's life. After this call catalogue_ does not change, which is why the Item
    // pointers from findItem stay valid.
    catalogueLoaded_ = true;
    idPrefix_ = prefix_ ? prefix_() : std::string();
    std::string text;
    std::string why;
    const HostFiles::ReadResult read = readBounded(cataloguePath_, text, why);
    if (read != HostFiles::ReadResult::Read || !parseCatalogue(text, catalogue_)) {
        catalogue_.clear();
        // A sentence whatever the reason: "is missing", "is a folder, not
        // a regular file", "cannot be read: Too many open files".
        const bool failed = read == HostFiles::ReadResult::Failed || read == HostFiles::ReadResult::Unavailable;
        const std::string state = read == HostFiles::ReadResult::Read ? "is not a product catalogue"
                                  : failed                            ? "cannot be read: " + why
                                                                      : "is " + why;
        HostLog::line("test store: the catalogue store/test_store.xml " + state + "; no products");
    }
}

// Leaves ledger_ either fully read or empty. A missing file is the normal first run and logs
// nothing; a damaged one is set aside before any saveLedger can replace it.
void HostTestStore::loadLedger()
{
    if (ledgerPath_.empty())
        return;
    std::string text;
    std::string why;
    const HostFiles::ReadResult read = readBounded(ledgerPath_, text, why);
    if (read == HostFiles::ReadResult::Read && parseLedger(text, ledger_))
        return;
    ledger_.clear();
    // A folder, a FIFO, an oversized file or one that cannot be read, of the
    // documents folder, was moved aside as it is (and logged) by the read.
    if (read == HostFiles::ReadResult::Missing)
        return;
    if (read != HostFiles::ReadResult::Read) {
        if (read != HostFiles::ReadResult::Unavailable && HostFiles::exists(ledgerPath_))
            HostLog::line("test store: host/test_store.xml " +
                          (read == HostFiles::ReadResult::Refused ? "is " + why : "cannot be read (" + why + ")") +
                          "; starting with no payments");
        return;
    }
    // Damaged: its text kept aside, owner-only like the ledger, so that the
    // next write loses nothing.
    HostFiles::keepUnreadable("test store", ledgerPath_, text, "starting with no payments");
}

bool HostTestStore::saveLedger()
{
    // Without a documents folder there is nothing to write, and that counts as success; otherwise
    // applyOutcome would refuse every approval.
    if (ledgerPath_.empty())
        return true;
    std::string error;
    const bool written = HostFiles::makeFolders(documentsFolder_ + "/host", 0700) &&
                         HostFiles::writeAtomic(ledgerPath_, serializeLedger(ledger_), &error, 0600);
    // Failures and successes are both recorded: a failure makes writeAgain ask for another try
    // after a pause, and a success ends that.
    ledgerRetry_.record(ledgerPath_, written, error);
    return written;
}

// Replaces outcomes_ as a whole, so a line removed from the file stops counting at the next read,
// and a missing file brings back the defaults. A file that is there but cannot be used leaves the
// former outcomes in force.
void HostTestStore::readOutcomes()
{
    Outcomes read;
    std::string text;
    std::string why;
    std::string problem;
    const HostFiles::ReadResult result =
        outcomesPath_.empty() ? HostFiles::ReadResult::Missing : readBounded(outcomesPath_, text, why);
    if (result == HostFiles::ReadResult::Missing) {
        // No file: every payment asks.
    } else if (result != HostFiles::ReadResult::Read || !parseOutcomes(text, read)) {
        // One moved aside by the read was logged there.
        if (result == HostFiles::ReadResult::Read)
            problem = "is no list of outcomes";
        else if (HostFiles::exists(outcomesPath_))
            problem = result == HostFiles::ReadResult::Refused ? "is " + why : "cannot be read (" + why + ")";
        read = outcomes_;
    }
    // The file is read again every second, so a problem is logged when it first appears or
    // changes, not at each read. A good read empties outcomesProblem_, and the same problem is
    // then logged again if it returns.
    if (problem != outcomesProblem_ && !problem.empty())
        HostLog::line("test store: host/test_store.txt " + problem + "; the outcomes stay as they were");
    outcomesProblem_ = problem;
    outcomes_ = read;
}

// ------------------------------------------------------------------ lookups

std::string HostTestStore::storeIdOf(const Item& item) const
{
    // An exact id wins over the prefix: prefix "com.example." and key "gems" give
    // "com.example.gems" only when the id is empty. idPrefix_ is filled by loadCatalogue, which
    // must have run before this is called.
    return item.id.empty() ? idPrefix_ + item.key : item.id;
}

// Loads the catalogue on first use. If two products come to the same store id, the first in the
// file is taken; null means the id is not for sale.
const HostTestStore::Item* HostTestStore::findItem(const std::string& storeId)
{
    loadCatalogue();
    for (const Item& item : catalogue_)
        if (storeIdOf(item) == storeId)
            return &item;
    return nullptr;
}

std::string HostTestStore::priceOf(const Item& item) const
{
    auto regional = item.regionPrices.find(toUpper(HostLocale::region()));
    return regional != item.regionPrices.end() ? regional->second : item.price;
}

// The product key is tried first, then the store id, then the "*" line, and last the default
// "ask". With "gems approve" and "* cancel", gems is approved and every other product is
// cancelled.
HostTestStore::Outcome HostTestStore::outcomeFor(const std::string& key, const std::string& storeId) const
{
    auto found = outcomes_.byKey.find(key);
    if (found == outcomes_.byKey.end())
        found = outcomes_.byKey.find(storeId);
    if (found != outcomes_.byKey.end())
        return found->second;
    return outcomes_.hasEvery ? outcomes_.every : Outcome();
}

// The pointer is into ledger_, so it holds only until an entry is added or erased.
HostTestStore::LedgerEntry* HostTestStore::ledgerEntry(const std::string& payment)
{
    for (LedgerEntry& entry : ledger_)
        if (entry.payment == payment)
            return &entry;
    return nullptr;
}

bool HostTestStore::eraseLedgerEntry(const std::string& payment)
{
    auto entry = std::find_if(ledger_.begin(), ledger_.end(),
                              [&payment](const LedgerEntry& e) { return e.payment == payment; });
    if (entry == ledger_.end())
        return false;
    ledger_.erase(entry);
    return true;
}

// ------------------------------------------------------------------ the store's operations

void HostTestStore::requestProducts(const std::vector<std::string>& ids, ProductsHandler handler)
{
    Trace::write("device", "store products " + std::to_string(ids.size()));
    std::weak_ptr<bool> alive = alive_;
    // Products and outcomes are looked up when the answer runs, not when it is asked for, so a
    // change to the outcomes file read in the same step already counts. Ids the catalogue does not
    // have are left out, and the products come in catalogue order, whatever the order of ids.
    answers_.push_back([this, alive, ids, handler] {
        if (!alive.lock())
            return;
        loadCatalogue();
        if (!outcomes_.productsOk) {
            HostLog::line("test store: products refused (host/test_store.txt)");
            handler(false, {});
            return;
        }
        std::vector<Product> products;
        for (const Item& item : catalogue_) {
            std::string id = storeIdOf(item);
            if (std::find(ids.begin(), ids.end(), id) != ids.end())
                products.push_back(Product{id, priceOf(item), item.title});
        }
        handler(true, products);
    });
}

std::string HostTestStore::startPayment(const std::string& product)
{
    // A payment can start before the first update, when the outcomes have not been read yet.
    // nextOutcomesRead_ stays 0, so that update still does its own read.
    if (nextOutcomesRead_ == 0)
        readOutcomes();
    const Item* item = findItem(product);
    if (item == nullptr || !outcomes_.paymentsOn)
        return std::string();
    std::string id = HostRandom::uuid();
    if (id.empty())
        return std::string();
    Trace::write("device", "store payment " + product);
    // Noted before the window is pushed, since windowClosed ignores a payment it does not find
    // here. The ledger gets nothing until the window closes, so a run that ends with the window up
    // leaves no trace of the payment.
    open_[id] = Open{product, item->key};
    Outcome outcome = outcomeFor(item->key, product);
    std::weak_ptr<bool> alive = alive_;
    // The window is told only whether an outcome is preset; which one is looked up again in
    // windowClosed, so the file as last read at closing decides.
    HostOverlay::instance().push(std::make_unique<HostTestStoreWindow>(
        product, HostTexts::localised(item->titleKey, item->title), priceOf(*item), outcome.kind != "ask",
        [this, alive, id](HostTestStoreWindow::Choice choice) {
            if (alive.lock())
                windowClosed(id, static_cast<int>(choice));
        }));
    return id;
}

void HostTestStore::windowClosed(const std::string& payment, int choice)
{
    auto found = open_.find(payment);
    if (found == open_.end())
        return;
    // Copied before the erase, which makes found invalid. With the entry gone, a second close of
    // the same payment does nothing.
    Open open = found->second;
    open_.erase(found);
    Outcome outcome;
    switch (static_cast<HostTestStoreWindow::Choice>(choice)) {
    case HostTestStoreWindow::Choice::Buy:
        outcome.kind = "approve";
        break;
    case HostTestStoreWindow::Choice::Cancel:
        outcome.kind = "cancel";
        break;
    case HostTestStoreWindow::Choice::Preset:
        outcome = outcomeFor(open.key, open.product);
        // The file changed back to asking while the window closed: a cancel.
        if (outcome.kind == "ask")
            outcome.kind = "cancel";
        break;
    }
    applyOutcome(payment, open.product, outcome, std::string());
}

// Settles a payment from its window, which has no ledger entry yet, or a deferred one, which has.
// Approval adds or updates the entry, deferral adds it, and cancelling or failing removes it. An
// empty receipt means a new one is made for an approval.
void HostTestStore::applyOutcome(const std::string& payment, const std::string& product, const Outcome& outcome,
                                 const std::string& receipt)
{
    Payment answer;
    answer.payment = payment;
    answer.product = product;
    if (outcome.kind == "approve") {
        answer.state = "purchased";
        answer.receipt = receipt.empty() ? "TEST-" + HostRandom::uuid() : receipt;
        LedgerEntry* entry = ledgerEntry(payment);
        if (entry == nullptr) {
            ledger_.push_back(LedgerEntry{payment, answer.receipt, product, "purchased", HostClock::wallSeconds()});
        } else {
            entry->receipt = answer.receipt;
            entry->state = "purchased";
            entry->time = HostClock::wallSeconds();
        }
        // Written before the answer leaves: a kill after this answers it again.
        // A payment that cannot be recorded is refused: goods answered
        // without a record would be lost to a kill before the game saves them.
        if (!saveLedger()) {
            // Taken out of memory too: a later write of the ledger would otherwise record as
            // purchased what the game was told had failed.
            eraseLedgerEntry(payment);
            answer.state = "failed";
            answer.receipt.clear();
            answer.error = "Test store: the payment could not be recorded";
        }
    } else if (outcome.kind == "defer") {
        // Already deferred and already told, so neither a second entry nor a second answer is
        // made.
        if (ledgerEntry(payment) != nullptr)
            return;
        ledger_.push_back(LedgerEntry{payment, std::string(), product, "deferred", HostClock::wallSeconds()});
        saveLedger();
        // Told once, when the window closes: the game stops waiting.
        answer.state = "deferred";
    } else {
        // A payment cancelled or failed in its window was never in the ledger, so only a deferred
        // one causes a write here.
        if (eraseLedgerEntry(payment))
            saveLedger();
        answer.state = outcome.kind == "fail" ? "failed" : "cancelled";
        answer.error = outcome.kind == "fail" ? (outcome.text.empty() ? "Test store: payment failed" : outcome.text)
                                              : std::string();
    }
    queueAnswer(answer);
}

void HostTestStore::queueAnswer(const Payment& payment)
{
    std::weak_ptr<bool> alive = alive_;
    // The handler is looked up when the answer runs, so one set after the queueing still gets it.
    // With no handler set the answer is dropped, though a purchase stays in the ledger as
    // "purchased" for the next run.
    answers_.push_back([this, alive, payment] {
        if (!alive.lock())
            return;
        Trace::write("device", "store payment " + payment.product + " " + payment.state);
        if (paymentHandler_)
            paymentHandler_(payment);
    });
}

void HostTestStore::finish(const std::string& payment)
{
    LedgerEntry* entry = ledgerEntry(payment);
    if (entry == nullptr)
        return;
    // The entry is marked, not erased: resumeRecorded passes over it from now on, while restore
    // still finds it. Failed and cancelled payments have no entry, so finishing them ends at the
    // check above.
    entry->state = "finished";
    saveLedger();
    Trace::write("device", "store finish");
}

void HostTestStore::resumeRecorded()
{
    // Works once per run, so calling it again does not answer the same purchases twice. Deferred
    // payments are left to answerDeferred, and finished ones need no answer.
    if (resumed_)
        return;
    resumed_ = true;
    for (const LedgerEntry& entry : ledger_)
        if (entry.state == "purchased")
            queueAnswer(Payment{entry.payment, entry.product, "purchased", entry.receipt, std::string()});
}

void HostTestStore::restore(RestoreHandler handler)
{
    Trace::write("device", "store restore");
    std::weak_ptr<bool> alive = alive_;
    answers_.push_back([this, alive, handler] {
        if (!alive.lock())
            return;
        if (!outcomes_.restoreOk) {
            handler(false, {}, "Test store: restore refused");
            return;
        }
        std::vector<Restored> restored;
        // Purchased and finished payments both count. With A deferred, B a purchased consumable
        // and C a finished non-consumable, only C is returned. A product no longer in the
        // catalogue is left out, since nothing tells whether it was consumable.
        for (const LedgerEntry& entry : ledger_) {
            if (entry.state == "deferred")
                continue;
            const Item* item = findItem(entry.product);
            if (item != nullptr && !item->consumable)
                restored.push_back(Restored{entry.product, entry.receipt});
        }
        handler(true, restored, std::string());
    });
}

void HostTestStore::answerDeferred()
{
    // Collected first, because applyOutcome may erase entries from ledger_, which would break a
    // loop running over it.
    std::vector<std::pair<std::string, std::string>> deferred;
    for (const LedgerEntry& entry : ledger_)
        if (entry.state == "deferred")
            deferred.emplace_back(entry.payment, entry.product);
    for (const auto& [payment, product] : deferred) {
        const Item* item = findItem(product);
        // A product gone from the catalogue has no key, so its store id stands in for both lookups
        // and the payment can still be settled by that id or by "*".
        Outcome outcome = outcomeFor(item != nullptr ? item->key : product, product);
        // "ask" and "defer" leave the payment waiting; no window is opened for it again. When its
        // line changes from "defer" to "approve", the next read settles it under its first payment
        // id.
        if (outcome.kind == "approve" || outcome.kind == "cancel" || outcome.kind == "fail")
            applyOutcome(payment, product, outcome, std::string());
    }
}

void HostTestStore::update(uint64_t nowMicros)
{
    if (ledgerRetry_.writeAgain())
        saveLedger();
    // 0 means not read yet, so the first step always reads. A read at 5000000 sets the next one
    // for 6000000 or the first step after it.
    if (nextOutcomesRead_ == 0 || nowMicros >= nextOutcomesRead_) {
        readOutcomes();
        nextOutcomesRead_ = nowMicros + kOutcomesPollMicros;
        // Comes after the read, to use the new outcomes, and before the swap, so that the answers
        // it queues leave in this same step.
        answerDeferred();
    }
    // Answers queued while these run wait for the next step.
    std::vector<std::function<void()>> due;
    // A handler may start or restore something and so add to answers_ while the loop runs;
    // swapping the list out keeps the loop's iterators valid.
    due.swap(answers_);
    for (auto& answer : due)
        answer();
}
