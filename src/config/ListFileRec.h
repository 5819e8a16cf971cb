#pragma once
#include <QString>

// One entry of a keyed list file, such as the output directory list: an
// Active flag and the entry's text.
struct TListFileRec {
    bool Active = false;
    QString ItemValue;
};
