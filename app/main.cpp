// Vistrel: start-up. Loads the skinned interface's resources, refuses a second instance and
// runs the main window until the user exits.
#include "app/AppCommands.h"
#include "app/ClientResources.h"
#include "app/MainWindowHandle.h"
#include "app/SingleInstance.h"
#include "app/VistrelMainWnd.h"
#include "bkwin/dialog/BkMsgBox.h"
#include "bkwin/resources/BkStartup.h"
#include "bkwin/resources/BkString.h"

#include "log/Log.h"
#include "platform/controls/StandardClasses.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/TerminationSignals.h"
#include "platform/x11/X11Backend.h"

namespace {

constexpr UINT kErrorOk = 0x10; // the error icon and the OK button

} // namespace

int main() {
    // Logout, shutdown and kill end the client as the tray menu's exit does: the session stops
    // and every file is finished. Set up before any other thread starts.
    const CTerminationSignals signals([](int signal) {
        LogMessage("Signal %d: exiting\n", signal);
        PostMessage(MainWindowHandle(), WM_COMMAND, kCommandExit, 0);
    });
    if (!InstallX11Backend("vistrel")) {
        return 1;
    }
    InitStandardClasses();
    BkInitFramework();
    LoadClientResources();

    const CSingleInstanceGuard guard;
    if (guard.GetState() == CSingleInstanceGuard::State::AlreadyRunning) {
        MsgBox(BkString::Instance().Text(kStringSecondInstance), nullptr, kErrorOk);
        return 0;
    }
    {
        CVistrelMainWnd mainWnd;
        mainWnd.RunModal(nullptr);
    }
    return 0;
}
