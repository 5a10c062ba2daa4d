#pragma once
// app/app_state.h for Qt code: Qt defines `signals` as a keyword macro, and the header uses the
// word as a parameter name, so the macro is kept out of it.
#pragma push_macro("signals")
#undef signals
#include "app/app_state.h"
#pragma pop_macro("signals")
