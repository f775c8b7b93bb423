#pragma once

#include "resources/ofxHttpEventListener.h"

#include <cstdint>

class CloudManager;

// The listener of every cloud request: hands downloads and uploads to the
// manager on the main thread. boxShown guards the cloud flow's boxes: a box,
// or the dialog opened from an answer, is shown only while it is clear.
class GetCloudSaveHandler : public ofxHttpEventListener {
public:
    enum RequestType { kNone = 0, kDownload = 1, kUpload = 2 };

    GetCloudSaveHandler() = default;
    virtual ~GetCloudSaveHandler() = default;
    GetCloudSaveHandler(const GetCloudSaveHandler&) = delete;
    GetCloudSaveHandler& operator=(const GetCloudSaveHandler&) = delete;

    void newResponse(ofxHttpResponse& response) override;
    void newError(ofxHttpResponse& response) override;

    virtual void setDelegate(CloudManager* manager) { manager_ = manager; }
    virtual int getRequestType() const { return requestType_; }
    virtual void setRequestType(int type) { requestType_ = type; }
    virtual bool isBoxShown() const { return boxShown_; }
    virtual void setBoxShown(bool shown) { boxShown_ = shown; }

private:
    int32_t requestType_ = kNone;
    bool boxShown_ = false;
    CloudManager* manager_ = nullptr;
};
