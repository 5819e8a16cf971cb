#pragma once
// What a run did with a row, kept beside the row's Status text (which is the
// translated text shown in the grid): the file list stores it in StatusInt.
enum class TRowStatus {
    None = 0,           // not handled by a run yet
    Converting = 1,     // being prepared or converted
    Done = 2,           // converted under its name
    Renamed = 3,        // converted under a numbered name
    Overwritten = 4,    // converted, an older output was replaced
    Skipped = 5,        // an output existed and the rule says skip
    Failed = 6,         // ffmpeg failed ("Error (n)", "Error = n")
    Aborted = 7,        // the user aborted during this file
    CheckFailed = 8,    // converted, but the output is not what was asked for
};
