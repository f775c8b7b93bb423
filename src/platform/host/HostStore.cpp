/*
 * Buys, polls and restores products through an HTTP store service, while keeping every open
 * payment in host/store.xml until it is finished. A payment is recorded on disk before the service
 * hears of it, then asked about through `ask`, whose reply comes back to `answered`. Deferred and
 * unanswered payments are scheduled again, and `update` must be called regularly for those polls
 * to happen. Entries read from disk stay idle until `resumeRecorded` is called. All requests pass
 * through `exchange`, which drops late events through a shared alive flag.
 */
#include "platform/host/HostStore.h"

#include <algorithm>
#include <cstdlib>
#include <tinyxml.h>

#include "core/Json.h"
#include "core/StringUtils.h"
#include "core/Trace.h"
#include "core/XmlUtils.h"
#include "platform/host/HostCurl.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostLog.h"
#include "platform/host/HostRandom.h"
#include "platform/host/HttpTransfers.h"

namespace {

// 1 << 20 is 1,048,576 bytes. The reply limit is applied while data arrives and again by each
// answer parser.
constexpr size_t kStoreReplyLimit = 1 << 20;
constexpr size_t kStoreRecordLimit = 1 << 20;
constexpr size_t kStoreFieldLimit = 4096;
// Receipts get their own limit of 262,144 bytes, since the 4096 of ordinary fields would empty a
// longer one.
constexpr size_t kStoreReceiptLimit = 256 * 1024;
constexpr size_t kStoreListLimit = 1000;

// A text field of an answer: a string of bounded size, else empty.
std::string storeField(const JsonNode& node, const std::string& key, size_t limit = kStoreFieldLimit)
{
    JsonNode value = node.get(key);
    if (value.isNull() || value.type() != JSON_STRING)
        return std::string();
    std::string text = value.asString();
    // The limit is inclusive and nothing is cut: with the default, 4096 bytes are kept whole,
    // while 4097 give an empty string.
    return text.size() <= limit ? text : std::string();
}

// A store product id or payment UUID as this side accepts them: printable,
// no spaces, bounded.
bool storeIdentifier(const std::string& text)
{
    if (text.empty() || text.size() > 256)
        return false;
    // The quote, angle brackets and ampersand are excluded because `serializeRecords` writes
    // identifiers into XML attributes without escaping. The slash is excluded too, so a payment id
    // stays one segment in "/payments/" + id. Bytes from 0x7f up are refused, so non-ASCII text
    // never passes.
    return std::all_of(text.begin(), text.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f && c != '"' && c != '<' && c != '>' && c != '&' && c != '/' && c != '\\';
    });
}

} // namespace

HostStore::HostStore(const std::string& documentsFolder, const std::string& serviceUrl, long idleSeconds)
    : url_(serviceUrl), idleSeconds_(idleSeconds), alive_(std::make_shared<bool>(true))
{
    while (!url_.empty() && url_.back() == '/')
        url_.pop_back();
    if (documentsFolder.empty())
        return;
    // Without a documents folder `path_` stays empty, and `save` then reports success without
    // writing.
    path_ = documentsFolder + "/host/store.xml";
    writes_ = WriteRegistry::add("store", {[this](bool ending) {
                                               if (recordRetry_.writeAgain(ending))
                                                   save();
                                           },
                                           [this] { save(); }});
    std::string text;
    if (!HostFiles::readAll(path_, text, nullptr, kStoreRecordLimit))
        return;
    std::vector<Record> read;
    // One bad entry rejects the whole record. The text is handed to `keepUnreadable` before `save`
    // replaces the file with an empty list, so the order of the two calls matters.
    if (text.size() > kStoreRecordLimit || !parseRecords(text, read)) {
        HostFiles::keepUnreadable("store", path_, text, "starting with no open payments");
        save();
        return;
    }
    // Recorded payments only become entries here; no request is sent from the constructor.
    for (Record& record : read) {
        Open open;
        open.record = record;
        open_[record.payment] = open;
    }
}

HostStore::~HostStore()
{
    // The registered callbacks hold `this`, so the registration goes first. The alive flag is
    // cleared before the transfers are cancelled, so an event that still arrives returns before
    // touching members.
    writes_.reset();
    *alive_ = false;
    for (uint64_t id : running_)
        HttpTransfers::instance().cancel(id);
}

