// The window messages the recording pipeline sends the window that shows its pictures (the
// client's main window, the headless recorder's window).
#pragma once

#include "platform/base/Types.h"

// From the dispatch thread and the session controller. wParam: a FrameWorkItem* that the
// receiver may read during the call only; lParam: 0.
constexpr UINT WM_VIDEO_FRAME = 11024;
// From the session controller when a session starts without any camera.
constexpr UINT WM_NO_CAMERA = 11025;
// Posted by the recording pipeline (a capture or the dispatch thread) once per session and camera
// whose stream file cannot be created or written. wParam: the camera index; lParam: 0. The
// main window shows string 1003 with the camera number as a notice.
constexpr UINT WM_STREAM_FILE_FAILED = 11026;
