/*
 * Pure index arithmetic that gives a run's rows and walk places their new positions after rows are
 * inserted into or removed from the list.
 */
#include "run/RowShift.h"

int RowAfterInsert(int Row, int First, int Count)
{
    return Row >= First ? Row + Count : Row;
}

int PlaceAfterInsert(int Row, int First, int Count)
{
    return Row > First ? Row + Count : Row;
}

int PlaceAfterRemove(int Row, int First, int Last)
{
    if (Row > Last)
        return Row - (Last - First + 1);
    // A place inside the removed rows lands on First: with rows 3..5 removed, place 4 becomes 3.
    return Row >= First ? First : Row;
}

int FileRowAfterRemove(int Row, int First, int Last)
{
    return Row >= First && Row <= Last ? -1 : PlaceAfterRemove(Row, First, Last);
}