// Gives the reason an address is refused, or an empty string when it is accepted. Any https
// address with something after the scheme passes, while plain http passes only for this machine.
// The scheme is compared case-sensitively.
std::string HostStore::refusal(const std::string& url)
{
    if (url.empty())
        return "no address";
    if (url.size() > 2048)
        return "address too long";
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return "control character or space in the address";
    if (url.rfind("https://", 0) == 0)
        return url.size() > 8 ? std::string() : "no host";
    if (url.rfind("http://", 0) != 0)
        return "neither https nor http";
    std::string rest = url.substr(7);
    std::string authority = rest.substr(0, rest.find('/'));
    if (authority.find('@') != std::string::npos)
        return "credentials in the address";
    std::string host;
    // A bracketed IPv6 host contains colons itself, so it is cut after the bracket: "[::1]:9000"
    // gives "[::1]". If the closing bracket is missing, find gives npos, npos + 1 wraps to 0, and
    // the empty host is refused.
    if (!authority.empty() && authority[0] == '[')
        host = authority.substr(0, authority.find(']') + 1);
    else
        host = authority.substr(0, authority.find(':'));
    if (host == "127.0.0.1" || host == "[::1]" || host == "localhost")
        return std::string();
    return "plain http to a host other than this machine";
}

std::string HostStore::serviceUrlFromSettings()
{
    const char* value = std::getenv("ZEMBLE_ORIN_STORE_URL");
    std::string url = value != nullptr ? value : "";
    if (url.empty()) {
        HostLog::line("store: no store service configured (ZEMBLE_ORIN_STORE_URL); payments are not possible");
        return std::string();
    }
    std::string why = refusal(url);
    if (!why.empty()) {
        HostLog::line("store: store service address refused (" + why + "); payments are not possible");
        return std::string();
    }
    return url;
}

// Sends one request and calls `done` with its result, unless this object is destroyed first.
// Success means exactly status 200; other statuses are passed on as failures with their number,
// which is how `answered` recognises a 404. Returns the transfer id, or 0 when nothing was
// started.
uint64_t HostStore::exchange(const std::string& method, const std::string& path, const std::string& body,
                             Finished done)
{
    HostHttpRequest request;
    request.method = method;
    request.url = url_ + path;
    request.idleSeconds = idleSeconds_;
    if (method == "POST") {
        request.body = body;
        request.sendBody = true;
        request.headers.push_back("Content-Type: application/json");
    }
    request.headers.push_back("Accept: application/json");
    // The callback runs after this function has returned, so the reply, status and id live in
    // shared storage. The id must be shared because its value is known only once `start` returns.
    auto reply = std::make_shared<std::string>();
    auto status = std::make_shared<int>(0);
    auto id = std::make_shared<uint64_t>(0);
    std::weak_ptr<bool> alive = alive_;
    std::string shown = method + " " + HostCurl::urlForLog(request.url);
    *id = HttpTransfers::instance().start(request, [this, alive, reply, status, id, shown,
                                                     done](const HttpTransferEvent& event) {
        auto living = alive.lock();
        if (!living || !*living)
            return;
        switch (event.kind) {
        case HttpTransferEvent::Kind::Header:
            *status = event.status;
            // A further header block starts the answer over, so body bytes gathered before it are
            // discarded.
            reply->clear();
            break;
        case HttpTransferEvent::Kind::Data:
            // The sum is checked before appending: 1,048,000 bytes held plus 1,000 arriving would
            // make 1,049,000, over the limit, so the chunk is dropped. Status -1 marks this until
            // the end, where it becomes a failure with status 0.
            if (reply->size() + event.data.size() <= kStoreReplyLimit)
                reply->append(event.data);
            else
                *status = -1;
            break;
        case HttpTransferEvent::Kind::Finish:
        case HttpTransferEvent::Kind::Failure: {
            running_.erase(std::remove(running_.begin(), running_.end(), *id), running_.end());
            bool failed = event.kind == HttpTransferEvent::Kind::Failure;
            Trace::write("http", shown + " " + std::to_string(failed ? 0 : std::max(*status, 0)));
            if (failed)
                done(false, 0, std::string(), event.error.empty() ? "the store did not answer" : event.error);
            else if (*status == -1)
                done(false, 0, std::string(), "the store's answer is too long");
            else
                done(*status == 200, *status, *reply,
                     *status == 200 ? std::string() : "the store answered " + std::to_string(*status));
            break;
        }
        }
    });
    // Here `done` runs before `exchange` returns, so a caller's callback must cope with being
    // called while the caller is still at work.
    if (*id == 0) {
        done(false, 0, std::string(), "the network is stopped");
        return 0;
    }
    running_.push_back(*id);
    return *id;
}

