// Starting, watching and ending brindelle.exe, and copies of it with libraries refused or planted beside them.
#include "e2e.h"
#include "planted_stub.h"

#include <commctrl.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

// Starts the program as a child process, waits for a wanted state, reads its CPU time, memory and
// modules, and ends it. Launch fills a Program with the process handles, and WaitForMainWindow or
// WaitUntilResident then stores the main window in it; checks that use the window need that order.
// Polling goes through WaitUntil, which keeps the driver's own messages moving, and most failures
// name the process and its command line. The last part makes renamed copies of the exe with
// registry overrides and stub DLLs beside them, which the ExeCopy destructor removes.
const char MainWindowClass[] = "BrindelleWindow";
const char MutexName[] = "Brindelle";

// The default exe for Launch and the source that CopyExe copies, so SetExePath has to be called
// before either relies on it.
static std::string exePath;

void SetExePath(const std::string& path) { exePath = path; }
const std::string& ExePath() { return exePath; }

std::string DriverDirectory()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string directory = path;
    // Cuts at the last separator and leaves it out: "C:\t\e2e.exe" gives "C:\t".
    return directory.substr(0, directory.find_last_of("\\/"));
}

std::string Hex(uint32_t value)
{
    char text[16];
    // Eight digits with leading zeros, so 0xDEAD reads 0x0000DEAD; the ten characters and the NUL
    // fit in 16.
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
    return text;
}

void PumpMessages()
{
    MSG message;
    // Takes what is queued and returns without waiting. Out-of-context event callbacks, such as
    // OnCreate in reading.cpp, reach this thread while it fetches messages, so a wait that did not
    // pump would hold them back.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        // Tested before the clock, so a condition that already holds succeeds even with a timeout
        // of 0. The condition runs again and again and must bear being repeated.
        if (condition())
            return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms. The condition gets one last look, as it may have come true since the test
        // above.
        if (GetTickCount() - start >= timeoutMs)
            return condition();
        PumpMessages();
        Sleep(10);
    }
}

// A test that returns early therefore leaves no process or handle behind.
Program::~Program() { EndProgram(*this); }

testing::AssertionResult Launch(Program& program, const LaunchOptions& options)
{
    // This is the file that gets started, even when the options give a command line of their own
    // that names something else.
    const std::string& exe = options.exePath.empty() ? exePath : options.exePath;
    // A complete command line is taken as it stands. Otherwise the exe is quoted, since its path
    // may hold spaces, and the parameters follow after one space.
    program.commandLine = !options.commandLine.empty() ? options.commandLine
                          : "\"" + exe + "\"" + (options.parameters.empty() ? "" : " " + options.parameters);
    // CreateProcessA takes a writable, NUL-terminated buffer, so the line is copied out of the
    // string that the failure texts keep using.
    std::vector<char> line(program.commandLine.begin(), program.commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // A suspended program runs nothing until its main thread is resumed, so waiting for its window
    // before that can only time out.
    DWORD flags = options.suspended ? CREATE_SUSPENDED : 0;
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup,
                        &program.info))
        return testing::AssertionFailure() << "CreateProcessA failed (error " << GetLastError()
                                           << ") for the command line [" << program.commandLine << "]";
    return testing::AssertionSuccess();
}

testing::AssertionResult Launch(Program& program, const std::string& parameters)
{
    LaunchOptions options;
    options.parameters = parameters;
    return Launch(program, options);
}

bool IsRunning(const Program& program)
{
    // A process handle is signalled once the process has ended, so a wait of 0 ms that times out
    // means it is alive. A null handle, before a start or after EndProgram, counts as not running.
    return program.info.hProcess && WaitForSingleObject(program.info.hProcess, 0) == WAIT_TIMEOUT;
}

static std::string Describe(const Program& program)
{
    return "process " + std::to_string(program.info.dwProcessId) + " [" + program.commandLine + "]";
}

testing::AssertionResult WaitForMainWindow(Program& program, DWORD timeoutMs)
{
    HWND found = nullptr;
    // Judged once, where it was seen: a window that other instances hide and show again now and then (a
    // second start brings the first back so) may be hidden again by the time it is looked at twice.
    bool visible = false;
    WaitUntil([&] {
        std::vector<HWND> windows = TopLevelWindows(program.info.dwProcessId, MainWindowClass);
        found = windows.empty() ? nullptr : windows.front();
        visible = found && IsWindowVisible(found);
        // Also stops when the process has ended, so that a crash at start fails at once instead of
        // after the whole timeout.
        return visible || !IsRunning(program);
    }, timeoutMs);
    if (!visible) {
        DWORD code = 0;
        GetExitCodeProcess(program.info.hProcess, &code);
        return testing::AssertionFailure()
               << "no visible " << MainWindowClass << " window of " << Describe(program) << " after " << timeoutMs
               << " ms; " << (IsRunning(program) ? "still running" : "it ended with exit code " + std::to_string(code));
    }
    // Stored on success alone; Control and FocusedControlId find nothing in the program until this
    // is set.
    program.main = found;
    return testing::AssertionSuccess();
}

