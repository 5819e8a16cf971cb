#pragma once
// Keeping 64-bit intermediate results inside the int range.
#include <QtGlobal>

#include <climits>

inline int ClampToInt(qint64 v)
{
    return v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : int(v));
}
