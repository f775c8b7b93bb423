/*
 * Downloads files one at a time, over Wi-Fi only, from a queue that is mirrored in an XML file so
 * that a partial download can go on after a restart. addDownload appends a record, processQueue
 * starts the front one, and the connection callbacks check the reply, append data to a temporary
 * file and finally move it into place. A finished or failed record is marked, then processQueue
 * removes it and starts the next. Steps are ordered so that the queue file does not count bytes
 * the disk lacks. queueLock covers the records, runningLock the open transfers, queueWriteLock the
 * file writes.
 */
#include "resources/CocoaDownloadManager.h"

#include "core/Device.h"
#include "core/JMutexLock.h"
#include "core/PathUtils.h"
#include "core/ServiceHooks.h"
#include "core/Trace.h"
#include "core/XmlUtils.h"
#include "platform/host/HostCurl.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostHttp.h"
#include "platform/host/HttpTransfers.h"
#include "platform/host/MainThreadQueue.h"
#include "resources/DownloadConnectionDelegate.h"
#include "resources/DownloadManagerDelegate.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kDownloadQueueFileName[] = "download_manager_settings.xml";
constexpr char kDownloadTempFolderName[] = "download_manager_temp";
constexpr char kDownloadQueueRootName[] = "DownloadQueue";
constexpr char kDownloadQueueElementName[] = "QueueElement";
constexpr long kDownloadIdleSeconds = 30;
constexpr size_t kDownloadMaxExtensionLength = 10;

CocoaDownloadManager* installedDownloadManager = nullptr;
// A negative value means that the free space is measured on the disk.
std::atomic<int64_t> downloadFreeSpaceOverride{-1};

bool downloadReachableViaWiFi()
{
    Device* device = Device::instance();
    return device && device->isReachableViaWiFi();
}

std::string downloadDocumentsPath(const std::string& relative)
{
    const ServiceHooks* hooks = ServiceHooks::instance();
    return hooks != nullptr ? hooks->getDocumentsPath(relative) : relative;
}

