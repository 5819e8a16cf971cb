#pragma once
// Where the run's places in the file list move when rows are inserted into
// or removed from it while the run goes on (chapter rows replacing their
// file row, a stopped analysis, a removal by the user).

// A row after Count rows were inserted at First: rows at or after First
// move down by Count.
int RowAfterInsert(int Row, int First, int Count);
// The walk's next place after Count rows were inserted at First: rows
// inserted right at it are still to be walked, so it moves only when they
// come before it.
int PlaceAfterInsert(int Row, int First, int Count);
// A place of the walk after rows First..Last were removed: later rows move
// up; a place inside the removed rows lands on First (the row that follows
// them now).
int PlaceAfterRemove(int Row, int First, int Last);
// The row of a file under way after rows First..Last were removed: -1 when
// its own row went (its Status goes nowhere), otherwise as PlaceAfterRemove.
int FileRowAfterRemove(int Row, int First, int Last);
