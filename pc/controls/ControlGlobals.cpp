/*
 * Defines the shared window pointers and brush, all null at first.
 */
#include "ControlGlobals.h"

CWnd* ActiveSourceLoadWnd = nullptr;
CWnd* ActiveSourceSaveWnd = nullptr;
CWnd* ActiveProgramWnd = nullptr;
HBRUSH DialogBrush = nullptr;
