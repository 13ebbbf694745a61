// SDL's Windows joystick code (SDL 2.30 and later) registers a device notification with
// cfgmgr32.dll at each start of the joystick subsystem and unloads that DLL again at each
// stop. A notification thread still running then (Wine's cfgmgr32 starts one) executes
// in an unloaded module and the process crashes. Each run starts and stops the subsystem,
// so the library holds one reference of its own to the DLL for the life of the process.
#include "frame.h"

#if defined(_WIN32)
#include <windows.h>
#endif

void hold_device_notification_module() {
#if defined(_WIN32)
    static const HMODULE held = LoadLibraryW(L"cfgmgr32.dll");  // never freed, on purpose
    (void)held;
#endif
}
