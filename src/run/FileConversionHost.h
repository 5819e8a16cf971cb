#pragma once
// What a file's conversion needs of the run it belongs to: the reporter, the
// row's place in the queue, and where its error records, notes, warnings and
// progress go. The run job implements it; a conversion never reaches into
// the run's state otherwise, so several can run side by side.
#include <QString>
#include <QtGlobal>

class TRunReporter;
struct TRunContext;
struct TRunFileInfo;

class TFileConversionHost {
public:
    virtual ~TFileConversionHost() = default;

    // May be null (no one follows the run).
    virtual TRunReporter* Reporter() const = 0;
    // The file as the displays see it (its number in the queue, the count).
    virtual TRunFileInfo FileInfo(const TRunContext& Ctx) const = 0;
    // An error record (bError) or a note on the file: the run keeps them in
    // the order of the files, whatever order the files end in.
    virtual void AddRecord(const TRunContext& Ctx, const QString& Text, bool bError) = 0;
    // Told once the run is over; the file itself stands.
    virtual void AddWarning(const QString& Text) = 0;
    // ffmpeg has gone through DoneMs of the file in pass PassNo (1-based).
    virtual void PassProgress(const TRunContext& Ctx, int PassNo, qint64 DoneMs) = 0;
};