// Asks for the details of the given ids; ids "a" and "b" give the body {"ids":["a","b"]}. When the
// service is not usable, the handler is called at once, before this function returns.
void HostStore::requestProducts(const std::vector<std::string>& ids, ProductsHandler handler)
{
    if (!usable()) {
        handler(false, {});
        return;
    }
    std::string body = "{\"ids\":[";
    for (size_t i = 0; i < ids.size(); ++i)
        body += (i ? "," : "") + jsonQuoted(ids[i]);
    body += "]}";
    Trace::write("device", "store products " + std::to_string(ids.size()));
    exchange("POST", "/products", body, [handler](bool ok, int, const std::string& text, const std::string& error) {
        std::vector<Product> products;
        if (ok && !parseProducts(text, products)) {
            ok = false;
            HostLog::line("store: the products answer is unreadable");
        } else if (!ok) {
            HostLog::line("store: products request failed: " + error);
        }
        handler(ok, products);
    });
}

// Returns the new payment's id, or an empty string when nothing was started. The id is chosen on
// this side and saved before the request leaves, so a later run can ask about the same payment.
std::string HostStore::startPayment(const std::string& product)
{
    if (!usable() || !storeIdentifier(product))
        return std::string();
    Open open;
    open.record.payment = HostRandom::uuid();
    open.record.product = product;
    if (open.record.payment.empty())
        return std::string();
    // Keeps `resumeRecorded` from asking a second time about a payment started in this run.
    open.askedThisRun = true;
    open.deferralTold = false;
    std::string id = open.record.payment;
    open_[id] = open;
    if (!save()) {
        // Unrecorded, a payment answered after the game ended would be lost.
        open_.erase(id);
        HostLog::line("store: no payment starts while host/store.xml cannot be written");
        return std::string();
    }
    Trace::write("device", "store payment " + product);
    ask(open_[id], true);
    return id;
}

// With `create` the payment is posted under its recorded id; otherwise its state is only read, so
// polling never posts a purchase again.
void HostStore::ask(Open& open, bool create)
{
    // The callback carries the id, not a reference to the entry, because the entry may be erased
    // before the answer comes.
    std::string id = open.record.payment;
    open.nextPoll = 0;
    Finished done = [this, id](bool ok, int status, const std::string& body, const std::string& error) {
        answered(id, ok, status, body, error);
    };
    if (create)
        open.transfer = exchange("POST", "/payments",
                                 "{\"payment\":" + jsonQuoted(id) +
                                     ",\"product\":" + jsonQuoted(open.record.product) + "}",
                                 done);
    else
        open.transfer = exchange("GET", "/payments/" + id, std::string(), done);
}

void HostStore::answered(const std::string& paymentId, bool ok, int status, const std::string& body,
                         const std::string& error)
{
    // The entry may already be gone, for instance after `finish`; such an answer is ignored.
    auto found = open_.find(paymentId);
    if (found == open_.end())
        return;
    Open& open = found->second;
    open.transfer = 0;
    Payment payment;
    if (!ok && status == 404) {
        // The service never saw this payment: nothing was bought.
        Record record = open.record;
        // `open` refers into this entry, so the record was copied out first and `open` must not be
        // used from here on.
        open_.erase(found);
        save();
        HostLog::line("store: the service does not know a recorded payment; forgotten");
        payment.payment = record.payment;
        payment.product = record.product;
        payment.state = "failed";
        payment.error = "the store does not know this payment";
    } else if (!ok || !parsePayment(body, payment) || payment.payment != paymentId) {
        HostLog::line("store: payment not answered: " + (ok ? std::string("unreadable answer") : error));
        // Parsing may have filled some fields before the answer was rejected, so the payment is
        // built afresh from the record.
        payment = Payment();
        payment.payment = paymentId;
        payment.product = open.record.product;
        payment.state = "unanswered";
        payment.error = ok ? std::string("the store's answer is unreadable") : error;
        open.nextPoll = 1;  // asked again at the next poll
    } else {
        // The product comes from the record, so what the service names in its answer does not
        // reach the handler.
        payment.product = open.record.product;
        if (payment.state == "deferred") {
            open.nextPoll = 1;
            Trace::write("device", "store payment " + payment.product + " deferred");
            // The handler hears of a deferral once; later polls that still say "deferred" only
            // schedule the next one. Other states fall through to the report below, and the entry
            // then stays recorded until `finish`.
            if (open.deferralTold)
                return;
            open.deferralTold = true;
            if (paymentHandler_)
                paymentHandler_(payment);
            return;
        }
    }
    Trace::write("device", "store payment " + payment.product + " " + payment.state);
    if (paymentHandler_)
        paymentHandler_(payment);
}

