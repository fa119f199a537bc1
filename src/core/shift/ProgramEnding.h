#pragma once

// Thrown by a clock read after a database failure has been reported and the program is ending:
// the handler that asked stops where it is, without a message of its own.
struct ProgramEnding
{
};
