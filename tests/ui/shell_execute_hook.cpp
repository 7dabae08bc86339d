// SPDX-License-Identifier: GPL-3.0-or-later
// The hook replaces the address of ShellExecuteW in this program's own import table, the one every
// call of the program's code goes through, before main() runs. A program in which the hook cannot
// be written stops at once rather than run tests that would reach the real shell.
#include "shell_execute_hook.h"

#include <qt_windows.h>

#include <cstdio>
#include <cstdlib>
#include <shellapi.h>
#include <utility>

namespace shell_execute_hook {

namespace {

QList<ShellExecuteCall>& recorded()
{
    static QList<ShellExecuteCall> calls;
    return calls;
}
std::intptr_t Answer = NoProgramForIt;
std::function<void(const ShellExecuteCall&)> Listener;

QString text(const wchar_t* value)
{
    return value == nullptr ? QString() : QString::fromWCharArray(value);
}

HINSTANCE WINAPI recordingShellExecute(HWND owner, const wchar_t* verb, const wchar_t* file,
                                       const wchar_t* parameters, const wchar_t* directory,
                                       int showCommand)
{
    recorded().append(
        {owner, text(verb), text(file), parameters != nullptr, directory != nullptr, showCommand});
    if (Listener)
        Listener(recorded().last());
    return reinterpret_cast<HINSTANCE>(Answer);
}

// The import table's slot that holds `target`, among those the program imports from `library`.
void** importSlot(const char* library, FARPROC target)
{
    auto* base = reinterpret_cast<unsigned char*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + entry->Name), library) != 0)
            continue;
        for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
             slot->u1.Function != 0; ++slot) {
            if (slot->u1.Function == reinterpret_cast<ULONG_PTR>(target))
                return reinterpret_cast<void**>(&slot->u1.Function);
        }
    }
    return nullptr;
}

// A program that does not import ShellExecuteW (one that links no part of the window that opens
// the link) cannot reach the shell, and has nothing to replace.
struct Installer {
    Installer()
    {
        const FARPROC real = GetProcAddress(LoadLibraryW(L"shell32.dll"), "ShellExecuteW");
        void** slot = real != nullptr ? importSlot("shell32.dll", real) : nullptr;
        if (slot == nullptr)
            return;
        DWORD protection = 0;
        if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection)) {
            std::fprintf(stderr, "shell_execute_hook: the import table cannot be written\n");
            std::abort();
        }
        *slot = reinterpret_cast<void*>(&recordingShellExecute);
        VirtualProtect(slot, sizeof *slot, protection, &protection);
    }
};
const Installer Installed;

}  // namespace

const QList<ShellExecuteCall>& calls() { return recorded(); }

void clear() { recorded().clear(); }

void answerWith(std::intptr_t value) { Answer = value; }

void onCall(std::function<void(const ShellExecuteCall&)> listener)
{
    Listener = std::move(listener);
}

}  // namespace shell_execute_hook
