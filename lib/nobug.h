// Diagnostics: the assertion box, the "NOBUG" boxes and the debug trace.
// The shared debug buffers make these functions for the user-interface thread only.
#pragma once

// Shows "ASSERTION Failed: \n<file>(<line>):\n" captioned "NOBUG" and returns true once the box is
// closed; the caller goes on. `file` is the UTF-8 source path of the checking file.
bool AssertionFailed(const char* file, int line);

// "<text>\nLine: <line>" captioned "Nobug".
void NobugLineBox(const char* text, int line);

// Printf-style text (at most 1023 characters) captioned "NOBUG".
void NobugBox(const wchar_t* format, ...);

// Trace entry points: the text is formatted (at most 1023 characters) and kept nowhere but the
// last-trace buffer, which tests read. The first argument is not read.
void DebugPrint(int, const wchar_t* format, ...);
void DebugPrintUtf8(int, const char* format, ...);

// The wide text of the last DebugPrint or DebugPrintUtf8.
const wchar_t* LastDebugText();
