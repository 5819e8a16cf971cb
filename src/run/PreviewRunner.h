#pragma once
// The two previews of the current settings on one file:
//   - the filter preview runs ffplay on the source with the filter chain;
//   - the encoding preview runs ffmpeg with the full encoding settings,
//     writing Matroska to its standard output, joined to ffplay's standard
//     input (QProcess::setStandardOutputProcess): two owned processes, no
//     shell. The preview script is written beside for the user to read.
//
// At most one preview runs. Its processes are owned by the runner, tied to
// this process (on Linux they get SIGKILL when it dies) and stopped by
// ClosePreview, by the next Start and by the runner's destructor: no preview
// process outlives the preview or the program.
#include "run/ConsoleRunner.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;
struct TAppParams;
struct TEncoderControls;
struct TEncoderList;
struct TEncodingParams;
struct TVideoFileInfo;
class TFileListModel;

enum class TPreviewKind { Filters, Encoding };

// Where a preview starts: at the start offset of the settings (or the
// chapter's range), or at a percentage of the file ("Start from N%").
struct TPreviewStart {
    bool bFromPercent = false;
    int Percent = 0;       // 0..100; values outside become 0
};

// The encoding parameters of a preview of Row (steps of the preview
// commands): the row's file is analysed (its duration places a percentage
// start), then the parameters are built with the preview's start. The
// encoding preview builds them as a run would, the filter preview with the
// row's chapter range. Analysis (optional) receives the file's analysis.
TEncodingParams PreviewParams(TPreviewKind Kind, const TEncoderControls& Controls, const TFileListModel& Model,
                              int Row, TAppParams& Params, const TEncoderList& Encoders, TPreviewStart Start,
                              TVideoFileInfo* Analysis = nullptr);

// The start offset of a percentage of a file: round(Percent * DurationMs /
// 100), half to even; 0 for a percentage of 0 or below, or outside 0..100.
int PreviewStartOffsetMs(int Percent, double DurationMs);

class TPreviewRunner : public QObject {
    Q_OBJECT
public:
    explicit TPreviewRunner(QObject* Parent = nullptr);
    ~TPreviewRunner() override;

    // Closes a running preview, then starts ffplay with FFplayArgumentList(ep).
    // False (and LastError set) when ffplay is missing or cannot start.
    bool StartFilters(const TEncodingParams& ep);
    // Closes a running preview, writes the preview script to ScriptPath
    // (empty: none; replaced atomically), then starts ffplay reading its
    // input and ffmpeg writing into it. False (LastError set) when a tool is
    // missing or cannot start; nothing is left running then.
    bool StartEncoding(const TEncodingParams& ep, const QString& ScriptPath);

    // Stops the running preview: "q" to ffmpeg's input, then both processes
    // are killed and awaited (bounded). Errors are ignored; no Finished
    // signal follows. Nothing of the preview runs when it returns.
    void ClosePreview();

    bool IsRunning() const;
    TPreviewKind Kind() const { return m_Kind; }
    // Process ids of the running preview (0 when not running).
    qint64 FFplayProcessId() const;
    qint64 FFmpegProcessId() const;
    // The arguments the last ffplay was started with.
    QStringList FFplayArguments() const { return m_FFplayArgs; }
    // The output lines of ffplay (the status line rewritten in place).
    QStringList FFplayLines() const;
    // The messages ffmpeg printed in the encoding preview.
    QStringList FFmpegLines() const { return m_FFmpegLines; }
    // Why the last start failed or the last preview ended with an error.
    QString LastError() const { return m_LastError; }

signals:
    // The preview ended by itself (the user closed ffplay, or the end of the
    // file with -autoexit). bFailed: ffplay or ffmpeg ended with an error;
    // Message then says what happened (one line).
    void Finished(bool bFailed, const QString& Message);

private:
    bool StartFFplay(const QString& Program, const QStringList& Args, QProcess* Source);
    void OnFFplayFinished(quint32 ExitCode);
    void OnFFmpegOutput();
    void StopFFmpeg();
    QString FailureText() const;

    TPreviewKind m_Kind = TPreviewKind::Filters;
    TConsoleRunner* m_FFplay = nullptr;
    QProcess* m_FFmpeg = nullptr;
    QStringList m_FFmpegLines;
    QByteArray m_FFmpegPartial;
    QString m_Input;
    QStringList m_FFplayArgs;
    QString m_LastError;
    bool m_bClosing = false;
};