testing::AssertionResult WaitUntilReady(Program& program, DWORD timeoutMs)
{
    testing::AssertionResult shown = WaitForMainWindow(program, timeoutMs);
    if (!shown)
        return shown;
    // Start-up first waits for input once the list is filled; the list has the focus from then on.
    DWORD idle = WaitForInputIdle(program.info.hProcess, timeoutMs);
    DWORD_PTR ignored;
    // An answer to WM_NULL means that the window's thread is taking messages again. Its failure is
    // not judged here, since the focus test would then fail as well.
    SendMessageTimeoutA(program.main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &ignored);
    if (!WaitUntil([&] { return FocusedControlId(program) == ListId; }, timeoutMs))
        return testing::AssertionFailure() << "the list control of " << Describe(program) << " never had the focus "
                                           << "(WaitForInputIdle gave " << idle << "; focused control id "
                                           << FocusedControlId(program) << ")";
    return testing::AssertionSuccess();
}

testing::AssertionResult LaunchReady(Program& program, const LaunchOptions& options)
{
    testing::AssertionResult started = Launch(program, options);
    // A failed start is returned as it is, so the caller sees the CreateProcessA error and not a
    // missing window.
    return started ? WaitUntilReady(program) : started;
}

testing::AssertionResult LaunchReady(Program& program, const std::string& parameters)
{
    LaunchOptions options;
    options.parameters = parameters;
    return LaunchReady(program, options);
}

// ---- the resident mode ----

std::string ResidentParameters(const std::string& combination)
{
    // Five empty quoted parameters hold the places before the option, which comes sixth.
    return "\"\" \"\" \"\" \"\" \"\" Hotkey=" + combination;
}

testing::AssertionResult WaitUntilResident(Program& program, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitUntil([&] {
        std::vector<HWND> windows = TopLevelWindows(program.info.dwProcessId, MainWindowClass);
        // A hidden window is enough here, unlike in WaitForMainWindow, because a resident start is
        // expected not to show it.
        found = windows.empty() ? nullptr : windows.front();
        return found || !IsRunning(program);
    }, timeoutMs);
    if (!found)
        return testing::AssertionFailure() << "no " << MainWindowClass << " window of " << Describe(program) << " after "
                                           << timeoutMs << " ms; " << (IsRunning(program) ? "still running" : "it ended");
    // The key is registered before the loop first waits for input.
    DWORD idle = WaitForInputIdle(program.info.hProcess, timeoutMs);
    DWORD_PTR ignored;
    // Returns 0 when the window hangs or the time runs out. Once it has answered, the checks for
    // an error box and for visibility look at a program that has finished that part of its start.
    if (!SendMessageTimeoutA(found, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &ignored))
        return testing::AssertionFailure() << "the window of " << Describe(program) << " does not answer (WaitForInputIdle gave "
                                           << idle << ")";
    // The text of the box goes into the failure, so the log shows the program's own reason.
    if (HWND box = ErrorBox(program))
        return testing::AssertionFailure() << Describe(program) << " shows an error box: "
                                           << WindowText(GetDlgItem(box, 0xFFFF));
    if (IsWindowVisible(found))
        return testing::AssertionFailure() << "the window of " << Describe(program) << " is shown at start";
    program.main = found;
    return testing::AssertionSuccess();
}

testing::AssertionResult LaunchResident(Program& program, const std::string& combination)
{
    testing::AssertionResult started = Launch(program, ResidentParameters(combination));
    return started ? WaitUntilResident(program) : started;
}

// The item the list selects once called up: the first whose window is not the one that was in front.
static int CalledUpSelection(HWND list, HWND front)
{
    std::vector<ListItem> items = ListItems(list);
    if (items.empty())
        return -1;
    return front && items.size() > 1 && items[0].data == HandleOf(front) ? 1 : 0;
}

