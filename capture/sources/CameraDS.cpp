/*
 * Wraps one camera device made from a camera source, keeping the delivered size and a connected
 * flag that gates grabbing; every Open starts with Close, so a failed open leaves nothing held.
 */
#include "capture/sources/CameraDS.h"

#include "capture/sources/CameraDeviceFactory.h"
#include "capture/sources/CameraSource.h"
#include "log/Log.h"

CCameraDS::~CCameraDS() {
    Close();
}

int CCameraDS::CountDevices() {
    std::vector<std::string> errors;
    const auto sources = CountCameraSources(&errors);
    for (const std::string& error : errors) {
        LogMessage("camera list: %s\n", error.c_str());
    }
    return static_cast<int>(sources.size());
}

bool CCameraDS::Open(int cameraIndex, int width, int height) {
    Close();
    // An index with no counted source yields no source, and the call returns false.
    const std::optional<CameraSource> source = CountedCameraSource(cameraIndex);
    return source && Open(*source, width, height);
}

bool CCameraDS::Open(const CameraSource& source, int width, int height) {
    Close();
    std::unique_ptr<ICameraDevice> device = MakeCameraDevice(source);
    if (!device->Open(width, height)) {
        return false;
    }
    m_device = std::move(device);
    m_width = m_device->Width();
    m_height = m_device->Height();
    m_connected = true;
    return true;
}

// m_connected is checked first, so a grab on a closed camera returns false without touching the
// empty device pointer.
bool CCameraDS::GrabFrame(cv::Mat& frame) {
    return m_connected && m_device->Grab(frame);
}

void CCameraDS::Close() {
    m_device.reset();
    m_connected = false;
    m_width = 0;
    m_height = 0;
}
