/*
 * Gives Windows its console, the UI thread's COM apartment, and arguments and paths read through
 * the wide-character API. Text crosses between UTF-16 and UTF-8 with strict conversions: invalid
 * input turns into an empty string rather than replacement characters.
 */
#include "platform/platform_layer.h"

#include <cstdio>
#include <io.h>
#include <iostream>
#include <objbase.h>
#include <shellapi.h>
#include <string>
#include <windows.h>

namespace quillmere::host::platform {

namespace {

void reopenOnConsole(FILE* stream, int descriptor) {
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0)
        _dup2(_fileno(stdout), descriptor);
}

std::string toUtf8(const wchar_t* wide) {
    if (!wide)
        return {};
    // With -1 as the length the count includes the terminating NUL, so 0 means failure and 1 means
    // an empty string. WC_ERR_INVALID_CHARS makes an unpaired surrogate fail, so such an argument
    // becomes empty.
    const int length =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string utf8(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, utf8.data(), length, nullptr, nullptr) ==
        0)
        return {};
    utf8.resize(static_cast<size_t>(length) - 1); // the characters only, without the terminating NUL
    return utf8;
}

std::wstring toWide(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.c_str(), -1, nullptr, 0);
    if (length <= 1)
        return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.c_str(), -1, wide.data(), length) == 0)
        return {};
    wide.resize(static_cast<size_t>(length) - 1);
    return wide;
}

} // namespace

void attachConsole() {
    // A new console is made only when there is no parent console and a debugger is attached. The C
    // streams are then reopened on it, so that console output is visible there.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
        if (!AllocConsole())
            return;
        reopenOnConsole(stdout, 1);
        reopenOnConsole(stderr, 2);
        std::ios::sync_with_stdio();
    }
}

// SUCCEEDED also accepts S_FALSE (already initialised on this thread), which still needs its own
// CoUninitialize. A failed call is never undone.
ComApartment::ComApartment()
    : m_initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment() {
    if (m_initialised)
        CoUninitialize();
}

// argc and argv are not used; the wide command line keeps every character, and entry 0, the
// program path, is skipped.
std::vector<std::string> entryArguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(toUtf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

std::string executableDirectory() {
    // Starts at MAX_PATH characters and doubles while the name fills the whole buffer, which is
    // how truncation shows. A 300-character path fills 260, then fits in 520.
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0)
            return {};
        if (length < program.size()) {
            program.resize(length);
            break;
        }
        program.resize(program.size() * 2);
    }
    const std::string utf8 = toUtf8(program.c_str());
    // Either slash counts as a separator. An empty result makes main fall back to Qt's application
    // directory.
    const auto separator = utf8.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : utf8.substr(0, separator);
}

// The toolkit's fonts come from the system's font service, which needs no preparation.
void loadFontConfiguration() {}

void loadAndKeepLibrary(const std::string& path) {
    const std::wstring wide = toWide(path);
    // With an absolute path, LOAD_WITH_ALTERED_SEARCH_PATH looks for the library's dependencies in
    // its own directory first.
    if (!wide.empty())
        LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace quillmere::host::platform
