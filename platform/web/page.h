// What the page (platform/web/page.js, linked into the web build) offers the program. Only the
// web build includes this header.
#pragma once

#include <cstddef>

extern "C" {
// Copies the data directory to IndexedDB when a file in it changed (always when `force`).
void tc_page_persist(int force);
// The first frame of the game screen has run: the loading screen goes.
void tc_page_first_frame();
// The run ended with `code`.
void tc_page_exit(int code);
// A text input has the focus (1) or none has (0): the phone's keyboard comes up or goes.
void tc_page_text_input(int on);
// Text typed since the last call, with keys as "\x01Name\x01"; returns the bytes written.
int tc_page_take_input(char* buffer, int size);
// left, top, right, bottom insets and the canvas's width and height, in CSS pixels.
void tc_page_safe_area(float* out6);
int tc_page_open_url(const char* url);
int tc_page_language(char* buffer, int size);
int tc_page_platform();
int tc_page_notify(const char* title, const char* body);
using TcFetchDone = void (*)(void* context, int ok, int status, const char* body, int length,
                             const char* error);
void tc_page_fetch(const char* url, int timeoutMs, int maxBytes, TcFetchDone done, void* context);
}
