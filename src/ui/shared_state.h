#pragma once
// The core's shared state and the operations that take it, for Qt code. Qt defines `signals`
// as a keyword macro, and these headers use the word as a parameter name, so the macro is kept
// out of them. (Building the Qt targets with QT_NO_KEYWORDS would make this wrapper needless.)
#pragma push_macro("signals")
#undef signals
#include "app/app_state.h"
#include "library/library_scan.h"
#pragma pop_macro("signals")
