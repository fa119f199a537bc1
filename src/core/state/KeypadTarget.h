#pragma once

// The entry the on-screen keypads edit: the exit code, the roll counter or the lot search text.
enum class KeypadTarget { None, Password, RollCounter, LotSearch };
