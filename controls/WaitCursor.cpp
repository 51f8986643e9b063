/*
 * Relies on SetCursor returning the cursor it replaces, which the destructor restores.
 */
#include "controls/WaitCursor.h"

WaitCursor::WaitCursor(LPCWSTR cursorId) : m_previous(SetCursor(LoadCursorW(nullptr, cursorId))) {}

WaitCursor::~WaitCursor() { SetCursor(m_previous); }