// Closes a payment: any request under way is cancelled, the record is dropped, and only then is
// the service told. An unknown id does nothing, so a second call sends no request. A failed
// "/finish" is logged and the record does not return.
void HostStore::finish(const std::string& payment)
{
    auto found = open_.find(payment);
    if (found == open_.end())
        return;
    if (found->second.transfer != 0) {
        HttpTransfers::instance().cancel(found->second.transfer);
        running_.erase(std::remove(running_.begin(), running_.end(), found->second.transfer), running_.end());
    }
    open_.erase(found);
    save();
    Trace::write("device", "store finish");
    exchange("POST", "/finish", "{\"payment\":" + jsonQuoted(payment) + "}",
             [](bool ok, int, const std::string&, const std::string& error) {
                 if (!ok)
                     HostLog::line("store: finishing a payment was not confirmed: " + error);
             });
}

// Asks about payments left over from an earlier run. Each entry is marked as asked, so calling
// this again does not repeat the request.
void HostStore::resumeRecorded()
{
    if (!usable())
        return;
    for (auto& [id, open] : open_) {
        if (open.askedThisRun || open.transfer != 0)
            continue;
        open.askedThisRun = true;
        ask(open, false);
    }
}

void HostStore::restore(RestoreHandler handler)
{
    if (!usable()) {
        handler(false, {}, "no store service is configured");
        return;
    }
    Trace::write("device", "store restore");
    exchange("POST", "/restore", "{}", [handler](bool ok, int, const std::string& text, const std::string& error) {
        std::vector<Restored> restored;
        std::string failure = error;
        // `parseRestore` replaces `failure`: it holds the service's own message when there is one
        // and is empty when the answer could not be read, which gets the general text below.
        if (ok && !parseRestore(text, restored, failure)) {
            ok = false;
            if (failure.empty())
                failure = "the store's answer is unreadable";
        }
        if (!ok)
            HostLog::line("store: restore failed: " + failure);
        handler(ok, restored, failure);
    });
}

// Retries a failed record write, then drives the polling. `nextPoll` has three meanings: 0 is no
// poll wanted, 1 is wanted but not yet timed, and a larger value is the time it is due.
void HostStore::update(uint64_t nowMicros)
{
    if (recordRetry_.writeAgain())
        save();
    for (auto& [id, open] : open_) {
        if (open.nextPoll == 0 || open.transfer != 0)
            continue;
        // `answered` has no clock, so it leaves 1 and the time is set here. Seen at 5,000, the
        // poll is due at 5,000 + `kPollMicros` and is sent by the first call at or after that
        // time.
        if (open.nextPoll == 1) {
            open.nextPoll = nowMicros + kPollMicros;
            continue;
        }
        if (nowMicros >= open.nextPoll)
            ask(open, false);
    }
}

std::vector<HostStore::Record> HostStore::records() const
{
    std::vector<Record> out;
    for (const auto& entry : open_)
        out.push_back(entry.second.record);
    return out;
}

// Writes all open payments as one file, readable by its owner only. The outcome goes to
// `recordRetry_`, which `update` consults to decide on another attempt.
bool HostStore::save()
{
    if (path_.empty())
        return true;
    std::string folder = path_.substr(0, path_.rfind('/'));
    std::string error;
    const bool written = HostFiles::makeFolders(folder, 0700) &&
                         HostFiles::writeAtomic(path_, serializeRecords(records()), &error, 0600);
    recordRetry_.record(path_, written, error);
    return written;
}

