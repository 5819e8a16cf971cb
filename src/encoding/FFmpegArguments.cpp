/*
 * Turns the pieces of an encoding parameters record into ffmpeg argument lists for a start without
 * a shell. FFmpegArgumentList keeps the order of the one-string lines: -y, input seek, input,
 * output seek, the six pieces, the pass, faststart, format and output. Every text piece goes
 * through SplitArgumentPiece, while both file names are added whole with the "file:" prefix. The
 * seek texts read the quick and slow offsets that SplitStartOffset sets.
 */
#include "encoding/FFmpegArguments.h"

#include "encoding/EncodingParams.h"
#include "support/TimeText.h"

QStringList SplitArgumentPiece(const QString& piece)
{
    QStringList args;
    QString current;
    // This flag lets a lone "" yield one empty argument, while runs of blanks yield none.
    bool inArgument = false;  // something (maybe just "") has been read
    bool quoted = false;
    for (const QChar ch : piece) {
        if (ch == QLatin1Char('"')) {
            quoted = !quoted;
            inArgument = true;
        } else if (!quoted && (ch == QLatin1Char(' ') || ch == QLatin1Char('\t'))) {
            if (inArgument)
                args << current;
            current.clear();
            inArgument = false;
        } else {
            current += ch;
            inArgument = true;
        }
    }
    if (inArgument)
        args << current;
    return args;
}

QString FileNameArgument(const QString& fileName)
{
    return QStringLiteral("file:") + fileName;
}

QString InputSeekText(const TEncodingParams& ep)
{
    if (ep.StartOffsetQuickMs > 0)
        return QStringLiteral("-ss ") + MsToSecondsText(ep.StartOffsetQuickMs, 0);
    return QString();
}

QString OutputSeekText(const TEncodingParams& ep)
{
    // The trailing blank separates the seek from ParamsALL in the string lines; splitting drops it
    // again.
    if (ep.StartOffsetSlowMs > 0)
        return QStringLiteral("-ss ") + MsToSecondsText(ep.StartOffsetSlowMs, 0) + QLatin1Char(' ');
    return QString();
}

QStringList FFmpegArgumentList(const TEncodingParams& ep, TPassKind pass)
{
    QStringList args{QStringLiteral("-y")};
    // An empty seek text splits into no arguments at all, so a file without a start offset gets no
    // "-ss".
    args << SplitArgumentPiece(InputSeekText(ep));
    args << QStringLiteral("-i") << FileNameArgument(ep.fIn);
    args << SplitArgumentPiece(OutputSeekText(ep));
    for (const QString* piece :
         {&ep.ParamsVideo, &ep.ParamsAudio, &ep.ParamsSubtitles, &ep.ParamsStreams, &ep.ParamsFilters,
          &ep.ParamsAdditional})
        args << SplitArgumentPiece(*piece);
    if (pass == pkFirstPass)
        args << QStringLiteral("-pass") << QStringLiteral("1");
    else if (pass == pkSecondPass)
        args << QStringLiteral("-pass") << QStringLiteral("2");
    if (ep.bFastStart)
        args << QStringLiteral("-movflags") << QStringLiteral("+faststart");
    args << QStringLiteral("-f") << QStringLiteral("mp4") << FileNameArgument(ep.fOut);
    return args;
}