testing::AssertionResult WaitUntilCalledUp(const Program& program, HWND front, DWORD timeoutMs)
{
    HWND list = Control(program, ListId);
    if (WaitUntil([&] {
            return IsWindowVisible(program.main) && GetForegroundWindow() == program.main &&
                   FocusedControlId(program) == ListId && ListSelectedIndex(list) == CalledUpSelection(list, front);
        }, timeoutMs))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "not called up after " << timeoutMs << " ms: visible "
                                       << IsWindowVisible(program.main) << ", foreground ["
                                       << WindowText(GetForegroundWindow()) << "], focused control "
                                       << FocusedControlId(program) << ", selected item " << ListSelectedIndex(list);
}

testing::AssertionResult WaitUntilHidden(const Program& program, DWORD timeoutMs)
{
    // The window of an ended process is not visible either, so the wait stops on both and the
    // second IsRunning tells hiding from ending.
    if (WaitUntil([&] { return !IsWindowVisible(program.main) || !IsRunning(program); }, timeoutMs) &&
        IsRunning(program))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "after " << timeoutMs << " ms the program "
                                       << (IsRunning(program) ? "still shows its window" : "has ended");
}

// Joins the two halves into one count of 100 ns units: high 1 and low 0 give 4294967296, about 429
// seconds.
static uint64_t Ticks(const FILETIME& time) { return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime; }

// Adds up the kernel and user time of the threads alive at the snapshot. Time spent by threads
// that have already ended is not in it, so a later reading can be lower than an earlier one. A
// failed snapshot reads as 0.
uint64_t ProcessCpuTime(const Program& program)
{
    uint64_t total = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    THREADENTRY32 entry = {};
    // Must be set before Thread32First, which fails without the size.
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        // A thread snapshot covers the whole system whatever process id it is given, so the
        // threads of others are skipped here.
        if (entry.th32OwnerProcessID != program.info.dwProcessId)
            continue;
        // A thread may end between the snapshot and this call; it is then left out of the sum.
        if (HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID)) {
            FILETIME created, ended, kernel, user;
            if (GetThreadTimes(thread, &created, &ended, &kernel, &user))
                total += Ticks(kernel) + Ticks(user);
            CloseHandle(thread);
        }
    }
    CloseHandle(snapshot);
    return total;
}

size_t PrivateBytes(const Program& program)
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    // The longer structure begins with the members of the plain one, and the size passed tells the
    // system which of the two to fill.
    if (!GetProcessMemoryInfo(program.info.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters))
        return 0;
    // Falls back to PagefileUsage where the system leaves PrivateUsage at 0.
    return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

testing::AssertionResult WaitForExit(Program& program, DWORD expectedCode, DWORD timeoutMs)
{
    // Without this test a program that never started would pass for one that ended with code 0:
    // IsRunning is false for a null handle, and code keeps its initial 0.
    if (!program.info.hProcess)
        return testing::AssertionFailure() << "the program was never started";
    if (!WaitUntil([&] { return !IsRunning(program); }, timeoutMs))
        return testing::AssertionFailure() << Describe(program) << " still runs " << timeoutMs
                                           << " ms later; expected it to end with exit code " << expectedCode;
    DWORD code = 0;
    GetExitCodeProcess(program.info.hProcess, &code);
    if (code != expectedCode)
        return testing::AssertionFailure() << Describe(program) << " ended with exit code " << code << " ("
                                           << Hex(code) << "), expected " << expectedCode << " (" << Hex(expectedCode)
                                           << ")";
    return testing::AssertionSuccess();
}

bool MutexExists()
{
    // Opening never creates the mutex. The handle is closed at once, because a mutex exists as
    // long as some handle to it is open, and the driver's own would keep it alive.
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, MutexName);
    if (mutex)
        CloseHandle(mutex);
    return mutex != nullptr;
}

bool MutexHeldElsewhere()
{
    // MUTEX_MODIFY_STATE is needed for the ReleaseMutex below.
    HANDLE mutex = OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, MutexName);
    if (!mutex)
        return false;
    // A wait of 0 ms tries to take the mutex. WAIT_TIMEOUT means that another thread owns it.
    // WAIT_ABANDONED means that its owner ended without releasing it, and the driver now owns it,
    // just as after WAIT_OBJECT_0.
    DWORD waited = WaitForSingleObject(mutex, 0);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
        ReleaseMutex(mutex);   // nobody held it, and now the driver did: give it back
    CloseHandle(mutex);
    return waited == WAIT_TIMEOUT;
}

testing::AssertionResult EndedCleanly(Program& program, DWORD timeoutMs)
{
    // The exit code is judged first; the mutex is looked at after a normal end with code 0.
    testing::AssertionResult ended = WaitForExit(program, 0, timeoutMs);
    if (!ended)
        return ended;
    // Other instances of the case may still hold it; callers end those first.
    if (!WaitUntil([] { return !MutexExists(); }, timeoutMs))
        return testing::AssertionFailure() << "the mutex \"" << MutexName << "\" still exists after "
                                           << Describe(program) << " ended";
    return testing::AssertionSuccess();
}

