#include "run/RowShift.h"

#include <gtest/gtest.h>

// The run's places follow rows inserted or removed during the run.
TEST(RowShiftTest, PlacesFollowInsertedAndRemovedRows)
{
    struct TCase {
        int Row, First, Last;  // Last: the last removed row (not used by insertions)
        int Insert;            // rows inserted at First (0: rows First..Last removed)
        int Place, FileRow;    // expected place of the walk / row of a file under way
    };
    const TCase cases[] = {
        // Insertions before the row move it, after it do not; rows
        // inserted right at the walk's place are still to be walked.
        {5, 5, 0, 2, 5, 7},
        {5, 2, 0, 3, 8, 8},
        {5, 6, 0, 3, 5, 5},
        {-1, 0, 0, 4, -1, -1},
        // Removals before the row move it up by their number.
        {9, 2, 4, 0, 6, 6},
        // After the row: nothing moves.
        {1, 2, 4, 0, 1, 1},
        // The row itself goes: the walk goes on at the row that follows,
        // the file under way loses its row.
        {3, 2, 4, 0, 2, -1},
        {2, 2, 2, 0, 2, -1},
        {4, 2, 4, 0, 2, -1},
        // Just behind the removed rows.
        {5, 2, 4, 0, 2, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.Row << " first " << c.First << " last " << c.Last
                                        << " insert " << c.Insert);
        if (c.Insert > 0) {
            EXPECT_EQ(PlaceAfterInsert(c.Row, c.First, c.Insert), c.Place);
            EXPECT_EQ(RowAfterInsert(c.Row, c.First, c.Insert), c.FileRow);
        } else {
            EXPECT_EQ(PlaceAfterRemove(c.Row, c.First, c.Last), c.Place);
            EXPECT_EQ(FileRowAfterRemove(c.Row, c.First, c.Last), c.FileRow);
        }
    }
}
