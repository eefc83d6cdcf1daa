#pragma once

// The one contract between the desktop host executable and the application library data/app.so.
// Plain C types only, so that neither side depends on the other's build.

#ifdef __cplusplus
extern "C" {
#endif

#define QUILLMERE_HOST_API_VERSION 1
#define QUILLMERE_APP_ENTRY_SYMBOL "quillmere_app_main"

typedef struct QuillmereRect {
    double left;
    double top;
    double width;
    double height;
} QuillmereRect;

// hasScreen is 0 when the window's screen is unknown; visibleFrame is then meaningless.
typedef void (*QuillmereWindowInfoCallback)(void* callbackContext, int hasScreen, QuillmereRect visibleFrame);

typedef struct QuillmereHostServices {
    int apiVersion;
    void* context;

    // URL opener: opens the address with the system's default handler; returns 0 when it could not.
    int (*openUrl)(void* context, const char* utf8Url);

    // Window frame, in the screen coordinates the host reports. The information arrives later, through
    // the callback, on the UI thread.
    void (*requestWindowInfo)(void* context, QuillmereWindowInfoCallback callback, void* callbackContext);
    void (*setWindowFrame)(void* context, QuillmereRect frame);
    void (*setMinimumWindowSize)(void* context, double width, double height);
    void (*setMaximumWindowSize)(void* context, double width, double height);

    // Package information from the host's own version: UTF-8, owned by the host, valid for the process.
    const char* productVersion; // "1.2.15+13"
    const char* productName;
    const char* internalName;
} QuillmereHostServices;

// `window` is the host's top-level QWidget in which the application draws. Returns 0 when the application
// started; anything else makes the host exit with code 1.
typedef int (*QuillmereAppEntry)(void* window, int argc, const char* const* argv,
                                 const QuillmereHostServices* services);

#ifdef __cplusplus
}
#endif
