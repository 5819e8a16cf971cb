// Job-list quoting on arbitrary names: every job stays on one line, and
// every quoted word reads back as the word it came from (under the POSIX
// shell's rules for '...', \' outside quotes and the "$vx_lf"/"$vx_cr"
// line-break variables).
#include "encoding/EncodingParams.h"
#include "encoding/FFmpegArguments.h"
#include "run/BatchScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Reads a word written by ShellQuote back; a null string when it is not of
// that form.
QString ReadQuoted(const QString& Quoted)
{
    QString word;
    int i = 0;
    const int n = int(Quoted.size());
    const QString lf = QStringLiteral("\"$vx_lf\"");
    const QString cr = QStringLiteral("\"$vx_cr\"");
    while (i < n) {
        if (Quoted[i] == QLatin1Char('\'')) {
            const int end = int(Quoted.indexOf(QLatin1Char('\''), i + 1));
            if (end < 0)
                return QString();
            word += Quoted.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (Quoted.mid(i, 2) == QLatin1String("\\'")) {
            word += QLatin1Char('\'');
            i += 2;
        } else if (Quoted.mid(i, lf.size()) == lf) {
            word += QLatin1Char('\n');
            i += int(lf.size());
        } else if (Quoted.mid(i, cr.size()) == cr) {
            word += QLatin1Char('\r');
            i += int(cr.size());
        } else {
            return QString();
        }
    }
    return word.isNull() ? QStringLiteral("") : word;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString quoted = ShellQuote(text);
    if (HasLineBreak(quoted) || ReadQuoted(quoted) != text)
        std::abort();

    // A whole job with the text in the input and output names.
    TEncodingParams ep;
    ep.fIn = QStringLiteral("/in/") + text + QStringLiteral(".mkv");
    ep.fOut = QStringLiteral("/out/") + text + QStringLiteral(".mp4");
    ep.Args_OnePass = {QStringLiteral("-y"), QStringLiteral("-i"), FileNameArgument(ep.fIn), QStringLiteral("-c"),
                       QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("mp4"), FileNameArgument(ep.fOut)};
    ep.Args_1stPass = ep.Args_OnePass;
    ep.Args_2ndPass = ep.Args_OnePass;
    TBatchScript jobs(skJobList);
    jobs.SetFFmpeg(QStringLiteral("/usr/bin/ffmpeg"));
    for (const bool twoPass : {false, true})
        if (HasLineBreak(jobs.JobLine(ep, twoPass)))
            std::abort();
    return 0;
}