// "a/b/c" gives "a/b"; a path without a slash gives an empty text.
std::string downloadParentFolder(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Takes one to ten ASCII letters or digits. This also catches a URL whose last dot is not in the
// file name: "host.com/file" yields "com/file", which the slash rules out.
bool downloadIsExtension(const std::string& text)
{
    if (text.empty() || text.size() > kDownloadMaxExtensionLength)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Size of the file, or -1 when it is missing or cannot be measured.
int64_t downloadTempFileSize(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return static_cast<int64_t>(info.st_size);
}

// Opens the temporary file for appending; `fresh` makes or empties it. Only a
// regular file is taken: a FIFO or a device standing there fails at once
// instead of waiting for a reader, and a symbolic link is not followed.
int downloadOpenTemp(const std::string& path, bool fresh)
{
    // O_APPEND puts every write at the end, so a resumed file goes on without a seek. Without
    // `fresh` a missing file is not made, and open reports ENOENT, which startConnection looks
    // for.
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY |
                      (fresh ? O_CREAT | O_TRUNC : 0);
    int fd = open(path.c_str(), flags, 0600);
    if (fd < 0)
        return -1;
    struct stat info;
    // The check is made on the open descriptor, so it holds for the very file that will be
    // written.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        // Set after close, which may itself change errno. startConnection tells a missing file
        // from an unusable one by this value.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// True only when all the data is written and flushed; after a failure part of it may already be in
// the file.
bool downloadWriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        // write may take fewer bytes than offered, so the loop goes on from where it stopped.
        ssize_t written = write(fd, data.data() + done, data.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    // commitBuffer counts the bytes as loaded once this returns true, so they must have reached
    // the disk and not just the system's cache.
    return fdatasync(fd) == 0;
}

// The leading decimal number of a text (after blanks), clamped; -1 without one.
int64_t downloadLeadingNumber(const std::string& text, size_t from = 0)
{
    size_t i = from;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return -1;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Up to this limit value * 10 + 9 still fits into an int64_t; beyond it the next digit
        // could overflow, so the result is clamped.
        if (value > (INT64_MAX - 9) / 10)
            return INT64_MAX;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

// ---------------------------------------------------------------- records

std::string CocoaDownloadManager::DownloadItem::downloadUrl() const
{
    return downloadUrlPath + downloadFileName + "." + downloadFileExt;
}

// The extension comes from the URL, not from the save path: "a.zip" saved as "maps/b.dat" ends up
// as "maps/b.zip".
std::string CocoaDownloadManager::DownloadItem::finalRelativePath() const
{
    return savePathRelative + saveFileName + "." + downloadFileExt;
}

// For the save path "maps/b.zip" this is "download_manager_temp/maps/b.dtemp", so the save folders
// are repeated below the temporary one.
std::string CocoaDownloadManager::DownloadItem::tempRelativePath() const
{
    return std::string(kDownloadTempFolderName) + "/" + savePathRelative + saveFileName + ".dtemp";
}

// Splits the URL and the save path into the parts the queue file stores. "files/maps/a.zip" saved
// to "maps/b.zip" gives the URL path "files/maps/", the name "a", the extension "zip", the save
// folder "maps/" and the save name "b". Both folders keep their closing slash, because the path
// builders join the parts without adding one. When it returns false the item may be partly filled.
bool CocoaDownloadManager::makeItem(const std::string& url, const std::string& savePath, DownloadItem& item)
{
    size_t dot = url.rfind('.');
    if (dot == std::string::npos)
        return false;
    item.downloadFileExt = url.substr(dot + 1);
    if (!downloadIsExtension(item.downloadFileExt))
        return false;
    std::string base = url.substr(0, dot);
    size_t slash = base.rfind('/');
    item.downloadUrlPath = slash == std::string::npos ? std::string() : base.substr(0, slash + 1);
    item.downloadFileName = slash == std::string::npos ? base : base.substr(slash + 1);

    size_t saveSlash = savePath.rfind('/');
    item.savePathRelative = saveSlash == std::string::npos ? std::string() : savePath.substr(0, saveSlash + 1);
    std::string name = saveSlash == std::string::npos ? savePath : savePath.substr(saveSlash + 1);
    size_t saveDot = name.rfind('.');
    item.saveFileName = saveDot == std::string::npos ? name : name.substr(0, saveDot);
    item.state = kWaiting;
    item.bytesLoaded = 0;
    item.bytesExpected = 0;
    return true;
}

// Applied to every record before it enters the queue, including those read from the queue file,
// whose contents may be anything. A URL without a folder part gets through makeItem but is refused
// here.
bool CocoaDownloadManager::isValidItem(const DownloadItem& item)
{
    if (item.downloadUrlPath.empty() || item.downloadFileName.empty() || item.downloadFileExt.empty() ||
        item.saveFileName.empty())
        return false;
    // Either nothing is known yet (0 of 0), or a size is known and not exceeded: 524288 of 600000
    // passes, 10 of 5 does not.
    bool countsValid = (item.bytesLoaded == 0 && item.bytesExpected == 0) ||
                       (item.bytesExpected >= 1 && item.bytesExpected >= item.bytesLoaded);
    return countsValid && downloadIsExtension(item.downloadFileExt) && isContainedRelativePath(item.finalRelativePath());
}

int64_t CocoaDownloadManager::replyTotal(const std::string& contentRange, const std::string& contentLength)
{
    const std::string& text = contentRange.empty() ? contentLength : contentRange;
    size_t slash = text.rfind('/');
    int64_t total = downloadLeadingNumber(text, slash == std::string::npos ? 0 : slash + 1);
    return total < 0 ? 0 : total;
}

int64_t CocoaDownloadManager::rangeStart(const std::string& contentRange)
{
    size_t i = 0;
    while (i < contentRange.size() && contentRange[i] == ' ')
        ++i;
    if (contentRange.compare(i, 5, "bytes") != 0)
        return -1;
    return downloadLeadingNumber(contentRange, i + 5);
}

void CocoaDownloadManager::overrideFreeSpace(int64_t bytes)
{
    downloadFreeSpaceOverride = bytes;
}

// ---------------------------------------------------------------- life

CocoaDownloadManager::CocoaDownloadManager()
{
    // Data is gathered up to 0x80000 (524288) bytes before it is written, unless setChunkSize
    // changes that.
    initialize(0x80000);
    // The first callback saves only when queueRetry asks for another attempt, the second saves in
    // any case. Both save the queue as it is at that moment, not the text that failed earlier.
    writes = WriteRegistry::add("download queue", {[this](bool ending) {
                                                       if (queueRetry.writeAgain(ending))
                                                           saveQueue();
                                                   },
                                                   [this] { saveQueue(); }});
}

CocoaDownloadManager::~CocoaDownloadManager()
{
    // The registered callbacks capture this, so their registration is given up before any member
    // they use is torn down.
    writes.reset();
    *alive = false;
    // With the delegate gone, clearAll skips cancelConnection and just closes the files and frees
    // the records. The queue file is not rewritten, so the records can be loaded again next time.
    connectionDelegate.reset();
    clearAll();
    if (installedDownloadManager == this)
        installedDownloadManager = nullptr;
}

CocoaDownloadManager* CocoaDownloadManager::instance()
{
    return installedDownloadManager;
}

// Takes ownership: the manager installed before is deleted. The pointer changes first, so the old
// one's destructor finds another manager installed and leaves the pointer alone.
void CocoaDownloadManager::setInstance(CocoaDownloadManager* manager)
{
    CocoaDownloadManager* previous = installedDownloadManager;
    installedDownloadManager = manager;
    if (previous && previous != manager)
        delete previous;
}

void CocoaDownloadManager::initialize(uint32_t size)
{
    chunkSize = size;
    connectionDelegate = std::make_unique<DownloadConnectionDelegate>(this);
    // A queue file that is missing or has the wrong root element is replaced with an empty one and
    // read again. Without a Device both reads fail and the queue in memory stays as it is.
    if (!loadQueue()) {
        writeEmptyQueue();
        loadQueue();
    }
}

// Also applies to a running transfer, since connectionDidReceiveData reads the value for each
// piece of data.
void CocoaDownloadManager::setChunkSize(uint32_t bytes)
{
    chunkSize = bytes;
}

bool CocoaDownloadManager::hasQueuedDownloads()
{
    JMutexLock lock(queueLock);
    return !queue.empty();
}

// Downloads are started on the main thread; a call from another thread posts the work there.
void CocoaDownloadManager::resume()
{
    if (!hasQueuedDownloads())
        return;
    if (MainThreadQueue::instance().isMainThread())
        processQueue();
    else
        postProcessQueue();
}

void CocoaDownloadManager::postProcessQueue()
{
    // The posted task may run after the manager is gone. It holds only a weak reference to `alive`
    // and does nothing once that has expired.
    std::weak_ptr<bool> token = alive;
    MainThreadQueue::instance().post([this, token] {
        if (!token.expired())
            processQueue();
    });
}

// ---------------------------------------------------------------- queue

bool CocoaDownloadManager::enqueueLocked(ItemPtr& item)
{
    if (!isValidItem(*item))
        return false;
    std::string url = item->downloadUrl();
    std::string finalPath = item->finalRelativePath();
    // A duplicate has both the same URL and the same final path, so one URL may be queued for two
    // different places.
    for (const ItemPtr& queued : queue) {
        if (queued->downloadUrl() == url && queued->finalRelativePath() == finalPath)
            return false;
    }
    queue.push_back(std::move(item));
    return true;
}

bool CocoaDownloadManager::addDownload(const std::string& url, const std::string& savePath,
                                       DownloadManagerDelegate* delegate)
{
    auto item = std::make_unique<DownloadItem>();
    if (!makeItem(url, savePath, *item) || !isContainedRelativePath(savePath)) {
        ofLog(OF_LOG_WARNING, "DownloadManager: refused download of %s to \"%s\"",
              HostCurl::urlForLog(url).c_str(), savePath.c_str());
        return false;
    }
    if (delegate)
        item->delegates.push_back(delegate);
    std::string text;
    uint64_t revision = 0;
    {
        JMutexLock lock(queueLock);
        if (!enqueueLocked(item)) {
            ofLog(OF_LOG_WARNING, "DownloadManager: refused download of %s to \"%s\"",
                  HostCurl::urlForLog(url).c_str(), savePath.c_str());
            return false;
        }
        // The text is taken under the same lock as the change, so it shows exactly this state with
        // its own revision. The slow disk write then runs without holding up other users of the
        // queue.
        text = queueTextLocked(revision);
    }
    writeQueueText(text, revision);
    if (MainThreadQueue::instance().isMainThread())
        processQueue();
    else
        postProcessQueue();
    return true;
}

// Returns the state of the record whose full path is finalPath, or 0 when there is none. A null
// delegate only asks for the state, and a delegate already listed is not added twice. Delegates
// are kept as plain pointers and never deleted here.
int CocoaDownloadManager::addDelegate(const std::string& finalPath, DownloadManagerDelegate* delegate)
{
    JMutexLock lock(queueLock);
    for (const ItemPtr& item : queue) {
        if (downloadDocumentsPath(item->finalRelativePath()) != finalPath)
            continue;
        if (delegate && std::find(item->delegates.begin(), item->delegates.end(), delegate) == item->delegates.end())
            item->delegates.push_back(delegate);
        return item->state;
    }
    return 0;
}

// Looks at the front record only, which is what keeps downloads one at a time. A waiting record is
// started if there is Wi-Fi, a running one is left alone, and one in any other state is removed so
// that the loop can look at the next.
void CocoaDownloadManager::processQueue()
{
    while (true) {
        DownloadItem* front = nullptr;
        int state = 0;
        {
            JMutexLock lock(queueLock);
            if (queue.empty())
                return;
            front = queue.front().get();
            state = front->state;
        }
        if (state == kWaiting) {
            if (downloadReachableViaWiFi())
                startConnection(front);
            // Must not touch `front` any more: startConnection may have failed the download and
            // thereby freed the record.
            return;
        }
        if (state == kRunning)
            return;
        removeItem(front);
    }
}

void CocoaDownloadManager::setState(DownloadItem* item, int state)
{
    JMutexLock lock(queueLock);
    item->state = state;
}

// Returns a copy, so delegates are called without queueLock held and may call back into the
// manager.
std::vector<DownloadManagerDelegate*> CocoaDownloadManager::delegatesOf(DownloadItem* item)
{
    JMutexLock lock(queueLock);
    return item->delegates;
}

void CocoaDownloadManager::saveQueue()
{
    std::string text;
    uint64_t revision = 0;
    {
        JMutexLock lock(queueLock);
        text = queueTextLocked(revision);
    }
    writeQueueText(text, revision);
}

// The caller must hold queueLock, which makes the revision numbers follow the order of the queue's
// states. State and delegates are not stored, only the paths and the byte counts.
std::string CocoaDownloadManager::queueTextLocked(uint64_t& revision)
{
    revision = ++queueRevision;
    TiXmlDocument document;
    auto* root = new TiXmlElement(kDownloadQueueRootName);
    // The document takes ownership of linked nodes, so the elements made with new are not deleted
    // here.
    document.LinkEndChild(root);
    for (const ItemPtr& item : queue) {
        auto* element = new TiXmlElement(kDownloadQueueElementName);
        element->SetAttribute("downloadUrlPath", item->downloadUrlPath);
        element->SetAttribute("downloadFileName", item->downloadFileName);
        element->SetAttribute("downloadFileExt", item->downloadFileExt);
        element->SetAttribute("savePathRelative", item->savePathRelative);
        element->SetAttribute("saveFileName", item->saveFileName);
        element->SetAttribute("bytesLoaded", item->bytesLoaded);
        element->SetAttribute("bytesExpected", item->bytesExpected);
        root->LinkEndChild(element);
    }
    return xmlPrint(document);
}

void CocoaDownloadManager::writeQueueText(const std::string& text, uint64_t revision)
{
    Device* device = Device::instance();
    const std::string path = downloadDocumentsPath(kDownloadQueueFileName);
    bool written = false;
    {
        JMutexLock lock(queueWriteLock);
        // Texts are made under queueLock but written outside it, so they can arrive out of order.
        // If revision 8 is written first, revision 7 is dropped here instead of bringing back an
        // older queue.
        if (revision < writtenRevision)
            return; // a newer queue is on disk
        written = device && device->writeFile(path, text);
        if (written)
            writtenRevision = revision;
    }
    // Recording the outcome lets the callback registered in the constructor repeat a failed write.
    queueRetry.record(path, written);
}

bool CocoaDownloadManager::loadQueue()
{
    Device* device = Device::instance();
    std::string text;
    if (!device || !device->readFile(downloadDocumentsPath(kDownloadQueueFileName), text))
        return false;
    TiXmlDocument document;
    // The result is not needed: without a usable root element the check below refuses the file.
    xmlParseDocument(document, text, kDownloadQueueFileName);
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != kDownloadQueueRootName)
        return false;
    // Comes after the checks, so a bad file does not cost the queue in memory, and before the
    // lock, because clearAll takes queueLock itself.
    clearAll();
    JMutexLock lock(queueLock);
    for (const TiXmlElement* element = root->FirstChildElement(kDownloadQueueElementName); element;
         element = element->NextSiblingElement(kDownloadQueueElementName)) {
        auto item = std::make_unique<DownloadItem>();
        item->downloadUrlPath = xmlAttrString(element, "downloadUrlPath", "");
        item->downloadFileName = xmlAttrString(element, "downloadFileName", "");
        item->downloadFileExt = xmlAttrString(element, "downloadFileExt", "");
        item->savePathRelative = xmlAttrString(element, "savePathRelative", "");
        item->saveFileName = xmlAttrString(element, "saveFileName", "");
        item->bytesLoaded = xmlAttrInt(element, "bytesLoaded", 0);
        item->bytesExpected = xmlAttrInt(element, "bytesExpected", 0);
        std::string description = item->downloadUrl();
        // An invalid or repeated entry is skipped and the rest still load; it vanishes from the
        // file at the next save.
        if (!enqueueLocked(item))
            ofLog(OF_LOG_WARNING, "DownloadManager: skipped queued download of %s",
                  HostCurl::urlForLog(description).c_str());
    }
    return true;
}

bool CocoaDownloadManager::writeEmptyQueue()
{
    std::string path = downloadDocumentsPath(kDownloadQueueFileName);
    HostFiles::makeFolders(downloadParentFolder(path));
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlElement(kDownloadQueueRootName));
    Device* device = Device::instance();
    return device && device->writeFile(path, xmlPrint(document));
}

// Empties memory only; the temporary files and the queue file stay. Both lists are swapped out
// under their locks, so cancelling, closing and freeing happen outside them. The running pairs go
// first because they point at records of the queue.
void CocoaDownloadManager::clearAll()
{
    std::list<RunningPair> released;
    {
        JMutexLock lock(runningLock);
        released.swap(running);
    }
    for (RunningPair& pair : released) {
        if (connectionDelegate)
            connectionDelegate->cancelConnection(pair.first->connection);
        if (pair.first->file >= 0)
            close(pair.first->file);
    }
    std::list<ItemPtr> items;
    {
        JMutexLock lock(queueLock);
        items.swap(queue);
    }
}

// ---------------------------------------------------------------- running

void CocoaDownloadManager::startConnection(DownloadItem* item)
{
    std::string tempPath = downloadDocumentsPath(item->tempRelativePath());
    HostHttpRequest request;
    request.url = item->downloadUrl();
    request.idleSeconds = kDownloadIdleSeconds;
    // The file is written as it arrives; its own limit is the manager's.
    request.replyLimit = static_cast<size_t>(kMaxFileSize);

    int32_t loaded;
    {
        JMutexLock lock(queueLock);
        if (item->bytesLoaded < 1)
            item->bytesLoaded = 0;
        loaded = item->bytesLoaded;
    }
    auto aux = std::make_unique<DownloadAux>();
    aux->item = item;
    bool opened;
    if (loaded == 0) {
        // Clears away whatever stands at the path, including things downloadOpenTemp would refuse,
        // such as a symbolic link.
        unlink(tempPath.c_str());
        HostFiles::makeFolders(downloadParentFolder(tempPath));
        aux->file = downloadOpenTemp(tempPath, true);
        opened = aux->file >= 0;
    } else {
        // With 524288 bytes on disk this asks for "bytes=524288-", the first byte still needed, as
        // offsets count from 0.
        request.headers.push_back("Range: bytes=" + std::to_string(loaded) + "-");
        aux->ranged = true;
        aux->file = downloadOpenTemp(tempPath, false);
        // A missing file is found by the reply header, which starts afresh.
        opened = aux->file >= 0 || errno == ENOENT;
    }
    if (!opened) {
        ofLog(OF_LOG_ERROR, "DownloadManager: cannot open the temporary file for %s",
              HostCurl::urlForLog(request.url).c_str());
        failDownload(item, "cannot write");
        return;
    }
    aux->connection = connectionDelegate->startConnection(request);
    if (aux->connection == 0) {
        if (aux->file >= 0)
            close(aux->file);
        // No transfer came about. The record keeps its waiting state, so a later processQueue
        // tries it again.
        return;
    }
    {
        JMutexLock lock(runningLock);
        // From here on findRunning can match the transfer's callbacks to this record.
        running.emplace_back(std::move(aux), item);
    }
    setState(item, kRunning);
}

// Null means that the transfer was already released; the callbacks then ignore the event. The
// pointer is valid only until releaseRunning frees the entry.
CocoaDownloadManager::DownloadAux* CocoaDownloadManager::findRunning(uint64_t connection)
{
    JMutexLock lock(runningLock);
    for (RunningPair& pair : running) {
        if (pair.first->connection == connection)
            return pair.first.get();
    }
    return nullptr;
}

// Ends the item's transfer, if it has one: cancels the connection, closes the file and discards
// data still in the buffer. A second call finds nothing and returns, so failDownload and
// removeItem can call it without checking.
void CocoaDownloadManager::releaseRunning(DownloadItem* item)
{
    std::unique_ptr<DownloadAux> aux;
    {
        JMutexLock lock(runningLock);
        for (auto it = running.begin(); it != running.end(); ++it) {
            if (it->second == item) {
                aux = std::move(it->first);
                running.erase(it);
                break;
            }
        }
    }
    if (!aux)
        return;
    if (connectionDelegate)
        connectionDelegate->cancelConnection(aux->connection);
    if (aux->file >= 0)
        close(aux->file);
}

// Writes one trace line per transfer, so an error that follows a reply is not traced again.
void CocoaDownloadManager::traceExchange(DownloadAux& aux, int status)
{
    if (aux.traced)
        return;
    aux.traced = true;
    Trace::write("http", "GET " + HostCurl::urlForLog(aux.item->downloadUrl()) + " " + std::to_string(status));
}

// Moves the buffer to disk and returns an empty text, or the reason for the failure. The data is
// flushed first, then counted, then the count is saved. If the process ends in between, the file
// is longer than its count, and the check in connectionDidReceiveResponse starts it afresh.
std::string CocoaDownloadManager::commitBuffer(DownloadAux& aux)
{
    if (aux.buffer.empty())
        return "";
    DownloadItem* item = aux.item;
    // Added in 64 bits, so the sum cannot wrap around the 32-bit count before it is compared.
    if (static_cast<int64_t>(item->bytesLoaded) + static_cast<int64_t>(aux.buffer.size()) > kMaxFileSize)
        return "file too large";
    if (aux.file < 0 || !downloadWriteAll(aux.file, aux.buffer))
        return "cannot write";
    {
        JMutexLock lock(queueLock);
        item->bytesLoaded += static_cast<int32_t>(aux.buffer.size());
    }
    aux.buffer.clear();
    saveQueue();
    return "";
}

// Decides from the header whether the body may be appended to the temporary file. Each refusal
// fails, restarts or drops the download and must return at once, because the record and its
// transfer are then gone.
void CocoaDownloadManager::connectionDidReceiveResponse(uint64_t connection, const HttpTransferEvent& reply)
{
    DownloadAux* aux = findRunning(connection);
    if (!aux)
        return;
    DownloadItem* item = aux->item;
    traceExchange(*aux, reply.status);
    std::string tempPath = downloadDocumentsPath(item->tempRelativePath());

    if (reply.status >= 400) {
        std::string reason = HostCurl::reasonPhrase(reply.status);
        // A status without a known phrase is reported by its number, such as "HTTP 499".
        failDownload(item, reason.empty() ? "HTTP " + std::to_string(reply.status) : reason);
        return;
    }
    if (aux->ranged && reply.status == 200) {
        // The server ignored the range and sends the whole file: start afresh.
        {
            JMutexLock lock(queueLock);
            item->bytesLoaded = 0;
        }
        // The count of 0 is saved before the file is emptied, so the queue file does not claim
        // bytes that are about to go. bytesExpected is kept, so a changed file size still shows up
        // below.
        saveQueue();
        if (aux->file >= 0)
            close(aux->file);
        HostFiles::makeFolders(downloadParentFolder(tempPath));
        aux->file = downloadOpenTemp(tempPath, true);
        aux->ranged = false;
        if (aux->file < 0) {
            failDownload(item, "cannot write");
            return;
        }
    } else if (aux->ranged && (reply.status != 206 || rangeStart(reply.contentRange) != item->bytesLoaded)) {
        // A resumed reply must continue exactly where the file stops.
        restartDownload(item);
        return;
    } else if (!aux->ranged && reply.status == 206 && rangeStart(reply.contentRange) != 0) {
        // A partial reply to a plain request is accepted only if it starts at byte 0.
        failDownload(item, "unexpected range");
        return;
    }

    int64_t total = replyTotal(reply.contentRange, reply.contentLength);
    if (total > kMaxFileSize) {
        failDownload(item, "file too large");
        return;
    }
    // -1 for a missing file, which differs from any count and so leads to a restart when bytes
    // were expected.
    int64_t onDisk = downloadTempFileSize(tempPath);
    // The server's file has changed size since the first reply, or its size is no longer given
    // (total 0), so old and new bytes may not belong together.
    bool totalMismatch = item->bytesExpected >= 1 && item->bytesExpected != total;
    // With 524288 bytes counted and 600000 on disk, a write was not followed by its saved count.
    // Appending would put the new data in the wrong place.
    bool fileMismatch = item->bytesLoaded >= 1 && onDisk != item->bytesLoaded;
    bool leftover = item->bytesLoaded == 0 && onDisk > 0;
    if (totalMismatch || fileMismatch || leftover) {
        restartDownload(item);
        return;
    }

    int64_t freeBytes = downloadFreeSpaceOverride.load();
    // Space that cannot be measured counts as 0, which refuses any file of known size.
    if (freeBytes < 0) {
        uint64_t available = 0;
        freeBytes = HostFiles::freeSpace(downloadDocumentsPath(""), available)
                        ? static_cast<int64_t>(std::min<uint64_t>(available, INT64_MAX))
                        : 0;
    }
    if (freeBytes < total) {
        ofLog(OF_LOG_WARNING, "DownloadManager: no space for %s", HostCurl::urlForLog(item->downloadUrl()).c_str());
        std::string url = item->downloadUrl();
        // The delegates are told before the drop, because their list belongs to the record that
        // dropDownload frees.
        for (DownloadManagerDelegate* delegate : delegatesOf(item))
            delegate->downloadFailed(url, "no space");
        dropDownload(item);
        return;
    }
    JMutexLock lock(queueLock);
    item->state = kRunning;
    // Stays 0 when the size is unknown; the check for completeness is then left out at the end.
    item->bytesExpected = static_cast<int32_t>(total);
}

void CocoaDownloadManager::connectionDidReceiveData(uint64_t connection, const std::string& data)
{
    DownloadAux* aux = findRunning(connection);
    if (!aux)
        return;
    DownloadItem* item = aux->item;
    aux->buffer += data;
    bool wifi = downloadReachableViaWiFi();
    // Written when a chunk is full or when the buffer completes the file. With 600000 bytes
    // expected and 524288 written, the last 75712 are committed as soon as they are all there,
    // without waiting for a full chunk.
    bool due = aux->buffer.size() >= chunkSize.load() ||
               static_cast<int64_t>(item->bytesLoaded) + static_cast<int64_t>(aux->buffer.size()) ==
                   item->bytesExpected;
    // Without Wi-Fi the buffer is written at once however small it is, since releaseRunning below
    // would discard it.
    if (due || !wifi) {
        std::string error = commitBuffer(*aux);
        if (!error.empty()) {
            failDownload(item, error);
            return;
        }
    }
    if (!wifi) {
        // Keep what is on disk; the record waits at the front of the queue.
        setState(item, kWaiting);
        // Frees aux as well. The next processQueue that finds Wi-Fi goes on from the saved count
        // with a range request.
        releaseRunning(item);
    }
}

// Writes the rest of the buffer, checks the count, then moves the file into place and tells the
// delegates. The record stays queued until they have been called.
void CocoaDownloadManager::connectionDidFinishLoading(uint64_t connection)
{
    DownloadAux* aux = findRunning(connection);
    if (!aux)
        return;
    DownloadItem* item = aux->item;
    std::string error = commitBuffer(*aux);
    if (error.empty() && item->bytesExpected > 0 && item->bytesLoaded != item->bytesExpected)
        error = "incomplete";
    if (!error.empty()) {
        failDownload(item, error);
        return;
    }
    // Closes the file before it is moved. The record itself lives on, and failDownload can still
    // be used on it.
    releaseRunning(item);
    std::string tempPath = downloadDocumentsPath(item->tempRelativePath());
    if (!moveToFinalPath(*item)) {
        failDownload(item, "cannot move");
        return;
    }
    removeEmptyTempFolders(tempPath);
    std::string url = item->downloadUrl();
    std::string finalPath = downloadDocumentsPath(item->finalRelativePath());
    for (DownloadManagerDelegate* delegate : delegatesOf(item))
        delegate->downloadFinished(url, finalPath);
    // Marking comes last: processQueue removes a finished front record and frees it, so the item
    // may not be used after that call.
    setState(item, kFinished);
    processQueue();
}

void CocoaDownloadManager::connectionDidFailWithError(uint64_t connection, const std::string& error)
{
    DownloadAux* aux = findRunning(connection);
    if (!aux)
        return;
    // If no reply came before the error, the exchange is traced with 400 in place of a real
    // status.
    traceExchange(*aux, 400);
    if (!error.empty())
        ofLog(OF_LOG_WARNING, "DownloadManager: %s failed: %s", HostCurl::urlForLog(aux->item->downloadUrl()).c_str(),
              error.c_str());
    // The transfer's reply limit is this manager's largest file: the transfer
    // may refuse an announced size before the reply reaches the checks above.
    failDownload(aux->item, error == HostCurl::kReplyTooLarge ? "file too large" : "");
}

// Gives up a download: its bytes are deleted, unlike on a loss of Wi-Fi, where they are kept. The
// final processQueue removes the failed record from the front, so callers must not use the item or
// its transfer afterwards.
void CocoaDownloadManager::failDownload(DownloadItem* item, const std::string& reason)
{
    releaseRunning(item);
    // The queue file stops counting the bytes before they go.
    {
        JMutexLock lock(queueLock);
        item->bytesLoaded = 0;
        item->bytesExpected = 0;
    }
    saveQueue();
    std::string tempPath = downloadDocumentsPath(item->tempRelativePath());
    unlink(tempPath.c_str());
    removeEmptyTempFolders(tempPath);
    std::string url = item->downloadUrl();
    for (DownloadManagerDelegate* delegate : delegatesOf(item))
        delegate->downloadFailed(url, reason);
    setState(item, kFailed);
    processQueue();
}

// Replaces the record with a new one that has the same paths and delegates but no byte counts. It
// joins the end of the queue, so other waiting downloads come first.
void CocoaDownloadManager::restartDownload(DownloadItem* item)
{
    auto fresh = std::make_unique<DownloadItem>();
    {
        JMutexLock lock(queueLock);
        fresh->delegates = item->delegates;
        fresh->downloadUrlPath = item->downloadUrlPath;
        fresh->downloadFileName = item->downloadFileName;
        fresh->downloadFileExt = item->downloadFileExt;
        fresh->savePathRelative = item->savePathRelative;
        fresh->saveFileName = item->saveFileName;
    }
    // The old record has to leave first, or enqueueLocked would refuse the new one as a duplicate.
    // That is why its fields were copied above.
    dropDownload(item);
    std::string text;
    uint64_t revision = 0;
    {
        JMutexLock lock(queueLock);
        if (!enqueueLocked(fresh))
            return;
        text = queueTextLocked(revision);
    }
    writeQueueText(text, revision);
    processQueue();
}

void CocoaDownloadManager::dropDownload(DownloadItem* item)
{
    // The record leaves the queue file before its bytes leave the disk.
    std::string tempPath = downloadDocumentsPath(item->tempRelativePath());
    releaseRunning(item);
    removeItem(item);
    // The path was worked out at the top, because removeItem has freed the item by now.
    unlink(tempPath.c_str());
}

// Takes the record out of the queue, ends its transfer and saves the queue. The pointer is invalid
// afterwards.
void CocoaDownloadManager::removeItem(DownloadItem* item)
{
    ItemPtr removed;
    {
        JMutexLock lock(queueLock);
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if (it->get() == item) {
                removed = std::move(*it);
                queue.erase(it);
                break;
            }
        }
    }
    // Done while `removed` still holds the record, because the running entry points at it.
    releaseRunning(item);
    removed.reset();
    saveQueue();
}

bool CocoaDownloadManager::moveToFinalPath(const DownloadItem& item)
{
    std::string tempPath = downloadDocumentsPath(item.tempRelativePath());
    std::string finalPath = downloadDocumentsPath(item.finalRelativePath());
    // A file from an earlier download gives way to the new one.
    unlink(finalPath.c_str());
    HostFiles::makeFolders(downloadParentFolder(finalPath));
    // Both paths lie below the documents folder, so the file is renamed in place and not copied.
    if (rename(tempPath.c_str(), finalPath.c_str()) != 0) {
        ofLog(OF_LOG_ERROR, "DownloadManager: cannot move the download to \"%s\"", item.finalRelativePath().c_str());
        return false;
    }
    return true;
}

// Walks upwards from the file's folder and deletes empty folders, stopping below the temporary
// root. For "download_manager_temp/a/b/x.dtemp" it looks at b, then a.
void CocoaDownloadManager::removeEmptyTempFolders(const std::string& tempPath)
{
    const std::string root = downloadDocumentsPath(kDownloadTempFolderName);
    std::string folder = downloadParentFolder(tempPath);
    bool mayDelete = true;
    // Comparing with the slash included keeps out a neighbour such as "download_manager_temp2",
    // which merely begins with the same text.
    while (folder.size() > root.size() && folder.compare(0, root.size() + 1, root + "/") == 0) {
        DIR* listing = opendir(folder.c_str());
        if (!listing) {
            // Counts as empty, but is kept, and nothing above it goes either.
            mayDelete = false;
        } else {
            bool empty = true;
            while (dirent* entry = readdir(listing)) {
                // Every folder lists "." and "..", so these two do not count as contents.
                if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) {
                    empty = false;
                    break;
                }
            }
            closedir(listing);
            // A folder still in use also keeps all its parents from being empty, so the walk ends
            // here.
            if (!empty)
                return;
            if (mayDelete)
                rmdir(folder.c_str());
        }
        folder = downloadParentFolder(folder);
    }
}
