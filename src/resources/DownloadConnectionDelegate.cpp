/*
 * Passes download connection events and reachability changes to the manager on one object. A
 * reachability change runs the manager's queue, and each connection event goes to the manager
 * method for its kind, with the connection id telling the manager which download it belongs to.
 * Callbacks hold a weak token that expires with this object.
 */
#include "resources/DownloadConnectionDelegate.h"

#include "platform/host/HostReachability.h"
#include "platform/host/HttpTransfers.h"
#include "resources/CocoaDownloadManager.h"

DownloadConnectionDelegate::DownloadConnectionDelegate(CocoaDownloadManager* manager) : main(manager)
{
    // The callback may outlive this object, so it checks the token before using the captured
    // pointer; a strong copy would keep the token from ever expiring.
    std::weak_ptr<bool> token = alive;
    internetReachability = HostReachability::addObserver([this, token] {
        if (!token.expired())
            reachabilityChanged();
    });
    updateInterfaceReachability();
}

DownloadConnectionDelegate::~DownloadConnectionDelegate()
{
    HostReachability::removeObserver(internetReachability);
}

void DownloadConnectionDelegate::reachabilityChanged()
{
    updateInterfaceReachability();
}

void DownloadConnectionDelegate::updateInterfaceReachability()
{
    main->processQueue();
}

uint64_t DownloadConnectionDelegate::startConnection(const HostHttpRequest& request)
{
    std::weak_ptr<bool> token = alive;
    return HttpTransfers::instance().start(request, [this, token](const HttpTransferEvent& event) {
        if (!token.expired())
            handleEvent(event);
    });
}

void DownloadConnectionDelegate::cancelConnection(uint64_t connection)
{
    // Id 0 means no connection was started, so there is nothing to cancel.
    if (connection != 0)
        HttpTransfers::instance().cancel(connection);
}

void DownloadConnectionDelegate::handleEvent(const HttpTransferEvent& event)
{
    switch (event.kind) {
    case HttpTransferEvent::Kind::Header:
        main->connectionDidReceiveResponse(event.id, event);
        break;
    case HttpTransferEvent::Kind::Data:
        main->connectionDidReceiveData(event.id, event.data);
        break;
    case HttpTransferEvent::Kind::Finish:
        main->connectionDidFinishLoading(event.id);
        break;
    case HttpTransferEvent::Kind::Failure:
        main->connectionDidFailWithError(event.id, event.error);
        break;
    }
}
