// Heartbeat hook, loaded into brindelle.exe by the robustness cases: answers each heartbeat message at
// the moment the program's thread takes it from its queue, so the driver can time the event loop itself.
#include <windows.h>

// A heartbeat's wParam is the driver thread to answer, its lParam a sequence number sent back.
extern "C" __declspec(dllexport) LRESULT CALLBACK HeartbeatHook(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && message->message == RegisterWindowMessageA("BrindelleE2eHeartbeat"))
        PostThreadMessageA(static_cast<DWORD>(message->wParam), RegisterWindowMessageA("BrindelleE2eHeartbeatAnswer"),
                           0, message->lParam);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
