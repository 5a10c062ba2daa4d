/* The emulator's Windows build as a real Windows program, for runs under Wine.
 *
 * Started like the emulator (in its folder, the ROM path as the last argument), it writes
 * standin_args.txt in its working folder, one fact a line (as tools/standin/standin_record.h
 * describes): "cwd", "build windows", "savedir" (SAVEDIRECTORY of zsnesw.cfg beside the
 * program, left out when there is none), "cmdline" (GetCommandLineW as UTF-8) and "exit".
 * Into the save folder (the working folder when SAVEDIRECTORY is empty or missing) it writes
 * a screenshot IMAGnnnn.BMP in the emulator's 256 x 223 form (nnnn the first number no IMAG
 * file holds) and the game's state: the ROM's file name without folder and extension, and
 * ".zst". It ends with the code in the environment variable QVR_STANDIN_EXIT (0 when unset),
 * or 125 when a file cannot be written. With QVR_STANDIN_SLEEP it first waits that many
 * milliseconds, as a game that is played for a while. */
// clang-format off
// windows.h first: shellapi.h needs its definitions.
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#define WIDTH 256
#define HEIGHT 223
#define BMP_HEADER 26
#define PIXEL_BYTES (WIDTH * HEIGHT * 3)
#define SETTINGS_MAX (1 << 20)
#define PATH_CHARS 32768
#define STANDIN_FAILED 125

static HANDLE record = INVALID_HANDLE_VALUE;

static void writeBytes(HANDLE file, const void* bytes, DWORD size, int* ok) {
    DWORD written = 0;
    if (!WriteFile(file, bytes, size, &written, NULL) || written != size) *ok = 0;
}

static void recordText(const char* text) {
    int ok = 1;
    writeBytes(record, text, (DWORD)strlen(text), &ok);
}

/* A wide text as UTF-8; the caller frees it. */
static char* utf8Of(const wchar_t* text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
    char* out = malloc(size > 0 ? (size_t)size : 1);
    if (size <= 0 || !WideCharToMultiByte(CP_UTF8, 0, text, -1, out, size, NULL, NULL)) out[0] = 0;
    return out;
}

/* 8-bit settings text as a wide text: UTF-8 when it is valid UTF-8, else the ANSI code page. */
static wchar_t* wideOf(const char* text) {
    UINT page = CP_UTF8;
    int size = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, text, -1, NULL, 0);
    if (size <= 0) {
        page = CP_ACP;
        size = MultiByteToWideChar(page, 0, text, -1, NULL, 0);
    }
    wchar_t* out = malloc(sizeof(wchar_t) * (size > 0 ? (size_t)size : 1));
    if (size <= 0 || !MultiByteToWideChar(page, 0, text, -1, out, size)) out[0] = 0;
    return out;
}

static void recordLine(const char* tag, const char* value) {
    recordText(tag);
    recordText(" ");
    recordText(value);
    recordText("\n");
}

static void recordWideLine(const char* tag, const wchar_t* value) {
    char* text = utf8Of(value);
    recordLine(tag, text);
    free(text);
}

/* The whole file as a zero-terminated text, or NULL. */
static char* readText(const wchar_t* path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return NULL;
    char* text = malloc(SETTINGS_MAX + 1);
    DWORD size = 0;
    if (!ReadFile(file, text, SETTINGS_MAX, &size, NULL)) size = 0;
    text[size] = 0;
    CloseHandle(file);
    return text;
}

static int startsWithKey(const char* line, const char* key) {
    for (; *key; ++line, ++key)
        if (toupper((unsigned char)*line) != *key) return 0;
    return 1;
}

/* The value of a "KEY = value" line, or NULL; the caller frees it. */
static char* settingValue(const char* text, const char* key) {
    for (const char* line = text; line && *line; line = strchr(line, '\n')) {
        if (*line == '\n') ++line;
        if (!startsWithKey(line, key)) continue;
        const char* at = line + strlen(key);
        at += strspn(at, " \t");
        if (*at != '=') continue;
        ++at;
        at += strspn(at, " \t");
        size_t length = strcspn(at, "\r\n");
        char* value = malloc(length + 1);
        memcpy(value, at, length);
        value[length] = 0;
        return value;
    }
    return NULL;
}

/* "folder\name", or "name" when the folder is empty; the caller frees it. */
static wchar_t* joined(const wchar_t* folder, const wchar_t* name) {
    size_t length = wcslen(folder);
    wchar_t* path = malloc(sizeof(wchar_t) * (length + wcslen(name) + 2));
    wcscpy(path, folder);
    if (length && folder[length - 1] != L'\\' && folder[length - 1] != L'/' &&
        folder[length - 1] != L':')
        wcscat(path, L"\\");
    wcscat(path, name);
    return path;
}

static int writeFile(const wchar_t* path, const void* bytes, DWORD size) {
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return 0;
    int ok = 1;
    writeBytes(file, bytes, size, &ok);
    return CloseHandle(file) && ok;
}

static void putLe16(unsigned char* at, unsigned value) {
    at[0] = (unsigned char)value;
    at[1] = (unsigned char)(value >> 8);
}

