#include "capture/sources/CameraDeviceFactory.h"

#include "capture/devices/LibV4l2Api.h"
#include "capture/devices/V4l2Camera.h"
#include "capture/emulated/TestCamera.h"

std::unique_ptr<ICameraDevice> MakeCameraDevice(const CameraSource& source) {
    if (source.devicePath.empty()) {
        return std::make_unique<CTestCamera>(
            TestCameraOptions{source.width, source.height, source.onlyThisSize, source.failsToOpen,
                              source.frameLimit});
    }
    // An emulated webcam is met in the nodes its list was read into, so that it is the same
    // camera for every opening until the list is read again.
    return std::make_unique<CV4l2Camera>(source.devicePath,
                                         source.devices ? source.devices : CLibV4l2Api::Instance());
}
