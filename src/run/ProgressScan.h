#pragma once
// Reading FFmpeg's statistics line ("frame= ... fps= ... size= ... time= ...
// bitrate= ... speed=") out of the collected output, and the progress figures
// and status text made from it.
//
// Each collected line is parsed once into a TStatsLineInfo (ParseStatsLine);
// TConsoleLines keeps those records beside its lines and knows, for every
// field, the oldest line that carries it. ProgressSnapshot therefore costs the
// same whatever the number of collected lines. ScanProgressLines gives the
// same result by walking a plain list (used by tests and checks).
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TConsoleLines;
struct TProgressModuleStrings;

// What the progress display needs to know about the current run.
struct TProgressRunInfo {
    int CurrentFileNo = 0;      // ordinal of the file being converted, from 1
    int CheckedCount = 0;       // number of files in the run
    bool bAudioOnlyRun = false; // video dropped, audio kept
    bool bTwoPassRun = false;
    int PassNo = 1;             // 1 or 2 in a two-pass run
    qint64 DurationSec = 0;     // expected length of the output, whole seconds
    quint32 FrameCount = 0;     // frames of the first video stream of the input
    QString AppTitle;           // program title shown after the percentage in the application title
};

// The fields a statistics line can carry.
enum TStatsField { sfFrame, sfFps, sfSpeed, sfBitrate, sfSize, sfTime, sfFieldCount };

// What one output line contributes.
struct TStatsLineInfo {
    quint8 Found = 0;              // bit (1 << TStatsField) per field found
    bool bMultipleFrames = false;  // "Multiple frames in a packet from stream..." (suspends the refresh)
    bool bGlobalHeaders = false;   // contains "global headers:"
    bool bMuxingOverhead = false;  // contains "muxing overhead:"
    qint64 FrameNumber = 0;
    QString FpsText;
    QString SpeedText;
    QString BitrateText;           // "1638.4 kbits/s", or the raw rest ("N/A ...")
    QString SizeText;              // SizeToText of the kB figure, or the raw text
    QString TimeText;              // "00:00:05.12"
    qint64 ElapsedSec = -1;        // TimeText in whole seconds, ties to even

    bool Has(TStatsField f) const { return (Found >> f) & 1; }
    bool IsPlain() const { return Found == 0 && !bMultipleFrames && !bGlobalHeaders && !bMuxingOverhead; }
};

// Parses one output line.
TStatsLineInfo ParseStatsLine(const QString& Line);

// The figures of one refresh of the progress display.
struct TProgressSnapshot {
    // A "Multiple frames in a packet" line is among the collected lines:
    // nothing of this refresh is shown (all other members keep their defaults).
    bool bFrozen = false;
    qint64 FrameNumber = 0;
    bool bFpsFound = false;
    QString FpsText;
    bool bSpeedFound = false;
    QString SpeedText;
    bool bBitrateFound = false;
    QString BitrateText;
    bool bSizeFound = false;
    QString SizeText;
    bool bTimeFound = false;
    QString TimeText;
    qint64 ElapsedSec = -1;
    int Percent = 0;               // 0..100; 0 means: leave the bar and the status line alone
    QString StatusText;            // "Converting file: 1 / 3  ::::  Speed: 45 frames/sec  ::::  ..."
    QString TimeLabel;             // TimeText + " / " + the run's duration as a clock (only with bTimeFound)
    QString AppTitleText;          // "1 / 3  ::::  12% " + AppTitle (only meaningful when Percent > 0)
    QString CaptionText;           // "Progress: 12% (1 / 3)"
    bool bFinalSummary = false;    // FFmpeg's closing summary ("global headers:" and "muxing overhead:") is there
};

// Separator of the parts of the status text.
inline const QString StatusSeparator = QStringLiteral("  ::::  ");

// Elapsed seconds as a whole percentage of DurationSec, ties to even,
// clamped to 0..100; 0 when either is not positive.
int ProgressPercent(qint64 ElapsedSec, qint64 DurationSec);

// The refresh from the collected lines of a run; constant cost per call.
TProgressSnapshot ProgressSnapshot(const TConsoleLines& Lines, const TProgressRunInfo& Run,
                                   const TProgressModuleStrings& Texts);
// The same result by walking every line from the last to the first.
TProgressSnapshot ScanProgressLines(const QStringList& Lines, const TProgressRunInfo& Run,
                                    const TProgressModuleStrings& Texts);
// Fills the derived texts (percent, status, labels, titles) of a snapshot
// whose figures are set.
void FinishProgressSnapshot(TProgressSnapshot& Snap, const TProgressRunInfo& Run,
                            const TProgressModuleStrings& Texts);
