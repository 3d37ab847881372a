// The window messages the recording pipeline sends the window that shows its pictures (the
// client's main window, the headless recorder's window).
#pragma once

#include "platform/base/Types.h"

// From the dispatch thread and the session controller. wParam: a FrameWorkItem* that the
// receiver may read during the call only; lParam: 0.
constexpr UINT WM_VIDEO_FRAME = 11024;
// From the session controller when a session starts without any camera.
constexpr UINT WM_NO_CAMERA = 11025;
// Posted by the recording pipeline (a capture, the dispatch or the file syncer's thread) when a
// camera's stream file cannot be created or written, once until a file of that camera is
// finished well again. wParam: the camera index; lParam: 0. The main window shows string 1003
// with the camera number as a notice.
constexpr UINT WM_STREAM_FILE_FAILED = 11026;

// Posted by a capture slot when the lasting state of its camera changes. wParam: the camera
// index; lParam: a CameraStatus. The main window shows it on the camera's tile and in the video
// tab until the camera records again.
constexpr UINT WM_CAMERA_STATUS = 11027;

enum class CameraStatus : int {
    // Recording into a file.
    Recording = 0,
    // The camera stopped (unplugged, silent, damaged frames) or could not be opened; the slot
    // looks for it every few seconds.
    Gone = 1,
    // The stream file cannot be created or written; the slot tries a new one every few seconds.
    FileFailed = 2,
    // The disk is at its reserve: no file is open until space is back.
    Paused = 3,
};