// A product with an unacceptable id is left out without failing the answer, so the list can be
// shorter than the one sent. A missing price or title is left empty.
bool HostStore::parseProducts(const std::string& text, std::vector<Product>& out)
{
    out.clear();
    if (text.size() > kStoreReplyLimit)
        return false;
    Json json(text);
    JsonNode list = json.get("products");
    if (json.errorDescription() != nullptr || !list.isArray() || list.childCount() > static_cast<int>(kStoreListLimit))
        return false;
    for (int i = 0; i < list.childCount(); ++i) {
        JsonNode item = list.at(i);
        Product product;
        product.id = storeField(item, "id");
        product.price = storeField(item, "price");
        product.title = storeField(item, "title");
        if (storeIdentifier(product.id))
            out.push_back(product);
    }
    return true;
}

// True only for one of the four known states. It does not check whose payment this is; `answered`
// compares the id.
bool HostStore::parsePayment(const std::string& text, Payment& out)
{
    out = Payment();
    if (text.size() > kStoreReplyLimit)
        return false;
    Json json(text);
    if (json.errorDescription() != nullptr || !json.root().isObject())
        return false;
    JsonNode root = json.root();
    out.payment = storeField(root, "payment");
    out.product = storeField(root, "product");
    out.state = storeField(root, "state");
    out.receipt = storeField(root, "receipt", kStoreReceiptLimit);
    out.error = storeField(root, "error");
    static const char* const kStates[] = {"purchased", "failed", "cancelled", "deferred"};
    return std::any_of(std::begin(kStates), std::end(kStates), [&out](const char* s) { return out.state == s; });
}

// On false, `error` tells two cases apart: text when the service reported a failure, empty when
// the answer was unreadable.
bool HostStore::parseRestore(const std::string& text, std::vector<Restored>& out, std::string& error)
{
    out.clear();
    error.clear();
    if (text.size() > kStoreReplyLimit)
        return false;
    Json json(text);
    if (json.errorDescription() != nullptr || !json.root().isObject())
        return false;
    JsonNode failure = json.get("error");
    if (!failure.isNull()) {
        error = storeField(json.root(), "error");
        // An "error" that is not text, is empty or is too long still counts as a failure and gets
        // this general message.
        if (error.empty())
            error = "the store could not restore";
        return false;
    }
    JsonNode list = json.get("restored");
    if (!list.isArray() || list.childCount() > static_cast<int>(kStoreListLimit))
        return false;
    for (int i = 0; i < list.childCount(); ++i) {
        Restored item;
        item.product = storeField(list.at(i), "product");
        item.receipt = storeField(list.at(i), "receipt", kStoreReceiptLimit);
        if (storeIdentifier(item.product))
            out.push_back(item);
    }
    return true;
}

// Stricter than the answer parsers: one missing or unacceptable attribute refuses the whole file.
// `out` may then hold the entries read so far, so it is to be used only on true.
bool HostStore::parseRecords(const std::string& xml, std::vector<Record>& out)
{
    out.clear();
    if (xml.size() > kStoreRecordLimit)
        return false;
    TiXmlDocument document;
    if (!xmlParseDocument(document, xml, "host/store.xml"))
        return false;
    TiXmlElement* root = document.RootElement();
    if (root == nullptr || std::string(root->Value()) != "store")
        return false;
    for (TiXmlElement* item = root->FirstChildElement("payment"); item != nullptr;
         item = item->NextSiblingElement("payment")) {
        const char* id = item->Attribute("id");
        const char* product = item->Attribute("product");
        if (id == nullptr || product == nullptr || !storeIdentifier(id) || !storeIdentifier(product))
            return false;
        if (out.size() >= kStoreListLimit)
            return false;
        out.push_back(Record{id, product});
    }
    return true;
}

// Attributes are written as they are, so callers must pass only identifiers free of XML special
// characters. An empty list gives a valid, empty store element, which `parseRecords` accepts.
std::string HostStore::serializeRecords(const std::vector<Record>& records)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<store>\n";
    for (const Record& record : records)
        text += "  <payment id=\"" + record.payment + "\" product=\"" + record.product + "\"/>\n";
    return text + "</store>\n";
}
