#pragma once
// What a run did with a row, kept beside the row's Status text (which is the
// translated text shown in the grid): the file list stores it in StatusInt.
enum class TRowStatus {
    None = 0,              // not handled by a run yet
    Converting = 1,        // being prepared or converted
    Done = 2,              // converted under its name
    Renamed = 3,           // converted under a numbered name
    Overwritten = 4,       // converted, an older output was replaced
    Skipped = 5,           // an output existed and the rule says skip
    Failed = 6,            // ffmpeg failed ("Error (n)", "Error = n")
    Aborted = 7,           // the user aborted during this file
    CheckFailed = 8,       // converted, but the output is not what was asked for
    DoneWithWarnings = 9,  // converted, but ffmpeg reported decoding errors
};

// How a row's status is shown: its colour and mark in the grid.
enum class TRowOutcome {
    None,     // no mark: not handled yet, being converted, or a code not known
    Done,     // a check mark
    Warning,  // converted with warnings, or aborted by the user
    Error,    // a cross: failed, or the output check failed
    Skipped,  // a skip arrow
};

// The outcome of a StatusInt value (any int; unknown codes give None).
constexpr TRowOutcome RowOutcome(int statusInt)
{
    switch (TRowStatus(statusInt)) {
    case TRowStatus::Done:
    case TRowStatus::Renamed:
    case TRowStatus::Overwritten: return TRowOutcome::Done;
    case TRowStatus::DoneWithWarnings:
    case TRowStatus::Aborted: return TRowOutcome::Warning;
    case TRowStatus::Failed:
    case TRowStatus::CheckFailed: return TRowOutcome::Error;
    case TRowStatus::Skipped: return TRowOutcome::Skipped;
    case TRowStatus::None:
    case TRowStatus::Converting: break;
    }
    return TRowOutcome::None;
}
