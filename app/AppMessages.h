// The main window's own window messages: the numbers that the UI task thread and the tray icon
// send it, beside those of the recording pipeline.
#pragma once

#include "capture/pipeline/CaptureMessages.h"
#include "platform/base/Types.h"

// From the UI task thread: show a notice. wParam: the title, lParam: the text (wide strings,
// valid during the call only).
constexpr UINT WM_SHOW_NOTICE = 1075;
// The tray icon's callback. wParam: the icon id; lParam: the mouse message.
constexpr UINT WM_TRAY_NOTIFY = 2024;
