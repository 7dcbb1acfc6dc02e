// A stranger DLL for the cases that plant one beside the exe, copied there under a system library's
// name. Loaded into a process, it leaves its marker file. It exports, each doing nothing, the theme and
// common-controls calls that an exe importing uxtheme.dll or comctl32.dll takes, so that a loader that
// takes it for the real library finishes and the program starts with it inside.
#include <windows.h>

#include "planted_stub.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, void*)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    char path[MAX_PATH + sizeof PlantedStubMarkerSuffix] = "";
    DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    if (length && length < MAX_PATH) {
        lstrcatA(path, PlantedStubMarkerSuffix);
        HANDLE marker = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (marker != INVALID_HANDLE_VALUE)
            CloseHandle(marker);
    }
    return TRUE;
}

// uxtheme.dll: never themed.
extern "C" __declspec(dllexport) BOOL WINAPI IsAppThemed() { return FALSE; }
extern "C" __declspec(dllexport) void* WINAPI OpenThemeData(HWND, const wchar_t*) { return nullptr; }
extern "C" __declspec(dllexport) HRESULT WINAPI GetThemeColor(void*, int, int, int, COLORREF*) { return E_FAIL; }
extern "C" __declspec(dllexport) HRESULT WINAPI CloseThemeData(void*) { return E_FAIL; }

// comctl32.dll: no common control, no subclass.
extern "C" __declspec(dllexport) BOOL WINAPI InitCommonControlsEx(const void*) { return FALSE; }
extern "C" __declspec(dllexport) BOOL WINAPI SetWindowSubclass(HWND, void*, UINT_PTR, DWORD_PTR) { return FALSE; }
extern "C" __declspec(dllexport) LRESULT WINAPI DefSubclassProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
