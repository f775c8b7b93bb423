/*
 * Keeps one process-wide atomic flag, so a thread can raise the quit request while another polls
 * it; it stays raised until clear() is called.
 */
#include "platform/host/HostQuitRequest.h"

#include <atomic>

namespace hostquitrequest_detail {

std::atomic<bool>& flag()
{
    static std::atomic<bool> requested{false};
    return requested;
}

} // namespace hostquitrequest_detail

void HostQuitRequest::request()
{
    hostquitrequest_detail::flag().store(true);
}

bool HostQuitRequest::pending()
{
    return hostquitrequest_detail::flag().load();
}

void HostQuitRequest::clear()
{
    hostquitrequest_detail::flag().store(false);
}
