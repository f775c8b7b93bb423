/*
 * Routes finished requests to the manager by the request type held at that moment, so the type
 * must still match the request when its answer arrives.
 */
#include "online/GetCloudSaveHandler.h"

#include "online/CloudManager.h"
#include "resources/ofxHttpResponse.h"

void GetCloudSaveHandler::newResponse(ofxHttpResponse& response)
{
    if (manager_ == nullptr)
        return;
    if (requestType_ == kDownload)
        manager_->onDownloadResponse(response.status, response.responseBody);
    else
        manager_->onUploadResponse(response.status);
}

void GetCloudSaveHandler::newError(ofxHttpResponse& response)
{
    if (manager_ == nullptr)
        return;
    // Failed uploads share the answer method, leaving the status to tell them apart.
    if (requestType_ == kDownload)
        manager_->onDownloadError(response.status);
    else
        manager_->onUploadResponse(response.status);
}
