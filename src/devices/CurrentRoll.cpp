/*
 * instance returns one function-local static, built on the first call.
 */
#include "devices/CurrentRoll.h"

CurrentRoll& CurrentRoll::instance()
{
    static CurrentRoll roll;
    return roll;
}