void EndProgram(Program& program)
{
    if (!program.info.hProcess)
        return;
    if (IsRunning(program)) {
        TerminateProcess(program.info.hProcess, 0xDEAD);
        // TerminateProcess only starts the ending. The wait lets the process be gone before its
        // exe or the stubs beside it are deleted.
        WaitForSingleObject(program.info.hProcess, DefaultTimeoutMs);
    }
    CloseHandle(program.info.hProcess);
    CloseHandle(program.info.hThread);
    // Zeroed so that a second call, such as the destructor's after an explicit one, returns at the
    // top and closes no handle twice.
    program.info = {};
    program.main = nullptr;
}

testing::AssertionResult LoadedModules(const Program& program, std::vector<std::string>& paths)
{
    // Cleared first, so that a failed snapshot leaves an empty list and not the modules of an
    // earlier call.
    paths.clear();
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, program.info.dwProcessId);
    if (snapshot == INVALID_HANDLE_VALUE)
        return testing::AssertionFailure() << "the modules of " << Describe(program) << " cannot be read (error "
                                           << GetLastError() << ")";
    MODULEENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry))
        paths.push_back(entry.szExePath);
    CloseHandle(snapshot);
    return testing::AssertionSuccess();
}

static bool IsBrindelleImage(const char* name)
{
    // Matches the first nine letters in any case, but not names holding "_e2e": brindelle_copy.exe
    // is taken, brindelle_e2e.exe is spared.
    return !_strnicmp(name, "brindelle", 9) && std::strstr(name, "_e2e") == nullptr;
}

void EndStrayPrograms(bool helpersToo)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        bool helper = helpersToo && !_stricmp(entry.szExeFile, "window_host.exe");
        if ((!IsBrindelleImage(entry.szExeFile) && !helper) || entry.th32ProcessID == GetCurrentProcessId())
            continue;
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID)) {
            std::fprintf(stderr, "[e2e] ending stray %s (process %lu)\n", entry.szExeFile, entry.th32ProcessID);
            TerminateProcess(process, 0xDEAD);
            WaitForSingleObject(process, DefaultTimeoutMs);
            CloseHandle(process);
        }
    }
    CloseHandle(snapshot);
}

void StartFromACleanDesktop()
{
    EndStrayPrograms(true);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) / 2);
}

// ---- copies of the exe with libraries refused or planted beside them ----

static std::string TempDirectory()
{
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    std::string directory = temp;
    // Cuts the trailing backslash: "C:\Temp\" gives "C:\Temp", and callers add their own
    // separator.
    return directory.substr(0, directory.find_last_not_of('\\') + 1);
}

static std::string MarkerPath(const std::string& stub) { return stub + PlantedStubMarkerSuffix; }

// Wine keeps WINEDLLOVERRIDES of a CreateProcessA environment out of the child, but honours
// per-application overrides in the registry, keyed by the exe's file name: hence a renamed copy. Each
// library is given its load order; an empty one disables the library.
using LoadOrders = std::vector<std::pair<const char*, const char*>>;

static testing::AssertionResult CopyExe(ExeCopy& exe, const char* name, const LoadOrders& loadOrders)
{
    // MakeExeBesideStubs sets the directory before it calls this; with none set the copy goes
    // straight into the temporary directory. The path is stored before copying, so the destructor
    // cleans up after a failure too.
    exe.path = (exe.directory.empty() ? TempDirectory() : exe.directory) + "\\" + name;
    // FALSE overwrites a copy left behind by an earlier run.
    if (!CopyFileA(exePath.c_str(), exe.path.c_str(), FALSE))
        return testing::AssertionFailure() << "cannot copy " << exePath << " to " << exe.path << " (error "
                                           << GetLastError() << ")";
    // Stored before the key is created, so the destructor can delete the whole branch even when a
    // later step fails.
    exe.appKey = std::string("Software\\Wine\\AppDefaults\\") + name;
    HKEY key;
    std::string overrides = exe.appKey + "\\DllOverrides";
    if (RegCreateKeyExA(HKEY_CURRENT_USER, overrides.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr))
        return testing::AssertionFailure() << "cannot create HKCU\\" << overrides;
    // The size given for a REG_SZ value includes the NUL: "native,builtin" is stored as 15 bytes.
    for (const auto& library : loadOrders)
        RegSetValueExA(key, library.first, 0, REG_SZ, reinterpret_cast<const BYTE*>(library.second),
                       static_cast<DWORD>(std::strlen(library.second) + 1));
    RegCloseKey(key);
    return testing::AssertionSuccess();
}

