// Fixture windows: the desktops' windows, opened by copies of the window host with an icon in its file.
#include "bench.h"

static const char FixturesReadyEvent[] = "BrindelleBenchFixturesReady";

static std::string FixtureProgram(int program) { return benchDir + "fixture_program_" + std::to_string(program + 1) + ".exe"; }

// The fixture programs' files, each a copy of the icon host under a name of its own.
bool MakeFixturePrograms()
{
    for (int program = 0; program < FixturePrograms; program++)
        if (!CopyFileA(iconHostExe.c_str(), FixtureProgram(program).c_str(), FALSE)) {
            Say("cannot copy %s to %s (error %lu)\n", iconHostExe.c_str(), FixtureProgram(program).c_str(), GetLastError());
            return false;
        }
    return true;
}

// The programs open their shares of the windows side by side, so that theirs interleave in the Z order
// as a desktop's programs' do.
bool OpenFixtures(const Desktop& desktop, std::vector<Process>& hosts)
{
    Say("opening %s fixture windows in %d programs\n", DesktopName(desktop).c_str(), FixturePrograms);
    hosts.assign(FixturePrograms, Process());
    std::vector<HANDLE> ready;
    bool ok = true;
    for (int program = 0; program < FixturePrograms && ok; program++) {
        std::string event = FixturesReadyEvent + std::to_string(program);
        ready.push_back(CreateEventA(nullptr, TRUE, FALSE, event.c_str()));
        ResetEvent(ready.back());
        int first = desktop.windows * program / FixturePrograms;
        int windows = desktop.windows * (program + 1) / FixturePrograms - first;
        int hidden = desktop.hidden * (program + 1) / FixturePrograms - desktop.hidden * program / FixturePrograms;
        ok = Launch(Quoted(FixtureProgram(program)) + " mixed " + std::to_string(windows) + " " + event +
                        " hidden=" + std::to_string(hidden) + " first=" + std::to_string(first), hosts[program]);
    }
    for (size_t program = 0; program < ready.size(); program++) {
        if (ok && !WaitWhileBusy(hosts[program], [&] { return WaitForSingleObject(ready[program], 0) == WAIT_OBJECT_0; },
                                 ReadyTimeoutMs)) {
            Say("fixture program %zu did not get ready\n", program + 1);
            ok = false;
        }
        CloseHandle(ready[program]);
    }
    return ok;
}

// The programs' windows go with their processes.
void CloseFixtures(std::vector<Process>& hosts)
{
    for (Process& host : hosts)
        End(host, nullptr);
}