static void putLe32(unsigned char* at, unsigned long value) {
    putLe16(at, (unsigned)(value & 0xFFFF));
    putLe16(at + 2, (unsigned)(value >> 16));
}

/* The picture every stand-in shows: red rising with x, green with y, blue 128; rows bottom-up. */
static int writeScreenshot(const wchar_t* saveFolder) {
    wchar_t name[32];
    wchar_t* pattern = NULL;
    int number = 0;
    for (; number < 10000; ++number) {
        swprintf(name, 32, L"IMAG%04d.*", number);
        free(pattern);
        pattern = joined(saveFolder, name);
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(pattern, &found);
        if (search == INVALID_HANDLE_VALUE) break;
        FindClose(search);
    }
    free(pattern);
    if (number == 10000) return 0;

    unsigned char* bmp = malloc(BMP_HEADER + PIXEL_BYTES);
    memset(bmp, 0, BMP_HEADER);
    bmp[0] = 'B';
    bmp[1] = 'M';
    putLe32(bmp + 2, BMP_HEADER + PIXEL_BYTES);
    putLe32(bmp + 10, BMP_HEADER);
    putLe32(bmp + 14, 12);
    putLe16(bmp + 18, WIDTH);
    putLe16(bmp + 20, HEIGHT);
    putLe16(bmp + 22, 1);
    putLe16(bmp + 24, 24);
    unsigned char* pixel = bmp + BMP_HEADER;
    for (int y = HEIGHT - 1; y >= 0; --y) {
        for (int x = 0; x < WIDTH; ++x) {
            *pixel++ = 128;
            *pixel++ = (unsigned char)y;
            *pixel++ = (unsigned char)x;
        }
    }
    swprintf(name, 32, L"IMAG%04d.BMP", number);
    wchar_t* path = joined(saveFolder, name);
    int ok = writeFile(path, bmp, BMP_HEADER + PIXEL_BYTES);
    free(path);
    free(bmp);
    return ok;
}

/* The ROM's file name without folder and last extension, taken from the last argument. */
static wchar_t* romBaseName(void) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 2) return NULL;
    const wchar_t* rom = arguments[count - 1];
    const wchar_t* name = rom;
    for (const wchar_t* at = rom; *at; ++at)
        if (*at == L'\\' || *at == L'/' || *at == L':') name = at + 1;
    wchar_t* base = _wcsdup(name);
    wchar_t* dot = wcsrchr(base, L'.');
    if (dot) *dot = 0;
    LocalFree(arguments);
    return base;
}

static int writeState(const wchar_t* saveFolder, const wchar_t* base) {
    wchar_t* name = joined(L"", base);
    size_t length = wcslen(name);
    name = realloc(name, sizeof(wchar_t) * (length + 5));
    wcscat(name, L".zst");
    wchar_t* path = joined(saveFolder, name);
    char* baseText = utf8Of(base);
    char* text = malloc(strlen(baseText) + 64);
    sprintf(text, "QVR stand-in state 1 of %s\n", baseText);
    int ok = writeFile(path, text, (DWORD)strlen(text));
    free(text);
    free(baseText);
    free(path);
    free(name);
    return ok;
}

static int requestedExitCode(void) {
    const char* code = getenv("QVR_STANDIN_EXIT");
    return code ? atoi(code) & 0xFF : 0;
}

int wmain(void) {
    static wchar_t folder[PATH_CHARS], program[PATH_CHARS];
    const char* sleep = getenv("QVR_STANDIN_SLEEP");
    if (sleep) Sleep((DWORD)atoi(sleep));
    GetCurrentDirectoryW(PATH_CHARS, folder);
    record = CreateFileW(L"standin_args.txt", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, NULL);
    if (record == INVALID_HANDLE_VALUE) return STANDIN_FAILED;
    recordWideLine("cwd", folder);
    recordLine("build", "windows");

    /* The settings file lies beside the program, wherever it was started from. */
    GetModuleFileNameW(NULL, program, PATH_CHARS);
    wchar_t* slash = wcsrchr(program, L'\\');
    if (slash) *slash = 0;
    wchar_t* settingsPath = joined(slash ? program : L"", L"zsnesw.cfg");
    char* settings = readText(settingsPath);
    char* saveDirectory = settings ? settingValue(settings, "SAVEDIRECTORY") : NULL;
    if (saveDirectory) recordLine("savedir", saveDirectory);
    recordWideLine("cmdline", GetCommandLineW());

    wchar_t* saveFolder = wideOf(saveDirectory ? saveDirectory : "");
    wchar_t* base = romBaseName();
    int code = requestedExitCode();
    if (!writeScreenshot(saveFolder)) code = STANDIN_FAILED;
    if (base && !writeState(saveFolder, base)) code = STANDIN_FAILED;

    char exitLine[16];
    sprintf(exitLine, "%d", code);
    recordLine("exit", exitLine);
    CloseHandle(record);
    free(base);
    free(saveFolder);
    free(saveDirectory);
    free(settings);
    free(settingsPath);
    return code;
}