testing::AssertionResult MakeExeWithout(ExeCopy& exe, const char* name, std::initializer_list<const char*> libraries)
{
    LoadOrders loadOrders;
    for (const char* library : libraries)
        loadOrders.push_back({ library, "" });
    return CopyExe(exe, name, loadOrders);
}

std::string StubPath(const ExeCopy& exe, const char* library) { return exe.directory + "\\" + library + ".dll"; }

bool StubLoaded(const ExeCopy& exe, const char* library)
{
    // The marker stays after the stub is unloaded, so this tells whether it was loaded at some
    // time. StubResident tells whether it is loaded now.
    return GetFileAttributesA(MarkerPath(StubPath(exe, library)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool StubResident(const ExeCopy& exe, const Program& program)
{
    std::vector<std::string> modules;
    // The result is not looked at: when the modules cannot be read the list is empty and the
    // answer is false.
    LoadedModules(program, modules);
    // Full paths are compared, without case, so the system's library of the same name does not
    // count as the planted one.
    for (const std::string& module : modules)
        for (const std::string& stub : exe.planted)
            if (!_stricmp(module.c_str(), stub.c_str()))
                return true;
    return false;
}

// The directory is named after the copy; a marker left there by an interrupted run is removed first.
testing::AssertionResult MakeExeBesideStubs(ExeCopy& exe, const char* name, std::initializer_list<const char*> libraries,
                                            const char* refused)
{
    std::string directory = TempDirectory() + "\\" + name + ".dir";
    // A directory left by an earlier run is used again.
    if (!CreateDirectoryA(directory.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return testing::AssertionFailure() << "cannot create " << directory << " (error " << GetLastError() << ")";
    exe.directory = directory;
    std::string stub = DriverDirectory() + "\\brindelle_e2e_planted.dll";
    LoadOrders loadOrders;
    for (const char* library : libraries) {
        // Recorded before the copy is made, so that the destructor removes the stub even if this
        // function stops half way.
        exe.planted.push_back(StubPath(exe, library));
        // Otherwise StubLoaded would report a load from the previous run.
        DeleteFileA(MarkerPath(exe.planted.back()).c_str());
        if (!CopyFileA(stub.c_str(), exe.planted.back().c_str(), FALSE))
            return testing::AssertionFailure() << "cannot copy " << stub << " to " << exe.planted.back() << " (error "
                                               << GetLastError() << ")";
        // Native first makes Wine try the planted file before its own library.
        loadOrders.push_back({ library, "native,builtin" });
    }
    if (refused)
        loadOrders.push_back({ refused, "" });
    return CopyExe(exe, name, loadOrders);
}

testing::AssertionResult ReplaceInExe(const ExeCopy& exe, const std::string& text, const std::string& replacement)
{
    // The bytes are replaced in place; a different length would move everything behind them and
    // break the offsets inside the exe.
    if (replacement.size() != text.size())
        return testing::AssertionFailure() << "\"" << replacement << "\" is not as long as \"" << text << "\"";
    std::ifstream in(exe.path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the same file is opened again for writing.
    in.close();
    size_t at = bytes.find(text);
    // Exactly one match is demanded, so that the right place is changed. The second search starts
    // one byte further on and also finds an overlapping match.
    if (at == std::string::npos || bytes.find(text, at + 1) != std::string::npos)
        return testing::AssertionFailure() << exe.path << " holds \"" << text << "\" "
                                           << (at == std::string::npos ? "nowhere" : "more than once");
    bytes.replace(at, text.size(), replacement);
    std::ofstream out(exe.path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested after close, which writes out what was still buffered, so a failure there is seen as
    // well.
    if (!out)
        return testing::AssertionFailure() << "cannot write " << exe.path;
    return testing::AssertionSuccess();
}

ExeCopy::~ExeCopy()
{
    // Each part is removed only if it was recorded, which also covers a copy made half way. A
    // program running from the copy must have ended first, as Windows does not delete a running
    // exe; declared after the ExeCopy, a local Program is destroyed before it.
    if (!appKey.empty())
        RegDeleteTreeA(HKEY_CURRENT_USER, appKey.c_str());
    if (!path.empty())
        DeleteFileA(path.c_str());
    for (const std::string& stub : planted) {
        DeleteFileA(MarkerPath(stub).c_str());
        DeleteFileA(stub.c_str());
    }
    // Comes last, since RemoveDirectoryA takes away only an empty directory.
    if (!directory.empty())
        RemoveDirectoryA(directory.c_str());
}
